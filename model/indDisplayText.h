#pragma once
#include <QPoint>
#include <QRect>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class cmcCellCapsule;
class Segchar;

// Texts of the radio's segment display: one byte a character position.
// 0x20..0x7F come from the display's character generator, 0x10..0x1F are the
// sixteen user characters, 0x00..0x0F show blank. The first series lights a
// decimal point behind a character whose bit 7 is set; the second series'
// display has no point, and bit 7 is part of the code there.

// Whether this display has the point behind its characters.
inline constexpr bool indDisplayHasPoint = PRQX_SERIES != 2;
// Pattern bit of the decimal point.
inline constexpr uint16_t indPointBit = 0x4000;

bool indIsUserCharCode(int code);
// Written as "%XX" in the editable form.
bool indIsEscapedChar(int code);
bool indIsDisplayChar(int code);

// Segment pattern of a code of the built-in character generator (0x20..0x7F), else 0.
uint16_t indCharPattern(int code);
// Pattern a display byte shows with the user character table (16 x 2 bytes,
// high byte first; null: blank user characters).
uint16_t indDisplayPattern(int code, const uint8_t* userTable);

// Display bytes to their editable form: '%' as "%%", user characters and
// codes 0x7F..0xFF as "%XX", a lit point as '.' behind its character; a
// control byte ends the text. At most 255 bytes are read.
std::string indEscapeText(const std::string& bytes);
// The editable form back to display bytes (at most 255 characters in and out).
std::string indUnescapeText(const std::string& text);

using indTriangle = std::array<QPoint, 3>;
// The filled triangles that show a zero-ended display text in rect the way
// the display would: perLine characters a line (at most length), lines lines.
std::vector<indTriangle> indDisplayTextShapes(const QRect& rect, const uint8_t* text, int length,
                                              int perLine, int lines, const uint8_t* userTable,
                                              Segchar& segments);

// A display text field of length bytes, padded with blanks or (zeroEnded)
// with zeros. Drawn like the display when painting; edited in the display
// text editor.
int indConvDisplayText(cmcCellCapsule* c, uint8_t* field, int length, const uint8_t* userTable,
                       int zeroEnded, uint8_t* action);
// One user character pattern (2 bytes, high byte first); edited in the
// character pattern editor, which commits the pattern as a decimal number.
int indConvUserChar(cmcCellCapsule* c, uint8_t* pattern, uint8_t* action);
