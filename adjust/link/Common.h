#pragma once
// Small helpers of the adjust utility: its error box and the conversions between
// hex text, ASCII-hex bytes and byte strings that frames are built from.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Frames, answers and image blocks: one element per byte, never character text.
using Bytes = std::vector<uint8_t>;

// Caption of every message box of the utility.
inline constexpr const char* kAdjProductTitle = "PR-52QX ADJ Rev.1.0";

// The window layer installs the real box; the handler gets caption and text and returns
// the code of the button pressed. Without one the message goes to stderr.
using ErrorBoxHandler = std::function<int(const std::string& caption, const std::string& text)>;
void SetErrorBoxHandler(ErrorBoxHandler handler);

int ShowErrorBox(const std::string& message);
std::string EscapeNToCrLf(const std::string& text);
Bytes TextToByteString(const std::string& text);
int16_t AsciiHexToInt(const Bytes& digits);
Bytes HexTextToBytes(const std::string& hexText);
std::string BytesToHexText(const Bytes& bytes);
std::string AsciiHex(uint16_t value);
std::string Hex2(uint16_t value);
