/*
 * Converts between text, hex text and byte strings for frames, and shows the utility's error box.
 * Hex output always uses the uppercase digit table, while hex input takes either case through
 * HexDigitValue.
 */
#include "adjust/link/Common.h"

#include "platform/MessageService.h"

namespace
{

const char* kUpperDigits = "0123456789ABCDEF";

} // namespace

int ShowErrorBox(const std::string& message)
{
    plat::MsgRequest box;
    box.caption = kAdjProductTitle;
    box.text = EscapeNToCrLf(message);
    box.icon = plat::MsgIcon::Error;
    box.buttons = plat::MsgButtons::Ok;
    return plat::ShowMessage(box);
}

std::string EscapeNToCrLf(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a backslash followed by n becomes CR LF, so "a\nb" gives a, CR, LF, b; a lone or
        // final backslash is copied as it is.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += "\r\n";
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

Bytes TextToByteString(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

int16_t AsciiHexToInt(const Bytes& digits)
{
    uint32_t value = 0;
    for (uint8_t b : digits) {
        const int d = HexDigitValue(b);
        // Digits are read up to the first non-hex byte, so "1F" and "1FZ9" both give 31.
        if (d < 0) break;
        value = (value << 4) | static_cast<uint32_t>(d);
    }
    // Only the last four digits survive: "FFFF" gives -1 and "12345" gives 0x2345.
    return static_cast<int16_t>(static_cast<uint16_t>(value));
}

Bytes HexTextToBytes(const std::string& hexText)
{
    Bytes out;
    size_t i = 0;
    // Spaces are skipped and a final single character is dropped, so "1A 2" gives the one byte
    // 0x1A. A pair whose first character is not hex gives 0; if only the second is not hex, the
    // pair gives the first digit's value.
    while (i + 1 < hexText.size()) {
        if (hexText[i] == ' ') {
            ++i;
            continue;
        }
        const int hi = HexDigitValue(static_cast<unsigned char>(hexText[i]));
        const int lo = HexDigitValue(static_cast<unsigned char>(hexText[i + 1]));
        if (hi < 0)
            out.push_back(0);
        else if (lo < 0)
            out.push_back(static_cast<uint8_t>(hi));
        else
            out.push_back(static_cast<uint8_t>(hi * 16 + lo));
        i += 2;
    }
    return out;
}

std::string BytesToHexText(const Bytes& bytes)
{
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        out += kUpperDigits[b >> 4];
        out += kUpperDigits[b & 0x0F];
    }
    return out;
}

std::string Hex2(uint16_t value)
{
    // Only the low byte is used: 0x1234 gives "34".
    return std::string{kUpperDigits[(value >> 4) & 0x0F], kUpperDigits[value & 0x0F]};
}

std::string AsciiHex(uint16_t value)
{
    const std::string digits = Hex2(value);
    // Each digit becomes its ASCII code in hex: 0x3C gives "3C", then "3343".
    return BytesToHexText(TextToByteString(digits));
}

int HexDigitValue(int c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
