/*
 * Builds the main window and runs the whole program. frmmainRunProgram creates the globals, checks
 * that this is the first instance, makes a TForm1 and runs the message loop, each under
 * frmmainGuard, and then destroys the globals. TForm1 draws its icons as 16 x 16 pixmaps, collects
 * them into a tree list and a tool bar list, and hands both to the main object, which builds the
 * window's contents. TApplication::notify sends every event through the same guard, so an
 * exception thrown by a handler becomes an error box and the loop goes on.
 */
#include "app/Frmmain.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cstdint>
#include <exception>

#include "common/cmcCellObj.h"
#include "common/cmcColor.h"
#include "common/cmcEvMan.h"
#include "common/cmcFatal.h"
#include "common/cmcGTex.h"
#include "common/cmcHelpGTex.h"
#include "common/cmcTask.h"
#include "model/indCellNames.h"
#include "model/indEnviron.h"
#include "platform/MessageService.h"
#include "ui/cuiFontColor.h"
#include "ui/cuiImageList.h"
#include "ui/cuiMessageService.h"
#include "ui/cuiWindowPlace.h"
#include "ui/model/indMain.h"

namespace
{

// 16 x 16 pictures in the plain style of the tool bar.
QPixmap Picture(const std::function<void(QPainter&)>& draw)
{
    // The picture starts fully transparent with antialiasing off, so lines and rectangles land on
    // whole pixels.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, false);
    draw(p);
    return pm;
}

QPixmap Page(QColor fold)
{
    return Picture([fold](QPainter& p) {
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        // A sheet with its top right corner cut off; the triangle that follows fills that corner
        // with the given colour.
        p.drawPolygon(QPolygon({{3, 1}, {10, 1}, {13, 4}, {13, 14}, {3, 14}}));
        p.setBrush(fold);
        p.drawPolygon(QPolygon({{10, 1}, {10, 4}, {13, 4}}));
        p.setPen(QColor(128, 128, 128));
        // Four grey text lines, at y = 6, 8, 10 and 12.
        for (int y = 6; y <= 12; y += 2)
            p.drawLine(5, y, 11, y);
    });
}

QPixmap Folder(QColor colour)
{
    return Picture([colour](QPainter& p) {
        p.setPen(QColor(128, 96, 0));
        p.setBrush(colour);
        p.drawPolygon(QPolygon({{1, 3}, {6, 3}, {7, 5}, {14, 5}, {14, 13}, {1, 13}}));
        p.drawLine(1, 6, 14, 6);
    });
}

QPixmap Port(int number)
{
    return Picture([number](QPainter& p) {
        p.setPen(Qt::black);
        p.setBrush(QColor(192, 192, 192));
        p.drawRect(1, 3, 13, 9);
        p.setPen(QColor(0, 0, 128));
        QFont f = p.font();
        f.setPixelSize(9);
        f.setBold(true);
        p.setFont(f);
        // The number is drawn centred in a 9-pixel bold font; only ports 1 to 4 get a picture.
        p.drawText(QRect(1, 3, 14, 10), Qt::AlignCenter, QString::number(number));
    });
}

// A hand-held radio with an arrow: down for reading, up for writing.
QPixmap Radio(int arrow)
{
    return Picture([arrow](QPainter& p) {
        p.setPen(Qt::black);
        p.drawLine(4, 0, 4, 4);
        p.setBrush(QColor(64, 64, 64));
        p.drawRect(2, 4, 7, 11);
        p.setBrush(QColor(160, 224, 160));
        p.drawRect(3, 6, 5, 3);
        // Arrow 0 gives the plain radio used in the tree.
        if (arrow == 0) return;
        p.setPen(Qt::NoPen);
        // A positive arrow is green with its tip at the top (write); a negative one is red with
        // its tip at the bottom (read).
        p.setBrush(arrow > 0 ? QColor(0, 128, 0) : QColor(192, 0, 0));
        if (arrow > 0)
            p.drawPolygon(
                QPolygon({{12, 2}, {15, 6}, {13, 6}, {13, 13}, {11, 13}, {11, 6}, {9, 6}}));
        else
            p.drawPolygon(
                QPolygon({{12, 14}, {15, 10}, {13, 10}, {13, 3}, {11, 3}, {11, 10}, {9, 10}}));
    });
}

QPixmap Mark(QColor colour, bool triangle)
{
    return Picture([colour, triangle](QPainter& p) {
        // Antialiasing is switched back on for the round and slanted edges of the mark.
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        if (triangle)
            p.drawPolygon(QPolygon({{11, 6}, {16, 15}, {6, 15}}));
        else
            p.drawEllipse(QRect(6, 6, 10, 10));
        // The exclamation mark is a stroke from y 8 to 12 and a dot at y 14, black on the triangle
        // and white on the circle.
        p.setPen(triangle ? Qt::black : Qt::white);
        p.drawLine(11, 8, 11, 12);
        p.drawPoint(11, 14);
    });
}

void ShowFatal(const std::string& caption, const std::string& message)
{
    // Handed to cmcSetFatalReporter: every program-wide fault shows as a single OK error box.
    plat::ShowMessage({caption, message, plat::MsgIcon::Error, plat::MsgButtons::Ok});
}

// Empty unless a test sets it, so a normal run skips it.
std::function<void()> gCreationStep;

} // namespace

