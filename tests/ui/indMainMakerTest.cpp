/*
 * Tests the maker mode of gMain on ProgramFixture, where message boxes are answered from
 * boxes.answers and recorded in boxes.shown. The mode is entered by a command-line switch, by a
 * word typed into the about box or by EnterMakerMode. The tests show that the caution is asked
 * first and that only an OK sets MakerMode, adds the maker sheet node and inserts a status panel.
 * Type feeds key presses one character at a time, HasNode scans the tree for a cell by reference,
 * and Cautions counts the shown boxes that carried the caution text.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTreeWidget>

#include "app/ProgramFixture.h"
#include "common/cmcCellObj.h"
#include "common/cmcGTex.h"
#include "ui/cuiStatusBar.h"

namespace
{

class indMainMakerTest : public ProgramFixture
{
protected:
    void Type(const std::string& text, QObject* sender = nullptr)
    {
        // Each character is a separate key press, and the sender stands for the about box that
        // received it.
        for (char c : text)
            gMain->AboutKeyPress(sender, c);
    }
    // A typed word from an earlier test must not count.
    void Forget() { Type("-------"); }

    static bool HasNode(const std::string& ref)
    {
        for (QTreeWidgetItemIterator it(gMain->TreeView); *it; ++it) {
            const cmcCellObj* cell = cuiMain::NodeCell(*it);
            if (cell && cell->RefText == ref) return true;
        }
        return false;
    }
    size_t Cautions() const
    {
        size_t n = 0;
        // The bool comparison adds 0 or 1, so n counts the boxes whose text equals the joined
        // caution lines.
        for (const plat::MsgRequest& r : boxes.shown)
            n += r.text == cmcGTexJoinLines(*gGTex, "GI_Mess_Maker_Caution");
        return n;
    }
};

TEST_F(indMainMakerTest, SwitchOnTheCommandLineAsksTheCautionAndEntersTheMode)
{
    Start();
    EXPECT_EQ(gMain->MakerMode, 0);
    // The switch must be a whole argument with a leading slash: a bare word, an added suffix and a
    // leading dash are all passed over.
    gMain->ScanCommandLine({"/opt/PR52QX", "vombart", "/vombart2", "-vombart"});
    EXPECT_TRUE(boxes.shown.empty()) << "other arguments are ignored";
    // The letter case of the switch does not matter.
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
    // With OK first, one caution is enough; after a cancel the second switch asks again, and two
    // cancels leave the mode off.
    for (const Case& c : {Case{{plat::IdOk}, 1, 1}, Case{{plat::IdCancel, plat::IdOk}, 2, 1},
                          Case{{plat::IdCancel, plat::IdCancel}, 2, 0}}) {
        // Start and Stop for each case give every case a fresh program.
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
    // Letters may differ in case and may follow other letters; the mode waits for the word's final
    // letter.
    Type("abcVoMbAr");
    EXPECT_EQ(gMain->MakerMode, 0);
    EXPECT_TRUE(boxes.shown.empty());
    Type("T");
    EXPECT_EQ(Cautions(), 1u);
    EXPECT_EQ(gMain->MakerMode, 1);
    Type("vombart");
    EXPECT_EQ(Cautions(), 1u) << "once on, nothing more is asked";
}

TEST_F(indMainMakerTest, TypedWordSpansTwoAboutBoxesAndACancelLetsItAskAgain)
{
    Start();
    QObject first, second;
    Forget();
    boxes.answers = {plat::IdCancel};
    // Key presses from two different senders still join into one word.
    Type("vom", &first);
    Type("bart", &second);
    EXPECT_EQ(Cautions(), 1u);
    EXPECT_EQ(gMain->MakerMode, 0) << "cancelled";
    // After the cancel, typing the same word asks again.
    Type("vombart", &second);
    EXPECT_EQ(Cautions(), 2u);
    EXPECT_EQ(gMain->MakerMode, 1);
}

TEST_F(indMainMakerTest, MakerNodesAndStatusPanelAppearWithTheMode)
{
    Start();
    form->resize(800, 600);
    cuiStatusBar* bar = gMain->StatusBar();
    // Before the mode the bar has two panels, and the maker panel goes between them.
    ASSERT_EQ(bar->PanelCount(), 2);
    const int lastWidth = bar->PanelWidth(1);
    EXPECT_FALSE(HasNode("[St_Common]GI_Sheet_Maker"));
    gMain->EnterMakerMode();
    EXPECT_TRUE(HasNode("[St_Common]GI_Sheet_Maker"));

    ASSERT_EQ(bar->PanelCount(), 3) << "status text, maker panel, last panel";
    EXPECT_EQ(gMain->MakerStatusPanel, 1);
    EXPECT_EQ(gMain->MakerStatusText, gGTex->GetText("GI_StatusPanel_Maker", 0));
    const QString text = QString::fromStdString(gMain->MakerStatusText + "XX");
    // The maker panel is as wide as its text plus two X characters in the bar's font.
    EXPECT_EQ(bar->PanelWidth(1), bar->fontMetrics().horizontalAdvance(text));
    EXPECT_EQ(bar->PanelWidth(2), lastWidth);
    // The first panel takes what is left of the bar's width, but never less than 100 pixels.
    EXPECT_EQ(bar->PanelWidth(0), std::max(bar->width() - bar->PanelWidth(1) - lastWidth, 100));

    QImage picture(bar->PanelWidth(1), 20, QImage::Format_RGB32);
    picture.fill(Qt::green);
    {
        QPainter p(&picture);
        // The panel is painted over green, so the dark red pixel at (1, 1) and the white pixels on
        // row 10 can only come from DrawStatusPanel.
        gMain->DrawStatusPanel(*bar, p, 1, picture.rect());
    }
    EXPECT_EQ(picture.pixelColor(1, 1), QColor(128, 0, 0));
    bool white = false;
    for (int x = 0; x < picture.width(); ++x)
        white = white || picture.pixelColor(x, 10) == QColor(Qt::white);
    EXPECT_TRUE(white) << "the text is white";

    // A new model type keeps the maker nodes.
    boxes.answers = {plat::IdOk};
    // The OK is queued for any box that ChangeModel raises.
    gMain->ChangeModel(indModelCps, 1);
    EXPECT_TRUE(HasNode("[St_Common]GI_Sheet_Maker"));
}

TEST_F(indMainMakerTest, CancelledCautionChangesNothing)
{
    Start();
    boxes.answers = {plat::IdCancel};
    // A cancel leaves the mode off, with no maker node, two panels and MakerStatusPanel at -1.
    gMain->EnterMakerMode();
    EXPECT_EQ(gMain->MakerMode, 0);
    EXPECT_FALSE(HasNode("[St_Common]GI_Sheet_Maker"));
    EXPECT_EQ(gMain->StatusBar()->PanelCount(), 2);
    EXPECT_EQ(gMain->MakerStatusPanel, -1);
}

// Clone write sends the maker's area only in the maker mode.
TEST_F(indMainMakerTest, CloneWriteMapCoversTheFirst256BytesOnlyInMakerMode)
{
    Start();
    // The argument picks the maker map only while the mode is on.
    auto writeMap = [] { return gMain->GetCloneMap(gMain->MakerMode ? 1 : 0); };
    // Outside the mode the first range starts at 0x0100; in the mode it starts at 0x0000 and ends
    // at indLastAddress.
    EXPECT_EQ(writeMap()[0].first, 0x0100);
    gMain->EnterMakerMode();
    EXPECT_EQ(writeMap()[0].first, 0x0000);
    EXPECT_EQ(writeMap()[0].last, indLastAddress);
}

} // namespace
