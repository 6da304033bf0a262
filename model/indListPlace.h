#pragma once
#include <cstdint>

// What the list and row cells find in different places per series, beyond
// the region moves of indPlace.
struct indListPlaceTable {
    // Scrambler type: its low bit is bit 3 of the scrambler byte in every
    // series; the first series adds a high bit (bit 7 of this byte), and a
    // set high bit greys the scrambler codes. -1: the series has no high bit.
    int32_t scrmTypeHigh;
};

// Defined once per series: model/indListPlace.cpp for the first,
// model/series2/indListPlace.cpp for the second.
extern const indListPlaceTable gIndListPlaces;
