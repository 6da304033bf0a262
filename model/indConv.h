#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class cmcCellCapsule;
class cmcEeprom;

// Cell converters: each stands between one value of the memory image (or of
// a loaded row record) and one sheet cell. In order: a commit of the typed
// text (Mode 1) or of a popup choice (Mode 2) is parsed and written; the
// display text is built from the value with the whole text selected; and,
// only when the capsule has an edit host, keys step the value or ask for the
// in-place editor (action CELL_ActEdit) or a popup (CELL_ActDialog). Each
// returns 1 when it wrote the value. The action byte is the caller's.

// Common key step of the number cells: with spaceAsEnter space and backspace
// act as Enter; a digit, '.', '-' (with minus) or Enter ask for the editor.
// Answers the action (0 or CELL_ActEdit).
int indConvFinishKey(cmcCellCapsule* c, int spaceAsEnter, int minus);
// Digits, '.' and '-' of the text, the first 9 of them, read as a decimal
// and rounded half away from zero; 0 without a number.
int indParseNumber(std::string_view text);
// The text without the characters that are neither digits nor in set.
std::string indFilterText(std::string_view text, std::string_view set);
// The same in place on a zero-ended string.
void indKeepChars(char* text, const char* set);
// At most n characters, always zero-ended.
void indStrCopyN(char* dst, const char* src, int n);
// Clamps value into [minimum, maximum]; 1 when it moved it.
int indClampInt(int minimum, int maximum, int& value);
// OK/Cancel warning box with the joined lines of the entry; the button pressed.
int indConfirmBox(const std::string& entry);
// The whole display text selected.
void indSelectAll(cmcCellCapsule* c);
// The editor opens on the typed key alone, caret behind it.
void indEditChar(cmcCellCapsule* c, uint8_t* action);
// The editor opens on the whole text, caret after its '.', the fraction selected.
void indEditFraction(cmcCellCapsule* c, uint8_t* action);
// Horizontal alignment of the cell: 0 left, 1 centre, 2 right.
void indSetAlign(cmcCellCapsule* c, uint8_t align);
// Half away from zero.
long long indRound(double value);

// Integers. text, when not null, is shown in place of the number.
int indConvInt(cmcCellCapsule* c, int* value, int minimum, int maximum, int offset, int step,
               const char* text, int clamp, uint8_t* action);
int indConvByte(cmcCellCapsule* c, uint8_t* value, int minimum, int maximum, uint8_t* action);
int indConvByteClamped(cmcCellCapsule* c, uint8_t* value, int minimum, int maximum,
                       uint8_t* action);
int indConvByteOffset(cmcCellCapsule* c, uint8_t* value, int minimum, int maximum, int offset,
                      uint8_t* action);
int indConvByteEx(cmcCellCapsule* c, uint8_t* value, int minimum, int maximum, int offset, int step,
                  const char* text, int clamp, uint8_t* action);
// Big-endian fields of the image.
int indConvWord(cmcCellCapsule* c, uint8_t* field, int minimum, int maximum, uint8_t* action);
int indConvWordClamped(cmcCellCapsule* c, uint8_t* field, int minimum, int maximum,
                       uint8_t* action);
int indConvDword(cmcCellCapsule* c, uint8_t* field, int minimum, int maximum, uint8_t* action);
int indConvIntValue(cmcCellCapsule* c, int* value, int minimum, int maximum, uint8_t* action);

// Fixed point: the value is the real value x 10^exponent, shown with
// decimals fraction digits; at most strip trailing zeros (and then the '.')
// are dropped from the display.
int indConvDecimal(cmcCellCapsule* c, int* value, int exponent, int decimals, double minimum,
                   double maximum, int step, int stepKeys, int strip, int clearOnEnter,
                   uint8_t* action);
int indConvFixedPoint(cmcCellCapsule* c, int* value, int exponent, int decimals, double minimum,
                      double maximum, int step, int stepKeys, int clearOnEnter, uint8_t* action);

// Timers: the value counts 1/units seconds. With off, 0 shows the off text
// and a typed "of..." stores 0.
int indConvTimer(cmcCellCapsule* c, int* value, int units, int minimum, int maximum, int off,
                 int strip, uint8_t* action);
int indConvTimerByte(cmcCellCapsule* c, uint8_t* value, int units, int off, uint8_t* action);

// Selections from the value list "list" (its list layout's cells of cell id
// listType carry the values).
int indConvListEx(cmcCellCapsule* c, int* value, const std::string& list, int32_t listType,
                  int preselect, uint8_t* action);
int indConvList(cmcCellCapsule* c, int* value, const std::string& list, uint8_t* action);
int indConvListByte(cmcCellCapsule* c, uint8_t* value, const std::string& list, uint8_t* action);

// Enable bit n (0..127) of the image's enable-bit array, most significant bit first.
int indGetEnableBit(const cmcEeprom& image, int n);
void indSetEnableBit(cmcEeprom& image, int n, int on);
int indConvEnableBit(cmcCellCapsule* c, cmcEeprom& image, int n, uint8_t* action);

// A blank-padded character field of the image.
int indConvFixedText(cmcCellCapsule* c, uint8_t* field, int length, uint8_t* action);

// Number in front of a list row; rows at and past rowsInUse show the
// "new entry" and "out of list" texts. Never changes anything.
int indConvRowNo(cmcCellCapsule* c, int offset, int rowsInUse, uint8_t* action);

// A value the cell cannot show: "---" with the error mark.
void indShowInvalid(cmcCellCapsule* c);
