/*
 * Converts a conventional channel's receive or transmit tone between the record and a table cell.
 * A CTCSS tone goes through the shared list converter with the tone list, and a DCS code is shown
 * and typed as three octal digits plus N or I. indConvTone works in a fixed order: it toggles
 * inversion on a key, then runs the list or opens the DCS editor, then parses typed text. After
 * that it sets or clears the On flag, copies receive into transmit when the two were equal before,
 * and refreshes the cell. On a transmit cell whose tone matches the receive tone, the cell shows
 * "<-".
 */
#include "model/indConvTone.h"

#include <cctype>
#include <cstdio>

#include "common/cmcCellCapsule.h"
#include "common/cmcCellObj.h"
#include "common/cmcGTex.h"
#include "common/cmcStrUtil.h"
#include "model/datCh.h"
#include "model/indCellId.h"
#include "model/indConv.h"

namespace
{

const char* const kToneList = "GI_Sheet_Sel_Ctcss";
constexpr int kToneDcs = 53; // list value of a DCS tone

std::string Upper(std::string text)
{
    for (char& ch : text)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

std::string DcsText(const datChTone& t)
{
    char buf[16];
    // DcsCode holds one octal digit in each three-bit group. For example, 83 = 1*64 + 2*8 + 3
    // shows as "123N".
    std::snprintf(buf, sizeof buf, "%d%d%d%c", t.DcsCode >> 6 & 7, t.DcsCode >> 3 & 7,
                  t.DcsCode & 7, t.Flags & TONE_Inverted ? 'i' : 'N');
    return buf;
}

bool IsDcs(const datChTone& t)
{
    return (t.Flags & TONE_On) && (t.Flags & TONE_Dcs);
}

// The list has no DCS entries, so every DCS tone maps to the single value 53 and a tone that is
// off maps to indToneNone.
int ListValue(const datChTone& t)
{
    if (!(t.Flags & TONE_On)) return indToneNone;
    return t.Flags & TONE_Dcs ? kToneDcs : t.CtcssIndex;
}

// A typed DCS code: three octal digits and nothing, N or I.
bool ReadDcs(const std::string& text, datChTone& t)
{
    if (text.size() != 3 && text.size() != 4) return false;
    for (int i = 0; i < 3; ++i)
        if (text[i] < '0' || text[i] > '7') return false;
    if (text.size() == 4 && text[3] != 'N' && text[3] != 'I') return false;
    // Only the flags and the code change, and CtcssIndex keeps its old value. A text of "754"
    // gives 7*64 + 5*8 + 4 = 492.
    t.Flags |= TONE_On | TONE_Dcs;
    if (text.size() == 4 && text[3] == 'I')
        t.Flags |= TONE_Inverted;
    else
        t.Flags &= ~TONE_Inverted;
    t.DcsCode = static_cast<uint16_t>((text[0] - '0') * 64 + (text[1] - '0') * 8 + (text[2] - '0'));
    return true;
}

} // namespace

int indFindListItem(const std::string& list, const std::string& text, int* first)
{
    std::string want = text;
    want = Upper(cmcStrTrim(want));
    int matches = 0;
    int index = 0;
    *first = 0;
    // The loop ends only at a line starting with '#'. Item indexes run on across lines, so they
    // match the list values.
    for (int line = 0;; ++line) {
        const std::string l = gGTex->GetText(list, line);
        if (!l.empty() && l[0] == '#') break;
        for (int k = 0;; ++k) {
            std::optional<std::string> item = cmcStrField(l, ',', k);
            if (!item) break;
            // This is a prefix match, so an empty text matches every item.
            if (item->size() >= want.size() && Upper(item->substr(0, want.size())) == want) {
                if (matches == 0) *first = index;
                ++matches;
            }
            ++index;
        }
    }
    return matches;
}

int indConvTone(cmcCellCapsule* c, datCh* ch, int rx, uint8_t* action)
{
    datChTone& tone = rx ? ch->ToneRx : ch->ToneTx;
    // Taken before any edit, so that a receive change is copied to transmit only when both tones
    // were equal beforehand.
    const bool wereEqual = ch->ToneRx == ch->ToneTx;
    const std::string dcs = DcsText(tone);
    int changed = 0;

    // In the editor, key 32 or 8 flips a DCS tone between normal and inverted, and the key is
    // consumed so nothing else acts on it.
    if (IsDcs(tone) && c->Editor && (c->Key == 32 || c->Key == 8)) {
        tone.Flags ^= TONE_Inverted;
        c->Key = 0;
        changed = 1;
    }

    const cmcCellObj* picked = c->Parent ? c->Parent->Cell : nullptr;
    // When the picked list item is the DCS entry in mode 2, the list converter is skipped and the
    // cell's own editor opens on the code text.
    if (picked && picked->CellId == FlexDtcs && c->Mode == 2) {
        // The DCS item: the code is typed in the cell's own editor.
        if (c->OnEdit) {
            c->DispText = dcs;
            indSelectAll(c);
            c->OnEdit(c, 0);
        }
    } else {
        int v = ListValue(tone);
        // A chosen value is stored as a CTCSS index even when it is indToneNone, and the step
        // further down turns that into tone off.
        if (indConvList(c, &v, kToneList, action)) {
            tone.Flags &= ~TONE_Dcs;
            tone.CtcssIndex = static_cast<uint16_t>(v);
            changed = 1;
        }
    }

    if (IsDcs(tone)) {
        c->DispText = DcsText(tone);
        indSelectAll(c);
    }

    if (!changed && *action == CELL_ActNone) {
        if (c->Mode == 1) {
            std::string text = c->EditText;
            text = Upper(cmcStrTrim(text));
            int index = 0;
            int n = 0;
            if (ReadDcs(text, tone)) {
                changed = 1;
            } else if ((n = indFindListItem("GI_AppItem_Ctcss", text, &index)) == 1 ||
                       (n > 1 && text.size() >= 2)) {
                tone.Flags &= ~TONE_Dcs;
                tone.CtcssIndex = static_cast<uint16_t>(index);
                changed = 1;
            }
        } else if (c->Editor && c->Key >= 0x20 && c->Key <= 0x7E) {
            indEditChar(c, action);
        }
    }

    // Normalizes the flags: the none value becomes index 0 with On cleared, and any other CTCSS
    // index sets On.
    if (changed && !(tone.Flags & TONE_Dcs)) {
        if (tone.CtcssIndex == indToneNone) {
            tone.CtcssIndex = 0;
            tone.Flags &= ~TONE_On;
        } else {
            tone.Flags |= TONE_On;
        }
    }
    indSetAlign(c, 2);
    if (changed && rx && wereEqual) ch->ToneTx = ch->ToneRx;

    // The cell shows what it now holds.
    if (changed && *action == CELL_ActNone) {
        if (IsDcs(tone)) {
            c->DispText = DcsText(tone);
        } else {
            // A scratch capsule on the same cell runs the list converter only to get the tone name
            // as display text, with its own action so the caller's is untouched.
            uint8_t none = CELL_ActNone;
            cmcCellCapsule show;
            show.Cell = c->Cell;
            int v = ListValue(tone);
            indConvList(&show, &v, kToneList, &none);
            c->DispText = show.DispText;
        }
        indSelectAll(c);
    }
    // Runs after the copy at the line above, so a receive edit that also changed transmit is
    // already reflected here.
    if (!rx && *action == CELL_ActNone && (ch->ToneTx.Flags & TONE_On) &&
        ch->ToneRx == ch->ToneTx) {
        c->DispText = "<-";
        indSelectAll(c);
        indSetAlign(c, 1);
    }
    return changed;
}
