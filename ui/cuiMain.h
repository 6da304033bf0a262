#pragma once
#include <QColor>
#include <QPointer>
#include <QRect>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "common/cmcEeprom.h"
#include "common/dst_AdrRange.h"

// Kept free of widget headers: model code reads the frame's fields and
// constants without depending on the window layer.
class QMainWindow;
class QObject;
class QPainter;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class cmcCellObj;
class cmcCellCapsule;
class cmcFCache;
class Segchar;
class cmcQdxFile;
class QWidget;
class cmcTask;
class cmcTick;
class cuiImageList;
class datClipCh;
class cuiSheet;
class cuiMenu;
class cuiStatusBar;
class cuiToolBar;
class cuiTree;
class indCloneMan;
class QDialog;
class QLineEdit;
class QPrinter;
class QPainter;
class QLabel;
class QPushButton;
struct dst_CDrv_Result;
struct dst_EvMan_Event;

// Remembered cursor position of a closed sheet.
struct dst_SheetHistory {
    std::string SheetName; // layout section name of the sheet
    int32_t Col = 0;
    int32_t Row = 0;
    int32_t LeftCol = 0;
    int32_t TopRow = 0;
};

// The model-independent main window of the programming program: memory
// images, file state, the panels of the main form, the status bar, the 50 ms
// frame task and the application commands. Everything model-specific it asks
// of itself through its virtual operations, which the model's main object
// overrides. One object exists: gMain.
class cuiMain
{
public:
    cuiMain(const std::string& shortName, int32_t imageSize);

    // Virtual operations, in this order.
    virtual ~cuiMain();
    virtual void InitModelInfo();
    virtual void CreateUI(QMainWindow* form, cuiImageList* treeImages, cuiImageList* toolImages);
    virtual void BuildTree();
    // 0 good, 1 bad.
    virtual int CheckImageIdentity(const cmcEeprom& image, int makerCheck);
    // 1 refuses the image.
    virtual int IsNewerData(const cmcEeprom& image);
    virtual void AfterImageLoad(cmcEeprom& image);
    virtual void NormalizeImage(cmcEeprom& image, int forOutput);
    virtual void SpareHook();
    virtual void CheckData(int* errors, int* warnings);
    virtual cuiSheet* CreateSheet(QWidget* parent, const std::string& descriptor);
    virtual void LoadInitialImage(int modelType);
    virtual void CloneWrite();
    virtual void CloneWriteStep(dst_CDrv_Result* identifyResult);
    // 1 accepts; otherwise *error holds the clone file error to report.
    virtual int CheckModelCode(int32_t code, int32_t subCode, int* error);
    // Ranges ended by {1, 0}.
    virtual std::vector<dst_AdrRange> GetCloneMap(int mode);
    virtual void AboutKeyPress(QObject* sender, char key);
    virtual void StatusBarResize(cuiStatusBar& bar);
    virtual void DrawStatusPanel(cuiStatusBar& bar, QPainter& painter, int panel,
                                 const QRect& rect);

    cuiMain(const cuiMain&) = delete;
    cuiMain& operator=(const cuiMain&) = delete;

    void SetDefaultFolder();
    void UpdateTitle();
    std::string GetFilePath() const;
    void SetFileName(const std::string& path);
    int IsUntitled() const { return FileName.empty() ? 1 : 0; }
    int IsModified();
    void ClearModified();
    void SetModified();
    void EndEdit();
    void RequestWarningCheck();
    void OpenSheet(const std::string& descriptor);
    void CloseSheet();
    // 1 and the position when a sheet of that name was shown before.
    int FindHistory(const std::string& name, int32_t* col, int32_t* row, int32_t* leftCol,
                    int32_t* topRow) const;
    void OpenSelectedSheet();
    void RebuildSheet();
    void ToggleToolBar();
    // Data check (cuiMainCheck.cpp): runs one check cell of the warning
    // check list and leaves its error and warning marks in the capsule.
    using CheckCellRunner = void (*)(cmcCellCapsule& capsule);
    // Answers the runner replaced; null restores the cell dispatcher.
    static CheckCellRunner SetCheckCellRunner(CheckCellRunner runner);
    // Deletes every node whose cell has Flag0..Flag3 (flag 0..3) set.
    void DeleteFlaggedNodes(QTreeWidget* treeView, int flag);
    // The cell a tree node stands for (Qt::UserRole data of column 0), or null.
    static cmcCellObj* NodeCell(const QTreeWidgetItem* node);
    // 1 for the map revision this program's clone files carry.
    int CheckMapRev(int32_t mapRev) const;
    // File commands (New and Open in cuiMainFile.cpp).
    // The save question: plat::IdYes, IdNo or IdCancel.
    int ConfirmSave(int askForAnotherFile);
    void FileNew();
    void FileOpen();
    void OpenFile(const std::string& path);
    // A clone file reader into the image with this model's codes and checks.
    void PrepareReader(cmcQdxFile& file, cmcEeprom& image);
    // 0 when the file was written, 1 when cancelled or writing failed.
    int FileSaveAs();
    int SaveFile(const std::string& path);

