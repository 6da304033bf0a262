// The main window with the real port form against the simulated radio, in virtual time.

#include "adjust/app/frmMain.h"

#include "adjust/app/clsIndOp_RigR71N.h"
#include "adjust/app/start.h"
#include "adjust/link/clsCmcQdx3Sequence.h"
#include "adjust/link/clsCmcRadio.h"
#include "adjust/link/frmCom.h"
#include "platform/InstanceLock.h"
#include "platform/MessageService.h"
#include "platform/TimeSource.h"
#include "tests/support/PtyRadio.h"
#include "tests/support/SimRadio.h"
#include "tests/support/SimRadioAdjust.h"
#include "tests/support/SimRadioProcess.h"
#include "tests/support/SimSerialPort.h"
#include "tests/support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

namespace
{

// The utility as the start-up assembles it, with its settings file in a fresh folder.
struct AdjustProgram {
    // Points the program folder and the user folder at the fresh directory, sets the radio's
    // names, and leaves one entry (0, 8159) in its clone-write address list after clearing it. It
    // then builds the window from com, seq and radio. The back-links from the sequence and the
    // form to the window can only be set afterwards, because they need the window's pointer.
    AdjustProgram()
    {
        com.profMain.Path(dir.Path(""));
        com.profMain.UserPath(dir.Path("config/"));
        radio.radioNameM("2727");
        radio.radionameS("0100");
        radio.cloneWriteAdrList_Clear();
        radio.cloneWriteAdrList_Add(0, 8159);
        win = std::make_unique<frmMain>(com, seq, radio);
        seq.mainWindow(win.get());
        seq.rigCheck(&win->ops());
        com.mainWindow(win.get());
        com.sequence(&seq);
    }
    // Loads the saved port choices before the window shows, then turns timSolid on. The settings
    // test expects timSolid to be off again once the window has closed.
    void start()
    {
        start::LoadSettings(com);
        com.timSolid(true);
        win->show();
    }

    TempDir dir;
    frmCom com;
    clsCmcRadio radio;
    // Members are built in declaration order, so com and radio already exist when seq takes
    // com.qdx3D, com and radio here.
    clsCmcQdx3Sequence seq{com.qdx3D, com, radio};
    // Made in the constructor body once seq exists. Declared last, it is destroyed first, so the
    // window goes while the form, sequence and radio it was built from are still alive.
    std::unique_ptr<frmMain> win;
};

class frmMainTest : public ::testing::Test
{
protected:
    // Sends every serial port the code opens to the simulated radio, timed by the manual clock. It
    // then fills the radio's memory with a fixed pattern, the low byte of (a*37)>>3; address 8,
    // for example, gets 296>>3 = 37. After that, three bytes get set values.
    frmMainTest()
    {
        plat::setSerialPortFactory(
            sim::SimSerialPort::factory(sim, [this] { return clock.TickCount(); }));
        auto& img = sim.image();
        for (size_t a = 0; a < img.size(); ++a)
            img[a] = static_cast<uint8_t>((a * 37) >> 3);
        img[320] = 0;
        img[48] = 0x05;
        img[49] = 0x50;
    }
    // The program is destroyed while the simulated-port factory is still installed. Only then is
    // the global factory cleared, so the next test starts without it.
    ~frmMainTest() override
    {
        program.reset();
        plat::setSerialPortFactory(nullptr);
    }

    // Gives work scheduled at start-up 50 ms of virtual time to run before any checks.
    void start()
    {
        program->start();
        clock.Advance(50);
    }
    // Clicks Connect and moves virtual time forward until editing is enabled, for at most 60000
    // ms, returning false if that never happens. Another 8 s then pass, and connect() succeeds
    // only if no sequence operation is still running, so each caller starts from an idle,
    // connected window.
    bool connect()
    {
        win->cmd00[0]->click();
        if (!clock.AdvanceUntil([this] { return win->ops().RigR71NProp_EditEnabled(); }, 60000))
            return false;
        clock.Advance(8000); // the first sends and their pauses
        return !seq.OpRunning();
    }
    // The console's current value for a line index.
    int16_t value(int16_t i) { return win->ops().console().Value(i); }

    // Declared first, so it is built before and destroyed after everything that reads time through
    // it. useClock makes it the time source while the fixture lives.
    plat::ManualTimeSource clock;
    plat::ScopedTimeSource useClock{clock};
    // Records message boxes instead of showing them; tests read what was shown from boxes.shown.
    plat::ScriptedMessages boxes;
    plat::ScopedMessageService useBoxes{boxes};
    sim::SimRadio sim;
    sim::SimRadioAdjust simAdjust{sim};
    // Built during member initialization, after the clock and message scopes are installed, so the
    // window is made under virtual time and scripted boxes. The port factory is set later, in the
    // constructor body, which still runs before any test calls start() or connect().
    std::unique_ptr<AdjustProgram> program{std::make_unique<AdjustProgram>()};
    // These references point into program and are valid only until the destructor resets it.
    TempDir& dir = program->dir;
    frmCom& com = program->com;
    clsCmcQdx3Sequence& seq = program->seq;
    std::unique_ptr<frmMain>& win = program->win;
};

} // namespace

