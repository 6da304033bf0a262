#pragma once
// The plain data cells: a converter on a fixed place of the memory image,
// with at most a small rule of its own. Each cell is one row of a table;
// a small engine (model/indCellMapPlain.cpp) runs the rows.
#include <cstdint>

#include "model/indCellId.h"
#include "model/indCellMap.h"
#include "model/indPlace.h"

class cmcCellObj;
class cmcEeprom;
struct indPlainRow;

// What a row does with its place.
enum indPlainConv : uint8_t {
    PC_None,        // no behaviour: the cell shows nothing and takes nothing
    PC_Int,         // indConvInt on a number
    PC_List,        // indConvList on a number
    PC_Enable,      // indConvEnableBit
    PC_Timer,       // indConvTimer on a number
    PC_FixedPoint,  // indConvFixedPoint on a number
    PC_FixedText,   // indConvFixedText
    PC_Text,        // indConvDisplayText on a display text slot
    PC_HexPassword, // indConvHexPassword on a number
    PC_Dtmf,        // indConvDtmfCode: length byte, then the digits
    PC_Custom,      // logic of its own
};

// A rule run after the row's converter; changed is the converter's answer.
using indPlainRule = void (*)(indCellCall& call, const indPlainRow& row, int changed);
// A cell with logic of its own.
using indPlainLogic = void (*)(indCellCall& call, const indPlainRow& row);

// One plain cell. Addresses are the first series' (indPlace gives this
// build's); a number is bytes big-endian bytes at the place, or a field of
// bits of them.
struct indPlainRow {
    int32_t cell;
    indPlainConv conv;
    indCellModels models = indAllModels;
    int32_t adr = 0;      // place of row 0
    int rowStride = 0;    // the cell's rows lie this far apart
    int8_t bytes = 1;     // 1, 2 or 4
    bool sign = false;    // a signed number
    int8_t shift = 0;     // a field of bits: its lowest bit
    int8_t bits = 0;      // and its width; 0 the whole number
    int scale = 1;        // stored = shown x scale (milliseconds shown in seconds)
    int min = 0;          // limits of the shown value
    int max = 0;          // on a network of type 0
    int maxNet1 = -1;     // on a network of type 1; -1 the same
    int offset = 0;       // shown = value + offset
    int step = 1;         // space and backspace step
    bool clamp = false;   // a value outside the limits is repaired when drawn
    int units = 1;        // timers: 1/units seconds
    bool off = false;     // timers: 0 shows "off"
    int strip = 0;        // timers: trailing zeros dropped
    int exponent = 0;     // fixed point: stored = value x 10^exponent
    int decimals = 0;     // fixed point: shown fraction digits
    double lo = 0, hi = 0; // fixed point: limits
    int bit = 0;          // enable bit number
    int slot = 0;         // display text slot
    indTextWidthClass width = TW_Full;
    int length = 0;       // characters, digits
    const char* list = nullptr;    // value list of every model
    const char* listMpt = nullptr; // of the MPT model, when it differs
    const char* listFwd = nullptr; // of the FWD model, when it differs
    const char* zeroText = nullptr; // shown for a stored 0 while no editor opens
    bool zeroAppend = false;        // appended to the number instead
    indPlainRule rule = nullptr;
    indPlainLogic logic = nullptr;
};

// The rows of this series that differ from or add to the common rows
// (model/indCellMapPlainSeries.cpp, model/series2/indCellMapPlainSeries.cpp).
struct indPlainRows {
    const indPlainRow* rows;
    int count;
};
extern const indPlainRows gIndPlainSeriesRows;

// The image field of a row for the call's row; the engine's access, shared
// with the per-series logic.
int32_t indPlainAdr(const indCellCall& call, const indPlainRow& row);
int indPlainRead(const cmcEeprom& image, int32_t adr, const indPlainRow& row);
void indPlainWrite(cmcEeprom& image, int32_t adr, const indPlainRow& row, int value);
// The value list of the row for the loaded model type.
const char* indPlainList(const indCellCall& call, const indPlainRow& row);
// Runs the row's converter on its place and answers the changed flag.
int indPlainConvert(indCellCall& call, const indPlainRow& row);

// Scrambler selection: with typeHighBit the scrambler type's high bit (bit 7
// of the byte in front of the codes) turns the selection into on and off.
void indPlainScrambler(indCellCall& call, const indPlainRow& row, bool typeHighBit);

// Help context of a sheet cell: its cell name's topic, or for the key
// assignment cells the topic of the function assigned to the key.
int indCellHelpContext(const cmcCellObj& cell, const cmcEeprom& image);
