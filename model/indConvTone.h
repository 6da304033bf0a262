#pragma once
#include <cstdint>
#include <string>

class cmcCellCapsule;
class datCh;

// Tone flags of a channel tone.
enum : uint8_t {
    TONE_On = 0x01,
    TONE_Dcs = 0x02, // else CTCSS
    TONE_Inverted = 0x04,
};

// Tone list value that stands for no tone.
inline constexpr int indToneNone = 52;

// Number of items of the text-table list that begin with the text (trimmed,
// case-blind); the first one's index goes to first (0 when none). Items are
// the ','-separated parts of the lines before the first '#' line, numbered
// across the lines.
int indFindListItem(const std::string& list, const std::string& text, int* first);
// Receive (rx 1) or transmit (rx 0) tone of a conventional channel record:
// a CTCSS tone from the tone list or a DCS code typed as three octal digits
// with N (normal) or I (inverted).
int indConvTone(cmcCellCapsule* c, datCh* ch, int rx, uint8_t* action);