void frmmainSetCreationStep(std::function<void()> step)
{
    gCreationStep = std::move(step);
}

TForm1::TForm1(QWidget* owner) : QMainWindow(owner)
{
    // The test step runs before anything is allocated, so a throw here leaves nothing for the form
    // to free.
    if (gCreationStep) gCreationStep();
    // A task with a procedure that does nothing; the destructor disposes of it.
    task = new cmcTask;
    task->SetProc([](void*, cmcTask*) {}, nullptr);

    // No application display name: Qt would add it to every other window's caption.
    setWindowTitle(QString::fromUtf8(gGTex->GetText("GI_Sys_AppTitle", 0).c_str()));

    cmcCellObj cell;
    // Only the font of the basic cell is used, and only when its text gives one.
    cell.Parse(gGTex->GetText("GI_Form_Main_BasicCell", 0), nullptr, nullptr, false);
    if (cell.Font) setFont(cuiToQFont(*cell.Font));

    const cmcRect saved{gEnviron->Left, gEnviron->Top, gEnviron->Width, gEnviron->Height};
    // The bounds come from the settings, so they are brought back into the current screen's work
    // area before use.
    setGeometry(KeepInWorkArea(saved, cuiWorkArea(*this)));

    // The pixmaps must be drawn before they are added to the two lists below.
    DrawIcons();
    treeImages = std::make_unique<cuiImageList>(16);
    for (const QPixmap* pm : {&imgIcon_Tree_Rig, &imgIcon_Tree_Folder01, &imgIcon_Tree_Note01,
                              &imgIcon_Tree_Note02, &imgIcon_Tree_WarnW_RB, &imgIcon_Tree_WarnE_RB})
        treeImages->Add(*pm);
    toolImages = std::make_unique<cuiImageList>(16);
    for (const QPixmap* pm :
         {&imgIcon_Bar_File_New, &imgIcon_Bar_File_Open, &imgIcon_Bar_File_Save, &imgIcon_Bar_Com1,
          &imgIcon_Bar_Com2, &imgIcon_Bar_Com3, &imgIcon_Bar_Com4, &imgIcon_Bar_Clone_Read,
          &imgIcon_Bar_Clone_Write, &imgIcon_Bar_Clone_Info, &imgIcon_Bar_Pcg_Pen,
          &imgIcon_Bar_Pcg_Fill, &imgIcon_Bar_Pcg_Slider})
        toolImages->Add(*pm);

    setMinimumSize(400, 200);
    // Everything inside the window is built by the main object, which receives both image lists.
    gMain->CreateUI(this, treeImages.get(), toolImages.get());
}

TForm1::~TForm1()
{
    cmcTask::Dispose(task);
}