TEST_F(frmMainTest, StartUpShowsTheControls)
{
    start();
    EXPECT_EQ(win->windowTitle(), "PR-52QX ADJ Rev.1.0");
    EXPECT_EQ(win->lblTitle->text(), "PR-52QX ADJ Rev.1.0\nAdjust Utility for MZ-52QX");
    EXPECT_EQ(win->cmd00[0]->text(), "Connect");
    EXPECT_EQ(win->cmd00[1]->text(), "Reload(F5)");
    EXPECT_EQ(win->cmd00[2]->text(), "Disp para");
    EXPECT_EQ(win->lbo01[0]->item(0)->text(), "[A/D]");
    EXPECT_EQ(win->lbo01[1]->item(1)->text(), "----");
    EXPECT_EQ(win->lboConsole->count(), 18);
    EXPECT_EQ(win->lboConsole->item(1)->text(), " Power(Hi):   0 [--------------------]");
    EXPECT_EQ(win->mnuFileExit->text(), "E&xit");
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(win->mnuOptSelCom[i]->text(), QString("COM &%1").arg(i));
    EXPECT_EQ(win->mnuOptionSelAutoRelease[0]->text(), "&OFF");
    EXPECT_EQ(win->mnuOptionSelAutoRelease[5]->text(), "&5 sec");
    EXPECT_TRUE(win->mnuOptSelCom[1]->isChecked());
    EXPECT_TRUE(win->mnuOptionSelAutoRelease[0]->isChecked());
    EXPECT_EQ(win->lblComBusy->text(), "COM1: CLOSE");
    // Before a connection only the title panel shows; Reload and Disp para rest.
    EXPECT_TRUE(win->fra01[0]->isVisible());
    EXPECT_FALSE(win->fra01[1]->isVisible());
    EXPECT_FALSE(win->fra01[3]->isVisible());
    EXPECT_TRUE(win->cmd00[0]->isEnabled());
    EXPECT_FALSE(win->cmd00[1]->isEnabled());
    EXPECT_FALSE(win->cmd00[2]->isEnabled());
    EXPECT_EQ(win->lboConsole->font().family(), "Courier New");
}

TEST_F(frmMainTest, LayoutMeasuresInTwips)
{
    start();
    // The expected height is 90% of the screen height in twips. It is raised to 6600 when below
    // that, and cut to 8500 when above 9000. A 10000-twip screen gives 9000, which stays, while
    // 11000 gives 9900, which becomes 8500.
    const double screenHeight = win->twipsY(win->screen()->geometry().height());
    double expected = std::round(screenHeight * 0.9);
    expected = expected < 6600 ? 6600 : (expected > 9000 ? 8500 : expected);
    EXPECT_EQ(win->width(), win->pxX(9525));
    EXPECT_EQ(win->height(), win->pxY(expected));

    // Allows one pixel either way between sizes that are computed separately in twips and in
    // pixels.
    auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
    const QRect b0 = win->cmd00[0]->geometry();
    const QRect b2 = win->cmd00[2]->geometry();
    EXPECT_TRUE(near(b0.width(), win->pxX(1800)));
    EXPECT_TRUE(near(b0.height(), win->pxY(330)));
    // centred under the separator line
    EXPECT_TRUE(near(b0.left(), win->centralWidget()->width() - (b2.left() + b2.width())));
    const QRect p = win->fra01[0]->geometry();
    EXPECT_TRUE(near(p.left(), win->pxX(120)));
    // The panel starts at the buttons' bottom edge.
    EXPECT_TRUE(near(p.top(), b2.top() + b2.height()));
    EXPECT_TRUE(near(p.width(), win->centralWidget()->width() - win->pxX(240)));
    EXPECT_EQ(win->fra01[1]->geometry(), p);
    EXPECT_EQ(win->fra01[3]->geometry(), p);
    // The console sits under the readout strip, which is at least 2400 high.
    const QRect strip = win->fra01[2]->geometry();
    // The +1 lets the strip come out one pixel short of 2400 twips.
    EXPECT_GE(strip.height() + 1, win->pxY(2400));
    // QRect::bottom() is top + height - 1, so bottom() + 1 is the first row below the strip; the
    // console is expected 120 twips further down.
    EXPECT_TRUE(near(win->lboConsole->geometry().top(), strip.bottom() + 1 + win->pxY(120)));
    EXPECT_TRUE(near(win->lbo01[1]->geometry().width(), win->lbo01[0]->geometry().width()));
    EXPECT_EQ(win->lblComBusy->pos(), QPoint(win->pxX(120), win->pxY(120)));

    // A resize places the controls again but leaves the window where the user put it.
    const QPoint where = win->pos();
    // A window only 600 twips high leaves too little room for the panels and the console, which is
    // what the checks below rely on.
    win->resize(win->pxX(6000), win->pxY(600));
    EXPECT_EQ(win->pos(), where);
    EXPECT_EQ(win->width(), win->pxX(6000));
    // Panels that would vanish keep one twip.
    EXPECT_LE(win->fra01[0]->height(), 1);
    EXPECT_LE(win->lboConsole->height(), 1);
    EXPECT_TRUE(near(win->fra01[0]->width(), win->centralWidget()->width() - win->pxX(240)));
}

