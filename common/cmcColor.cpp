/*
 * Maps class-library colour names to colour values through a global hash. The hash is created on
 * demand and filled from the table on the first lookup. Destroy deletes it and clears the filled
 * flag, so a later lookup recreates and refills it.
 */
#include "common/cmcColor.h"

cmcHash* gColorHash = nullptr;

namespace
{
// Whether the current hash already holds the table; it must be reset with the hash, or a recreated
// hash would stay empty.
bool gColorHashFilled = false;

struct NamedColor {
    const char* name;
    cmcColor value;
};

// The class-library colour names. The highlighted text colour is known only
// under its historical spelling "clHightlightText".
const NamedColor kColors[] = {
    {"clAqua", 0xFFFF00},
    {"clBlack", 0x000000},
    {"clBlue", 0xFF0000},
    {"clDkGray", 0x808080},
    {"clFuchsia", 0xFF00FF},
    {"clGray", 0x808080},
    {"clGreen", 0x008000},
    {"clLime", 0x00FF00},
    {"clLtGray", 0xC0C0C0},
    {"clMaroon", 0x000080},
    {"clNavy", 0x800000},
    {"clOlive", 0x008080},
    {"clPurple", 0x800080},
    {"clRed", 0x0000FF},
    {"clSilver", 0xC0C0C0},
    {"clTeal", 0x808000},
    {"clWhite", 0xFFFFFF},
    {"clYellow", 0x00FFFF},
    {"clBackground", 0x80000001},
    {"clActiveCaption", 0x80000002},
    {"clInactiveCaption", 0x80000003},
    {"clMenu", 0x80000004},
    {"clWindow", 0x80000005},
    {"clWindowFrame", 0x80000006},
    {"clMenuText", 0x80000007},
    {"clWindowText", 0x80000008},
    {"clCaptionText", 0x80000009},
    {"clActiveBorder", 0x8000000A},
    {"clInactiveBorder", 0x8000000B},
    {"clAppWorkSpace", 0x8000000C},
    {"clHighlight", 0x8000000D},
    {"clHightlightText", 0x8000000E},
    {"clBtnFace", 0x8000000F},
    {"clBtnShadow", 0x80000010},
    {"clGrayText", 0x80000011},
    {"clBtnText", 0x80000012},
    {"clInactiveCaptionText", 0x80000013},
    {"clBtnHighlight", 0x80000014},
};
} // namespace

void cmcColorHashCreate()
{
    if (!gColorHash) gColorHash = new cmcHash(101);
}

void cmcColorHashDestroy()
{
    delete gColorHash;
    gColorHash = nullptr;
    gColorHashFilled = false;
}

int cmcStrToColor(std::string_view name, cmcColor& color)
{
    // Lookups work even if nothing created the hash beforehand.
    cmcColorHashCreate();
    if (!gColorHashFilled) {
        for (const NamedColor& c : kColors)
            gColorHash->Add(c.name, static_cast<int32_t>(c.value));
        gColorHashFilled = true;
    }
    const dst_Hash_Entry* e = gColorHash->Find(name);
    if (!e) return 1;
    // An unknown name leaves color untouched.
    color = static_cast<cmcColor>(e->value);
    return 0;
}