    // Printing (cuiMainPrint.cpp): one sheet or every tree node's sheet, one
    // sheet per tick of the frame task, each shrunk to fit one page.
    void Print(int printAll);
    void PrintCancelClick();
    // One step of the print queue; the frame task calls it while printing.
    void PrintQueueStep();
    int PrintSheet(QPrinter& printer, const std::string& descriptor, const QRect& pageBody);
    QRect PrintCells(QPrinter& printer, cuiSheet& sheet, const QRect& area, int firstCol,
                     int firstRow, int colCount, int rowCount, bool measureOnly);
    QRect PrintFrame(QPrinter& printer, cuiSheet& sheet, const QRect& pageBody, bool measureOnly);
    void PrintPageSplit(cuiSheet& sheet, const QRect& area, std::vector<int>& colBlocks,
                        std::vector<int>& rowBlocks);
    // The page inside margins (left, top, right, bottom in mm) at a resolution.
    static QRect PageBody(const QSize& page, int dpi, const int marginsMm[4]);
    bool IsPrinting() const { return PrintActive != 0; }
    QWidget* PrintingBox() const;
    // Printer choice, replaceable so tests print to a PDF file: whether the
    // system has a printer, and the set-up dialog (false when cancelled).
    struct PrintSetup {
        bool (*HasPrinter)() = nullptr;
        bool (*Choose)(QPrinter& printer, QWidget* owner) = nullptr;
    };
    static PrintSetup SetPrintSetup(const PrintSetup& setup);

    // About box and debug compare (cuiAbout.cpp).
    void ShowAbout();
    void AboutOkClick();
    void AboutClose();
    void DebugCompare();
    // The About box while it is open, else null.
    QWidget* AboutForm() const;

    // Clone commands and the checks of every identify answer and image read
    // (cuiMainClone.cpp).
    void SelectComPort();
    void ComPortOkClick();
    void ComPortCancelClick();
    void CloneRead();
    void CloneReadStep(dst_CDrv_Result* result);
    void CloneReadDone(dst_CDrv_Result* result);
    void CloneWriteDone(dst_CDrv_Result* result);
    void CloneInfo();
    void CloneInfoDone(dst_CDrv_Result* result);
    void CheckIdentify(dst_CDrv_Result* result);
    void CheckReadImage(dst_CDrv_Result* result);
    // Completion functions for the clone manager, calling the named command.
    template <void (cuiMain::*Step)(dst_CDrv_Result*)>
    static void CloneStep(void* self, dst_CDrv_Result* result)
    {
        (static_cast<cuiMain*>(self)->*Step)(result);
    }
    indCloneMan& CloneMan() const { return *CloneManager; }

    // Called by the main form's events and the timers.
    void FormShow();
    bool FormCloseQuery();
    void FormClose();
    void AppActivate() { AppDeactivated = 0; }
    void AppDeactivate() { AppDeactivated = 1; }
    void TimerTick();
    void OnEvent(const dst_EvMan_Event& event);

    // The sheet history, newest first.
    const std::list<dst_SheetHistory>& History() const { return SheetHistory; }
    // Puts a closed sheet's position in front and drops an older one of the name.
    void RememberSheet(const dst_SheetHistory& entry);