// Lines of a readout list that are out of view or cut, one per line; empty when all show.
static std::string HiddenLines(const QListWidget* list)
{
    std::string hidden;
    const QRect view = list->viewport()->rect();
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem* item = list->item(row);
        // A line counts as hidden when its rectangle is not wholly inside the viewport, or when
        // its text is wider than the viewport even though the rectangle fits.
        if (!view.contains(list->visualItemRect(item)) ||
            list->fontMetrics().horizontalAdvance(item->text()) > view.width())
            hidden += item->text().toStdString() + "\n";
    }
    return hidden;
}

// Whichever monospace family the lists' font resolves to, no line needs scrolling.
TEST_F(frmMainTest, ReadoutListsShowEveryLineInEachMonospaceFamily)
{
    start();
    ASSERT_TRUE(connect());
    ASSERT_EQ(win->lbo01[1]->count(), 10);
    const QStringList installed = QFontDatabase::families();
    int tried = 0;
    // Only installed families are tried, and the check at the end needs at least two of them for
    // the run to count.
    for (const QString family : {"DejaVu Sans Mono", "Liberation Mono", "Nimbus Mono PS"}) {
        // A family may be listed once per foundry, as "Nimbus Mono PS [urw]".
        if (!std::any_of(installed.begin(), installed.end(),
                         [&](const QString& f) { return f.startsWith(family); }))
            continue;
        ++tried;
        // Every list gets the family at 9 points. The form is laid out again and posted events are
        // flushed, so the geometry reflects the new font before anything is measured.
        for (QListWidget* list : win->lbo01)
            list->setFont(QFont(family, 9));
        // Makes sure the font resolved to the family asked for, not to a fallback, so the check
        // really covers that family.
        ASSERT_TRUE(QFontInfo(win->lbo01[1]->font()).family().startsWith(family));
        win->ops().RigOpFunc_FormLayout();
        QCoreApplication::sendPostedEvents();
        for (QListWidget* list : win->lbo01)
            EXPECT_EQ(HiddenLines(list), "") << family.toStdString();
    }
    EXPECT_GE(tried, 2) << "needs two monospace families installed";
}

// At the window's first size every readout line is in view, none cut.
TEST_F(frmMainTest, ReadoutListsShowEveryLineWithoutScrolling)
{
    start();
    ASSERT_TRUE(connect());
    for (QListWidget* list : win->lbo01) {
        ASSERT_GT(list->count(), 0);
        const QRect view = list->viewport()->rect();
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem* item = list->item(row);
            // visualItemRect is in viewport coordinates, so it compares directly with
            // viewport()->rect().
            const QRect r = list->visualItemRect(item);
            EXPECT_TRUE(view.contains(r)) << item->text().toStdString();
            EXPECT_LE(list->fontMetrics().horizontalAdvance(item->text()), view.width())
                << item->text().toStdString();
        }
    }
}

TEST_F(frmMainTest, CloneErrorTexts)
{
    // The two checklists appended to most messages; cp leaves out the COM port settings item.
    const std::string scp = "\r\n\r\nCheck the following:\r\n- The COM port settings.\r\n- "
                            "Cloning cable connections.\r\n- Transceiver power is ON.";
    const std::string cp = "\r\n\r\nCheck the following:\r\n- Cloning cable "
                           "connections.\r\n- Transceiver power is ON.";
    // The port number passed is always 2. cannotOpen wins and names that port, even in the first
    // row where overflow is also set. With overflow alone, the buffer text wins over driver 2 and
    // sequence 3. With both flags clear, a nonzero driver code picks the text; driver 2 with
    // sequence 4 still gives "No answer". Only when the driver code is 0 does the sequence code
    // choose. Driver codes 6 and 7 use the shorter checklist, and 9 adds a blank line before the
    // list.
    struct Case {
        bool cannotOpen;
        bool overflow;
        int16_t driver, sequence;
        std::string text;
    } cases[] = {
        {true, true, 2, 3, "Cannot access COM2." + scp},
        {false, true, 2, 3, "COM buffer overflow." + scp},
        {false, false, 1, 0, "Cannot access COM port" + scp},
        {false, false, 2, 4, "No answer from transceiver." + scp},
        {false, false, 3, 0, "Illegal data." + scp},
        {false, false, 4, 0, "Data counter error." + scp},
        {false, false, 5, 0, "Data overflow." + scp},
        {false, false, 6, 0, "Cannot write cloning data." + cp},
        {false, false, 7, 0, "Cannot write cloning data." + cp},
        {false, false, 9, 0,
         "Cannot Clone.\r\n\r\nCheck the following:\r\n\r\n- The COM port settings.\r\n- "
         "Cloning cable connections.\r\n- Transceiver power is ON."},
        {false, false, 0, 0, "Communication failed." + cp},
        {false, false, 0, 2, "Version number does not match\r\nfor this transceiver."},
        {false, false, 0, 3,
         "Connected transceiver is not compatible model.\r\n\r\nCheck the following:\r\n- "
         "Appropriate cloning software for the transceiver is being used.\r\n- The revision "
         "number of the transceiver."},
        {false, false, 0, 1, "Cannot Clone." + scp},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frmMain::CloneErrText(c.cannotOpen, 2, c.overflow, c.driver, c.sequence), c.text)
            << c.driver << "/" << c.sequence;
}

