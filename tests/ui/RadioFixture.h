#pragma once
// The programming program on the virtual clock with the simulated radio of its
// series behind every port number. Every port opening is recorded with its
// speed and the bytes the program sent through it.
#include <deque>
#include <memory>
#include <vector>

#include "app/ProgramFixture.h"
#include "model/indCloneMan.h"
#include "model/indConvMpt.h"
#include "platform/SerialPort.h"
#include "platform/TimeSource.h"
#include "tests/support/SimRadio.h"
#include "tests/support/SimSerialPort.h"

class RadioFixture : public ProgramFixture
{
protected:
    struct Opening {
        int port = 0;
        int baud = 0;
        std::vector<uint8_t> sent;
    };

    plat::ManualTimeSource clock{1000};
    std::unique_ptr<plat::ScopedTimeSource> useClock;
#if PRQX_SERIES == 2
    sim::SimRadio radio{sim::SimRadio::secondSeries()};
#else
    sim::SimRadio radio{sim::SimRadio::firstSeries()};
#endif
    std::deque<Opening> openings;

    void SetUp() override
    {
        ProgramFixture::SetUp();
        useClock = std::make_unique<plat::ScopedTimeSource>(clock);
        auto inner = sim::SimSerialPort::factory(radio, [] { return plat::TickCount(); });
        plat::setSerialPortFactory(
            [this, inner](int port, const plat::SerialSettings& s, std::string& error) {
                std::unique_ptr<plat::SerialPort> p = inner(port, s, error);
                if (!p) return p;
                openings.push_back({port, s.baud, {}});
                return std::unique_ptr<plat::SerialPort>(
                    new Recording(std::move(p), openings.back().sent));
            });
    }

    void TearDown() override
    {
        ProgramFixture::TearDown(); // the program's timers belong to the clock
        plat::setSerialPortFactory(nullptr);
        useClock.reset();
    }

    // The program started, its driver not waiting for stray bytes in real time,
    // and the radio holding an image of the program's model type.
    // The program and the radio start from the model type's initial image as
    // a radio in service holds it: with the identity a technician programs
    // first, so that the data check lets a clone write through.
    void StartWithRadio()
    {
        Start();
        gMain->CloneMan().Driver().SetFlushWait(0);
        for (cmcEeprom* image : {&gMain->Template, &gMain->Image, &gMain->Saved})
            InService(*image);
        RadioHolds(gMain->Template);
    }

    // Own number user 25 of the first fleet (an individual in every
    // numbering), special despatcher, emergency and short data numbers, and
    // the CPS default fleets.
    static void InService(cmcEeprom& image)
    {
        image.SetValue(indAdrOwnIdent, 2, 7);
        for (int32_t adr : {indAdrDespatcherNumber, indAdrEmergencyNumber, indAdrSdmNumber})
            image.SetValue(adr, 2, 8150);
        image.SetByte(indAdrCallNumberTypes, 2 << indTypeShiftDespatcher |
                                                 2 << indTypeShiftEmergency |
                                                 2 << indTypeShiftSdm);
        image.SetByte(indAdrCpsDefaultIndFleet, 20);
        image.SetByte(indAdrCpsDefaultGrpFleet, 20);
    }

    void RadioHolds(const cmcEeprom& image)
    {
        std::vector<uint8_t>& bytes = radio.image();
        for (size_t a = 0; a < bytes.size(); ++a)
            bytes[a] = static_cast<int32_t>(a) < image.GetSize()
                           ? image.GetByte(static_cast<int32_t>(a))
                           : 0;
    }

    cmcEeprom RadioImage() const
    {
        cmcEeprom image;
        image.SetSize(gMain->ImageSize);
        const std::vector<uint8_t>& bytes = const_cast<sim::SimRadio&>(radio).image();
        for (int32_t a = 0; a < image.GetSize() && a < static_cast<int32_t>(bytes.size()); ++a)
            image.SetByte(a, bytes[static_cast<size_t>(a)]);
        return image;
    }

    // Runs the clock until no clone job is left (at most a virtual minute).
    bool RunJobs()
    {
        clock.Advance(20);
        return clock.AdvanceUntil([] { return !gMain->CloneMan().IsBusy(); }, 60000);
    }

private:
    class Recording : public plat::SerialPort
    {
    public:
        Recording(std::unique_ptr<plat::SerialPort> inner, std::vector<uint8_t>& sent)
            : inner(std::move(inner)), sent(sent)
        {
        }
        int read(uint8_t* dst, int n) override { return inner->read(dst, n); }
        int write(const uint8_t* src, int n) override
        {
            const int k = inner->write(src, n);
            if (k > 0) sent.insert(sent.end(), src, src + k);
            return k;
        }
        int inQueue() override { return inner->inQueue(); }
        int outQueue() override { return inner->outQueue(); }
        void purge() override { inner->purge(); }
        std::string deviceName() const override { return inner->deviceName(); }

    private:
        std::unique_ptr<plat::SerialPort> inner;
        std::vector<uint8_t>& sent;
    };
};
