/*
 * Exercises the main window's file commands: new, open, save, save as, the save question, the
 * recent list and the folder the dialogs propose. The fixture replaces the file dialog with a
 * handler that records each request and answers from a queue, so a test queues the path it wants
 * chosen, or nothing to cancel, before calling the command. WriteFile builds clone files from the
 * template with chosen model code, sub-code, map revision and coverage, so the open path can be
 * fed both good and refused files. The series macro picks the comment addresses, the file's first
 * line and its map revision.
 */
#include <gtest/gtest.h>

#include <QMainWindow>
#include <cstring>
#include <optional>

#include "app/ProgramFixture.h"
#include "common/cmcCellObj.h"
#include "common/cmcGTex.h"
#include "common/cmcQdxFile.h"
#include "model/indCellId.h"
#include "tests/support/TempDir.h"
#include "ui/cuiFileDialog.h"
#include "ui/cuiToolBar.h"
#include <QAction>

namespace
{

#if PRQX_SERIES == 2
const int32_t kComment1 = 0x0188;
const int32_t kComment2 = 0x0198;
const char* const kHeader = "25270000\r\n";
const int kMapRev = 2;
#else
const int32_t kComment1 = 0x0B18;
const int32_t kComment2 = 0x0B28;
const char* const kHeader = "27270000\r\n";
const int kMapRev = 1;
#endif

class cuiMainFileTest : public ProgramFixture
{
protected:
    TempDir tmp;
    std::vector<cuiFileDialog::Request> dialogs;
    // Answers for the file dialog, used front first; an empty queue yields no answer, which the
    // program takes as a cancelled dialog.
    std::deque<std::optional<std::string>> dialogAnswers;

    void SetUp() override
    {
        ProgramFixture::SetUp();
        // The handler is installed after the fixture's own set-up so it is in place before any
        // test starts the program.
        cuiFileDialog::SetHandler([this](const cuiFileDialog::Request& r) {
            dialogs.push_back(r);
            std::optional<std::string> answer;
            if (!dialogAnswers.empty()) {
                answer = dialogAnswers.front();
                dialogAnswers.pop_front();
            }
            return answer;
        });
    }
    void TearDown() override
    {
        // The handler captures this fixture, so it is removed before the fixture goes away.
        cuiFileDialog::SetHandler(nullptr);
        ProgramFixture::TearDown();
    }

    // A byte the normalisation keeps as it is (a directory name in the
    // first series).
    void Change(int32_t adr = 0x0410)
    {
        // XOR with 0x5A always changes the byte; IsModified then lets the program record the
        // change.
        gMain->Image.SetByte(adr, gMain->Image.GetByte(adr) ^ 0x5A);
        gMain->IsModified();
    }

    std::string Title() const { return form->windowTitle().toStdString(); }
    std::string AppTitle() const { return gGTex->GetText("GI_Sys_AppTitle", 0); }