TEST_F(frmMainTest, LinkErrorBoxResetsFirst)
{
    start();
    com.comPortNum(2);
    com.errCannotOpen(true);
    // The box text names the port number set just above. Once the box has shown, the cannot-open
    // flag must be clear and the operation state 0, so the next attempt starts from rest.
    win->MsgBoxCloneErr(seq);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "PR-52QX ADJ Rev.1.0");
    EXPECT_EQ(boxes.shown[0].icon, plat::MsgIcon::Error);
    EXPECT_EQ(boxes.shown[0].buttons, plat::MsgButtons::Ok);
    EXPECT_EQ(boxes.shown[0].text.substr(0, 23), "Cannot access COM2.\r\n\r\n");
    EXPECT_FALSE(com.errCannotOpen());
    EXPECT_EQ(win->ops().opState(), 0);
}

// The message names the device the port number stands for and why it did not open.
TEST_F(frmMainTest, CannotAccessNamesTheDeviceAndTheCause)
{
    // With the factory cleared, the port form opens real devices. The open fails, and the system's
    // reason is carried into the message.
    plat::setSerialPortFactory(nullptr); // the real devices
    const std::string named = dir.Path("no-such-adapter");
    struct Case {
        int16_t port;
        const char* env; // PRQX_COM<port>, or null for the default device
        std::string device;
    } cases[] = {
        {3, named.c_str(), named},
        {4, nullptr, "/dev/ttyUSB3"},
    };
    start();
    for (const Case& c : cases) {
        // PRQX_COM<port> names the device for that port. Without it, port 4 maps to /dev/ttyUSB3,
        // as the second case expects.
        const std::string var = "PRQX_COM" + std::to_string(c.port);
        if (c.env != nullptr) ::setenv(var.c_str(), c.env, 1);
        boxes.shown.clear();
        win->ComPortNo(c.port);
        win->cmd00[0]->click();
        clock.Advance(100);
        ::unsetenv(var.c_str());
        ASSERT_EQ(boxes.shown.size(), 1u) << c.device;
        const std::string head = "Cannot access COM" + std::to_string(c.port) +
                                 ".\r\nCannot open serial device " + c.device + ": ";
        // Only the head is compared, because the cause after the colon comes from the system.
        EXPECT_EQ(boxes.shown[0].text.substr(0, head.size()), head);
        EXPECT_NE(boxes.shown[0].text.find(".\r\n\r\nCheck the following:"), std::string::npos)
            << boxes.shown[0].text;
    }
}

TEST_F(frmMainTest, MissingRadioIsReportedOnce)
{
    // The simulated radio never answers.
    sim.setFault(sim::Fault::NoAnswer);
    start();
    win->cmd00[0]->click();
    // Waits up to 30 s of virtual time for the first box, then 3 s more, so that a second box for
    // the same failure would show in the count.
    ASSERT_TRUE(clock.AdvanceUntil([this] { return !boxes.shown.empty(); }, 30000));
    clock.Advance(3000);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text.substr(0, 27), "No answer from transceiver.");
    // After the failure the port is closed and the label shows it closed.
    EXPECT_FALSE(com.comOpen());
    EXPECT_EQ(win->lblComBusy->text(), "COM1: CLOSE");
    EXPECT_EQ(win->ops().opState(), 0);
}

