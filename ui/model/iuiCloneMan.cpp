// The clone manager's jobs, its progress window and the main window's
// disabling while a job runs.
#include <QFrame>
#include <QMainWindow>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

#include "common/cmcTask.h"
#include "model/indCloneMan.h"
#include "model/indEnviron.h"
#include "ui/cuiWindowPlace.h"
#include "ui/model/indMain.h"

namespace
{

// Null before gMain exists or while it has no form.
QWidget* MainWindow()
{
    return gMain ? gMain->Form() : nullptr;
}

void EnableMainWindow(bool enable)
{
    QWidget* main = MainWindow();
    if (!main) return;
    main->setEnabled(enable);
    // On re-enabling, the main window is also activated so that the focus comes back from the
    // progress window.
    if (enable) main->activateWindow();
}

// The bar area of the progress window.
class ProgressBox : public QWidget
{
public:
    ProgressBox(QWidget* parent, std::function<void(QPainter&, int, int)> paint)
        : QWidget(parent), paint(std::move(paint))
    {
        // 256 pixels wide holds exactly 32 segments of 8 pixels in PaintProgress.
        setFixedSize(256, 16);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        paint(p, width(), height());
    }

private:
    std::function<void(QPainter&, int, int)> paint;
};

} // namespace

// The task calls ProgressTick with this object as its argument; the destructor disposes of the
// task.
indCloneMan::indCloneMan() : progressTask(new cmcTask)
{
    progressTask->SetProc(
        [](void* self, cmcTask*) { static_cast<indCloneMan*>(self)->ProgressTick(); }, this);
}

indCloneMan::~indCloneMan()
{
    cmcTask::Dispose(progressTask);
    // If the window was already destroyed elsewhere, the pointer is null and the delete does
    // nothing.
    delete progressForm.data();
}

QWidget* indCloneMan::ProgressWindow() const
{
    return qobject_cast<QWidget*>(progressForm.data());
}

int indCloneMan::StartIdentify(indCloneManProc callback, void* userArg)
{
    // A driver still busy refuses the new job, and the answer 0 tells the caller that nothing
    // started.
    if (driver.IsBusy()) return 0;
    job = CDrvMode_Info;
    userCallback = callback;
    user = userArg;
    // Identify always runs at the normal speed.
    SetupLinkForRead(false);
    // Identify shows no progress window but still disables the main window; CloseProgress in
    // JobFinished enables it again.
    EnableMainWindow(false);
    driver.ReadInfo(&indCloneMan::JobFinishedProc, this);
    return 1;
}

int indCloneMan::StartRead(const dst_AdrRange* map, indCloneManProc callback, void* userArg)
{
    if (driver.IsBusy()) return 0;
    job = CDrvMode_Read;
    userCallback = callback;
    user = userArg;
    // total is the byte count of the map and stands for a full progress bar.
    total = MapTotal(map);
    SetupLinkForRead(gEnviron->ComSpeedHigh != 0);
    driver.Read(map, &indCloneMan::JobFinishedProc, this);
    ShowProgress();
    // This starts periodic ProgressTick calls; ProgressTick calls Run(-1) once the driver is no
    // longer busy.
    progressTask->Run(30);
    return 1;
}

int indCloneMan::StartWrite(const cmcEeprom& image, const dst_AdrRange* map,
                            indCloneManProc callback, void* userArg)
{
    if (driver.IsBusy()) return 0;
    job = CDrvMode_Write;
    userCallback = callback;
    user = userArg;
    total = MapTotal(map);
    SetupLink(gEnviron->ComSpeedHigh != 0, true);
    // The radio may take long to answer the write request (it erases first).
    driver.SetStartTimeOut(20000);
    // After the start, each later exchange gets the shorter 2000 time-out.
    driver.SetTimeOut(2000);
    driver.Write(image, map, &indCloneMan::JobFinishedProc, this);
    ShowProgress();
    progressTask->Run(30);
    return 1;
}

void indCloneMan::JobFinishedProc(void* self, dst_CDrv_Result* result)
{
    static_cast<indCloneMan*>(self)->JobFinished(result);
}

