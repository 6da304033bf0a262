#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/cuiMain.h"

struct dst_EvMan_Event;

// Constants of the radio model this program is built for.
#if PRQX_SERIES == 2
inline constexpr const char* indShortName = "PR5200QX";
inline constexpr int32_t indImageSize = 16384; // larger than the 5883-byte map
inline constexpr int32_t indLastAddress = 0x1FFF;
inline constexpr int32_t indModelCode = 0x2527;
inline constexpr int32_t indModelTypeAdr = 0x0C71;
inline constexpr int32_t indDataVersionAdr = 0x0FE7;
inline constexpr int indNewestDataVersion = 1; // above it: data of a newer radio
inline constexpr int32_t indKeyTrunkAdr = 0x0120;
inline constexpr int32_t indKeyConveAdr = 0x012C;
#else
inline constexpr const char* indShortName = "PR52QX";
inline constexpr int32_t indImageSize = 8160; // addresses 0x0000-0x1FDF
inline constexpr int32_t indLastAddress = 0x1FDF;
inline constexpr int32_t indModelCode = 10023;
inline constexpr int32_t indModelTypeAdr = 0x0DF5;
inline constexpr int32_t indDataVersionAdr = 0x11CB;
inline constexpr int indNewestDataVersion = 0;
inline constexpr int32_t indKeyTrunkAdr = 0x0120;
inline constexpr int32_t indKeyConveAdr = 0x0128;
#endif
inline constexpr int32_t indSubCode = 0;
// Clone files of this sub-code come from the same radio and are accepted too.
inline constexpr int32_t indSubCodeAlt = 256;

// Model types.
enum : int { indModelMpt = 0, indModelCps = 1, indModelFwd = 2 };

// The model's main object: the radio model's version of the main window
// frame. It keeps the model type (MPT, CPS or FWD), loads its initial image,
// and gives the frame the model's address maps, image checks and status bar.
class indMain : public cuiMain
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

    // Normalisation (indMainNormalize.cpp, iuiMainNormalize.cpp): the image
    // against the template for a model type (0 MPT, 1 CPS, 2 FWD).
    void NormalizeImage(cmcEeprom& image, int forOutput) override;
    static void NormalizeBytes(cmcEeprom& image, const cmcEeprom& templ, int modelType);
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
    static int IsModelMpt();
    static int IsModelCps();
    static int IsModelFwd();
    // The type an image was made for (its model-type byte: 0 MPT, 1 CPS, else FWD).
    static int ModelTypeOfImage(const cmcEeprom& image);
    // Help context of a cell's help key (its cell name, or for the key
    // assignment cells the assigned function's text); 0 when unknown.
    static int HelpContextOf(const std::string& key, bool keyAssignment);

    void OnImageChanged(const dst_EvMan_Event& event);

    std::string MakerStatusText;
    int MakerStatusPanel = -1; // panel index; -1 until the maker mode starts
    uint8_t CloneWritePhase = 0;
};

// The program's main object, created last of the globals in main().
extern indMain* gMain;
