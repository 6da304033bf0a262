/*
 * Drives the main window's clone commands (Read, Write, Information, port choice) against a
 * simulated radio and checks the message boxes, the program's image and the frames the radio
 * counts. Each test starts the program with RadioFixture, queues answers in boxes.answers before
 * any call that asks a question, then runs the queued jobs with RunJobs or steps the clock until a
 * given phase. Failed jobs are recognised only by the start of their error text. The series macro
 * picks the comment address and the highest map revision the program accepts.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QTimer>
#include <cstring>

#include "common/cmcCellObj.h"
#include "common/cmcCloneFrame.h"
#include "common/cmcGTex.h"
#include "model/indCellId.h"
#include "ui/RadioFixture.h"
#include "ui/cuiToolBar.h"
#include <QAction>

using sim::Fault;
using sim::SimRadio;

namespace
{

#if PRQX_SERIES == 2
// A radio whose info byte 35 holds kMaxMapRev + 1 is refused as a newer layout, so the tests use
// this value plus one to provoke CDrv_MapRev.
const uint8_t kMaxMapRev = 2;
const int32_t kComment1 = 0x0188;
#else
const uint8_t kMaxMapRev = 1;
const int32_t kComment1 = 0x0B18;
#endif

// Adds, to the radio fixture, a CPS image for the radio and a way to recognise a clone error box
// by its heading.
class cuiMainCloneTest : public RadioFixture
{
protected:
    // The radio holds the CPS type's image with a comment of its own; the
    // program starts as MPT.
    cmcEeprom RadioWithCpsImage()
    {
        // The stored model type is MPT, so the program starts as MPT and the radio's CPS image
        // differs from it in model type as well as in comment.
        Store([](indEnviron& e) { e.ModelType = indModelMpt; });
        StartWithRadio();
        // Each ChangeModel call asks a question, so one OK is queued before each of the two calls.
        boxes.answers.push_back(plat::IdOk);
        // Switching to CPS makes Template the CPS template, which is copied next; switching back
        // to MPT leaves the program as it started.
        gMain->ChangeModel(indModelCps, 1);
        cmcEeprom image;
        image.Assign(gMain->Template);
        const char comment[] = "FROM THE RADIO";
        // The 14 bytes are exactly the characters of the text, without its terminating NUL.
        image.SetBlock(kComment1, reinterpret_cast<const uint8_t*>(comment), 14);
        boxes.answers.push_back(plat::IdOk);
        gMain->ChangeModel(indModelMpt, 1);
        // The two model questions are cleared so the tests see only the boxes of their own
        // command.
        boxes.shown.clear();
        RadioHolds(image);
        return image;
    }

    // First line of the clone error box for a result.
    // The heading up to a place for the port number.
    static std::string Heading(int result)
    {
        // The text is looked up with the result code as its index; everything from the first '%'
        // onward is cut, so for a text of the form "Error on COM%d" the heading is "Error on COM",
        // which matches whatever port number is filled in.
        const std::string text = gGTex->GetText("GI_Mess_CloneErr_Head", result);
        return text.substr(0, text.find('%'));
    }
    bool ShownHeading(int result) const
    {
        // rfind with a start position of 0 only matches at the beginning, so this is a starts-with
        // test limited to error boxes.
        for (const plat::MsgRequest& m : boxes.shown)
            if (m.icon == plat::MsgIcon::Error && m.text.rfind(Heading(result), 0) == 0)
                return true;
        return false;
    }
};

TEST_F(cuiMainCloneTest, CloneReadTakesTheRadiosImageAndItsModelType)
{
    const cmcEeprom radioImage = RadioWithCpsImage();
    ASSERT_EQ(indMain::IsModelMpt(), 1);
    gMain->CloneRead();
    ASSERT_TRUE(RunJobs());
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.at(0).text;
    EXPECT_TRUE(gMain->Image.IsSame(radioImage));
    // No answer was queued, so the model type has to be taken from the image without a box being
    // shown.
    EXPECT_EQ(indMain::IsModelCps(), 1) << "model type from the image, without a question";
    EXPECT_EQ(gMain->IsUntitled(), 1);
    EXPECT_EQ(gMain->Modified, 1);
    EXPECT_TRUE(gMain->CloneMap.empty());
    // The 52-byte info block is copied verbatim from the radio.
    EXPECT_EQ(std::memcmp(gMain->CloneInfoBlock, radio.config().info.data(), 52), 0);
    // IdentModel holds the model code high byte first.
    EXPECT_EQ(gMain->IdentModel[0] << 8 | gMain->IdentModel[1], gMain->ModelCode);
    // A read has the radio receive one 0xE0 frame and one 0xE2 frame.
    EXPECT_EQ(radio.framesReceived(0xE0), 1);
    EXPECT_EQ(radio.framesReceived(0xE2), 1);
    EXPECT_TRUE(form->isEnabled());
}

// The tool bar's buttons reach the commands through the cell dispatcher.
TEST_F(cuiMainCloneTest, ToolBarButtonsRunTheCloneCommands)
{
    StartWithRadio();
    // Finds a button by its cell id by looking at the cell each tool bar action carries; returns
    // null when none matches.
    auto button = [](int32_t cellId) -> QAction* {
        for (QAction* a : gMain->ToolBar->Items()) {
            const cmcCellObj* c = cuiToolBar::ButtonCell(a);
            if (c && c->CellId == cellId) return a;
        }
        return nullptr;
    };
    ASSERT_NE(button(CL_Menu_Clone_Info), nullptr);
    button(CL_Menu_Clone_Info)->trigger();
    ASSERT_TRUE(RunJobs());
    EXPECT_EQ(radio.framesReceived(0xE0), 1);
    button(CL_Menu_Clone_Read)->trigger();
    ASSERT_TRUE(RunJobs());
    EXPECT_EQ(radio.framesReceived(0xE2), 1);
    EXPECT_EQ(gMain->Modified, 1);
    button(CL_Menu_Clone_Write)->trigger();
    ASSERT_TRUE(RunJobs());
    EXPECT_EQ(radio.framesReceived(0xE3), 1);
    // Clone Write asks for confirmation, which gets OK when no answer is queued, and then reports
    // success; Info and Read show no box.
    ASSERT_EQ(boxes.shown.size(), 2u) << "the confirmation and the success";
    EXPECT_EQ(boxes.shown[1].text, cmcGTexJoinLines(*gGTex, "GI_Mess_CloneWrite_Succeeded"));
}

TEST_F(cuiMainCloneTest, CloneReadOfAModifiedImageAsksFirstAndCancelSendsNothing)
{
    StartWithRadio();
    // XOR with 1 always changes the byte, so the image now differs from what the radio holds.
    gMain->Image.SetByte(0x0400, gMain->Image.GetByte(0x0400) ^ 1);
    // Calling IsModified after the raw edit lets the program record that the image changed, which
    // makes Clone Read ask about saving.
    gMain->IsModified();
    // Cancel at the save question must stop the command before a job is queued, hence the check
    // that the clone manager is not busy.
    boxes.answers.push_back(plat::IdCancel);
    gMain->CloneRead();
    EXPECT_FALSE(gMain->CloneMan().IsBusy());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].buttons, plat::MsgButtons::YesNoCancel);
    // No discards the changes; the read then goes ahead and replaces the image with the radio's.
    boxes.answers.push_back(plat::IdNo);
    gMain->CloneRead();
    ASSERT_TRUE(RunJobs());
    EXPECT_TRUE(gMain->Image.IsSame(RadioImage()));
}

// Failed jobs: the error box names the cause and nothing of the program's image changes.
TEST_F(cuiMainCloneTest, FailedReadShowsItsMessageAndKeepsTheImage)
{
    struct Case {
        const char* what;
        int result;
        std::function<void(SimRadio&)> setUp;
    };
    // Each case names the result code its fault must produce; the four CDrv_Model cases cover the
    // model code and the size and length byte of the info block.
    const Case cases[] = {
        {"port", CDrv_Port, [](SimRadio& r) { r.setFault(Fault::PortUnavailable); }},
        {"another model", CDrv_Model, [](SimRadio& r) { r.config().modelCode += 1; }},
        {"51-byte block", CDrv_Model, [](SimRadio& r) { r.config().info.resize(51); }},
        {"block length byte", CDrv_Model, [](SimRadio& r) { r.config().info[0] = 50; }},
        {"newer map revision", CDrv_MapRev,
         [](SimRadio& r) { r.config().info[35] = kMaxMapRev + 1; }},
        {"map revision byte", CDrv_Identity, [](SimRadio& r) { r.image()[0x0108] = 0; }},
        {"maker identification", CDrv_Identity, [](SimRadio& r) { r.image()[0x0103] ^= 1; }},
        {"newer data", CDrv_Lockout,
         [](SimRadio& r) { r.image()[indDataVersionAdr] = indNewestDataVersion + 1; }},
        {"no answer", CDrv_TimeOut, [](SimRadio& r) { r.setFault(Fault::NoAnswer); }},
        {"bad checksum", CDrv_Format, [](SimRadio& r) { r.setFault(Fault::BadChecksum); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Port 3 is stored so the port error can be checked for "COM3"; the stored setting is
        // written before StartWithRadio so the new program instance reads it.
        Store([](indEnviron& e) { e.ComPort = 3; });
        StartWithRadio();
        gMain->SetFileName("/tmp/kept.qdx");
        const cmcEeprom before = gMain->Image;
        // The radio's configuration is reset to the series default in every pass, since earlier
        // cases changed it.
        radio.config() =
#if PRQX_SERIES == 2
            SimRadio::secondSeries();
#else
            SimRadio::firstSeries();
#endif
        radio.clearFaults();
        // The radio holds the program's template, so a read without the injected fault would
        // succeed and only the fault decides the result.
        RadioHolds(gMain->Template);
        c.setUp(radio);
        // Byte 35 of the info block is where the radio's map revision sits; it is read before the
        // job so the model cases can prove the block was left alone.
        const uint8_t mapRevBefore = gMain->CloneInfoBlock[35];
        gMain->CloneRead();
        ASSERT_TRUE(RunJobs());
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_TRUE(ShownHeading(c.result)) << boxes.shown[0].text;
        EXPECT_TRUE(gMain->Image.IsSame(before));
        EXPECT_EQ(gMain->FileName, "/tmp/kept.qdx");
        EXPECT_EQ(gMain->Modified, 0);
        EXPECT_TRUE(form->isEnabled());
        EXPECT_TRUE(gMain->CloneMap.empty());
        if (c.result == CDrv_Port) {
            EXPECT_NE(boxes.shown[0].text.find("COM3"), std::string::npos);
            EXPECT_NE(boxes.shown[0].text.find("simulated radio"), std::string::npos)
                << "the device and the cause";
        }
        // A map revision failure still stores the radio's block, while a model failure keeps the
        // previous one.
        if (c.result == CDrv_MapRev) {
            EXPECT_EQ(gMain->CloneInfoBlock[35], kMaxMapRev + 1) << "the block is kept";
        } else if (c.result == CDrv_Model) {
            EXPECT_EQ(gMain->CloneInfoBlock[35], mapRevBefore);
        }
        boxes.shown.clear();
        // Stopping closes the program so the next case starts from its stored settings again.
        Stop();
    }
}

TEST_F(cuiMainCloneTest, CloneWriteConfirmsBetweenTwoIdentifiesAndWritesWithTheRadiosMapRevision)
{
    StartWithRadio();
    // Map revision 0 in the radio's info block must end up in the written image at 0x0108.
    radio.config().info[35] = 0; // a radio of the older memory layout
    // Clearing the radio first makes every byte that the write did not touch stay 0.
    std::fill(radio.image().begin(), radio.image().end(), 0x00);
    gMain->Image.SetByte(0x0503, 0x5A);
    gMain->SetModified();
    gMain->CloneWrite();
    ASSERT_TRUE(RunJobs());
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].buttons, plat::MsgButtons::OkCancel);
    EXPECT_EQ(boxes.shown[0].text, cmcGTexJoinLines(*gGTex, "GI_Mess_Confirm_CloneWrite"));
    EXPECT_EQ(boxes.shown[1].icon, plat::MsgIcon::Information);
    EXPECT_EQ(boxes.shown[1].text, cmcGTexJoinLines(*gGTex, "GI_Mess_CloneWrite_Succeeded"));
    EXPECT_EQ(radio.framesReceived(0xE0), 2);
    EXPECT_EQ(radio.framesReceived(0xE3), 1);
    // Worked through the whole address range: below 0x0100 nothing is written and the byte stays
    // 0; 0x0108 gets the radio's revision 0; every other byte equals the program's image, and
    // written() marks exactly the addresses from 0x0100 upward.
    for (int32_t a = 0; a <= indLastAddress; ++a) {
        const uint8_t expected = a < 0x0100 ? 0 : a == 0x0108 ? 0 : gMain->Image.GetByte(a);
        ASSERT_EQ(radio.image()[size_t(a)], expected) << std::hex << a;
        ASSERT_EQ(radio.written()[size_t(a)], a >= 0x0100) << std::hex << a;
    }
    // Only the transmitted copy gets the radio's map revision; the program's own byte 0x0108 is
    // still the template's.
    EXPECT_EQ(gMain->Image.GetByte(0x0108), gMain->Template.GetByte(0x0108))
        << "the program's image keeps its own map revision";
    EXPECT_EQ(gMain->Modified, 1);
    EXPECT_TRUE(gMain->CloneMap.empty());
    // The write phase returns to 0 after the job, so the next Clone Write starts from the first
    // identify.
    EXPECT_EQ(gMain->CloneWritePhase, 0);
}

TEST_F(cuiMainCloneTest, MakerModeWriteIncludesTheMakersArea)
{
    StartWithRadio();
    std::fill(radio.image().begin(), radio.image().end(), 0x00);
    // Maker mode adds a caution box in front of the confirmation and writes the whole range,
    // including the bytes below 0x0100.
    gMain->MakerMode = 1;
    gMain->CloneWrite();
    ASSERT_TRUE(RunJobs());
    ASSERT_EQ(boxes.shown.size(), 3u) << "the maker caution, the confirmation, the success";
    EXPECT_EQ(boxes.shown[0].text, cmcGTexJoinLines(*gGTex, "GI_Mess_Maker_Caution"));
    for (int32_t a = 0; a <= indLastAddress; ++a)
        ASSERT_TRUE(radio.written()[size_t(a)]) << std::hex << a;
    // With the maker area written, 0x0100 holds the first byte of cmcMakerId.
    EXPECT_EQ(radio.image()[0x0100], cmcMakerId[0]);
    EXPECT_EQ(radio.image()[0], gMain->Image.GetByte(0));
}

TEST_F(cuiMainCloneTest, FailedWriteShowsItsMessageAndNoSuccess)
{
    // Two faults at the end of the write: a refused 0xE6 gives CDrv_EndRefused and a missing 0xE6
    // gives CDrv_TimeOut.
    for (auto [fault, result] : {std::pair{sim::Fault::E6Refused, int(CDrv_EndRefused)},
                                 std::pair{sim::Fault::NoE6, int(CDrv_TimeOut)}}) {
        StartWithRadio();
        radio.clearFaults();
        radio.setFault(fault);
        gMain->Image.SetByte(0x0503, 0x5A);
        gMain->SetModified();
        const cmcEeprom before = gMain->Image;
        gMain->CloneWrite();
        ASSERT_TRUE(RunJobs());
        ASSERT_EQ(boxes.shown.size(), 2u) << "the confirmation, then the error";
        EXPECT_TRUE(ShownHeading(result)) << boxes.shown[1].text;
        EXPECT_TRUE(gMain->Image.IsSame(before));
        EXPECT_EQ(gMain->Modified, 1);
        EXPECT_TRUE(gMain->CloneMap.empty());
        EXPECT_TRUE(form->isEnabled());
        // The image is still modified after the failed write, so Stop's close asks about saving;
        // No lets it close without a save dialog.
        boxes.answers.push_back(plat::IdNo); // closing asks to save the changes
        Stop();
        boxes.shown.clear();
    }
}

TEST_F(cuiMainCloneTest, CloneWriteCancelledAtTheConfirmationWritesNothing)
{
    StartWithRadio();
    boxes.answers.push_back(plat::IdCancel);
    gMain->CloneWrite();
    ASSERT_TRUE(RunJobs());
    EXPECT_EQ(boxes.shown.size(), 1u);
    // The first identify runs before the confirmation, so one 0xE0 frame arrives even though
    // Cancel stops the write before any 0xE3 frame.
    EXPECT_EQ(radio.framesReceived(0xE0), 1);
    EXPECT_EQ(radio.framesReceived(0xE3), 0);
    EXPECT_EQ(gMain->CloneWritePhase, 0);
}

TEST_F(cuiMainCloneTest, CloneWriteToARadioOfANewerLayoutIsRefused)
{
    StartWithRadio();
    // The newer layout is refused at the first identify, before any confirmation box, so the error
    // is the only box.
    radio.config().info[35] = kMaxMapRev + 1;
    gMain->CloneWrite();
    ASSERT_TRUE(RunJobs());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(ShownHeading(CDrv_MapRev));
    EXPECT_EQ(radio.framesReceived(0xE3), 0);
}

TEST_F(cuiMainCloneTest, CloneInformationStoresTheRadiosBlock)
{
    StartWithRadio();
    // A changed byte proves the block is stored as the radio sent it rather than rebuilt.
    radio.config().info[2] = 'X';
    gMain->CloneInfo();
    ASSERT_TRUE(RunJobs());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(std::memcmp(gMain->CloneInfoBlock, radio.config().info.data(), 52), 0);
    // The sub-code is stored high byte first; the default radio reports 0.
    EXPECT_EQ(gMain->IdentSubCode[0] << 8 | gMain->IdentSubCode[1], 0);

    // Even when the revision is too new and an error is shown, the radio's block is kept.
    radio.config().info[35] = kMaxMapRev + 1;
    gMain->CloneInfo();
    ASSERT_TRUE(RunJobs());
    EXPECT_TRUE(ShownHeading(CDrv_MapRev));
    EXPECT_EQ(gMain->CloneInfoBlock[35], kMaxMapRev + 1);
}

TEST_F(cuiMainCloneTest, CommandsDoNothingWhileAJobRuns)
{
    StartWithRadio();
    gMain->CloneRead();
    // Steps the test clock, up to 10000, until the clone manager reports a read job in progress.
    ASSERT_TRUE(clock.AdvanceUntil([] { return gMain->CloneMan().Job() == CDrvMode_Read; }, 10000));
    EXPECT_FALSE(form->isEnabled());
    // The image is made modified so that a second Clone Read would normally ask about saving;
    // while busy it must not ask.
    gMain->Image.SetByte(0x0400, gMain->Image.GetByte(0x0400) ^ 1);
    gMain->IsModified();
    gMain->CloneRead();
    gMain->CloneWrite();
    gMain->CloneInfo();
    EXPECT_TRUE(boxes.shown.empty()) << "not even the save question";
    ASSERT_TRUE(RunJobs());
    // Only the first read's 0xE0 frame arrives; the Info call made while busy added none, and the
    // Write call sent no 0xE3.
    EXPECT_EQ(radio.framesReceived(0xE0), 1);
    EXPECT_EQ(radio.framesReceived(0xE3), 0);
    EXPECT_TRUE(form->isEnabled());
}

TEST_F(cuiMainCloneTest, CloneWriteDuringTheSecondIdentifyKeepsItsPhase)
{
    StartWithRadio();
    gMain->CloneWrite();
    // Phase 1 is reached after the confirmation, while the second identify runs.
    ASSERT_TRUE(clock.AdvanceUntil([] { return gMain->CloneWritePhase == 1; }, 10000));
    // Calling Clone Write again in this phase must neither restart nor repeat the confirmation.
    gMain->CloneWrite();
    ASSERT_TRUE(RunJobs());
    EXPECT_EQ(radio.framesReceived(0xE0), 2);
    EXPECT_EQ(radio.framesReceived(0xE3), 1);
    EXPECT_EQ(boxes.shown.size(), 2u) << "one confirmation, one success";
}

TEST_F(cuiMainCloneTest, PortDialogAcceptsOneTo256Only)
{
    Start();
    gEnviron->ComPort = 4;
    std::vector<std::string> stayed;
    // SelectComPort shows the dialog and returns only once it is closed, so the zero-delay timer
    // posted before the call is what types into the open dialog.
    QTimer::singleShot(0, [&] {
        ASSERT_NE(gMain->PortDialog, nullptr);
        EXPECT_EQ(gMain->PortEdit->text(), "4");
        // Zero, 257, text, empty and negative input each keep the dialog open and show one
        // out-of-range box, giving five boxes in all.
        for (const char* text : {"0", "257", "abc", "", "-3"}) {
            gMain->PortEdit->setText(text);
            gMain->ComPortOkClick();
            if (gMain->PortDialog && gMain->PortDialog->isVisible()) stayed.push_back(text);
        }
        // Blanks around the number are accepted, and OK closes the dialog and clears PortDialog.
        gMain->PortEdit->setText(" 12 ");
        gMain->ComPortOkClick();
    });
    gMain->SelectComPort();
    EXPECT_EQ(stayed, (std::vector<std::string>{"0", "257", "abc", "", "-3"}));
    ASSERT_EQ(boxes.shown.size(), 5u);
    EXPECT_EQ(boxes.shown[0].text, cmcGTexJoinLines(*gGTex, "GI_AppInd_Opt_ComSel_OutofRange"));
    EXPECT_EQ(gEnviron->ComPort, 12);
    EXPECT_EQ(gMain->PortDialog, nullptr);

    QTimer::singleShot(0, [&] {
        // 256 is the upper bound and is accepted.
        gMain->PortEdit->setText("256");
        gMain->ComPortOkClick();
    });
    gMain->SelectComPort();
    EXPECT_EQ(gEnviron->ComPort, 256);

    QTimer::singleShot(0, [&] {
        gMain->PortEdit->setText("9");
        // Cancel closes the dialog without storing the typed 9.
        gMain->ComPortCancelClick();
    });
    gMain->SelectComPort();
    EXPECT_EQ(gEnviron->ComPort, 256) << "Cancel changes nothing";
}

} // namespace
