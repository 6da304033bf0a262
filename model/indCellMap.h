#pragma once
// The data cells of the sheets: what the cell dispatcher does with every
// cell that shows or edits a setting of the memory image. Each area of the
// cell map answers true for a cell it handles and false for any other, so
// the dispatcher can ask them in turn.
#include <cstdint>

#include "common/cmcColor.h"
#include "model/indActiveCell.h"

class cmcEeprom;

// Model types that have a setting; the others show the scheme-only text
// and accept nothing.
enum indCellModels : uint8_t {
    indAllModels = 0,
    indNotMpt,  // CPS and FWD: MPT shows "GI_AppInd_CpsOnly"
    indMptOnly, // CPS and FWD show "GI_AppInd_MptOnly"
    indCpsOnly, // MPT and FWD show "GI_AppInd_CpsOnly"
};

// Olive: the colour of the scheme-only texts.
inline constexpr cmcColor indColorOlive = 0x008080;
inline constexpr cmcColor indColorGrey = 0x808080;
inline constexpr cmcColor indColorSilver = 0xC0C0C0;

// Every data cell; false for a cell id that names no data cell.
bool indDataCell(indCellCall& call);

// The areas, in the order the dispatcher asks them.
bool indPlainCell(indCellCall& call); // a converter on a fixed place (model/indCellMapPlain.cpp)
bool indNumberingCell(indCellCall& call); // MPT 1327 numbering (model/indCellMapMpt.cpp)
bool indListCell(indCellCall& call);      // lists and row sheets (model/indCellMapList.cpp)

// When the loaded model type lacks the setting: shows the scheme-only text
// (olive while painting), takes no key and answers true.
bool indNotForModel(indCellCall& call, indCellModels models);
// 0 MPT, 1 CPS, 2 FWD.
int indModelOf(const indCellCall& call);

// Places that more than one area reads, as the first series has them
// (indPlace gives this build's).
inline constexpr int32_t indUserCharsAt = 0x0AF8;  // user character table, 16 x 2 bytes
inline constexpr int32_t indNetworkAt = 0x1096;    // bit 7 network type, bits 0-6 operator ID
inline constexpr int32_t indMinChannelAt = 0x0EFC; // lowest and highest channel number, words
inline constexpr int32_t indMaxChannelAt = 0x0EFE;
inline constexpr int32_t indScramblerAt = 0x0B7C; // bit 3: low bit of the scrambler type

// The big-endian word at a first-series place.
int indImageWord(const cmcEeprom& image, int32_t firstSeriesAdr);
// 0 or 1.
int indNetworkType(const cmcEeprom& image);

// A field of bits of an image byte, read shifted down and written back into
// the same bits, the other bits kept.
int indGetBits(const cmcEeprom& image, int32_t adr, int shift, int bits);
void indSetBits(cmcEeprom& image, int32_t adr, int shift, int bits, int value);
// n bytes of the image at adr for a converter to work on in place; a field
// that does not lie wholly inside the image ends the program.
uint8_t* indImageField(cmcEeprom& image, int32_t adr, int n);
// The font colour of the cell while it is painted.
void indCellColor(indCellCall& call, cmcColor color);
