#include <gtest/gtest.h>

#include <QMainWindow>
#include <QSplitter>

#include "app/ProgramFixture.h"
#include "common/cmcEvMan.h"
#include "common/cmcGTex.h"
#include "platform/TimeSource.h"
#include "ui/cuiStatusBar.h"
#include "ui/cuiToolBar.h"

namespace
{

class cuiMainTest : public ProgramFixture
{
};

TEST_F(cuiMainTest, StartsUntitledAndUnmodifiedWithTheInitialImage)
{
    Start();
    EXPECT_EQ(form->windowTitle().toStdString(),
              "Untitled - " + gGTex->GetText("GI_Sys_AppTitle", 0));
    EXPECT_EQ(gMain->IsUntitled(), 1);
    EXPECT_EQ(gMain->IsModified(), 0);
    // Only the last part of the path is compared, so the folder the untitled file sits in does not
    // matter.
    EXPECT_EQ(gMain->GetFilePath().substr(gMain->GetFilePath().rfind('/')), "/Untitled");
    EXPECT_EQ(gMain->Image.GetSize(), indImageSize);
    EXPECT_TRUE(gMain->Image.IsSame(gMain->Template));
    EXPECT_TRUE(gMain->Snapshot.IsSame(gMain->Template));
    // With the second argument 1 the maker check is included; the untouched initial header gives
    // 0.
    EXPECT_EQ(gMain->CheckImageIdentity(gMain->Image, 1), 0) << "initial image header";
    EXPECT_EQ(gMain->UIReady, 1);
}

TEST_F(cuiMainTest, AnyChangeOfTheImageMarksItModified)
{
    Start();
    // Flipping every bit of one byte is enough, with no other call, for IsModified to report the
    // change.
    gMain->Image.SetByte(0x0200, gMain->Image.GetByte(0x0200) ^ 0xFF);
    EXPECT_EQ(gMain->IsModified(), 1);
    // The window title stays the same after the change.
    EXPECT_EQ(form->windowTitle().toStdString(),
              "Untitled - " + gGTex->GetText("GI_Sys_AppTitle", 0));
    gMain->ClearModified();
    EXPECT_EQ(gMain->IsModified(), 0);
}

TEST_F(cuiMainTest, TreePanelWidthFollowsTheStoredSplitterWithAMinimumOfEight)
{
    // Stored widths of 0 and 5 are raised to 8, while 300 is kept as it is.
    for (auto [stored, width] : {std::pair{0, 8}, {5, 8}, {300, 300}}) {
        StoreBounds(0, 0, 800, 600, stored);
        Start();
        EXPECT_EQ(gMain->Splitter()->sizes().at(0), width) << "stored " << stored;
        Stop();
    }
}

TEST_F(cuiMainTest, StoredModelTypeOutsideMptToFwdStartsAsMpt)
{
    // Of these stored values only 2 is kept; 3, 255 and 128 fall back to 0, and the template image
    // takes the same model type.
    for (int stored : {3, 255, 128, 2}) {
        Store([stored](indEnviron& e) { e.ModelType = static_cast<uint8_t>(stored); });
        Start();
        const int expected = stored == 2 ? 2 : 0;
        EXPECT_EQ(gEnviron->ModelType, expected) << "stored " << stored;
        EXPECT_EQ(indMain::ModelTypeOfImage(gMain->Template), expected) << "stored " << stored;
        Stop();
    }
}

TEST_F(cuiMainTest, ToolBarFollowsItsStoredSettingAndTheToggle)
{
    Store([](indEnviron& e) { e.ToolbarVisible = 0; });
    Start();
    ASSERT_NE(gMain->ToolBar, nullptr);
    ASSERT_FALSE(gMain->ToolBar->Rows().empty());
    EXPECT_TRUE(gMain->ToolBar->Rows()[0]->isHidden());
    gMain->ToggleToolBar();
    EXPECT_EQ(gEnviron->ToolbarVisible, 1);
    EXPECT_FALSE(gMain->ToolBar->Rows()[0]->isHidden());
}

TEST_F(cuiMainTest, SheetHistoryKeepsTheNewestEntryOfEachName)
{
    Start();
    gMain->RememberSheet({"GI_Sheet_A", 1, 2, 0, 0});
    gMain->RememberSheet({"GI_Sheet_B", 3, 4, 1, 1});
    gMain->RememberSheet({"GI_Sheet_A", 5, 6, 2, 3});
    ASSERT_EQ(gMain->History().size(), 2u);
    EXPECT_EQ(gMain->History().front().SheetName, "GI_Sheet_A");
    int32_t col = -1, row = -1, left = -1, top = -1;
    // The second A entry replaced the first, so FindHistory answers 1 with 5, 6, 2, 3; names are
    // compared case by case.
    ASSERT_EQ(gMain->FindHistory("GI_Sheet_A", &col, &row, &left, &top), 1);
    EXPECT_EQ(std::tie(col, row, left, top), std::make_tuple(5, 6, 2, 3));
    EXPECT_EQ(gMain->FindHistory("GI_Sheet_a", &col, &row, &left, &top), 0) << "exact names";
}

TEST_F(cuiMainTest, DataCheckRuns250MillisecondsAfterTheLastChange)
{
    plat::ManualTimeSource clock;
    // Timers run on this manual clock, so time moves only through Advance.
    plat::ScopedTimeSource useClock(clock);
    Start();
    int checks = 0;
    auto count = [](void* n, const dst_EvMan_Event& e) {
        if (e.Type == EV_StatesUpdated) ++*static_cast<int*>(n);
    };
    gEvMan->AddHandler(count, &checks);
    clock.Advance(1000);
    // Checks caused by start-up are not counted.
    checks = 0;
    gMain->RequestWarningCheck();
    // Requests come at 1000 and 1200 ms. At 1400 only 200 ms have passed since the last one, so no
    // check runs; at 1500 it is 300 ms, past 250, so exactly one check runs.
    clock.Advance(200);
    gMain->RequestWarningCheck(); // a further change restarts the wait
    clock.Advance(200);
    EXPECT_EQ(checks, 0);
    clock.Advance(100);
    EXPECT_EQ(checks, 1);
    clock.Advance(1000);
    EXPECT_EQ(checks, 1) << "one check per quiet period";
    gEvMan->RemoveHandler(count, &checks);
    Stop(); // the timers belong to this clock
}

TEST_F(cuiMainTest, StatusTextEventIsShownInTheFirstPanel)
{
    Start();
    form->resize(640, 480);
    // The low byte of the colour value is red, so 0x0000FF becomes QColor(255, 0, 0).
    gEvMan->SendText(EV_StatusText, 0x0000FF, 0xFFFFFF, "Reading the radio");
    EXPECT_EQ(gMain->StatusText, "Reading the radio");
    EXPECT_EQ(gMain->StatusTextColor, QColor(255, 0, 0));
    EXPECT_EQ(gMain->StatusBackColor, QColor(255, 255, 255));
    cuiStatusBar* bar = gMain->StatusBar();
    ASSERT_EQ(bar->PanelCount(), 2);
    gMain->StatusBarResize(*bar);
    // The first panel takes the width the second leaves, but never less than 100.
    EXPECT_EQ(bar->PanelWidth(0), std::max(bar->width() - bar->PanelWidth(1), 100));
}

TEST_F(cuiMainTest, ImageIdentityChecksHeaderMapRevisionAndMakerIdentification)
{
    Start();
    struct Case {
        int32_t adr;
        uint8_t value;
        int makerCheck;
        int expected;
    };
    // Each case writes one byte into a copy of the template; at 0x0100 the answer goes from 0 to 1
    // only when the maker check is on.
    const Case cases[] = {
        {0x0000, 0x00, 0, 1}, {0x0001, 0x00, 0, 1}, {0x0002, 0x02, 0, 1}, {0x0108, 0x00, 0, 1},
        {0x0100, 0x00, 0, 0}, {0x0100, 0x00, 1, 1}, {0x0107, 0x00, 1, 1}, {0x0109, 0x55, 1, 0},
    };
    for (const Case& c : cases) {
        cmcEeprom image;
        image.Assign(gMain->Template);
        image.SetByte(c.adr, c.value);
        EXPECT_EQ(gMain->CheckImageIdentity(image, c.makerCheck), c.expected)
            << std::hex << c.adr << " maker check " << c.makerCheck;
    }
}

TEST_F(cuiMainTest, ClosingAModifiedImageAsksAndCancelKeepsTheWindow)
{
    Start();
    gMain->Image.SetByte(0x0300, gMain->Image.GetByte(0x0300) ^ 1);
    gMain->IsModified();
    // Cancel keeps the window open: close() answers false after one Yes/No/Cancel box naming the
    // untitled file.
    boxes.answers.push_back(plat::IdCancel);
    EXPECT_FALSE(form->close());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].buttons, plat::MsgButtons::YesNoCancel);
    EXPECT_NE(boxes.shown[0].text.find("Untitled"), std::string::npos);
    EXPECT_TRUE(form->isVisible());
    // No closes the window without saving.
    boxes.answers.push_back(plat::IdNo);
    EXPECT_TRUE(form->close());
}

TEST_F(cuiMainTest, ClosingIsRefusedWhileTheWindowIsDisabled)
{
    Start();
    // A disabled window, as during printing, refuses to close and shows no box.
    form->setEnabled(false);
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(boxes.shown.empty());
    form->setEnabled(true);
    EXPECT_TRUE(form->close());
}

} // namespace