    // A clone file of the template with changes, written as the reader expects.
    std::string WriteFile(const std::string& name, const std::function<void(cmcEeprom&)>& change,
                          int32_t code = indModelCode, int32_t sub = 0, int mapRev = kMapRev,
                          int32_t last = indLastAddress)
    {
        cmcEeprom image;
        image.Assign(gMain->Template);
        change(image);
        cmcQdxFile file;
        file.SetImage(&image);
        file.SetModelCode(code);
        file.SetSubCode(sub);
        file.SetMapRev(mapRev);
        // The address map ends with cmcAdrRangeEnd; a last address below indLastAddress makes a
        // file that covers only part of the image.
        const dst_AdrRange map[] = {{0, last}, cmcAdrRangeEnd};
        EXPECT_EQ(file.Save(tmp.Path(name), map), 0);
        return tmp.Path(name);
    }
};

TEST_F(cuiMainFileTest, SaveAsNewAndOpenRoundTrip)
{
    Start();
    Change(0x0410);
    const cmcEeprom edited = gMain->Image;
    dialogAnswers.push_back(tmp.Path("radio.qdx"));
    EXPECT_EQ(gMain->FileSaveAs(), 0);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].save);
    // An untitled image offers "Untitled" as the file name.
    EXPECT_EQ(dialogs[0].fileName, "Untitled");
    EXPECT_EQ(dialogs[0].defaultExt, gGTex->GetText("GI_Sys_Dialog_FOpen", 0));
    EXPECT_EQ(dialogs[0].filter, gGTex->GetText("GI_Sys_Dialog_FOpen", 1));
    EXPECT_EQ(Title(), "radio.qdx - " + AppTitle());
    EXPECT_EQ(gMain->IsModified(), 0);
    // Saving makes the file's folder the data folder, stores it as the current directory and puts
    // the file on top of the recent list.
    EXPECT_EQ(gMain->DataFolder, std::filesystem::path(tmp.Path("radio.qdx")).parent_path());
    EXPECT_EQ(gEnviron->CurrentDirectory, gMain->DataFolder);
    EXPECT_EQ(gEnviron->Recent->GetPath(0), tmp.Path("radio.qdx"));
    const std::string text = tmp.Read("radio.qdx");
    // The first 10 bytes are the series header line, including its CR LF.
    EXPECT_EQ(text.substr(0, 10), kHeader);
    EXPECT_NE(text.find("\r\n#MapRev=" + std::to_string(kMapRev) + "\r\n"), std::string::npos);

    gMain->FileNew();
    // The image was just saved, so New asks nothing.
    EXPECT_TRUE(boxes.shown.empty()) << "nothing to save";
    EXPECT_TRUE(gMain->Image.IsSame(gMain->Template));
    EXPECT_EQ(gMain->IsUntitled(), 1);
    EXPECT_EQ(Title(), "Untitled - " + AppTitle());

    dialogAnswers.push_back(tmp.Path("radio.qdx"));
    gMain->FileOpen();
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_FALSE(dialogs[1].save);
    EXPECT_EQ(dialogs[1].folder, gMain->DataFolder);
    EXPECT_TRUE(gMain->Image.IsSame(edited));
    EXPECT_EQ(gMain->IsModified(), 0);
    EXPECT_EQ(gMain->FileName, tmp.Path("radio.qdx"));
    EXPECT_TRUE(boxes.shown.empty());

    // Save goes to the same file without a dialog.
    Change(0x0411);
    // Saving to the current file path shows no dialog; the dialog count stays at two.
    EXPECT_EQ(gMain->SaveFile(gMain->GetFilePath()), 0);
    EXPECT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(gMain->IsModified(), 0);
}