TEST_F(frmMainTest, ConsoleKeysAndF5)
{
    start();
    win->activateWindow();
    // Key clicks go to the focused widget, which needs the window to be active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(win.get()));
    ASSERT_TRUE(connect());
    EXPECT_TRUE(win->fra01[1]->isVisible());
    EXPECT_EQ(win->lblComBusy->text(), "COM1: OPEN");
    QListWidget* list = win->lboConsole;
    // A list without a selected line selects the first one with the focus.
    win->cmd00[0]->setFocus();
    list->setCurrentRow(-1);
    list->setFocus();
    EXPECT_EQ(list->currentRow(), 0);
    list->setCurrentRow(1);
    const int16_t start = value(1);
    // Shift+arrow steps by 5, while Ctrl+arrow and a plain arrow step by 1. Each result is clamped
    // to 0..255, so from 253 Shift+Right gives 255, not 258.
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int step;
    } keys[] = {
        {Qt::Key_Right, Qt::ShiftModifier, 5}, {Qt::Key_Right, Qt::ControlModifier, 1},
        {Qt::Key_Left, Qt::NoModifier, -1},    {Qt::Key_Left, Qt::ShiftModifier, -5},
        {Qt::Key_Right, Qt::NoModifier, 1},
    };
    int expected = start;
    for (const Key& k : keys) {
        QTest::keyClick(list, k.key, k.mods);
        expected = std::clamp(expected + k.step, 0, 255);
        EXPECT_EQ(value(1), expected);
        EXPECT_EQ(list->currentRow(), 1); // the keys are consumed
    }
    clock.Advance(2000);
    EXPECT_EQ(simAdjust.value(9), expected);

    const int16_t bpf = win->ops().idxBpfT1;
    list->setCurrentRow(bpf);
    // The main keyboard's comma does not start the procedure; Return and the keypad comma do.
    QTest::keyClick(list, Qt::Key_Comma);
    EXPECT_FALSE(win->ops().console().flgEnterOn(bpf)) << "the main keyboard's comma";
    for (auto [key, mods] : {std::pair{Qt::Key_Return, Qt::NoModifier},
                             std::pair{Qt::Key_Comma, Qt::KeypadModifier}}) {
        QTest::keyClick(list, key, mods);
        EXPECT_TRUE(win->ops().console().flgEnterOn(bpf)) << key;
        // Reload clears the Enter state before the procedure begins.
        win->cmd00[1]->click(); // stops the procedure before it starts
        EXPECT_FALSE(win->ops().console().flgEnterOn(bpf));
    }

    // Once 3 s have let the earlier traffic finish, F5 starts a reload that sends exactly 14
    // commands within the next 3 s.
    clock.Advance(3000);
    const int before = simAdjust.commandsReceived();
    QTest::keyClick(list, Qt::Key_F5);
    clock.Advance(3000);
    EXPECT_EQ(simAdjust.commandsReceived() - before, 14);
}

// The line the arrow keys and Enter act on is the one that shows selected:
// nothing but the choice of another line takes the highlight from it.
TEST_F(frmMainTest, ConsoleLineTheKeysActOnStaysSelected)
{
    start();
    win->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(win.get()));
    ASSERT_TRUE(connect());
    QListWidget* list = win->lboConsole;
    const int16_t bpf = win->ops().idxBpfT1;
    // A point of the blank area below the last line.
    auto blank = [list] {
        list->scrollToBottom();
        const QRect last = list->visualItemRect(list->item(list->count() - 1));
        return QPoint(last.center().x(), last.bottom() + last.height() / 2 + 1);
    };
    ASSERT_TRUE(list->viewport()->rect().contains(blank()));
    ASSERT_EQ(list->itemAt(blank()), nullptr);
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"a click on the blank area",
         [&] { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, blank()); }},
        {"a right click on the blank area",
         [&] { QTest::mouseClick(list->viewport(), Qt::RightButton, {}, blank()); }},
        {"a Ctrl+click on the selected line",
         [&] {
             QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                               list->visualItemRect(list->currentItem()).center());
         }},
    };
    // Each action starts with the BPF T1 line current. Afterwards that line must still be current
    // and the only one selected, and Right must still step its value, capped at 255.
    for (const Case& c : cases) {
        list->setFocus();
        list->setCurrentRow(bpf);
        c.act();
        EXPECT_EQ(list->currentRow(), bpf) << c.what;
        EXPECT_EQ(list->selectedItems(), QList<QListWidgetItem*>{list->item(bpf)}) << c.what;
        const int16_t before = value(bpf);
        QTest::keyClick(list, Qt::Key_Right);
        EXPECT_EQ(value(bpf), std::min(before + 1, 255)) << c.what;
        EXPECT_EQ(list->selectedItems(), QList<QListWidgetItem*>{list->item(bpf)}) << c.what;
    }
}