    // Menus, tool bar and the tree's way to the cell dispatcher (cuiMainMenus.cpp).
    void CreateMenus();
    void DeleteMenus();
    void ConnectTree();
    void TreeChange();
    std::string SheetDescriptor; // descriptor the current sheet was opened with

    QMainWindow* Form() const { return MainForm; }
    QWidget* TreePanel() const { return TreePanelWidget; }
    QWidget* SheetPanel() const { return SheetPanelWidget; }
    QSplitter* Splitter() const { return SplitterWidget; }
    cuiStatusBar* StatusBar() const { return StatusBarWidget; }
    cmcTask* FrameTask() const { return Task; }
    const std::string& ShortName() const { return ProgramShortName; }
    // Folder of the program file with its trailing separator: the overlays
    // and initial images lie there. Tests point it at the shipped data.
    static std::string ProgramFolder();
    static void SetProgramFolder(const std::string& folder);

    int32_t UIReady = 0;
    int32_t ImageSize;
    int32_t LastAddress = 0;
    int32_t ModelCode = 0;
    int32_t SubCode = 0;
    cuiImageList* TreeImages = nullptr;
    cuiImageList* ToolImages = nullptr;
    uint8_t SheetHadFocus = 0;
    QColor StatusTextColor;
    QColor StatusBackColor;
    std::string StatusText;
    cuiSheet* CurrentSheet = nullptr;
    cuiMenu* MainMenu = nullptr;
    cuiToolBar* ToolBar = nullptr;
    cuiTree* Tree = nullptr;
    QTreeWidget* TreeView = nullptr; // the tree's view while a tree exists
    std::string DataFolder;
    std::string FileName;
    int32_t Modified = 0;
    int32_t MakerMode = 0;
    // Model code and sub-code of the radio's last identify answer, high byte first.
    uint8_t IdentModel[2] = {0, 0};
    uint8_t IdentSubCode[2] = {0, 0};
    uint8_t CloneInfoBlock[52] = {};    // the radio's information block of the last identify
    std::vector<dst_AdrRange> CloneMap; // map of the running clone read or write
    QDialog* PortDialog = nullptr;      // the COM port dialog while it is open
    QLineEdit* PortEdit = nullptr;
    datClipCh* ClipBuffer = nullptr; // rows of the row clipboard commands
    cmcEeprom Image;                 // what every cell shows and changes
    cmcEeprom Template;              // the model type's initial image
    cmcEeprom Saved;                 // the image as last saved, opened or reset
    cmcEeprom Snapshot;              // reference of the debug compare
    uint8_t* ImageData = nullptr;
    uint8_t* TemplateData = nullptr;
    int32_t AppDeactivated = 0;
    cmcFCache* FCache = nullptr; // value lists of the list cells
    Segchar* SegChars = nullptr; // the display's segment shapes

protected:
    QMainWindow* MainForm = nullptr;
    QWidget* TreePanelWidget = nullptr;
    QWidget* SheetPanelWidget = nullptr;
    QSplitter* SplitterWidget = nullptr;
    cuiStatusBar* StatusBarWidget = nullptr;
    // Owned by the form, which outlives this object at exit.
    QPointer<QObject> FormEvents;
    QPointer<QObject> StatusBarGuard;
    QPointer<QObject> AboutBox; // the last About box created
    QPointer<QObject> PrintBox; // the printing box while a job runs

private:
    void DeleteTree();
    int TreeWidthForCaptions() const;

    std::string ProgramShortName;
    std::unique_ptr<indCloneMan> CloneManager;
    cmcTick* DelayedCheck = nullptr;
    std::list<dst_SheetHistory> SheetHistory;
    cmcTask* Task = nullptr;

    // Printing state.
    int32_t PageStarted = 0;
    int32_t CancelRequested = 0;
    int32_t PrintActive = 0;
    QRect PageBodyRect;
    int32_t SheetIndex = 0;
    std::unique_ptr<QPrinter> Printer;
    std::unique_ptr<QPainter> PrintPainter; // open from the first sheet to the end
    int32_t PrintAll = 0;
};

// Memory map size that the start-up self check asks of the image.
#if PRQX_SERIES == 2
inline constexpr int32_t cuiMemoryMapSize = 5883;
#else
inline constexpr int32_t cuiMemoryMapSize = 8160;
#endif
