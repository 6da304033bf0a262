#pragma once
#include <QPointer>
#include <cstdint>
#include <string>

#include "common/cmcCloneDrv.h"

class QObject;
class QPainter;
class QWidget;
class cmcEeprom;
class cmcTask;

// Hook and completion functions of the clone manager: (argument, job record).
using indCloneManProc = void (*)(void* user, dst_CDrv_Result* result);

// The program's front to the clone driver: sets up the link for each job from
// the settings, shows a small progress window while data moves, keeps the main
// window disabled while a job runs, reports a failed job and hands the result
// to the main window's checks and to the command that started the job.
class indCloneMan
{
public:
    indCloneMan();
    ~indCloneMan();
    indCloneMan(const indCloneMan&) = delete;
    indCloneMan& operator=(const indCloneMan&) = delete;

    void SetModel(int32_t modelCode, int32_t subCode);
    void SetImageSize(int32_t size);
    void SetIdentifyHook(indCloneManProc hook, void* arg);
    void SetReadHook(indCloneManProc hook, void* arg);

    void SetupLinkForRead(bool highSpeed);
    void SetupLink(bool highSpeed, bool write);

    // 1 started, 0 when a job runs already.
    int StartIdentify(indCloneManProc callback, void* user);
    int StartRead(const dst_AdrRange* map, indCloneManProc callback, void* user);
    int StartWrite(const cmcEeprom& image, const dst_AdrRange* map, indCloneManProc callback,
                   void* user);
    int IsBusy() const { return driver.IsBusy(); }

    // The speed-switch frames and port reopenings played before every job.
    static std::string LinkScript(int32_t modelCode, bool highSpeed, bool write);
    // Message for a job result; "" for 0. portError names the device and the
    // cause when the port did not open.
    static std::string CloneErrorText(int result, int comPort, const std::string& portError);
    void ShowCloneError(int result);
    // Filled segments (of 32) of the progress bar.
    static int ProgressFilled(int32_t dataBytes, int32_t total);

    cmcCloneDrv& Driver() { return driver; }
    QWidget* ProgressWindow() const;
    int Job() const { return job; }
    int32_t Total() const { return total; }

private:
    static void JobFinishedProc(void* self, dst_CDrv_Result* result);
    void JobFinished(dst_CDrv_Result* result);
    void ShowProgress();
    void CloseProgress();
    void PaintProgress(QPainter& painter, int width, int height);
    void ProgressTick();
    static int32_t MapTotal(const dst_AdrRange* map);

    QPointer<QObject> progressForm; // deleted with the manager when still open
    QWidget* paintBox = nullptr;
    int shownFilled = -1; // segments the bar showed at its last paint
    indCloneManProc identifyHook = nullptr;
    void* identifyArg = nullptr;
    indCloneManProc readHook = nullptr;
    void* readArg = nullptr;
    indCloneManProc userCallback = nullptr;
    void* user = nullptr;
    cmcCloneDrv driver;
    int32_t modelCode = 0; // the speed-switch frames carry it
    int32_t total = 0;
    int32_t job = 0;
    cmcTask* progressTask = nullptr;
};