void indCloneMan::JobFinished(dst_CDrv_Result* result)
{
    // Without a check a successful answer cannot be trusted; a failed job
    // keeps the driver's own code.
    if (job == CDrvMode_Info) {
        if (identifyHook)
            identifyHook(identifyArg, result);
        else if (result->Result == CDrv_Ok)
            result->Result = CDrv_Model;
    } else if (job == CDrvMode_Read) {
        if (readHook)
            readHook(readArg, result);
        else if (result->Result == CDrv_Ok)
            result->Result = CDrv_Missing;
    }
    // Any error is shown before the main window comes back and before the caller's callback runs.
    ShowCloneError(result->Result);
    CloseProgress();
    job = 0;
    if (indCloneManProc callback = userCallback) {
        void* arg = user;
        // The callback fields are cleared before the call, so a callback that starts the next job
        // keeps that job's own callback intact.
        userCallback = nullptr;
        user = nullptr;
        callback(arg, result);
    }
}

void indCloneMan::ShowProgress()
{
    if (!progressForm) {
        QWidget* main = MainWindow();
        // A tool window that asks only for a title bar, with no close button requested.
        auto* form = new QWidget(main, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        form->setWindowTitle("Cloning");
        // Closing does not delete the window; CloseProgress deletes it explicitly.
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        auto* layout = new QVBoxLayout(form);
        layout->setContentsMargins(16, 8, 16, 8);
        auto* panel = new QFrame(form);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setLineWidth(1);
        auto* inner = new QVBoxLayout(panel);
        inner->setContentsMargins(1, 1, 1, 1);
        paintBox =
            new ProgressBox(panel, [this](QPainter& p, int w, int h) { PaintProgress(p, w, h); });
        inner->addWidget(paintBox);
        layout->addWidget(panel);
        // Fixed to its natural size: the 256 by 16 box plus the frame and margins.
        form->setFixedSize(form->sizeHint());
        progressForm = form;
        // shownFilled starts at 0, so the first tick that sees progress repaints.
        shownFilled = 0; // what its first paint shows
        // Destroyed by other means (the main window closing): forget it.
        QObject::connect(form, &QObject::destroyed, [this] { paintBox = nullptr; });
        if (main) cmcCenterControl(*form, *main);
        form->show();
    }
    // Runs for every job, even when the window already exists.
    EnableMainWindow(false);
}

void indCloneMan::CloseProgress()
{
    EnableMainWindow(true);
    if (progressForm) {
        QWidget* form = ProgressWindow();
        if (form) form->hide();
        paintBox = nullptr;
        delete progressForm.data();
    }
}

void indCloneMan::PaintProgress(QPainter& painter, int width, int height)
{
    // filled is the number of segments to paint, compared against 0 to 31 below.
    const int filled = ProgressFilled(driver.DataBytes(), total);
    // (width + 1) / 32 gives 8 for the 256-pixel box. Each segment paints 7 pixels and leaves its
    // 8th as a gap, which covers pixels 0 to 255.
    const int segment = (width + 1) / 32;
    // Without a box, the default palette supplies the colours.
    const QPalette palette = paintBox ? paintBox->palette() : QPalette();
    const QColor bar = palette.color(QPalette::Active, QPalette::Highlight);
    const QColor window = palette.color(QPalette::Active, QPalette::Base);
    painter.fillRect(0, 0, width, height, window);
    for (int i = 0; i < 32; ++i) {
        // The last column of each segment stays a gap.
        painter.fillRect(i * segment, 0, segment - 1, height, i < filled ? bar : window);
    }
}

void indCloneMan::ProgressTick()
{
    // Painting costs far more than the job itself; only a change is worth it.
    const int filled = ProgressFilled(driver.DataBytes(), total);
    // paintBox is null once the window is gone, so ticks after closing paint nothing.
    if (paintBox && filled != shownFilled) {
        shownFilled = filled;
        paintBox->update();
    }
    // Only the ticking stops here; the end of the job itself is handled by JobFinished.
    if (!driver.IsBusy()) progressTask->Run(-1);
}