// The tool bar's buttons reach the commands through the cell dispatcher.
TEST_F(cuiMainFileTest, ToolBarButtonsRunTheFileCommands)
{
    Start();
    // Finds a tool bar action by the cell id it carries, or null.
    auto button = [](int32_t cellId) -> QAction* {
        for (QAction* a : gMain->ToolBar->Items()) {
            const cmcCellObj* c = cuiToolBar::ButtonCell(a);
            if (c && c->CellId == cellId) return a;
        }
        return nullptr;
    };
    Change();
    dialogAnswers.push_back(tmp.Path("bar.qdx"));
    // The image is untitled, so Save falls through to Save As and takes the queued path.
    button(CL_Menu_File_Save)->trigger(); // untitled: Save As
    EXPECT_EQ(gMain->FileName, tmp.Path("bar.qdx"));
    Change(0x0412);
    const cmcEeprom edited = gMain->Image;
    button(CL_Menu_File_Save)->trigger(); // titled: no dialog
    EXPECT_EQ(dialogs.size(), 1u);
    button(CL_Menu_File_New)->trigger();
    EXPECT_EQ(gMain->IsUntitled(), 1);
    dialogAnswers.push_back(tmp.Path("bar.qdx"));
    button(CL_Menu_File_Open)->trigger();
    EXPECT_TRUE(gMain->Image.IsSame(edited));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(cuiMainFileTest, CommentJoinsTheTwoCommentTextsWithoutTheirBlanks)
{
    Start();
    struct Case {
        std::string c1, c2, expected;
    };
    // Each comment field is 16 bytes, so every text is padded with blanks to that length.
    const std::string blanks(16, ' ');
    // Case 3 worked through: "A", NUL, "C" and 13 blanks gives "A C"; 0x7F, "B" and 14 blanks
    // gives " B"; joined, "A C B". The literal is split after "\x7F" so that B is not read as
    // another hex digit. Case 4 fills both fields, so nothing is trimmed.
    const Case cases[] = {
        {"ABC" + blanks.substr(3), "DEF" + blanks.substr(3), "ABCDEF"},
        {blanks, blanks, ""},
        {std::string("A\0C", 3) + blanks.substr(3),
         "\x7F"
         "B" +
             blanks.substr(2),
         "A C B"},
        {"ONE TWO THREE 45", "SIX SEVEN EIGHT9", "ONE TWO THREE 45SIX SEVEN EIGHT9"},
    };
    for (const Case& c : cases) {
        gMain->Image.SetBlock(kComment1, reinterpret_cast<const uint8_t*>(c.c1.data()), 16);
        gMain->Image.SetBlock(kComment2, reinterpret_cast<const uint8_t*>(c.c2.data()), 16);
        ASSERT_EQ(gMain->SaveFile(tmp.Path("c.qdx")), 0);
        const std::string text = tmp.Read("c.qdx");
        // The comment line starts right after the 10-byte header and runs through its line feed.
        EXPECT_EQ(text.substr(10, text.find('\n', 10) + 1 - 10), "#Comment=" + c.expected + "\r\n")
            << c.expected;
    }
}

TEST_F(cuiMainFileTest, SaveQuestionOnNewNamesTheFileAndFollowsTheAnswer)
{
    Start();
    const std::string question = gGTex->GetText("GI_Mess_Confirm_WriteFile", 0);
    Change();
    const cmcEeprom edited = gMain->Image;

    boxes.answers.push_back(plat::IdCancel);
    gMain->FileNew();
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The question's %s is replaced by the image's name, here "Untitled".
    EXPECT_EQ(boxes.shown[0].text, question.substr(0, question.find("%s")) + "Untitled" +
                                       question.substr(question.find("%s") + 2));
    EXPECT_EQ(boxes.shown[0].icon, plat::MsgIcon::Warning);
    EXPECT_EQ(boxes.shown[0].caption, AppTitle());
    EXPECT_TRUE(gMain->Image.IsSame(edited)) << "Cancel keeps everything";
    EXPECT_EQ(gMain->Modified, 1);

    // Yes on an untitled image opens Save As; cancelling it cancels the command.
    boxes.answers.push_back(plat::IdYes);
    // Yes opens Save As, which gets no answer and is cancelled, so New is cancelled too and the
    // image stays edited.
    gMain->FileNew();
    EXPECT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(gMain->Image.IsSame(edited));

    boxes.answers.push_back(plat::IdYes);
    dialogAnswers.push_back(tmp.Path("kept.qdx"));
    gMain->FileNew();
    EXPECT_TRUE(gMain->Image.IsSame(gMain->Template));
    EXPECT_EQ(gMain->IsUntitled(), 1);
    EXPECT_NE(tmp.Read("kept.qdx").size(), 0u) << "the changes were saved first";

    // No discards the changes.
    Change();
    boxes.answers.push_back(plat::IdNo);
    gMain->FileNew();
    EXPECT_TRUE(gMain->Image.IsSame(gMain->Template));
    EXPECT_EQ(gMain->Modified, 0);
    // ConfirmSave on an unmodified image answers Yes without a box, so the count stays at the four
    // questions asked above.
    EXPECT_EQ(gMain->ConfirmSave(0), plat::IdYes) << "unmodified: no question";
    EXPECT_EQ(boxes.shown.size(), 4u);
}

TEST_F(cuiMainFileTest, ReopeningTheEditedFileOffersAnotherFile)
{
    Start();
    const std::string path = WriteFile("same.qdx", [](cmcEeprom&) {});
    gMain->OpenFile(path);
    ASSERT_EQ(gMain->FileName, path);
    Change();
    boxes.answers.push_back(plat::IdYes);
    // Opening the file being edited while modified asks whether to save to another file; Yes
    // offers Save As under the same name, and with no queued answer the open is cancelled.
    gMain->OpenFile(path); // the Save As dialog is cancelled
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, gGTex->GetText("GI_Mess_Confirm_WriteAnother", 0));
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].save);
    EXPECT_EQ(dialogs[0].fileName, "same.qdx");
    EXPECT_EQ(gMain->Modified, 1) << "the open was cancelled";

    boxes.answers.push_back(plat::IdNo);
    // "./same.qdx" names the same file, so the same question appears; No discards the changes and
    // the open goes ahead.
    gMain->OpenFile(tmp.Path("./same.qdx"));
    EXPECT_EQ(boxes.shown.back().text, gGTex->GetText("GI_Mess_Confirm_WriteAnother", 0))
        << "the same file by another name";
    EXPECT_EQ(gMain->Modified, 0);
}