QRect TForm1::KeepInWorkArea(const cmcRect& saved, const QRect& area)
{
    // The stored values are whatever the settings held: worked in 64 bits, and
    // the size kept within the work area, so no sum leaves int.
    const int64_t width = std::clamp<int64_t>(saved.width, 0, area.width());
    // Example: work area (0, 0, 1920, 1080) and saved (5000, -50, 3000, 800) give width 1920 and
    // height 800.
    const int64_t height = std::clamp<int64_t>(saved.height, 0, area.height());
    const int64_t right = int64_t{area.left()} + area.width();
    const int64_t bottom = int64_t{area.top()} + area.height();
    int64_t left = saved.left;
    int64_t top = saved.top;
    // Continuing the example, 5000 > 1904 moves left to 1904, so 16 pixels stay visible at the
    // right edge; the bottom is kept 16 pixels inside in the same way.
    if (right - 16 < left) left = right - 16;
    if (bottom - 16 < top) top = bottom - 16;
    // A window lying off to the left is pulled back until 16 pixels show: left -5000 with width
    // 300 becomes 16 - 300 = -284.
    if (left + width < int64_t{area.left()} + 16) left = int64_t{area.left()} + 16 - width;
    // The top is never above the work area, so the caption bar can be reached; in the example -50
    // becomes 0.
    if (top < area.top()) top = area.top();
    return QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(width),
                 static_cast<int>(height));
}

void TForm1::DrawIcons()
{
    imgIcon_Bar_Com1 = Port(1);
    imgIcon_Bar_Com2 = Port(2);
    imgIcon_Bar_Com3 = Port(3);
    imgIcon_Bar_Com4 = Port(4);
    // The open button and the tree folder use the same yellow folder.
    imgIcon_Bar_File_Open = Folder(QColor(255, 224, 96));
    imgIcon_Tree_Rig = Radio(0);
    imgIcon_Tree_Folder01 = Folder(QColor(255, 224, 96));
    imgIcon_Tree_Note01 = Page(QColor(192, 192, 192));
    imgIcon_Tree_Note02 = Page(QColor(255, 255, 128));
    // The error mark is a red circle and the warning mark a yellow triangle.
    imgIcon_Tree_WarnE_RB = Mark(QColor(220, 0, 0), false);
    imgIcon_Tree_WarnW_RB = Mark(QColor(255, 200, 0), true);
    // New uses the same grey sheet as the first tree note.
    imgIcon_Bar_File_New = Page(QColor(192, 192, 192));
    // A dark blue square with a white panel at the top and a grey panel at the bottom.
    imgIcon_Bar_File_Save = Picture([](QPainter& p) {
        p.setPen(Qt::black);
        p.setBrush(QColor(0, 64, 160));
        p.drawRect(1, 1, 13, 13);
        p.setBrush(Qt::white);
        p.drawRect(4, 1, 7, 5);
        p.setBrush(QColor(192, 192, 192));
        p.drawRect(4, 9, 7, 5);
    });
    // A blue disc with a white stem and dot forming an "i".
    imgIcon_Bar_Clone_Info = Picture([](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 64, 192));
        p.drawEllipse(QRect(1, 1, 14, 14));
        p.setBrush(Qt::white);
        p.drawRect(7, 7, 2, 5);
        p.drawRect(7, 4, 2, 2);
    });
    imgIcon_Bar_Clone_Read = Radio(-1);
    imgIcon_Bar_Clone_Write = Radio(1);
    imgIcon_Bar_Pcg_Pen = Picture([](QPainter& p) {
        p.setPen(QPen(QColor(0, 0, 160), 2));
        p.drawLine(3, 13, 12, 4);
        p.setPen(Qt::black);
        p.drawLine(2, 14, 3, 13);
    });
    // A green diamond.
    imgIcon_Bar_Pcg_Fill = Picture([](QPainter& p) {
        p.setPen(Qt::black);
        p.setBrush(QColor(0, 160, 0));
        p.drawPolygon(QPolygon({{2, 8}, {8, 2}, {14, 8}, {8, 14}}));
    });
    // A grey knob on a horizontal line.
    imgIcon_Bar_Pcg_Slider = Picture([](QPainter& p) {
        p.setPen(Qt::black);
        p.drawLine(1, 8, 14, 8);
        p.setBrush(QColor(192, 192, 192));
        p.drawRect(6, 3, 4, 10);
    });
}

