/*
 * Main creates the Qt application and sends message boxes to the utility's own boxes. Run then
 * refuses a second copy, builds and cross-wires the port form, radio, sequencer and main window,
 * loads settings and starts the timer. All of these are locals of Run, so they live until the
 * event loop returns.
 */
#include "adjust/app/start.h"

#include "adjust/app/AdjMessageBoxes.h"
#include "adjust/app/clsIndOp_RigR71N.h"
#include "adjust/app/frmMain.h"
#include "adjust/link/Common.h"
#include "adjust/link/clsCmcQdx3Sequence.h"
#include "adjust/link/clsCmcRadio.h"
#include "adjust/link/frmCom.h"
#include "platform/InstanceLock.h"

#include <QApplication>

namespace start
{

const char* const kAlreadyRunning =
    "Cannot execute PR-52QX ADJ Rev.1.0 repeatedly.\r\nPR-52QX ADJ Rev.1.0 is already executing.";
const char* const kUnchecked = "PR-52QX ADJ Rev.1.0 cannot tell whether another copy is executing.";

void LoadSettings(frmCom& com)
{
    com.loadData(com.profMain);
}

int Main(int argc, char** argv)
{
    QApplication app(argc, argv);
    AdjMessageBoxes boxes;
    plat::ScopedMessageService useBoxes(boxes);
    return Run();
}

int Run(const std::string& lockFolder)
{
    InstanceLock lock("PR52QXADJ", lockFolder);
    // A copy held by another process ends the run, with exit code 0, after the message.
    if (lock.HeldElsewhere()) {
        ShowErrorBox(kAlreadyRunning);
        return 0;
    }
    // No other copy holds the lock; it just could not be made. Say why and run.
    if (!lock.IsOwner()) ShowErrorBox(lock.Error() + "\r\n" + kUnchecked);

    frmCom com;
    clsCmcRadio radio;
    radio.radioNameM("2727");
    radio.radionameS("0100");
    radio.cloneWriteAdrList_Clear();
    // One write range that covers the whole image, 0 to 8159.
    radio.cloneWriteAdrList_Add(0, clsCmcEeprom::kImageSize - 1);
    com.comPortNum(1);
    com.comBaud(9600);
    com.qdx3D.Reset();
    com.Reset();

    clsCmcQdx3Sequence seq(com.qdx3D, com, radio);
    // Declared after com, radio and seq, so it is destroyed before them; it keeps references to
    // all three.
    frmMain win(com, seq, radio);
    seq.mainWindow(&win);
    seq.rigCheck(&win.ops());
    com.mainWindow(&win);
    com.sequence(&seq);

    // The settings are loaded and the heartbeat started only after every link above is set.
    LoadSettings(com);
    com.timSolid(true);
    win.show();
    return QApplication::exec();
}

} // namespace start
