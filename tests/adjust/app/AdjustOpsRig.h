#pragma once
// The adjust operations as the utility assembles them (port form, radio identity,
// sequencer), with the main window as a fake, against the in-process simulated radio
// in virtual time. Every adjust command the radio takes is logged.

#include "FakeAdjustView.h"
#include "adjust/app/clsIndOp_RigR71N.h"
#include "adjust/link/clsCmcQdx3Sequence.h"
#include "adjust/link/clsCmcRadio.h"
#include "adjust/link/frmCom.h"
#include "platform/TimeSource.h"
#include "tests/support/SimRadio.h"
#include "tests/support/SimRadioAdjust.h"
#include "tests/support/SimSerialPort.h"

#include <utility>
#include <vector>

namespace adjtest
{

struct SentCommand {
    int command;
    int value;
    bool operator==(const SentCommand&) const = default;
};

class AdjustOpsRig
{
public:
    AdjustOpsRig()
    {
        plat::setSerialPortFactory(
            sim::SimSerialPort::factory(sim, [this] { return clock.TickCount(); }));
        sim.addHandler(0xE8, [this](sim::SimRadio&, const sim::SimFrame& f) {
            if (f.body.size() == 7 && f.body[4] != 0x01 && f.body[4] != 0x55)
                sent.push_back(
                    {f.body[4], HexDigitValue(f.body[5]) * 16 + HexDigitValue(f.body[6])});
            return false;
        });
        radio.radioNameM("2727");
        radio.radionameS("0100");
        radio.cloneWriteAdrList_Clear();
        radio.cloneWriteAdrList_Add(0, 8159);
        view.ops = &ops;
        view.onTask = [this] {
            seq.task();
            ops.task();
            if (seq.OpRunning()) seq.task();
        };
        com.mainWindow(&view);
        com.sequence(&seq);
        seq.mainWindow(&view);
        seq.rigCheck(&ops);
        com.timSolid(true);
    }
    ~AdjustOpsRig() { plat::setSerialPortFactory(nullptr); }

    bool runUntil(const std::function<bool()>& done, uint32_t limitMs = 60000)
    {
        return clock.AdvanceUntil(done, limitMs);
    }
    // Connects and waits until the first pass of the adjust cycle is over and every
    // pause has run out.
    bool connect()
    {
        ops.RigOpFunc_ClickCmd00(0);
        return settle();
    }
    // Runs until the cycle stands at its end with nothing left to send or wait for.
    bool settle(uint32_t limitMs = 120000)
    {
        size_t count = sent.size();
        uint32_t quiet = clock.TickCount();
        return runUntil(
            [&] {
                if (sent.size() != count) {
                    count = sent.size();
                    quiet = clock.TickCount();
                }
                return ops.opState() >= 10 && ops.opState() != 29 && !seq.OpRunning() &&
                       clock.TickCount() - quiet > 1500 && ops.procNo() == 0;
            },
            limitMs);
    }
    std::vector<SentCommand> sentExcept(int skip = 3) const
    {
        std::vector<SentCommand> out;
        for (const SentCommand& c : sent)
            if (c.command != skip) out.push_back(c);
        return out;
    }
    int countOf(int command) const
    {
        int n = 0;
        for (const SentCommand& c : sent)
            n += c.command == command;
        return n;
    }

    plat::ManualTimeSource clock{0x7FFFF000};
    plat::ScopedTimeSource useClock{clock};
    sim::SimRadio sim;
    sim::SimRadioAdjust simAdjust{sim};
    std::vector<SentCommand> sent;
    frmCom com;
    clsCmcRadio radio;
    clsCmcQdx3Sequence seq{com.qdx3D, com, radio};
    FakeAdjustView view{com.qdx3D};
    clsIndOp_RigR71N ops{seq, com.qdx3D, radio, view};
};

} // namespace adjtest
