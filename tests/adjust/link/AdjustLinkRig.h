#pragma once
// The link layer as the utility assembles it (port form, radio identity, sequencer),
// with the main window and the model as fakes. The main window's task steps the
// sequencer as the real one does: once, and once more while an operation runs.

#include "FakeMainWindow.h"
#include "adjust/link/clsCmcQdx3Sequence.h"
#include "adjust/link/clsCmcRadio.h"
#include "adjust/link/frmCom.h"

namespace adjtest
{

struct AdjustLinkRig {
    AdjustLinkRig()
    {
        radio.radioNameM("2727");
        radio.radionameS("0100");
        radio.cloneWriteAdrList_Clear();
        radio.cloneWriteAdrList_Add(0, 8159);
        com.mainWindow(&win);
        com.sequence(&seq);
        seq.mainWindow(&win);
        seq.rigCheck(&rig);
        win.onTask = [this] {
            seq.task();
            if (seq.OpRunning()) seq.task();
        };
        com.timSolid(true);
    }

    frmCom com;
    clsCmcRadio radio;
    clsCmcQdx3Sequence seq{com.qdx3D, com, radio};
    FakeMainWindow win{com.qdx3D};
    FakeRigCheck rig;
};

} // namespace adjtest