TEST_F(frmMainTest, DispParaClosesWithEscape)
{
    start();
    win->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(win.get()));
    ASSERT_TRUE(connect());
    // Disp para shows panel 3 and disables Connect; the parameter text has 66 line breaks.
    win->cmd00[2]->click();
    clock.Advance(200);
    ASSERT_TRUE(win->fra01[3]->isVisible());
    EXPECT_FALSE(win->cmd00[0]->isEnabled());
    EXPECT_TRUE(win->txtDispPara->toPlainText().startsWith("                POW HI Level: "));
    EXPECT_EQ(win->txtDispPara->toPlainText().count('\n'), 66);
    // Escape sent to the Disp para button hides the panel and returns to panel 1 with editing
    // enabled.
    QTest::keyClick(win->cmd00[2], Qt::Key_Escape);
    clock.Advance(200);
    EXPECT_FALSE(win->fra01[3]->isVisible());
    EXPECT_TRUE(win->fra01[1]->isVisible());
    EXPECT_TRUE(win->ops().RigR71NProp_EditEnabled());
}

TEST_F(frmMainTest, PortMenuAndAutoRelease)
{
    start();
    // Choosing COM3 moves the check mark, the label and the sequence's port to 3, while the port
    // stays closed.
    win->mnuOptSelCom[3]->trigger();
    clock.Advance(50);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(win->mnuOptSelCom[i]->isChecked(), i == 3);
    EXPECT_EQ(win->lblComBusy->text(), "COM3: CLOSE");
    EXPECT_EQ(seq.ComPortNo(), 3);

    // Auto-release entry n sets a hold of n*1000 ms: entry 5 gives 5000 and entry 0 gives 0, which
    // means off.
    win->mnuOptionSelAutoRelease[5]->trigger();
    EXPECT_EQ(seq.comHoldReload(), 5000);
    win->mnuOptionSelAutoRelease[0]->trigger();
    EXPECT_EQ(seq.comHoldReload(), 0);

    // Released two seconds after the last exchange, and only then.
    win->mnuOptionSelAutoRelease[2]->trigger();
    ASSERT_TRUE(connect()) << win->ops().opState() << " " << seq.OpRunning() << " "
                           << boxes.shown.size();
    win->ops().console().UpDown(1, 1);
    const int before = simAdjust.commandsReceived();
    ASSERT_TRUE(clock.AdvanceUntil(
        [&] { return simAdjust.commandsReceived() > before && !seq.OpRunning(); }, 2000));
    // With a 2 s hold, the port is still open after 1800 ms and closed by 2200 ms.
    clock.Advance(1800);
    EXPECT_TRUE(com.comOpen());
    clock.Advance(400);
    EXPECT_FALSE(com.comOpen());
    EXPECT_EQ(win->lblComBusy->text(), "COM3: CLOSE");
}

TEST_F(frmMainTest, SettingsLoadedAndSaved)
{
    struct Case {
        const char* file;
        int16_t port, release;
    } cases[] = {
        {nullptr, 1, 0},
        {"[OPTION]\r\nComPort=3\r\nComAutoRelease=2\r\n", 3, 2},
        {"[OPTION]\nComPort=7\n", 7, 0},
        {"[OPTION]\nComPort=abc\nComAutoRelease=\n", 1, 0},
        {"[OTHER]\nComPort=4\n", 1, 0},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dir.Path("PR52QXADJ.rs"));
        if (c.file != nullptr) dir.Write("PR52QXADJ.rs", c.file);
        // The window is set to 2 and 4 first, so the defaults in the expected results show that
        // loading overwrote them.
        win->ComPortNo(2);
        win->ComAutoRelease(4);
        start::LoadSettings(com);
        EXPECT_EQ(win->ComPortNo(), c.port) << (c.file ? c.file : "none");
        EXPECT_EQ(win->ComAutoRelease(), c.release);
        EXPECT_EQ(seq.comHoldReload(), c.release * 1000);
        // The check marks are updated only by task().
        win->task(); // check marks follow at the next tick
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(win->mnuOptSelCom[i]->isChecked(), i == c.port);
        for (int i = 0; i <= 5; ++i)
            EXPECT_EQ(win->mnuOptionSelAutoRelease[i]->isChecked(), i == c.release);
    }
    // With defaults set and no file beside the program, start and then close. Saving must write
    // only into the user's config folder and turn timSolid off.
    win->ComPortNo(1);
    win->ComAutoRelease(0);
    std::filesystem::remove(dir.Path("PR52QXADJ.rs"));
    start();
    win->close();
    // Beside the program only what was there; the choices go to the user's folder.
    EXPECT_FALSE(std::filesystem::exists(dir.Path("PR52QXADJ.rs")));
    const std::string saved = dir.Read("config/PR52QXADJ.rs");
    EXPECT_NE(saved.find("[OPTION]"), std::string::npos) << saved;
    EXPECT_NE(saved.find("ComPort=1"), std::string::npos) << saved;
    EXPECT_NE(saved.find("ComAutoRelease=0"), std::string::npos) << saved;
    EXPECT_FALSE(com.timSolid());
}

