#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "common/cmcColor.h"

// Style bits.
enum : uint8_t {
    cmcFsBold = 0x01,
    cmcFsItalic = 0x02,
    cmcFsUnderline = 0x04,
    cmcFsStrikeOut = 0x08,
};

// Pitch.
enum { cmcFpDefault = 0, cmcFpVariable = 1, cmcFpFixed = 2 };

// A font as cell attributes describe it. Height (pixels; negative means the
// character height without leading) and size (points) are one quantity in two
// units: setting either sets the other at the layout's 96 pixels an inch.
struct cmcFont {
    static constexpr int kPixelsPerInch = 96;

    int charset = 1;  // DEFAULT_CHARSET
    std::string name; // empty: the system's default face
    cmcColor color = cmcColorWindowText;
    int height = -11;
    int size = 8;
    uint8_t style = 0;
    int pitch = cmcFpDefault;

    void SetHeight(int pixels);
    void SetSize(int points);

    bool operator==(const cmcFont&) const = default;
};

// Applies a font text "charset,name,color,height,size,style,pitch"; empty,
// missing or unknown fields leave their part of the font as it was.
void cmcStrToFont(std::string_view text, cmcFont& font);
void cmcStrToFontCharset(std::string_view field, cmcFont& font);
void cmcStrToFontName(std::string_view field, cmcFont& font);
void cmcStrToFontColor(std::string_view field, cmcFont& font);
void cmcStrToFontHeight(std::string_view field, cmcFont& font);
void cmcStrToFontSize(std::string_view field, cmcFont& font);
void cmcStrToFontStyle(std::string_view field, cmcFont& font);
void cmcStrToFontPitch(std::string_view field, cmcFont& font);

// Nothing when either is null.
void cmcFontCopy(cmcFont* dst, const cmcFont* src);
