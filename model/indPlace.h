#pragma once
#include <cstdint>

// A block of settings that this series keeps elsewhere: first-series
// addresses first..last (both inclusive) lie delta bytes away.
struct indRegionMove {
    int32_t first;
    int32_t last;
    int32_t delta;
};

// Widths of the display texts, by the class of the message.
enum indTextWidthClass : uint8_t {
    TW_Full,     // whole slot: the messages and the opening text
    TW_Word,     // short words such as "Off" or "Grp"
    TW_SetMode,  // names of the set-mode items
    TW_Five,     // five characters in every series
    TW_Three,    // three characters in every series
    TW_Count
};

// Where this series keeps the settings the cells edit. Cells name every
// fixed address as the first series has it; indPlace gives this build's.
struct indPlaceTable {
    const indRegionMove* moves;
    int moveCount;
    int32_t textSlots; // display text slot 0 (the opening text)
    int textStride;    // bytes a slot
    int textWidth[TW_Count];
};

// Defined once per series: model/indPlace.cpp for the first,
// model/series2/indPlace.cpp for the second.
extern const indPlaceTable gIndPlaces;

// This series' address of a first-series address.
int32_t indPlace(int32_t firstSeriesAdr);
// Display text slot n (0 the opening text, 1.. the system messages).
int32_t indTextSlot(int slot);
int indTextWidth(indTextWidthClass widthClass);