// Files that are refused leave the image, its name and its state alone.
TEST_F(cuiMainFileTest, RefusedFilesChangeNothing)
{
    Start();
    struct Case {
        const char* what;
        std::string path;
        const char* message;
    };
    // Every case except the missing file writes a file that differs from a good one in one
    // respect, paired with the message text its error box must contain.
    const Case cases[] = {
        {"header bytes", WriteFile("h.qdx", [](cmcEeprom& e) { e.SetByte(1, 0x22); }),
         "GI_Mess_FileErr_Data"},
        {"map revision byte", WriteFile("m.qdx", [](cmcEeprom& e) { e.SetByte(0x0108, 0); }),
         "GI_Mess_FileErr_Data"},
        {"newer data",
         WriteFile("n.qdx",
                   [](cmcEeprom& e) { e.SetByte(indDataVersionAdr, indNewestDataVersion + 1); }),
         "GI_Mess_FileErr_Newer"},
        {"map revision",
         WriteFile(
             "r.qdx", [](cmcEeprom&) {}, indModelCode, 0, kMapRev + 1),
         "GI_Mess_FileErr_MapRev"},
        {"model code",
         WriteFile(
             "c.qdx", [](cmcEeprom&) {}, indModelCode + 1),
         "GI_Mess_FileErr_Model"},
        {"sub-code",
         WriteFile(
             "s.qdx", [](cmcEeprom&) {}, indModelCode, 1),
         "GI_Mess_FileErr_Extra"},
        {"missing file", tmp.Path("none.qdx"), "GI_Mess_FileErr_FileOpen"},
        {"part of the image",
         WriteFile(
             "p.qdx", [](cmcEeprom&) {}, indModelCode, 0, kMapRev, indLastAddress - 16),
         "GI_Mess_FileErr_Coverage"},
    };
    gMain->SetFileName(tmp.Path("current.qdx"));
    Change();
    const cmcEeprom before = gMain->Image;
    for (const Case& c : cases) {
        boxes.shown.clear();
        gMain->OpenFile(c.path);
        // The image is modified, so each open first asks about saving and then shows the error.
        ASSERT_EQ(boxes.shown.size(), 2u) << c.what; // the save question, then the error
        EXPECT_NE(boxes.shown[1].text.find(gGTex->GetText(c.message, 0)), std::string::npos)
            << c.what << ": " << boxes.shown[1].text;
        EXPECT_TRUE(gMain->Image.IsSame(before)) << c.what;
        EXPECT_EQ(gMain->FileName, tmp.Path("current.qdx")) << c.what;
        EXPECT_EQ(gMain->Modified, 1) << c.what;
    }
    // No refused file reaches the recent list.
    EXPECT_EQ(gEnviron->Recent->GetCount(), 0);
}