TEST_F(frmMainTest, HiddenCaption)
{
    start();
    // Typing the keys before the last one leaves the title unchanged; only the final key changes
    // it.
    QTest::keyClicks(win->cmd00[0], "xvelkad");
    EXPECT_EQ(win->windowTitle(), "PR-52QX ADJ Rev.1.0");
    QTest::keyClicks(win->cmd00[0], "j");
    EXPECT_NE(win->windowTitle(), "PR-52QX ADJ Rev.1.0");
}

TEST_F(frmMainTest, Screenshot)
{
    start();
    ASSERT_TRUE(connect());
    win->lboConsole->setCurrentRow(1);
    // Processes events so that the selected row is painted before the grab.
    QApplication::processEvents();
    // Into the build folder, beside the test program.
    EXPECT_TRUE(
        win->grab().save(QCoreApplication::applicationDirPath() + "/adjust-main-window.png"));
}

TEST(start, SecondCopyIsRefused)
{
    TempDir dir;
    plat::ScriptedMessages boxes;
    plat::ScopedMessageService useBoxes(boxes);
    // Holds the same lock name in the folder that Run is given, so Run finds another copy. It
    // returns 0 after exactly one error box.
    InstanceLock first("PR52QXADJ", dir.Path(""));
    ASSERT_TRUE(first.IsOwner());
    EXPECT_EQ(start::Run(dir.Path("")), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Cannot execute PR-52QX ADJ Rev.1.0 repeatedly.\r\n"
                                   "PR-52QX ADJ Rev.1.0 is already executing.");
    EXPECT_EQ(boxes.shown[0].caption, "PR-52QX ADJ Rev.1.0");
    EXPECT_EQ(boxes.shown[0].icon, plat::MsgIcon::Error);
}

// A lock file that cannot be made is not another copy: the reason shows, then the
// utility runs.
TEST(start, LockThatCannotBeMadeSaysWhyAndRuns)
{
    TempDir dir;
    // The value is copied into saved because a later setenv may invalidate the pointer getenv
    // returned. The variable is then pointed at the temporary folder so the saved settings go
    // there, and it is restored after Run.
    const char* was = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = was != nullptr ? was : "";
    ::setenv("XDG_CONFIG_HOME", dir.Path("config").c_str(), 1);
    plat::ScriptedMessages boxes;
    plat::ScopedMessageService useBoxes(boxes);
    bool ran = false;
    QTimer closer; // local, so it never fires in a later test
    closer.setSingleShot(true);
    // When the timer fires inside Run's event loop, every visible main window is closed and ran is
    // set, which shows that Run got as far as the main window.
    QObject::connect(&closer, &QTimer::timeout, [&ran] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* m = dynamic_cast<frmMain*>(w); m != nullptr && m->isVisible()) {
                ran = true;
                m->close();
            }
        }
    });
    // A 0 ms single-shot timer fires on the loop's first pass.
    closer.start(0);
    // The folder does not exist, so the lock file cannot be made there. The single box must name
    // the lock path and must not be the already-executing text.
    const std::string missing = dir.Path("missing");
    EXPECT_EQ(start::Run(missing), 0);
    if (was != nullptr)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_TRUE(ran);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text.find("already executing"), std::string::npos);
    EXPECT_NE(boxes.shown[0].text.find(missing + "/PR52QXADJ.lock"), std::string::npos)
        << boxes.shown[0].text;
}

TEST(frmMainPty, ConnectsAndAdjustsOverARealPort)
{
    sim::SimRadio radio;
    sim::SimRadioAdjust adjust(radio);
    // Fills the radio's memory with a ^ (a >> 5); address 40, for example, gets 40 ^ 1 = 41. The
    // byte at 130 is then set to 100.
    for (size_t a = 0; a < radio.image().size(); ++a)
        radio.image()[a] = static_cast<uint8_t>(a ^ (a >> 5));
    radio.image()[130] = 100;
    // PtyRadio serves the simulated radio over a pseudo-terminal, and PRQX_COM1 points port 1 at
    // its path, so the real serial code opens it.
    sim::PtyRadio pty(radio);
    ASSERT_TRUE(pty.ok());
    ::setenv("PRQX_COM1", pty.path().c_str(), 1);
    pty.start();
    {
        plat::ScriptedMessages boxes;
        plat::ScopedMessageService useBoxes(boxes);
        AdjustProgram program;
        program.start();
        frmMain& win = *program.win;
        // qWaitFor runs the real event loop, because this test uses real time and a real port, not
        // the manual clock.
        auto runUntil = [](const std::function<bool()>& done, int limitMs) {
            return QTest::qWaitFor(done, limitMs);
        };
        win.cmd00[0]->click();
        // After the simulated radio's item 2 reads 1, the 8160 bytes read from address 0 must
        // match the radio's memory.
        ASSERT_TRUE(runUntil([&] { return adjust.value(2) == 1; }, 30000));
        EXPECT_EQ(program.radio.eepImage().ReadBlock(0, 8160), radio.image());
        ASSERT_TRUE(runUntil([&] { return win.ops().opState() >= 10; }, 30000));
        EXPECT_EQ(win.lblComBusy->text(), "COM1: OPEN");
        win.ops().console().UpDown(1, 5);
        ASSERT_TRUE(runUntil([&] { return adjust.value(9) == 105; }, 30000));
        EXPECT_TRUE(boxes.shown.empty());
        // Closing the window closes the port and saves ComPort=1 in the user's config folder.
        win.close();
        EXPECT_FALSE(program.com.comOpen());
        EXPECT_NE(program.dir.Read("config/PR52QXADJ.rs").find("ComPort=1"), std::string::npos);
    }
    pty.stop();
    ::unsetenv("PRQX_COM1");
}

