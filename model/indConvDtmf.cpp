/*
 * Converts DTMF digit strings and hex passwords between memory-image fields and sheet cells. On a
 * Mode 1 commit each function filters the edit text, rewrites the field and reports 1. Either way
 * it then rebuilds the display text from the field and selects it whole. Only when the capsule has
 * an editor does EditKeys turn Enter, space, backspace or an accepted character into an edit
 * action.
 */
#include "model/indConvDtmf.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "common/cmcCellCapsule.h"
#include "common/cmcPackedBcd.h"
#include "common/cmcStrUtil.h"
#include "model/indConv.h"

namespace
{

bool IsHexKey(int key)
{
    return key >= 0 && key < 256 && cmcHexDigit(static_cast<char>(key)) >= 0;
}

// Space and backspace act as Enter; Enter or an accepted character opens the editor.
void EditKeys(cmcCellCapsule* c, bool accepted, uint8_t* action)
{
    int key = c->Key;
    if (key == 32 || key == 8) key = 13;
    if (key == 13) {
        indSelectAll(c);
        *action = CELL_ActEdit;
    } else if (accepted) {
        indEditChar(c, action);
    }
}

} // namespace

int indConvDtmfCode(cmcCellCapsule* c, uint8_t* digits, uint8_t* length, int max, uint8_t* action)
{
    static const char kShown[] = "0123456789ABCD*#";
    int changed = 0;
    if (c->Mode == 1) {
        const std::string kept = indFilterText(c->EditText, "abcdefABCDEF*#");
        const int n = std::min(static_cast<int>(kept.size()), max);
        // All max places are set to 0 first, so places past a shorter entry do not keep older
        // digits.
        for (int i = 0; i < max; ++i)
            cmcSetPackedDigit(digits, i, 0);
        for (int i = 0; i < n; ++i) {
            const char ch = kept[i];
            // '*' and '#' are stored as 14 and 15 so that kShown maps them back. A hex letter
            // keeps its hex value, so an E or F entry shows as '*' or '#'.
            const int d = ch == '*' ? 14 : ch == '#' ? 15 : cmcHexDigit(ch);
            cmcSetPackedDigit(digits, i, d);
        }
        *length = static_cast<uint8_t>(n);
        changed = 1;
    }
    // A stored length above max is cut back, so the display loop never reads past max digits.
    if (*length > max) *length = static_cast<uint8_t>(max);
    c->DispText.clear();
    for (int i = 0; i < *length; ++i)
        c->DispText += kShown[cmcGetPackedDigit(digits, i) & 15];
    indSelectAll(c);
    if (c->Editor) EditKeys(c, IsHexKey(c->Key) || c->Key == '*' || c->Key == '#', action);
    return changed;
}

int indConvHexPassword(cmcCellCapsule* c, int* value, int n, int hex, uint8_t* action)
{
    static const char kShown[] = "0123456789ABCDEF";
    int changed = 0;
    if (c->Mode == 1) {
        std::string kept = indFilterText(c->EditText, hex ? "abcdefABCDEF" : "");
        // Short entries get leading zeros: with n 4 and hex set, "1F" becomes "001F" and gives
        // 0x001F. Characters past the first n are ignored.
        if (static_cast<int>(kept.size()) < n) kept.insert(0, n - kept.size(), '0');
        int v = 0;
        for (int i = 0; i < n; ++i)
            v = v << 4 | cmcHexDigit(kept[i]);
        *value = v;
        changed = 1;
    }
    c->DispText.clear();
    // Digit i is taken from the top nibble down: for n 4, digit 0 is bits 12-15.
    for (int i = 0; i < n; ++i)
        c->DispText += kShown[*value >> 4 * (n - 1 - i) & 15];
    indSelectAll(c);
    if (c->Editor) EditKeys(c, IsHexKey(c->Key), action);
    return changed;
}