TEST_F(cuiMainFileTest, FileOfSubCode256OpensAndTakesItsModelType)
{
    Store([](indEnviron& e) { e.ModelType = indModelMpt; });
    Start();
    const std::string path = WriteFile(
        "sub256.qdx",
        [](cmcEeprom& e) {
            // The model type is taken from this byte of the image, so the program switches from
            // MPT to FWD on opening.
            e.SetByte(indModelTypeAdr, indModelFwd);
            e.SetByte(0x0503, 0xA5);
        },
        indModelCode, 256);
    gMain->OpenFile(path);
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.at(0).text;
    EXPECT_EQ(indMain::IsModelFwd(), 1);
    EXPECT_EQ(gMain->Image.GetByte(0x0503), 0xA5);
    EXPECT_EQ(Title(), "sub256.qdx - " + AppTitle());
}

TEST_F(cuiMainFileTest, FailedSaveKeepsTheNameAndTheModifiedState)
{
    Start();
    gMain->SetFileName(tmp.Path("old.qdx"));
    Change();
    // The folder does not exist, so the save fails, returns 1 and shows the file-open error.
    EXPECT_EQ(gMain->SaveFile(tmp.Path("missing-folder/new.qdx")), 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find(gGTex->GetText("GI_Mess_FileErr_FileOpen", 0)),
              std::string::npos);
    EXPECT_EQ(Title(), "old.qdx - " + AppTitle());
    EXPECT_EQ(gMain->Modified, 1);

    // A save question answered Yes whose save fails counts as Cancel.
    boxes.answers.push_back(plat::IdYes);
    gMain->SetFileName(tmp.Path("missing-folder/old.qdx"));
    // The current file now lies in the missing folder, so the save behind Yes fails and
    // ConfirmSave reports Cancel.
    EXPECT_EQ(gMain->ConfirmSave(0), plat::IdCancel);
}

TEST_F(cuiMainFileTest, RecentListHoldsTheLastFilesOpenedOrSavedNewestFirst)
{
    Start();
    const std::string a = WriteFile("a.qdx", [](cmcEeprom&) {});
    const std::string b = WriteFile("b.qdx", [](cmcEeprom&) {});
    gMain->OpenFile(a);
    gMain->OpenFile(b);
    ASSERT_EQ(gMain->SaveFile(tmp.Path("c.qdx")), 0);
    // Reopening a moves it back to the top instead of adding a second entry, so three paths
    // remain: a, c, b.
    gMain->OpenFile(a);
    ASSERT_EQ(gEnviron->Recent->GetCount(), 3);
    EXPECT_EQ(gEnviron->Recent->GetPath(0), a);
    EXPECT_EQ(gEnviron->Recent->GetPath(1), tmp.Path("c.qdx"));
    EXPECT_EQ(gEnviron->Recent->GetPath(2), b);
}

TEST_F(cuiMainFileTest, DialogsProposeAFolderThatExistsNeverTheProgramsOwn)
{
    struct Case {
        std::string stored;
        bool kept;
    };
    const std::string gone = tmp.Path("moved away");
    // Three stored folders: one that exists and is kept, one that no longer exists, and an empty
    // one; the last two must be replaced by an existing folder.
    for (const Case& c : {Case{tmp.Path(""), true}, Case{gone, false}, Case{"", false}}) {
        Store([&](indEnviron& e) {
            // Defaults are restored first so each pass differs only in the stored folder.
            e.SetDefaults();
            e.CurrentDirectory = c.stored;
        });
        Start();
        std::error_code ec;
        EXPECT_TRUE(std::filesystem::is_directory(gMain->DataFolder, ec)) << gMain->DataFolder;
        if (c.kept)
            EXPECT_EQ(gMain->DataFolder, c.stored);
        else
            EXPECT_NE(std::filesystem::path(gMain->DataFolder),
                      std::filesystem::path(cuiMain::ProgramFolder()).parent_path())
                << "the program's folder, beside the initial images";
        // No answer cancels Save As; only the folder the dialog proposed is checked.
        dialogAnswers.push_back(std::nullopt);
        gMain->FileSaveAs();
        ASSERT_FALSE(dialogs.empty());
        EXPECT_EQ(dialogs.back().folder, gMain->DataFolder);
        Stop();
    }
}

} // namespace
