/*
 * Translates first-series addresses to this build's through the first region move whose inclusive
 * range holds them, and locates display text slots and widths from the series' place table.
 */
#include "model/indPlace.h"

int32_t indPlace(int32_t adr)
{
    for (int i = 0; i < gIndPlaces.moveCount; ++i) {
        const indRegionMove& m = gIndPlaces.moves[i];
        if (adr >= m.first && adr <= m.last) return adr + m.delta;
    }
    return adr;
}

int32_t indTextSlot(int slot)
{
    return gIndPlaces.textSlots + gIndPlaces.textStride * slot;
}

int indTextWidth(indTextWidthClass widthClass)
{
    return gIndPlaces.textWidth[widthClass];
}

#if PRQX_SERIES != 2

// The first series is the reference layout: nothing moves.
const indPlaceTable gIndPlaces = {
    nullptr, 0,
    0x11D1, 8,
    {8, 3, 4, 5, 3},
};

#endif