void frmmainCreateGlobals(const indEnvironSetup& setup)
{
    indCellNamesRegister();
    indEnvironSetup withDefaults = setup;
    // Without a defaults file named in the setup, Defaults.ini in the program folder is used.
    if (withDefaults.defaultsFile.empty()) {
        withDefaults.defaultsFile = cuiMain::ProgramFolder() + "Defaults.ini";
    }
    // The environment comes first, because the first-instance check and the form's placement read
    // it.
    gEnviron = new indEnviron(indMutexName, indSettingsKey, indSettingsKey, withDefaults);
    gGTex = new cmcGTex;
    gHelpGTex = new cmcHelpGTex;
    gEvMan = new cmcEvMan;
    gMain = new indMain;
    // The name and colour tables are built after the main object.
    indCellNameHashCreate();
    cmcColorHashCreate();
}

void frmmainDestroyGlobals()
{
    // Torn down in the reverse order of frmmainCreateGlobals, the hash tables first, and each
    // pointer is set back to null.
    cmcColorHashDestroy();
    indCellNameHashDestroy();
    delete gMain;
    gMain = nullptr;
    delete gEvMan;
    gEvMan = nullptr;
    delete gHelpGTex;
    gHelpGTex = nullptr;
    delete gGTex;
    gGTex = nullptr;
    delete gEnviron;
    gEnviron = nullptr;
}

void frmmainInstallFatalReporter()
{
    cmcSetFatalReporter(&ShowFatal);
}

bool frmmainGuard(const std::function<void()>& step)
{
    std::string text;
    try {
        // True only when the step returns normally.
        step();
        return true;
    } catch (const std::exception& e) {
        text = e.what();
    } catch (...) {
        // Anything that is not a std::exception has no text of its own, so a fixed message is
        // shown.
        text = "An unknown exception occurred.";
    }
    // The program's title once its texts are loaded; before that, the program's name.
    const std::string caption = gGTex ? gGTex->GetText("GI_Sys_AppTitle", 0)
                                      : QCoreApplication::applicationName().toStdString();
    plat::ShowMessage({caption, text, plat::MsgIcon::Error, plat::MsgButtons::Ok});
    return false;
}

bool frmmainNotify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    frmmainGuard([&] {
        // The qualified call goes straight to the base class; through the virtual notify it would
        // come back into TApplication::notify and loop without end.
        handled = static_cast<QApplication*>(QCoreApplication::instance())
                      ->QApplication::notify(receiver, event);
    });
    return handled;
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    return frmmainNotify(receiver, event);
}

void frmmainTellInstanceError()
{
    const std::string& why = gEnviron->InstanceError();
    // An empty reason means there is no error, so the program ends without a box.
    if (why.empty()) return;
    plat::ShowMessage({gGTex->GetText("GI_Sys_AppTitle", 0),
                       why + "\nThe program cannot tell whether another copy is running.",
                       plat::MsgIcon::Error, plat::MsgButtons::Ok});
}

int frmmainRun(int argc, char** argv)
{
    TApplication app(argc, argv);
    cuiMessageService boxes;
    // The message service is installed before anything can show a box and stays for the whole run.
    plat::ScopedMessageService useBoxes(boxes);
    frmmainInstallFatalReporter();
    // Default window bounds are taken from the screen's size.
    indEnvironSetup setup;
    // Without a primary screen, the setup keeps its default screen size.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        setup.screenWidth = screen->geometry().width();
        setup.screenHeight = screen->geometry().height();
    }
    return frmmainRunProgram(setup);
}

int frmmainRunProgram(const indEnvironSetup& setup)
{
    frmmainCreateGlobals(setup);
    // Stays null when the form was never made; deleting null does nothing.
    TForm1* form = nullptr;
    // A form that could not be made ends the program after the box.
    if (!gEnviron->IsFirstInstance())
        frmmainTellInstanceError();
    else if (frmmainGuard([&] { form = new TForm1; }))
        frmmainGuard([] { QApplication::exec(); });
    frmmainDestroyGlobals();
    delete form;
    // Frees the released tasks, including the form's own, which its destructor disposed of.
    cmcTask::FreeReleased();
    return 0;
}
