/*
 * Tests the About box and the debug compare window that the program opens through its event
 * manager. The About tests check the caption, the label filled with the owner information from the
 * machine-wide settings file, the layout worked out from the icon size, the modal state of the
 * main form, and that each typed key reaches the model object once. The debug compare tests check
 * the listed byte changes since the snapshot and that a new snapshot is taken. Sending the event
 * runs the compare window modally and does not return until it closes. WhenModal therefore arms a
 * polling timer beforehand, which inspects the window and then clicks its Close button.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/ProgramFixture.h"
#include "common/cmcColor.h"
#include "common/cmcEvMan.h"
#include "common/cmcGTex.h"
#include "common/cmcHelpGTex.h"
#include "model/indCellNames.h"

namespace
{

// The model's main object with the About box's keys recorded.
class KeyRecordingMain : public indMain
{
public:
    // Lets the base class handle the key first, then records the key and its sender, so a test
    // sees both the order and the source of each key.
    void AboutKeyPress(QObject* sender, char key) override
    {
        indMain::AboutKeyPress(sender, key);
        typed += key;
        senders.push_back(sender);
    }
    std::string typed;
    std::vector<QObject*> senders;
};

class cuiAboutTest : public ProgramFixture
{
protected:
    // The program's globals as main() creates them, with the recording main object.
    void StartRecording()
    {
        gEnviron = new indEnviron(indMutexName, indSettingsKey, indSettingsKey, setup);
        gGTex = new cmcGTex;
        gHelpGTex = new cmcHelpGTex;
        gEvMan = new cmcEvMan;
        // gMain and main point to the same object, so tests can read the recorded keys without a
        // cast.
        gMain = main = new KeyRecordingMain;
        indCellNameHashCreate();
        cmcColorHashCreate();
        form = new TForm1;
    }

    // Owner information as the installation keeps it, machine-wide.
    void StoreOwner(const QString& user, const QString& company, const QString& serial)
    {
        // The file is named after the settings key from its third backslash-separated field to its
        // end.
        QSettings s(QString::fromStdString(setup.systemRoot) + "/Velk/" +
                        QString::fromStdString(indSettingsKey).section('\\', 2) + ".ini",
                    QSettings::IniFormat);
        s.setValue("UserName", user);
        s.setValue("CompanyName", company);
        s.setValue("SerialNumber", serial);
    }

    // Uses EXPECT because ASSERT cannot return from a function with a value; callers ASSERT on the
    // pointer they get.
    QWidget* OpenAbout()
    {
        gEvMan->Send(EV_About, 0, 0);
        QWidget* box = gMain->AboutForm();
        EXPECT_NE(box, nullptr);
        return box;
    }

    // Objects released with deleteLater go only when their deferred-delete events are delivered.
    // No event loop runs here, so this delivers them and QPointers to the box become null.
    static void FlushDeletes()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    KeyRecordingMain* main = nullptr;
};

// The label's format with its three "%s" filled in order.
std::string Filled(const std::string& user, const std::string& company, const std::string& serial)
{
    // Fills the first three "%s" in the order user, company, serial, and stops early if the format
    // has fewer.
    std::string text = cmcGTexJoinLines(*gGTex, "GI_App_About_Label_NoReg");
    for (const std::string& value : {user, company, serial}) {
        const size_t at = text.find("%s");
        if (at == std::string::npos) break;
        text.replace(at, 2, value);
    }
    return text;
}

TEST_F(cuiAboutTest, ShowsTitleVersionAndTheOwnerInformationOfTheMachine)
{
    // The non-ASCII name checks that UTF-8 text survives the settings file and the label.
    StoreOwner(QString::fromUtf8("Jörg Weiß"), "Harbour Radio Ltd", "SN-0042");
    Start();
    QWidget* box = OpenAbout();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowTitle().toStdString(), gGTex->GetText("GI_App_About_Caption", 0));
    const auto* label = box->findChild<QLabel*>("Label");
    ASSERT_NE(label, nullptr);
    const std::string text = label->text().toStdString();
    EXPECT_EQ(text, Filled("Jörg Weiß", "Harbour Radio Ltd", "SN-0042"));
    // rfind at position 0 finds only a prefix, so the label must begin with the application title.
    EXPECT_EQ(text.rfind(gGTex->GetText("GI_Sys_AppTitle", 0), 0), 0u) << text;
    EXPECT_NE(text.find("Version"), std::string::npos) << text;
    EXPECT_EQ(text.find("%s"), std::string::npos) << text;
    const auto* button = box->findChild<QPushButton*>("Button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text().toStdString(), gGTex->GetText("GI_App_About_Button", 0));
    EXPECT_TRUE(button->isDefault());
}

TEST_F(cuiAboutTest, EmptyOwnerInformationFillsTheFormatWithEmptyTexts)
{
    Start();
    // No owner was stored, so all three fields come from empty settings.
    ASSERT_TRUE(gEnviron->UserName.empty() && gEnviron->CompanyName.empty());
    QWidget* box = OpenAbout();
    ASSERT_NE(box, nullptr);
    const std::string text = box->findChild<QLabel*>("Label")->text().toStdString();
    EXPECT_EQ(text, Filled("", "", ""));
    EXPECT_EQ(text.find("%s"), std::string::npos) << text;
}

TEST_F(cuiAboutTest, ControlsAreLaidOutFromTheIconSize)
{
    StoreOwner("A. Tech", "Co", "1");
    Start();
    QWidget* box = OpenAbout();
    ASSERT_NE(box, nullptr);
    const auto* icon = box->findChild<QLabel*>("Icon");
    const auto* label = box->findChild<QLabel*>("Label");
    const auto* button = box->findChild<QPushButton*>("Button");
    ASSERT_TRUE(icon && label && button);
    const int w = icon->width();
    const int h = icon->height();
    ASSERT_GT(w, 0);
    // For a 32×32 icon: icon at (16,16), label at x = 16 + 48 = 64 and y = 0, button 80 wide at y
    // = 8. The box is then 8 wider than the button's right edge and 16 taller than the label's
    // bottom.
    EXPECT_EQ(icon->pos(), QPoint(w / 2, h / 2));
    EXPECT_EQ(label->pos(), QPoint(static_cast<int>(w / 2 + 1.5 * w), 0));
    EXPECT_EQ(button->geometry().topLeft(), QPoint(2 * w + label->x() + label->width(), h / 4));
    EXPECT_EQ(button->width(), static_cast<int>(2.5 * w));
    EXPECT_EQ(box->size(),
              QSize(button->x() + button->width() + h / 4, label->y() + label->height() + h / 2));
    // Centred over the main form, up to the window frame added when it shows.
    EXPECT_LE(std::abs(box->frameGeometry().center().x() - form->frameGeometry().center().x()), 3);
}

TEST_F(cuiAboutTest, MainWindowIsDisabledAndCannotCloseWhileTheBoxIsOpen)
{
    Start();
    QPointer<QWidget> box = OpenAbout();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(form->isEnabled());
    EXPECT_TRUE(box->isEnabled()) << "the box itself takes input";
    // While the box is open, closing the main form is refused.
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());

    QTest::mouseClick(box->findChild<QPushButton*>("Button"), Qt::LeftButton);
    FlushDeletes();
    EXPECT_TRUE(box.isNull()) << "the box goes with its window";
    EXPECT_EQ(gMain->AboutForm(), nullptr);
    EXPECT_TRUE(form->isEnabled());

    gMain->SetModified();
    // The queued Cancel answers the save question; exactly one question must be shown.
    boxes.answers.push_back(plat::IdCancel);
    EXPECT_FALSE(form->close()) << "Cancel at the save question";
    ASSERT_EQ(boxes.shown.size(), 1u) << "the save question is asked once the box is gone";
}

TEST_F(cuiAboutTest, EveryTypedCharacterReachesTheModelOnce)
{
    StartRecording();
    QWidget* box = OpenAbout();
    ASSERT_NE(box, nullptr);
    auto* button = box->findChild<QPushButton*>("Button");
    // Keys at the focused button, which leaves letters to the box, and at the box itself.
    QTest::keyClicks(button, "vomB");
    QTest::keyClicks(box, "art");
    EXPECT_EQ(main->typed, "vomBart");
    // Keys sent to the button arrive with the box as sender too.
    for (QObject* sender : main->senders)
        EXPECT_EQ(sender, box);
    EXPECT_TRUE(box->isVisible()) << "typing leaves the box open";

    // Enter at the default button closes the box after the model saw it.
    main->typed.clear();
    QPointer<QWidget> open = box;
    // Return at the default button reaches the model as "\r" before the box closes.
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(main->typed, "\r");
    FlushDeletes();
    EXPECT_TRUE(open.isNull());
    EXPECT_TRUE(form->isEnabled());

    // Escape closes a second box the same way.
    open = OpenAbout();
    main->typed.clear();
    // Escape reaches the model as "\x1b" and then closes the box.
    QTest::keyClick(open.data(), Qt::Key_Escape);
    EXPECT_EQ(main->typed, "\x1b");
    FlushDeletes();
    EXPECT_TRUE(open.isNull());
    EXPECT_TRUE(form->isEnabled());
}

// Runs the check on the modal window once it is shown, then closes it.
void WhenModal(const std::function<void(QWidget*)>& check)
{
    // Polls every 5 ms from inside the modal loop. On the first modal window it stops and releases
    // itself, runs the check, then clicks Close, which ends the loop so that Send returns.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, check] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        timer->stop();
        timer->deleteLater();
        check(modal);
        QTest::mouseClick(modal->findChild<QPushButton*>("Close"), Qt::LeftButton);
    });
    timer->start();
}

TEST_F(cuiAboutTest, DebugCompareListsChangesSinceTheSnapshotAndTakesANewOne)
{
    Start();
    // Snapshot holds 0x00 at 0x1234 and the image holds 0xFF. The byte at 0x0010 has its low bit
    // flipped, so a snapshot value of 0x3C gives the line "0010 : 3C -> 3D".
    gMain->Image.SetByte(0x1234, 0x00);
    gMain->Snapshot.Assign(gMain->Image);
    gMain->Image.SetByte(0x1234, 0xFF);
    gMain->Image.SetByte(0x0010, gMain->Image.GetByte(0x0010) ^ 0x01);
    const uint8_t was10 = gMain->Snapshot.GetByte(0x0010);

    std::string shown, caption;
    QRect bounds;
    bool closeHasFocus = false;
    WhenModal([&](QWidget* w) {
        caption = w->windowTitle().toStdString();
        bounds = w->geometry();
        shown = w->findChild<QPlainTextEdit*>("Memo")->toPlainText().toStdString();
        closeHasFocus = w->focusWidget() == w->findChild<QPushButton*>("Close");
    });
    gEvMan->Send(EV_DebugCompare, 0, 0);
    EXPECT_EQ(caption, "Debug compare");
    char first[32];
    std::snprintf(first, sizeof first, "0010 : %02X -> %02X", was10, was10 ^ 0x01);
    EXPECT_EQ(shown, std::string(first) + "\n1234 : 00 -> FF");
    // The compare window covers the tree panel exactly, in global coordinates.
    EXPECT_EQ(bounds,
              QRect(gMain->TreePanel()->mapToGlobal(QPoint(0, 0)), gMain->TreePanel()->size()));
    EXPECT_TRUE(closeHasFocus);
    // The compare takes the current image as the new snapshot, which is why the second compare
    // below lists nothing.
    EXPECT_TRUE(gMain->Snapshot.IsSame(gMain->Image));

    WhenModal([&](QWidget* w) {
        shown = w->findChild<QPlainTextEdit*>("Memo")->toPlainText().toStdString();
    });
    gEvMan->Send(EV_DebugCompare, 0, 0);
    EXPECT_EQ(shown, "") << "a second compare right after lists nothing";
}

TEST_F(cuiAboutTest, DebugCompareAfterStartComparesWithTheTemplate)
{
    Start();
    ASSERT_TRUE(gMain->Snapshot.IsSame(gMain->Template));
    // Flips the top bit of one byte, so the image differs from the template, and so from the
    // snapshot, in this byte only.
    gMain->Image.SetByte(0x0300, gMain->Template.GetByte(0x0300) ^ 0x80);
    std::string shown;
    WhenModal([&](QWidget* w) {
        shown = w->findChild<QPlainTextEdit*>("Memo")->toPlainText().toStdString();
    });
    gEvMan->Send(EV_DebugCompare, 0, 0);
    EXPECT_EQ(shown.substr(0, 7), "0300 : ");
    EXPECT_EQ(shown.find('\n'), std::string::npos) << shown;
}

} // namespace
