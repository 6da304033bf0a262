#pragma once
#include <cstdint>

class cmcCellCapsule;

// DTMF digits packed two a byte (digit 0 in the high nibble) with a separate
// length byte, at most max digits; shown through "0123456789ABCD*#".
int indConvDtmfCode(cmcCellCapsule* c, uint8_t* digits, uint8_t* length, int max, uint8_t* action);
// A password of n hex digits held in an int, most significant digit first;
// without hex only the digits 0-9 are taken from an entry.
int indConvHexPassword(cmcCellCapsule* c, int* value, int n, int hex, uint8_t* action);
