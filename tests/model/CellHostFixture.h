#pragma once
// Globals the cell dispatcher needs: a text table of the test's own lines,
// the event manager on a manual clock, settings in a temporary folder and a
// stand-in main window that logs the commands it receives.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/cmcEvMan.h"
#include "common/cmcGTex.h"
#include "model/FakeCellHost.h"
#include "model/indEnviron.h"
#include "platform/TimeSource.h"
#include "support/TempDir.h"

class CellHostFixture : public ::testing::Test
{
protected:
    plat::ManualTimeSource clock{0};
    plat::ScopedTimeSource useClock{clock};
    TempDir dir;
    FakeHost host;
    std::unique_ptr<cmcGTex> texts;
    std::unique_ptr<cmcEvMan> events = std::make_unique<cmcEvMan>();
    std::unique_ptr<indEnviron> environ;
    indCellHost* savedHost = nullptr;

    void SetUp() override
    {
        gEvMan = events.get();
        indEnvironSetup setup;
        setup.userRoot = dir.Path("user");
        setup.systemRoot = dir.Path("system");
        setup.lockFolder = dir.Path("");
        environ = std::make_unique<indEnviron>(indMutexName, indSettingsKey, indSettingsKey, setup);
        gEnviron = environ.get();
        savedHost = indSetCellHost(&host);
    }
    // Views that listen to the event manager go before this runs.
    void TearDown() override
    {
        indSetCellHost(savedHost);
        gEnviron->Marker = 0; // nothing to write back
        environ.reset();
        gEnviron = nullptr;
        events.reset();
        gEvMan = nullptr;
        gGTex = nullptr;
        clock.Advance(20); // the released delivery task ends itself
    }

    void Texts(std::vector<std::string> lines)
    {
        lines.push_back("#End_Of_Ovl");
        texts = std::make_unique<cmcGTex>();
        texts->SetArray(lines);
        gGTex = texts.get();
    }
};
