/*
 * Covers the maker mode: entering it by a command-line switch or by a word typed into about boxes,
 * the caution box that must be confirmed, the tree nodes and status panel it adds, and a clone
 * write that includes the maker's area only in this mode. Boxes shown are recorded by the fixture,
 * answers are queued in boxes.answers, and Cautions counts the boxes whose text is the maker
 * caution.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSettings>
#include <QTreeWidget>

#include "app/ProgramFixture.h"
#include "common/cmcCellObj.h"
#include "common/cmcGTex.h"
#include "ui/RadioFixture.h"
#include "ui/cuiStatusBar.h"

namespace
{

class indMainMakerTest : public ProgramFixture
{
protected:
    void Type(const std::string& text, QObject* sender = nullptr)
    {
        // Each character goes to AboutKeyPress with the same sender, as if typed into one about
        // box.
        for (char c : text)
            gMain->AboutKeyPress(sender, c);
    }
    // A typed word from an earlier test must not count.
    void Forget() { Type("-------"); }

    static bool HasNode(const std::string& ref)
    {
        for (QTreeWidgetItemIterator it(gMain->TreeView); *it; ++it) {
            // NodeCell gives the cell carried by a tree node; a node whose cell is null is
            // skipped.
            const cmcCellObj* cell = cuiMain::NodeCell(*it);
            if (cell && cell->RefText == ref) return true;
        }
        return false;
    }
    size_t Cautions() const
    {
        size_t n = 0;
        for (const plat::MsgRequest& r : boxes.shown)
            n += r.text == cmcGTexJoinLines(*gGTex, "GI_Mess_Maker_Caution");
        return n;
    }
};

TEST_F(indMainMakerTest, SwitchOnTheCommandLineAsksTheCautionAndEntersTheMode)
{
    Start();
    EXPECT_EQ(gMain->MakerMode, 0);
    // Only an argument beginning with a slash and equal to the word counts: no slash, a dash, or
    // extra letters are ignored.
    gMain->ScanCommandLine({"/opt/PR52QX", "vombart", "/vombart2", "-vombart"});
    EXPECT_TRUE(boxes.shown.empty()) << "other arguments are ignored";
    // The match ignores case.
    gMain->ScanCommandLine({"/opt/PR52QX", "/VomBart"});
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, gGTex->GetText("GI_Sys_AppTitle", 0));
    EXPECT_EQ(boxes.shown[0].icon, plat::MsgIcon::Warning);
    EXPECT_EQ(boxes.shown[0].buttons, plat::MsgButtons::OkCancel);
    EXPECT_EQ(Cautions(), 1u);
    EXPECT_EQ(gMain->MakerMode, 1);
}

TEST_F(indMainMakerTest, SwitchGivenTwiceAsksAgainOnlyAfterACancel)
{
    struct Case {
        std::vector<int> answers;
        size_t cautions;
        int mode;
    };
    // OK at the first caution ends the matter and the second switch asks nothing; a cancel lets
    // the second switch ask again, and two cancels leave the mode off.
    for (const Case& c : {Case{{plat::IdOk}, 1, 1}, Case{{plat::IdCancel, plat::IdOk}, 2, 1},
                          Case{{plat::IdCancel, plat::IdCancel}, 2, 0}}) {
        Start();
        boxes.shown.clear();
        boxes.answers.assign(c.answers.begin(), c.answers.end());
        gMain->ScanCommandLine({"PR52QX", "/VOMBART", "/vombart"});
        EXPECT_EQ(Cautions(), c.cautions);
        EXPECT_EQ(gMain->MakerMode, c.mode);
        Stop();
    }
}

TEST_F(indMainMakerTest, WordTypedIntoTheAboutBoxEntersTheModeWithItsLastLetter)
{
    Start();
    Forget();
    // The letters before the word and the mixed case do not prevent the match.
    Type("abcVoMbAr");
    EXPECT_EQ(gMain->MakerMode, 0);
    EXPECT_TRUE(boxes.shown.empty());
    Type("T");
    EXPECT_EQ(Cautions(), 1u);
    EXPECT_EQ(gMain->MakerMode, 1);
    // Once the mode is on, typing the word again shows no caution.
    Type("vombart");
    EXPECT_EQ(Cautions(), 1u) << "once on, nothing more is asked";
}

TEST_F(indMainMakerTest, TypedWordSpansTwoAboutBoxesAndACancelLetsItAskAgain)
{
    Start();
    QObject first, second;
    Forget();
    boxes.answers = {plat::IdCancel};
    // The typed letters accumulate across senders, so a word split over two about boxes still
    // matches.
    Type("vom", &first);
    Type("bart", &second);
    EXPECT_EQ(Cautions(), 1u);
    EXPECT_EQ(gMain->MakerMode, 0) << "cancelled";
    Type("vombart", &second);
    EXPECT_EQ(Cautions(), 2u);
    EXPECT_EQ(gMain->MakerMode, 1);
}

TEST_F(indMainMakerTest, AWordSetInTheSettingsReplacesTheShippedOne)
{
    // A word in the settings takes the place of the shipped one, so neither the shipped switch nor
    // the shipped typed word asks anything below.
    QSettings(SettingsFile(), QSettings::IniFormat).setValue("Setup/MakerWord", "Secret");
    Start();
    Forget();
    gMain->ScanCommandLine({"PR52QX", "/vombart"});
    Type("vombart");
    EXPECT_EQ(Cautions(), 0u);
    // The upper-case switch matches the mixed-case setting.
    gMain->ScanCommandLine({"PR52QX", "/SECRET"});
    EXPECT_EQ(gMain->MakerMode, 1);
    Stop();

    boxes.shown.clear();
    QSettings(SettingsFile(), QSettings::IniFormat).setValue("Setup/MakerWord", "secret");
    Start();
    Forget();
    // With a lower-case setting the typed word still matches after a leading extra letter.
    Type("xsecret");
    EXPECT_EQ(Cautions(), 1u);
    EXPECT_EQ(gMain->MakerMode, 1);
}

TEST_F(indMainMakerTest, MakerNodesAndStatusPanelAppearWithTheMode)
{
    Start();
    form->resize(800, 600);
    cuiStatusBar* bar = gMain->StatusBar();
    ASSERT_EQ(bar->PanelCount(), 2);
    const int lastWidth = bar->PanelWidth(1);
    EXPECT_FALSE(HasNode("[St_Common]GI_Sheet_Maker"));
    gMain->EnterMakerMode();
    EXPECT_TRUE(HasNode("[St_Common]GI_Sheet_Maker"));

    // The maker panel is inserted at index 1, pushing the former last panel to index 2.
    ASSERT_EQ(bar->PanelCount(), 3) << "status text, maker panel, last panel";
    EXPECT_EQ(gMain->MakerStatusPanel, 1);
    EXPECT_EQ(gMain->MakerStatusText, gGTex->GetText("GI_StatusPanel_Maker", 0));
    const QString text = QString::fromStdString(gMain->MakerStatusText + "XX");
    // The panel's width is the text's advance with two extra characters added as margin.
    EXPECT_EQ(bar->PanelWidth(1), bar->fontMetrics().horizontalAdvance(text));
    EXPECT_EQ(bar->PanelWidth(2), lastWidth);
    // The first panel takes what is left of the bar's width, but never less than 100.
    EXPECT_EQ(bar->PanelWidth(0), std::max(bar->width() - bar->PanelWidth(1) - lastWidth, 100));

    QImage picture(bar->PanelWidth(1), 20, QImage::Format_RGB32);
    picture.fill(Qt::green);
    {
        QPainter p(&picture);
        gMain->DrawStatusPanel(*bar, p, 1, picture.rect());
    }
    // Drawing panel 1 covers the green fill with a dark red background and white text.
    EXPECT_EQ(picture.pixelColor(1, 1), QColor(128, 0, 0));
    bool white = false;
    for (int x = 0; x < picture.width(); ++x)
        white = white || picture.pixelColor(x, 10) == QColor(Qt::white);
    EXPECT_TRUE(white) << "the text is white";

    // A new model type keeps the maker nodes.
    boxes.answers = {plat::IdOk};
    // A change of model type is confirmed with OK; the maker nodes survive the rebuild.
    gMain->ChangeModel(indModelCps, 1);
    EXPECT_TRUE(HasNode("[St_Common]GI_Sheet_Maker"));
}

TEST_F(indMainMakerTest, CancelledCautionChangesNothing)
{
    Start();
    boxes.answers = {plat::IdCancel};
    gMain->EnterMakerMode();
    EXPECT_EQ(gMain->MakerMode, 0);
    EXPECT_FALSE(HasNode("[St_Common]GI_Sheet_Maker"));
    EXPECT_EQ(gMain->StatusBar()->PanelCount(), 2);
    EXPECT_EQ(gMain->MakerStatusPanel, -1);
}

// What a clone write sends of the maker's area.
class indMainMakerWriteTest : public RadioFixture
{
protected:
    // The radio's image is cleared to zero so that written bytes can be told apart, and two image
    // bytes are set: one inside the maker's area below 0x0100 and one above it.
    void Write(bool maker, int cautionAnswer)
    {
        StartWithRadio();
        if (maker) gMain->EnterMakerMode();
        ASSERT_EQ(gMain->MakerMode, maker ? 1 : 0);
        boxes.shown.clear();
        std::fill(radio.image().begin(), radio.image().end(), 0x00);
        gMain->Image.SetByte(0x0020, 0x77); // a maker setting
        gMain->Image.SetByte(0x0503, 0x5A);
        // The caution answer is queued only in maker mode, since a normal write shows no caution.
        if (maker) boxes.answers.push_back(cautionAnswer);
        gMain->CloneWrite();
        ASSERT_TRUE(RunJobs());
    }
    bool MakersAreaWritten()
    {
        // True only if every address below 0x0100 was written and the maker setting arrived.
        for (int32_t a = 0; a < 0x0100; ++a)
            if (!radio.written()[size_t(a)]) return false;
        return radio.image()[0x0020] == 0x77;
    }
    bool CautionFirst() const
    {
        return !boxes.shown.empty() &&
               boxes.shown[0].text == cmcGTexJoinLines(*gGTex, "GI_Mess_Maker_Caution");
    }
};

TEST_F(indMainMakerWriteTest, NormalWriteSparesTheMakersArea)
{
    Write(false, plat::IdOk);
    EXPECT_EQ(boxes.shown.size(), 2u) << "confirmation and success";
    EXPECT_FALSE(CautionFirst());
    // Addresses from 0x0100 up are written as usual while none below is touched.
    EXPECT_EQ(radio.image()[0x0503], 0x5A);
    for (int32_t a = 0; a < 0x0100; ++a)
        ASSERT_FALSE(radio.written()[size_t(a)]) << std::hex << a;
}

TEST_F(indMainMakerWriteTest, MakerModeWriteAsksTheCautionAndSendsTheMakersArea)
{
    Write(true, plat::IdOk);
    EXPECT_EQ(boxes.shown.size(), 3u) << "caution, confirmation and success";
    EXPECT_TRUE(CautionFirst());
    EXPECT_EQ(radio.image()[0x0503], 0x5A);
    EXPECT_TRUE(MakersAreaWritten());
}

TEST_F(indMainMakerWriteTest, CancelAtTheMakerCautionWritesNothing)
{
    Write(true, plat::IdCancel);
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(CautionFirst());
    // Cancelling the caution means no write command reaches the radio and the write phase is back
    // at 0.
    EXPECT_EQ(radio.framesReceived(0xE3), 0);
    EXPECT_EQ(radio.image()[0x0503], 0x00);
    EXPECT_EQ(gMain->CloneWritePhase, 0);
}

} // namespace
