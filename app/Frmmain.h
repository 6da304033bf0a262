#pragma once
#include <QApplication>
#include <QMainWindow>
#include <QPixmap>
#include <QRect>
#include <functional>
#include <memory>

#include "common/cmcWindowPlace.h"

class cmcTask;
class cuiImageList;
struct indEnvironSetup;

// The main form: takes its caption, font and placement from the texts and
// the settings, holds the icons of the tree and the tool bar, and hands the
// window over to the main object, which builds everything inside it.
class TForm1 : public QMainWindow
{
public:
    explicit TForm1(QWidget* owner = nullptr);
    ~TForm1() override;

    // Saved bounds moved so that the caption bar lies inside the work area and
    // at least 16 pixels of the window show; a size larger than the work area
    // is cut to it, a negative one to nothing (the minimum size then holds).
    static QRect KeepInWorkArea(const cmcRect& saved, const QRect& workArea);

    cuiImageList* TreeImages() const { return treeImages.get(); }
    cuiImageList* ToolImages() const { return toolImages.get(); }

    QPixmap imgIcon_Bar_Com1, imgIcon_Bar_Com2, imgIcon_Bar_Com3, imgIcon_Bar_Com4;
    QPixmap imgIcon_Bar_File_Open, imgIcon_Tree_Rig, imgIcon_Tree_Folder01;
    QPixmap imgIcon_Tree_Note01, imgIcon_Tree_Note02, imgIcon_Tree_WarnE_RB;
    QPixmap imgIcon_Tree_WarnW_RB, imgIcon_Bar_File_New, imgIcon_Bar_File_Save;
    QPixmap imgIcon_Bar_Clone_Info, imgIcon_Bar_Clone_Read, imgIcon_Bar_Clone_Write;
    QPixmap imgIcon_Bar_Pcg_Pen, imgIcon_Bar_Pcg_Fill, imgIcon_Bar_Pcg_Slider;

private:
    void DrawIcons();

    std::unique_ptr<cuiImageList> treeImages;
    std::unique_ptr<cuiImageList> toolImages;
    cmcTask* task = nullptr;
};

// The application object: an exception that escapes an event handler is
// shown in an error box, and the message loop goes on.
class TApplication : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

// Runs one step of the program; an exception that escapes it is shown in an
// error box captioned with the application's title. False after an exception.
bool frmmainGuard(const std::function<void()>& step);
// Delivers the event as the application object does, guarded; an event whose
// handler threw counts as not handled.
bool frmmainNotify(QObject* receiver, QEvent* event);

// The five globals of the programming program, created in this order:
// environment, text table, help text table, event manager, main object.
// Tests keep the settings and the instance lock in a folder of their own.
void frmmainCreateGlobals(const indEnvironSetup& setup);
// Destroys them in reverse order; the environment writes the settings last.
void frmmainDestroyGlobals();
// Program-wide faults show an error box captioned with the program's file name.
void frmmainInstallFatalReporter();
// Not the first instance because the lock could not be made (no other copy holds it):
// tells the user why before the program ends.
void frmmainTellInstanceError();
// The program: 0 in every case; a second instance ends at once and silently.
int frmmainRun(int argc, char** argv);
// The program within the application object and message service that exist:
// the globals, the main form and its message loop, each guarded as above.
int frmmainRunProgram(const indEnvironSetup& setup);
// Tests only: a step the main form takes first while it is made, so that its
// creation can fail as it does when memory runs out. Empty: none.
void frmmainSetCreationStep(std::function<void()> step);
