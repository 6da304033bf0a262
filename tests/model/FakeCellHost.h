/*
 * Implements indCellHost for dispatcher tests. Queries answer from public fields that a test sets
 * beforehand, and each command appends its name and arguments to log, so a test compares log with
 * the calls it expects. The constructor sizes both images to indImageSize. The clone info block is
 * a zeroed 52-byte array, and the folders and the file path are fixed strings. FileSaveAs,
 * SaveFile and IsModified also log before returning 0.
 */
#pragma once
// A stand-in for the main window behind the cell dispatcher: every command
// it receives is written to its log.
#include <string>
#include <vector>

#include "common/cmcEeprom.h"
#include "model/datClipCh.h"
#include "model/indCellHost.h"
#include "model/indModelInfo.h"

// The main window as the dispatcher sees it: every command is written to the log.
class FakeHost : public indCellHost
{
public:
    cmcEeprom image;
    // Returned by TemplateImage. It is sized like image and kept apart from it, so a test can tell
    // which of the two the dispatcher touched.
    cmcEeprom templ; // the initial image
    uint8_t info[52] = {};
    std::vector<std::string> log;
    // These are returned as they are by IsUntitled, CanPrintCurrent, IsToolBarVisible,
    // MainMenuSubItems and GetHelpContext, and tests change them to steer the dispatcher.
    int untitled = 1, printable = 0, toolBar = 1, menuSubItems = -1, helpContext = 0;
    // Returned unchanged by MainMenu, so a test can see that this value was passed on.
    intptr_t mainMenu = 0x1234;
    datClipCh clip;

    FakeHost()
    {
        image.SetSize(indImageSize);
        templ.SetSize(indImageSize);
    }
    void Log(const std::string& s) { log.push_back(s); }

    cmcEeprom& CurrentImage() override { return image; }
    cmcEeprom& TemplateImage() override { return templ; }
    const uint8_t* CloneInfoBlock() override { return info; }
    std::string DataFolder() override { return "/data"; }
    std::string ProgramFolder() override { return "/prog/"; }
    cmcClipCh* ClipBuffer() override { return &clip; }
    void FileNew() override { Log("FileNew"); }
    void FileOpen() override { Log("FileOpen"); }
    void OpenFile(const std::string& p) override { Log("OpenFile " + p); }
    int IsUntitled() override { return untitled; }
    // The comma operator logs first and then returns 0.
    int FileSaveAs() override { return Log("FileSaveAs"), 0; }
    std::string GetFilePath() override { return "/data/a.qdx"; }
    int SaveFile(const std::string& p) override { return Log("SaveFile " + p), 0; }
    int CanPrintCurrent() override { return printable; }
    void Print(int all) override { Log("Print " + std::to_string(all)); }
    void CloseMainForm() override { Log("CloseMainForm"); }
    void RebuildSheet() override { Log("RebuildSheet"); }
    void ToggleToolBar() override { Log("ToggleToolBar"); }
    int IsToolBarVisible() override { return toolBar; }
    void SelectComPort() override { Log("SelectComPort"); }
    void CloneRead() override { Log("CloneRead"); }
    void CloneWrite() override { Log("CloneWrite"); }
    void CloneInfo() override { Log("CloneInfo"); }
    void ChangeModel(int t, int ask) override
    {
        Log("ChangeModel " + std::to_string(t) + " " + std::to_string(ask));
    }
    void ShowAbout() override { Log("ShowAbout"); }
    void OpenSheet(const std::string& s) override { Log("OpenSheet " + s); }
    void RequestWarningCheck() override { Log("RequestWarningCheck"); }
    // The call is logged, so a test sees whether the dispatcher asked, and it always answers 0.
    int IsModified() override { return Log("IsModified"), 0; }
    int GetHelpContext(cmcCellCapsule&) override { return helpContext; }
    void ShowHelp(const std::string& f, int cmd, int ctx) override
    {
        Log("ShowHelp " + f + " " + std::to_string(cmd) + " " + std::to_string(ctx));
    }
    intptr_t MainMenu() override { return mainMenu; }
    // The item id is ignored, so every menu reports the same count.
    int MainMenuSubItems(int32_t) override { return menuSubItems; }
};
