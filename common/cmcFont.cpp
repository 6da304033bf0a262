/*
 * Applies the comma-separated font text of cell attributes to a cmcFont, one function per field in
 * fixed order. Each field parser changes the font only when it recognises its field, so an
 * unrecognised field leaves that part as it was. Charset, style and pitch names are trimmed and
 * then matched exactly against name-to-number tables. Height and size take an absolute number or a
 * percentage of the current value, and setting either one recomputes the other through MulDiv.
 */
#include "common/cmcFont.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "common/cmcStrUtil.h"

namespace
{
// a x b / c rounded half away from zero.
int MulDiv(int a, int b, int c)
{
    const long long p = static_cast<long long>(a) * b;
    // Adding or subtracting c / 2 before the truncating division rounds to nearest: MulDiv(8, 96,
    // 72) is (768 + 36) / 72 = 11, and MulDiv(-11, 72, 96) is (-792 - 48) / 96 = -8.
    const long long q = (p < 0 ? p - c / 2 : p + c / 2) / c;
    return static_cast<int>(q);
}

// The word with blanks and tabs around it removed.
std::string_view Word(std::string_view field)
{
    field = cmcSkipBlanks(field);
    while (!field.empty() && (field.back() == ' ' || field.back() == '\t'))
        field.remove_suffix(1);
    return field;
}

struct Named {
    const char* name;
    int value;
};

const Named kCharsets[] = {
    {"ANSI_CHARSET", 0},      {"DEFAULT_CHARSET", 1},    {"SYMBOL_CHARSET", 2},
    {"MAC_CHARSET", 77},      {"SHIFTJIS_CHARSET", 128}, {"HANGEUL_CHARSET", 129},
    {"JOHAB_CHARSET", 130},   {"GB2312_CHARSET", 134},   {"CHINESEBIG5_CHARSET", 136},
    {"GREEK_CHARSET", 161},   {"TURKISH_CHARSET", 162},  {"VIETNAMESE_CHARSET", 163},
    {"HEBREW_CHARSET", 177},  {"ARABIC_CHARSET", 178},   {"BALTIC_CHARSET", 186},
    {"RUSSIAN_CHARSET", 204}, {"THAI_CHARSET", 222},     {"EASTEUROPE_CHARSET", 238},
    {"OEM_CHARSET", 255},
};

const Named kStyles[] = {
    {"fsBold", cmcFsBold},
    {"fsItalic", cmcFsItalic},
    {"fsUnderline", cmcFsUnderline},
    {"fsStrikeOut", cmcFsStrikeOut},
};

const Named kPitches[] = {
    {"fpDefault", cmcFpDefault},
    {"fpFixed", cmcFpFixed},
    {"fpVariable", cmcFpVariable},
};

template <size_t N> std::optional<int> Lookup(const Named (&table)[N], std::string_view word)
{
    for (const Named& n : table) {
        // The match is exact and case-sensitive; Word has already removed surrounding blanks and
        // tabs.
        if (word == n.name) return n.value;
    }
    return std::nullopt;
}

// "n" sets n, "%n" scales the current value by n percent (at least 1);
// 0 or no number leaves it.
std::optional<int> Measure(std::string_view field, int current)
{
    const bool percent = !field.empty() && field[0] == '%';
    if (percent) field.remove_prefix(1);
    // Kept to a range where the size conversions cannot overflow.
    constexpr long kLimit = 32767;
    // strtol gives 0 for text that does not start with a number, which returns nothing below; a
    // lone "%" also leaves the value.
    const long n = std::clamp(std::strtol(std::string(field).c_str(), nullptr, 10), -kLimit, kLimit);
    if (n == 0) return std::nullopt;
    if (!percent) return static_cast<int>(n);
    const long long scaled =
        std::clamp<long long>(static_cast<long long>(current) * n / 100, -kLimit, kLimit);
    return scaled == 0 ? 1 : static_cast<int>(scaled);
}
} // namespace

void cmcFont::SetHeight(int pixels)
{
    height = pixels;
    // SetHeight(-11) gives size 8, the default pair.
    size = -MulDiv(pixels, 72, kPixelsPerInch);
}

void cmcFont::SetSize(int points)
{
    size = points;
    // SetSize(8) gives height -11; SetSize(10) gives -(960 + 36) / 72 = -13.
    height = -MulDiv(points, kPixelsPerInch, 72);
}

void cmcStrToFontCharset(std::string_view field, cmcFont& font)
{
    if (auto v = Lookup(kCharsets, Word(field))) font.charset = *v;
}

void cmcStrToFontName(std::string_view field, cmcFont& font)
{
    field = cmcSkipBlanks(field);
    // The name is not passed through Word, so only the leading blanks are skipped.
    if (!field.empty()) font.name = std::string(field);
}

void cmcStrToFontColor(std::string_view field, cmcFont& font)
{
    cmcColor c;
    // The colour is taken only when cmcStrToColor returns 0.
    if (cmcStrToColor(field, c) == 0) font.color = c;
}

void cmcStrToFontHeight(std::string_view field, cmcFont& font)
{
    if (auto v = Measure(field, font.height)) font.SetHeight(*v);
}

void cmcStrToFontSize(std::string_view field, cmcFont& font)
{
    if (auto v = Measure(field, font.size)) font.SetSize(*v);
}

void cmcStrToFontStyle(std::string_view field, cmcFont& font)
{
    bool first = true;
    for (int i = 0;; ++i) {
        const auto word = cmcStrField(field, '+', i);
        if (!word) break;
        const auto bit = Lookup(kStyles, Word(*word));
        if (!bit) continue;
        // The first recognised word clears the old style bits, so "fsBold+x+fsItalic" sets exactly
        // 0x03, while a field without any known word keeps the old style.
        if (first) font.style = 0;
        first = false;
        font.style |= static_cast<uint8_t>(*bit);
    }
}

void cmcStrToFontPitch(std::string_view field, cmcFont& font)
{
    if (auto v = Lookup(kPitches, Word(field))) font.pitch = *v;
}

void cmcStrToFont(std::string_view text, cmcFont& font)
{
    using Apply = void (*)(std::string_view, cmcFont&);
    static const Apply kFields[] = {cmcStrToFontCharset, cmcStrToFontName, cmcStrToFontColor,
                                    cmcStrToFontHeight,  cmcStrToFontSize, cmcStrToFontStyle,
                                    cmcStrToFontPitch};
    // Fields are applied in text order; a shorter text stops at its last field, and fields past
    // the seventh are ignored.
    for (int i = 0; i < 7; ++i) {
        const auto field = cmcStrField(text, ',', i);
        if (!field) break;
        kFields[i](*field, font);
    }
}

void cmcFontCopy(cmcFont* dst, const cmcFont* src)
{
    if (dst && src) *dst = *src;
}
