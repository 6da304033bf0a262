#pragma once
#include <cstdint>
#include <string>

class cmcEeprom;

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

// What the model knows of itself without a window: the model type and
// its rules on images and help. The main object inherits it.
struct indModelInfo {
    static int IsModelMpt();
    static int IsModelCps();
    static int IsModelFwd();
    // The type an image was made for (its model-type byte: 0 MPT, 1 CPS, else FWD).
    static int ModelTypeOfImage(const cmcEeprom& image);
    // Help context of a cell's help key (its cell name, or for the key
    // assignment cells the assigned function's text); 0 when unknown.
    static int HelpContextOf(const std::string& key, bool keyAssignment);
    // Normalisation (indMainNormalize.cpp): the image against the template
    // for a model type (0 MPT, 1 CPS, 2 FWD).
    static void NormalizeBytes(cmcEeprom& image, const cmcEeprom& templ, int modelType);
    // 1 once the main window is built; the window layer answers it.
    static int IsUIReady();
    static void SetUIReadyQuery(int (*query)());
};
