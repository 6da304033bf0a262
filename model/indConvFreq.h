#pragma once
#include <cstdint>

class cmcCellCapsule;
class datCh;

// Bit 0 when hz is a multiple of 2500, bit 1 when a multiple of 3125.
int indFreqRaster(int hz);
// The first raster frequency (2.5 or 3.125 kHz) not below a typed frequency
// and within the precision it was typed with; -1 when there is none.
int indSnapFreq(int hz);
// Receive (rx 1) or transmit (rx 0) frequency of a conventional channel
// record, shown in MHz. While the channel is not in use the receive entry
// also sets the transmit frequency; a transmit frequency equal to the
// receive one shows "<-".
int indConvFreq(cmcCellCapsule* c, datCh* ch, int rx, uint8_t* action);