// The utility against the simradio program, as a user tries it: connect, watch
// the readouts, adjust an item with the keys and run a procedure with Enter.
TEST(frmMainPty, WorksWithTheSimradioProgram)
{
    // Runs the separate simradio program with these arguments; the test is skipped when it cannot
    // be started.
    sim::SimRadioProcess radio({"--series", "1", "--fill", "counter"});
    if (!radio.ok()) GTEST_SKIP() << "simradio is not built beside the tests";
    ::setenv("PRQX_COM1", radio.path().c_str(), 1);
    {
        plat::ScriptedMessages boxes;
        plat::ScopedMessageService useBoxes(boxes);
        AdjustProgram program;
        program.start();
        frmMain& win = *program.win;
        QListWidget* console = win.lboConsole;
        // Returns the first list line that starts with the given text, or an empty string when
        // none does. rfind(start, 0) == 0 is a prefix test.
        auto line = [](QListWidget* list, const std::string& start) -> std::string {
            for (int i = 0; i < list->count(); ++i) {
                const std::string text = list->item(i)->text().toStdString();
                if (text.rfind(start, 0) == 0) return text;
            }
            return "";
        };
        auto waitFor = [](const std::function<bool()>& done) {
            return QTest::qWaitFor(done, 30000);
        };

        win.cmd00[0]->click();
        ASSERT_TRUE(waitFor([&] { return win.ops().RigR71NProp_EditEnabled(); }));
        ASSERT_TRUE(waitFor([&] { return !line(win.lbo01[1], "REF    :").empty(); }));
        EXPECT_FALSE(line(win.lbo01[0], "VIN  :").empty());

        // REF up by one: the radio's D/A reading follows the new value.
        int16_t ref = -1;
        // Looks for the console line titled "       REF"; ref stays -1 when there is none, and the
        // assert stops the test.
        for (int16_t i = 0; i < win.ops().console().ListCount(); ++i)
            if (win.ops().console().Title(i) == "       REF") ref = i;
        ASSERT_GE(ref, 0);
        console->setFocus();
        console->setCurrentRow(ref);
        const int16_t before = win.ops().console().Value(ref);
        QTest::keyClick(console, Qt::Key_Right);
        const int16_t after = win.ops().console().Value(ref);
        EXPECT_EQ(after, std::min<int16_t>(before + 1, 255));
        char expected[16];
        // Pads the value to three places as the readout does, so 52 gives "REF    : 52:".
        std::snprintf(expected, sizeof expected, "REF    :%3d:", after);
        // Reload (F5) reads the readouts again; the change may go out after the
        // first reload, so it is asked for until the reading shows it.
        QElapsedTimer sinceReload;
        sinceReload.start();
        // While waiting, F5 is pressed at most once every 1.5 s until the REF readout starts with
        // the new value.
        EXPECT_TRUE(waitFor([&] {
            if (line(win.lbo01[1], "REF    :").rfind(expected, 0) == 0) return true;
            if (sinceReload.elapsed() > 1500) {
                QTest::keyClick(console, Qt::Key_F5);
                sinceReload.restart();
            }
            return false;
        })) << line(win.lbo01[1], "REF    :");

        // The RSSI procedure: Enter starts it, stores S3, then S1.
        const int16_t rssi = win.ops().idxRssi;
        console->setCurrentRow(rssi);
        auto rssiLine = [&] { return console->item(rssi)->text().toStdString(); };
        // After the third Enter the line goes back to the start prompt.
        for (const char* stage : {"RSSI S3 Level", "RSSI S1 Level", "[Enter] to Start"}) {
            QTest::qWait(1000); // a user reads the line before pressing Enter
            QTest::keyClick(console, Qt::Key_Return);
            EXPECT_TRUE(waitFor([&] { return rssiLine().find(stage) != std::string::npos; }))
                << rssiLine();
        }
        // gtest builds the streamed message only when the check fails, so front() is read only
        // when a box was shown.
        EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;
        win.close();
    }
    ::unsetenv("PRQX_COM1");
}
