#pragma once
#include <cstdint>
#include <string>

class cmcCellCapsule;
class cmcClipCh;
class cmcEeprom;

// Help commands of the help viewer.
enum : int { indHelpContextPopup = 8, indHelpFinder = 11 };

// What the cell dispatcher needs of the main window: the current image, the
// last clone information and the window's commands. The main object installs
// the real one; tests install their own to watch the commands.
class indCellHost
{
public:
    virtual ~indCellHost() = default;

    virtual cmcEeprom& CurrentImage() = 0;
    // The model type's initial image: what cleared and freed rows go back to.
    virtual cmcEeprom& TemplateImage() = 0;
    // The 52-byte information block of the last identify answer.
    virtual const uint8_t* CloneInfoBlock() = 0;
    virtual std::string DataFolder() = 0;
    // Program folder with its trailing separator.
    virtual std::string ProgramFolder() = 0;
    virtual cmcClipCh* ClipBuffer() = 0;

    virtual void FileNew() = 0;
    virtual void FileOpen() = 0;
    virtual void OpenFile(const std::string& path) = 0;
    virtual int IsUntitled() = 0;
    virtual int FileSaveAs() = 0;
    virtual std::string GetFilePath() = 0;
    virtual int SaveFile(const std::string& path) = 0;
    // 1 when a sheet is shown and it can be printed.
    virtual int CanPrintCurrent() = 0;
    virtual void Print(int allSheets) = 0;
    virtual void CloseMainForm() = 0;
    virtual void RebuildSheet() = 0;
    virtual void ToggleToolBar() = 0;
    virtual int IsToolBarVisible() = 0;
    virtual void SelectComPort() = 0;
    virtual void CloneRead() = 0;
    virtual void CloneWrite() = 0;
    virtual void CloneInfo() = 0;
    virtual void ChangeModel(int modelType, int ask) = 0;
    virtual void ShowAbout() = 0;
    virtual void OpenSheet(const std::string& descriptor) = 0;
    virtual void RequestWarningCheck() = 0;
    virtual int IsModified() = 0;
    virtual int GetHelpContext(cmcCellCapsule& capsule) = 0;
    // Opens the help file at the context (indHelpContextPopup) or at its
    // contents (indHelpFinder).
    virtual void ShowHelp(const std::string& file, int command, int context) = 0;

    // The main menu as the Param1 of its events; 0 when there is none.
    virtual intptr_t MainMenu() = 0;
    // Sub-items of the main menu's item of the cell; -1 when no item has it.
    virtual int MainMenuSubItems(int32_t cellId) = 0;
};

// The host the dispatcher works with; null until one is installed.
indCellHost* indGetCellHost();
// Installs a host and answers the one it replaces.
indCellHost* indSetCellHost(indCellHost* host);
