#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "model/indModelInfo.h"
#include "ui/cuiMain.h"

struct dst_EvMan_Event;

// The model's main object: the radio model's version of the main window
// frame. It keeps the model type (MPT, CPS or FWD), loads its initial image,
// and gives the frame the model's address maps, image checks and status bar.
class indMain : public cuiMain, public indModelInfo
{
public:
    indMain();
    ~indMain() override;

    void InitModelInfo() override;
    void CreateUI(QMainWindow* form, cuiImageList* treeImages, cuiImageList* toolImages) override;
    void BuildTree() override;
    int IsNewerData(const cmcEeprom& image) override;
    void AfterImageLoad(cmcEeprom& image) override;
    void CheckData(int* errors, int* warnings) override;
    void CloneWrite() override;
    // Two identifies around the user's confirmation, then the write (iuiMainClone.cpp).
    void CloneWriteStep(dst_CDrv_Result* identifyResult) override;
    int CheckModelCode(int32_t code, int32_t subCode, int* error) override;
    std::vector<dst_AdrRange> GetCloneMap(int mode) override;
    void StatusBarResize(cuiStatusBar& bar) override;
    void DrawStatusPanel(cuiStatusBar& bar, QPainter& painter, int panel,
                         const QRect& rect) override;

    // Normalisation (iuiMainNormalize.cpp; the image rules in indMainNormalize.cpp).
    void NormalizeImage(cmcEeprom& image, int forOutput) override;
    // Maker mode (iuiMainMaker.cpp).
    void AboutKeyPress(QObject* sender, char key) override;
    // plat::IdOk when the user goes on.
    int ConfirmMakerMode();
    void EnterMakerMode();
    // Enters the maker mode for every maker switch among the arguments.
    void ScanCommandLine(const std::vector<std::string>& args);
    void ScanProgramArguments();

    // ask = 1 asks the user first and starts over from the new type's
    // initial image; ask = 0 only follows a loaded image.
    void ChangeModel(int modelType, int ask);

    void OnImageChanged(const dst_EvMan_Event& event);

    std::string MakerStatusText;
    int MakerStatusPanel = -1; // panel index; -1 until the maker mode starts
    uint8_t CloneWritePhase = 0;
};

// The program's main object, created last of the globals in main().
extern indMain* gMain;
