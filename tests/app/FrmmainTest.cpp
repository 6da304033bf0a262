/*
 * Tests the main window and the program's run: saved window bounds kept inside a work area, what
 * the window shows at start, what it writes to the settings on exit, and how faults, missing
 * files, a blocked instance lock and escaping exceptions reach the user. Most tests use
 * ProgramFixture's Start and Stop, its recorded message boxes and its setup, and reach the program
 * through the globals gMain, gGTex and gEnviron. StoreBounds must come before Start, because the
 * form reads the stored placement when it is made. GuardedEvents makes the test's application
 * object guard events as the program does, and CreationStep swaps in the step that makes the main
 * form. The last test starts the built program twice as real processes, each with its own
 * temporary home.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSettings>
#include <QSplitter>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>

#include "app/ProgramFixture.h"
#include "common/cmcEvMan.h"
#include "common/cmcFatal.h"
#include "common/cmcGTex.h"
#include "model/indEnviron.h"
#include "platform/InstanceLock.h"
#include "ui/cuiImageList.h"
#include "ui/cuiStatusBar.h"
#include "ui/cuiWindowPlace.h"

// Set by tests that deliver events through the program's guard (test_main.cpp).
extern bool gTestAppGuardsEvents;

namespace
{

#if PRQX_SERIES == 2
// One name for the overlay file, the screenshot files and the folder and file of the built
// program.
const char* const kProgram = "PR5200QX";
#else
const char* const kProgram = "PR52QX";
#endif

// The cases show the rule: 5000,5000 in a 1280x1000 area becomes 1264,984, so 16 pixels stay
// inside at the right and bottom. A left of -900 becomes -784, because -784 + 800 = 16. A top of
// -40 is raised to the area's top, 0. A bottom edge at 700 + 600 = 1300 may pass the area's 1000.
TEST(TForm1Bounds, SavedBoundsAreKeptInsideTheWorkArea)
{
    const QRect area(0, 0, 1280, 1000); // screen minus the task bar
    struct Case {
        cmcRect saved;
        QRect expected;
    };
    const Case cases[] = {
        {{100, 80, 800, 600}, {100, 80, 800, 600}},
        {{5000, 5000, 800, 600}, {1264, 984, 800, 600}},
        {{-900, 100, 800, 600}, {-784, 100, 800, 600}},
        {{-784, 100, 800, 600}, {-784, 100, 800, 600}},
        {{100, -40, 800, 600}, {100, 0, 800, 600}},
        {{100, 700, 800, 600}, {100, 700, 800, 600}}, // the bottom edge may lie below
    };
    for (const Case& c : cases)
        EXPECT_EQ(TForm1::KeepInWorkArea(c.saved, area), c.expected)
            << c.saved.left << "," << c.saved.top;
    // An area that does not start at the origin: its right edge is 100 + 800 = 900, less 16 gives
    // 884, and its bottom edge is 50 + 600 = 650, less 16 gives 634.
    EXPECT_EQ(TForm1::KeepInWorkArea({5000, 5000, 300, 200}, QRect(100, 50, 800, 600)),
              QRect(884, 634, 300, 200));
}

// Stored values are not to be trusted: whatever they hold, the window fits the
// work area's size and shows at least 16 pixels of itself inside it.
TEST(TForm1Bounds, StoredBoundsOfAnyValueGiveAWindowWithinTheWorkArea)
{
    // The area starts at y 30, so a top is never placed above 30, and its bottom edge is 30 + 970
    // = 1000.
    const QRect area(0, 30, 1280, 970);
    const int big = std::numeric_limits<int>::max();
    const int small = std::numeric_limits<int>::min();
    struct Case {
        const char* what;
        cmcRect saved;
        QRect expected;
    };
    // With the largest values, the size is cut to the area's 1280x970 and the corner sits 16
    // pixels before the edges at 1280 and 1000. With the smallest values, the size becomes 0x0,
    // the left becomes 16 and the top becomes 30.
    const Case cases[] = {
        {"a size larger than the screen", {0, 30, 100000, 100000}, {0, 30, 1280, 970}},
        {"the largest values", {big, big, big, big}, {1264, 984, 1280, 970}},
        {"the largest size at the origin", {0, 30, big, big}, {0, 30, 1280, 970}},
        {"the smallest values", {small, small, small, small}, {16, 30, 0, 0}},
        {"a negative size", {100, 100, -500, -300}, {100, 100, 0, 0}},
        {"far left and above", {small, small, 800, 600}, {-784, 30, 800, 600}},
        {"far right and below", {big, big, 800, 600}, {1264, 984, 800, 600}},
    };
    for (const Case& c : cases) {
        const QRect placed = TForm1::KeepInWorkArea(c.saved, area);
        EXPECT_EQ(placed, c.expected) << c.what;
        // Each placement is also checked against the area's size, whatever rectangle the case
        // expects.
        EXPECT_LE(placed.width(), area.width()) << c.what;
        EXPECT_LE(placed.height(), area.height()) << c.what;
    }
}

class TForm1Test : public ProgramFixture
{
};

// The stored bounds are applied unchanged because they already lie inside the work area.
TEST_F(TForm1Test, OpensTitledAtTheSavedBoundsWithItsPanelsAndStatusBar)
{
    StoreBounds(30, 40, 760, 520);
    Start();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle().toStdString(),
              "Untitled - " + gGTex->GetText("GI_Sys_AppTitle", 0));
    EXPECT_EQ(form->geometry(), QRect(30, 40, 760, 520));
    EXPECT_EQ(form->minimumSize(), QSize(400, 200));
    EXPECT_EQ(form->TreeImages()->Count(), 6);
    EXPECT_EQ(form->ToolImages()->Count(), 13);
    ASSERT_NE(gMain->Splitter(), nullptr);
    EXPECT_EQ(gMain->Splitter()->widget(0), gMain->TreePanel());
    EXPECT_EQ(gMain->Splitter()->widget(1), gMain->SheetPanel());
    EXPECT_EQ(form->centralWidget(), gMain->Splitter());
    ASSERT_NE(gMain->StatusBar(), nullptr);
    EXPECT_EQ(form->statusBar(), gMain->StatusBar());
    // The form's font is the one the overlay's basic cell names.
    EXPECT_EQ(form->font().pixelSize(), 12) << "9 points";
}

// Shows every box on stderr, so that a dying child process can be checked.
class BoxesOnStderr : public plat::MessageService
{
public:
    // Returns IdOk for every box, so a box that asks a question never waits for an answer in the
    // child process.
    int Show(const plat::MsgRequest& r) override
    {
        std::fprintf(stderr, "[%s icon %d] %s\n", r.caption.c_str(), static_cast<int>(r.icon),
                     r.text.c_str());
        return plat::IdOk;
    }
};

TEST_F(TForm1Test, FaultsShowAnErrorBoxCaptionedWithTheProgramFileAndEndTheProgram)
{
    // EXPECT_EXIT runs the block in a child process. The pattern matches the caption and icon
    // number that BoxesOnStderr prints, followed by the fatal text, and the exit code must be 3.
    EXPECT_EXIT(
        {
            BoxesOnStderr boxes;
            plat::ScopedMessageService use(boxes);
            frmmainInstallFatalReporter();
            cmcFatal("Self Check Error.\nEEPROM Map is too large.");
        },
        ::testing::ExitedWithCode(3),
        "\\[" + cmcExecutableName() + " icon 3\\] Self Check Error.\nEEPROM Map is too large.");
}

TEST_F(TForm1Test, MissingInitialImageEndsTheProgramAtStart)
{
    // Only the overlay is copied into an empty folder, so the start finds no initial image. The
    // pattern expects the CPS image to be the one that is looked for.
    QTemporaryDir folder;
    QFile::copy(QString::fromStdString(ShippedDataFolder()) + kProgram + ".OVL",
                folder.path() + "/" + kProgram + ".OVL");
    cuiMain::SetProgramFolder(folder.path().toStdString());
    EXPECT_EXIT(Start(), ::testing::ExitedWithCode(3), "Cannot open '.*_CPS.QDX'\\.");
}

TEST_F(TForm1Test, MissingOverlayEndsTheProgramBeforeAnyWindow)
{
    // An empty folder holds no overlay, so the failure happens while the globals are made, before
    // Start would make any window.
    QTemporaryDir folder;
    cuiMain::SetProgramFolder(folder.path().toStdString());
    EXPECT_EXIT(frmmainCreateGlobals(setup), ::testing::ExitedWithCode(3),
                "The index 'GI_PCG_Seg_Data' was not found.");
}

TEST_F(TForm1Test, AStoredSizeLargerThanTheScreenOpensAtTheWorkAreasSize)
{
    StoreBounds(0, 0, 5000, 4000);
    Start();
    const QRect area = cuiWorkArea(*form);
    EXPECT_LE(form->width(), area.width());
    EXPECT_LE(form->height(), area.height());
}

// Only another copy holding the lock ends the program silently; a lock that cannot be
// made is reported with its cause.
TEST_F(TForm1Test, LockThatCannotBeMadeIsReportedWithItsCause)
{
    // The fixture's lock folder is kept before setup.lockFolder is pointed at a folder that does
    // not exist.
    const std::string folder = setup.lockFolder;
    {
        // The test holds the lock itself, so the program's globals find another owner. That case
        // must show no box.
        InstanceLock held(indMutexName, folder);
        ASSERT_TRUE(held.IsOwner());
        frmmainCreateGlobals(setup);
        EXPECT_EQ(gEnviron->IsFirstInstance(), 0);
        frmmainTellInstanceError();
        EXPECT_TRUE(boxes.shown.empty());
        // The globals are destroyed before the second creation.
        frmmainDestroyGlobals();
    }
    // A folder beneath the lock folder that does not exist, so the lock cannot be made. The one
    // error box must name this path.
    setup.lockFolder = folder + "/missing";
    frmmainCreateGlobals(setup);
    EXPECT_EQ(gEnviron->IsFirstInstance(), 0);
    frmmainTellInstanceError();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].icon, plat::MsgIcon::Error);
    EXPECT_NE(boxes.shown[0].text.find(folder + "/missing/"), std::string::npos)
        << boxes.shown[0].text;
    frmmainDestroyGlobals();
}

TEST_F(TForm1Test, BoundsSavedOutsideTheScreenAreBroughtBack)
{
    StoreBounds(5000, 5000, 500, 300);
    Start();
    const QRect area = cuiWorkArea(*form);
    // QRect's right() is left + width - 1, so right() + 1 - 16 puts the window's left edge 16
    // pixels before the area's edge, and the same holds for the top.
    EXPECT_EQ(form->geometry(), QRect(area.right() + 1 - 16, area.bottom() + 1 - 16, 500, 300));
}

TEST_F(TForm1Test, ExitWritesTheWindowPlacementToTheSettings)
{
    Start();
    form->setGeometry(70, 80, 640, 430);
    // The splitter's first size, 150, becomes the tree panel's width. It is expected back as
    // SplitterV.
    gMain->Splitter()->setSizes({150, 480});
    // close() must accept the close, and Stop must run before the settings file is read.
    ASSERT_TRUE(form->close());
    Stop();
    QSettings s(SettingsFile(), QSettings::IniFormat);
    EXPECT_EQ(s.value("Window Position/Left").toInt(), 70);
    EXPECT_EQ(s.value("Window Position/Top").toInt(), 80);
    EXPECT_EQ(s.value("Window Position/Width").toInt(), 640);
    EXPECT_EQ(s.value("Window Position/Height").toInt(), 430);
    EXPECT_EQ(s.value("Window Position/SplitterV").toInt(), 150);
    EXPECT_EQ(s.value("Setup/ModelType").toInt(), 1);
}

// A picture of the main window beside the test program, for people to look at.
TEST_F(TForm1Test, ScreenshotOfTheMainWindow)
{
    // The fifth value is the stored tree width, as StoredTreeWidthIsKeptAfterTheFirstStart shows
    // with 60.
    StoreBounds(0, 0, 800, 560, 220);
    Start();
    // Lets pending layout and paint events run, so the grab shows the finished window.
    QApplication::processEvents();
    const QPixmap shot = form->grab();
    EXPECT_EQ(shot.size(), form->size());
    const QString file =
        QCoreApplication::applicationDirPath() + "/" + kProgram + "-main-window.png";
    EXPECT_TRUE(shot.save(file));
}

TEST_F(TForm1Test, FirstStartShowsEveryTreeCaptionWholeAndNoStrayMenuText)
{
    Start(); // no stored settings: the default size
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    QTreeWidget* tree = gMain->TreeView;
    ASSERT_NE(tree, nullptr);
    tree->expandAll();
    QApplication::processEvents();
    const QFontMetrics fm(tree->font());
    int nodes = 0;
    // For each node, its left edge plus the icon width plus the caption's advance must fit the
    // viewport's width, so no caption is cut.
    for (QTreeWidgetItemIterator it(tree); *it; ++it, ++nodes) {
        const QRect cell = tree->visualItemRect(*it);
        // A node without an icon adds no icon width.
        const int icon = (*it)->icon(0).isNull() ? 0 : tree->iconSize().width();
        EXPECT_LE(cell.left() + icon + fm.horizontalAdvance((*it)->text(0)),
                  tree->viewport()->width())
            << (*it)->text(0).toStdString();
    }
    EXPECT_GT(nodes, 10);
    // Separators must carry no text, so no stray text shows in a menu.
    for (QAction* top : form->menuBar()->actions()) {
        if (!top->menu()) continue;
        for (QAction* a : top->menu()->actions()) {
            if (a->isSeparator()) {
                EXPECT_TRUE(a->text().isEmpty());
            }
        }
    }
    const QString file =
        QCoreApplication::applicationDirPath() + "/" + kProgram + "-first-start.png";
    EXPECT_TRUE(form->grab().save(file));

    // The settings this run leaves keep the width the user saw.
    const int width = gMain->TreePanel()->width();
    Stop();
    QSettings s(SettingsFile(), QSettings::IniFormat);
    EXPECT_EQ(s.value("Window Position/SplitterV").toInt(), width);
}

TEST_F(TForm1Test, StoredTreeWidthIsKeptAfterTheFirstStart)
{
    StoreBounds(0, 0, 800, 560, 60);
    Start();
    EXPECT_EQ(gMain->TreePanel()->width(), 60) << "the user's narrow tree stays narrow";
}

TEST_F(TForm1Test, StatusTextReachesTheStatusBar)
{
    Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    cuiStatusBar* bar = gMain->StatusBar();
    gEvMan->SendText(EV_StatusText, 0x000000, 0xFFFFFF, "Rows pasted");
    EXPECT_EQ(gMain->StatusText, "Rows pasted");
    EXPECT_GE(bar->PanelWidth(0), 100);
    // The text is drawn: panel 0 shows dark pixels on its white background.
    const QImage shot = bar->grab().toImage();
    const QRect panel = bar->PanelRect(0);
    int dark = 0;
    // Scans the panel's rows from top + 1 down to its bottom, over at most its first 200 columns.
    // A pixel whose gray value is below 100 counts as dark, and more than 10 of them show that the
    // text was drawn.
    for (int y = panel.top() + 1; y <= panel.bottom(); ++y)
        for (int x = panel.left(); x < std::min(panel.right(), panel.left() + 200); ++x)
            if (qGray(shot.pixel(x, y)) < 100) ++dark;
    EXPECT_GT(dark, 10);
}

TEST_F(TForm1Test, TheMainWindowsTitleEndsWithTheProgramsTitle)
{
    Start();
    EXPECT_TRUE(form->windowTitle().endsWith(
        QString::fromUtf8(gGTex->GetText("GI_Sys_AppTitle", 0).c_str())));
}

// The test program's application object guards events as the program's does
// while one of these lives.
struct GuardedEvents {
    // While the object lives, gTestAppGuardsEvents is set. The destructor clears it, so later
    // tests get unguarded delivery again.
    GuardedEvents() { gTestAppGuardsEvents = true; }
    ~GuardedEvents() { gTestAppGuardsEvents = false; }
};

// Throws from its handler of one event type.
class ThrowingObject : public QObject
{
public:
    // An event of type User throws. User + 1 is counted in handled, and every other type goes to
    // QObject::event.
    static constexpr QEvent::Type Faulty = QEvent::User;
    int handled = 0;

    bool event(QEvent* e) override
    {
        if (e->type() == Faulty) throw std::runtime_error("List index out of bounds (12)");
        if (e->type() != QEvent::User + 1) return QObject::event(e);
        ++handled;
        return true;
    }
};

// An exception that escapes the form's creation or an event handler is shown,
// not a silent end of the program.
TEST_F(TForm1Test, EscapingExceptionsAreShownInAnErrorBox)
{
    struct Case {
        const char* what;
        std::function<void()> step;
        bool completes;
        std::string text;
    };
    // A case completes only when its step throws nothing. The bad_alloc text is taken from a fresh
    // bad_alloc, because its what() is set by the library.
    const Case cases[] = {
        {"a step without a fault", [] {}, true, ""},
        {"a standard exception", [] { throw std::runtime_error("Out of system resources"); }, false,
         "Out of system resources"},
        {"a memory shortage", [] { throw std::bad_alloc(); }, false, std::bad_alloc().what()},
        {"anything else thrown", [] { throw 42; }, false, "An unknown exception occurred."},
        {"a form whose creation fails",
         [] {
             // The form is made before the throw. The unique_ptr destroys it while the stack
             // unwinds, so the guard sees only the exception.
             auto form = std::make_unique<QMainWindow>();
             throw std::runtime_error("Cannot create window");
         },
         false, "Cannot create window"},
    };
    for (const Case& c : cases) {
        boxes.shown.clear();
        // frmmainGuard returns whether the step ran to its end.
        EXPECT_EQ(frmmainGuard(c.step), c.completes) << c.what;
        if (c.completes) {
            EXPECT_TRUE(boxes.shown.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(boxes.shown.size(), 1u) << c.what;
        EXPECT_EQ(boxes.shown[0].text, c.text) << c.what;
        EXPECT_EQ(boxes.shown[0].icon, plat::MsgIcon::Error) << c.what;
        // The program's title once its texts are loaded, else the program's name.
        EXPECT_EQ(boxes.shown[0].caption, gGTex ? gGTex->GetText("GI_Sys_AppTitle", 0)
                                                : QCoreApplication::applicationName().toStdString())
            << c.what;
    }
}

TEST_F(TForm1Test, AnExceptionInAnEventHandlerIsShownAndTheProgramGoesOn)
{
    Start();
    GuardedEvents guarded;
    ThrowingObject target;
    // Delivered by the application object, as every event of the program is.
    QEvent faulty(ThrowingObject::Faulty);
    // The send must return false: the guard has caught the throw, and the event counts as not
    // handled.
    EXPECT_FALSE(QCoreApplication::sendEvent(&target, &faulty));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "List index out of bounds (12)");
    EXPECT_EQ(boxes.shown[0].caption, gGTex->GetText("GI_Sys_AppTitle", 0));
    EXPECT_EQ(boxes.shown[0].icon, plat::MsgIcon::Error);

    // The next event is delivered as usual.
    QEvent next(static_cast<QEvent::Type>(QEvent::User + 1));
    EXPECT_TRUE(QCoreApplication::sendEvent(&target, &next));
    EXPECT_EQ(target.handled, 1);
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(form->isVisible());
}

// The main form's creation step for the life of the object.
class CreationStep
{
public:
    // Sets the step on construction and clears it with nullptr on destruction, so later runs make
    // the form as usual. Copying is deleted so that clearing happens once.
    explicit CreationStep(std::function<void()> step) { frmmainSetCreationStep(std::move(step)); }
    ~CreationStep() { frmmainSetCreationStep(nullptr); }
    CreationStep(const CreationStep&) = delete;
    CreationStep& operator=(const CreationStep&) = delete;
};

// The program's run: when the main form cannot be made, the box tells why, no
// message loop starts and the run ends with 0, its globals gone.
TEST_F(TForm1Test, AnExceptionWhileTheRunMakesTheFormIsShownAndTheRunEnds)
{
    // The title is read from a started program, and then Stop runs, so each failing run starts
    // with no globals.
    Start();
    const std::string title = gGTex->GetText("GI_Sys_AppTitle", 0);
    Stop();
    struct Case {
        const char* what;
        std::function<void()> step;
        std::string text;
    };
    const Case cases[] = {
        {"a standard exception", [] { throw std::runtime_error("Cannot create window"); },
         "Cannot create window"},
        {"anything else thrown", [] { throw 42; }, "An unknown exception occurred."},
    };
    for (const Case& c : cases) {
        boxes.shown.clear();
        CreationStep failing(c.step);
        // Ends a loop that should not run.
        bool looped = false;
        // A zero-interval single-shot timer fires the first time events are processed. If a loop
        // were wrongly started, it sets looped and quits, so the test ends instead of hanging.
        QTimer loop;
        loop.setSingleShot(true);
        QObject::connect(&loop, &QTimer::timeout, [&] {
            looped = true;
            QCoreApplication::quit();
        });
        loop.start(0);

        EXPECT_EQ(frmmainRunProgram(setup), 0) << c.what;

        ASSERT_EQ(boxes.shown.size(), 1u) << c.what;
        EXPECT_EQ(boxes.shown[0].text, c.text) << c.what;
        EXPECT_EQ(boxes.shown[0].caption, title) << c.what;
        EXPECT_EQ(boxes.shown[0].icon, plat::MsgIcon::Error) << c.what;
        EXPECT_FALSE(looped) << c.what;
        // After the failed run, no main object may remain.
        EXPECT_EQ(gMain, nullptr) << c.what;
    }
}

// The program's run: an exception that escapes an event handler while the
// message loop runs is shown, and the loop goes on with the next event.
TEST_F(TForm1Test, AnExceptionInAnEventHandlerWhileTheRunLoopsIsShownAndTheLoopGoesOn)
{
    GuardedEvents guarded;
    ThrowingObject target;
    std::string title;
    // Once the program's loop runs: a faulty event, then a plain one; after
    // that, or after five seconds at most, the run is ended.
    QTimer driver;
    bool posted = false;
    int ticks = 0;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        // A loop level of 0 means that no event loop runs in this thread yet, so the tick is not
        // counted.
        if (QThread::currentThread()->loopLevel() == 0) return;
        if (++ticks > 500) {
            QCoreApplication::quit();
        } else if (!posted) {
            posted = true;
            title = gGTex->GetText("GI_Sys_AppTitle", 0);
            // Both events are posted together, with the plain one second, so handled > 0 means the
            // loop got past the throw.
            QCoreApplication::postEvent(&target, new QEvent(ThrowingObject::Faulty));
            QCoreApplication::postEvent(&target,
                                        new QEvent(static_cast<QEvent::Type>(QEvent::User + 1)));
        } else if (target.handled > 0) {
            QCoreApplication::quit();
        }
    });
    driver.start(10);

    EXPECT_EQ(frmmainRunProgram(setup), 0);

    EXPECT_TRUE(posted);
    EXPECT_EQ(target.handled, 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "List index out of bounds (12)");
    EXPECT_EQ(boxes.shown[0].caption, title);
    EXPECT_EQ(boxes.shown[0].icon, plat::MsgIcon::Error);
}

// The real program, started from its build folder with settings and lock in
// temporary folders.
class ProgramProcess : public ::testing::Test
{
protected:
    // Serves as HOME, as the config folder and as the runtime folder, so the real user's settings
    // and lock are left alone.
    QTemporaryDir home;

    QString ProgramPath() const
    {
        // The program is looked for in a folder named after it, beside the folder of the test
        // binary.
        return QCoreApplication::applicationDirPath() + "/../" + kProgram + "/" + kProgram;
    }

    void Prepare(QProcess& p)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.path() + "/config");
        env.insert("XDG_RUNTIME_DIR", home.path() + "/run");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(QFileInfo(ProgramPath()).absolutePath());
        QDir().mkpath(home.path() + "/run");
        // Owner-only access, as the XDG base directory rules require of a runtime folder. The
        // second instance's stderr must stay empty.
        QFile::setPermissions(home.path() + "/run",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

TEST_F(ProgramProcess, SecondInstanceOfTheSeriesEndsAtOnceAndSilently)
{
    if (!QFile::exists(ProgramPath())) GTEST_SKIP() << "program not built";
    QProcess first;
    Prepare(first);
    first.start(ProgramPath(), {});
    ASSERT_TRUE(first.waitForStarted(5000));
    // Running: the instance lock is taken and the window stays up.
    const QString lock = home.path() + "/run/" + indMutexName + ".lock";
    // Waits at most 100 × 50 ms, five seconds, for the first instance's lock file.
    for (int i = 0; i < 100 && !QFile::exists(lock); ++i)
        QThread::msleep(50);
    // The first instance must still run after 1.5 s. If it ended, its stderr is shown.
    EXPECT_FALSE(first.waitForFinished(1500)) << first.readAllStandardError().toStdString();
    ASSERT_EQ(first.state(), QProcess::Running);

    QProcess second;
    Prepare(second);
    second.start(ProgramPath(), {});
    // The second instance must end within five seconds, with code 0 and no output on either
    // stream.
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(second.readAllStandardOutput().toStdString(), "");
    EXPECT_EQ(second.readAllStandardError().toStdString(), "");
    // A settings folder named Velk under the config folder would show that the second instance
    // wrote settings.
    EXPECT_FALSE(QFile::exists(home.path() + "/config/Velk"))
        << "the second instance writes no settings";

    // The first instance is killed, because nothing else ends it.
    first.kill();
    first.waitForFinished(5000);
}

} // namespace
