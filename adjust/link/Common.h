#pragma once
// Small helpers of the adjust utility: its error box and the conversions between
// hex text, ASCII-hex bytes and byte strings that frames are built from.

#include <cstdint>
#include <string>
#include <vector>

// Frames, answers and image blocks: one element per byte, never character text.
using Bytes = std::vector<uint8_t>;

// Caption of every message box of the utility.
inline constexpr const char* kAdjProductTitle = "PR-52QX ADJ Rev.1.0";

// Modal box with the stop icon and OK only, through the program's message service;
// gives the code of the button pressed.
int ShowErrorBox(const std::string& message);
std::string EscapeNToCrLf(const std::string& text);
Bytes TextToByteString(const std::string& text);
int16_t AsciiHexToInt(const Bytes& digits);
Bytes HexTextToBytes(const std::string& hexText);
std::string BytesToHexText(const Bytes& bytes);
std::string AsciiHex(uint16_t value);
std::string Hex2(uint16_t value);
// Value of a hex digit of either case, or -1.
int HexDigitValue(int c);
