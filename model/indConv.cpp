/*
 * Converts between stored values and the text of a sheet cell, one call per event on a
 * cmcCellCapsule. Each converter works in three steps. With Mode 1 it parses EditText into the
 * value. It then draws the value into DispText with all of it selected. When an editor is
 * attached, it then acts on Key: space and backspace step the value, Enter opens the editor on the
 * shown text, and a fitting character opens it holding just that character. A converter returns 1
 * only when the value changed and writes it back only then; the byte, word, dword and enable-bit
 * forms wrap the int converters around their storage.
 */
#include "model/indConv.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/cmcCellCapsule.h"
#include "common/cmcCellObj.h"
#include "common/cmcEeprom.h"
#include "common/cmcFCache.h"
#include "common/cmcGTex.h"
#include "common/cmcStrUtil.h"
#include "model/indConvHost.h"
#include "model/indPlace.h"
#include "platform/MessageService.h"

namespace
{

// The enable-bit array, most significant bit first.
int32_t EnableBitAdr()
{
    // indPlace turns the first series' address into this build's.
    return indPlace(0x015E);
}

bool IsDigit(int k)
{
    return k >= '0' && k <= '9';
}

// The editor opens on the display text, trimmed, all of it selected.
void EditText(cmcCellCapsule* c, uint8_t* action)
{
    cmcStrTrim(c->DispText);
    indSelectAll(c);
    *action = CELL_ActEdit;
}

// Drops trailing '0's, at most n characters; a '.' reached is dropped and ends it.
void StripZeros(std::string& text, int n)
{
    // At most n characters go, the dot counting as one: "3.000" with n 4 becomes "3", with n 3 it
    // stays "3.".
    for (int i = 0; i < n && !text.empty(); ++i) {
        const char last = text.back();
        if (last == '0') {
            text.pop_back();
        } else {
            if (last == '.') text.pop_back();
            break;
        }
    }
}

// One step up or down; past either limit to the other one.
int StepWrap(int v, int delta, int minimum, int maximum)
{
    // Wraps to the far limit, not by the overshoot: with limits 0 and 255, 255 plus 1 gives 0 and
    // 0 minus 1 gives 255.
    v += delta;
    if (v < minimum) return maximum;
    if (v > maximum) return minimum;
    return v;
}

double Pow10(int e)
{
    return std::pow(10.0, e);
}

int ReadWord(const uint8_t* f)
{
    return f[0] << 8 | f[1];
}

} // namespace

void indSelectAll(cmcCellCapsule* c)
{
    c->SelStart = 0;
    c->SelLength = static_cast<int32_t>(c->DispText.size());
}

void indEditChar(cmcCellCapsule* c, uint8_t* action)
{
    // The typed key becomes the whole editor text with the caret after it, so it replaces what was
    // shown.
    c->DispText = std::string(1, static_cast<char>(c->Key));
    c->SelStart = 1;
    c->SelLength = 0;
    *action = CELL_ActEdit;
}

void indEditFraction(cmcCellCapsule* c, uint8_t* action)
{
    // Selects the fraction so typing replaces it: "12.50" selects from 3 for 2 characters; without
    // a dot the caret sits at the end.
    const size_t dot = c->DispText.find('.');
    const int32_t at = dot == std::string::npos ? static_cast<int32_t>(c->DispText.size())
                                                : static_cast<int32_t>(dot + 1);
    c->SelStart = at;
    c->SelLength = static_cast<int32_t>(c->DispText.size()) - at;
    *action = CELL_ActEdit;
}

void indSetAlign(cmcCellCapsule* c, uint8_t align)
{
    if (c->Cell) c->Cell->Attr = static_cast<uint8_t>((c->Cell->Attr & ~CELL_AlignH) | align);
}

long long indRound(double value)
{
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    return value < 0 ? -static_cast<long long>(-value + 0.5) : static_cast<long long>(value + 0.5);
}

int indConvFinishKey(cmcCellCapsule* c, int spaceAsEnter, int minus)
{
    if (!c->Editor) return CELL_ActNone;
    int key = c->Key;
    // With spaceAsEnter, space and backspace also open the editor on the text, as Enter does.
    if (spaceAsEnter && (key == 32 || key == 8)) key = 13;
    uint8_t action = CELL_ActNone;
    if (key == 13)
        EditText(c, &action);
    else if (IsDigit(key) || key == '.' || (minus && key == '-'))
        indEditChar(c, &action);
    return action;
}

int indParseNumber(std::string_view text)
{
    // Keeps digits, '.' and '-', then only the first nine of them: "12.6 dB" parses as 12.6 and
    // rounds to 13; text with no digits gives 0.
    const std::string kept = indFilterText(text, ".-").substr(0, 9);
    return static_cast<int>(indRound(std::strtod(kept.c_str(), nullptr)));
}

std::string indFilterText(std::string_view text, std::string_view set)
{
    std::string out;
    for (char ch : text)
        if (IsDigit(static_cast<unsigned char>(ch)) || set.find(ch) != std::string_view::npos)
            out += ch;
    return out;
}

void indKeepChars(char* text, const char* set)
{
    char* to = text;
    for (const char* p = text; *p; ++p)
        if (IsDigit(static_cast<unsigned char>(*p)) || std::strchr(set, *p)) *to++ = *p;
    *to = 0;
}

void indStrCopyN(char* dst, const char* src, int n)
{
    int i = 0;
    // Copies at most n characters and always ends with a 0, so dst needs room for n + 1.
    for (; i < n && src[i]; ++i)
        dst[i] = src[i];
    dst[i] = 0;
}

int indClampInt(int minimum, int maximum, int& value)
{
    // Returns 1 when value had to be moved to a limit, else 0.
    if (value < minimum) {
        value = minimum;
        return 1;
    }
    if (value > maximum) {
        value = maximum;
        return 1;
    }
    return 0;
}

int indConfirmBox(const std::string& entry)
{
    return plat::ShowMessage({gGTex->GetText("GI_Sys_AppTitle", 0), cmcGTexJoinLines(*gGTex, entry),
                              plat::MsgIcon::Warning, plat::MsgButtons::OkCancel});
}

int indConvInt(cmcCellCapsule* c, int* value, int minimum, int maximum, int offset, int step,
               const char* text, int clamp, uint8_t* action)
{
    if (step == 0) step = 1;
    int changed = 0;
    int v = *value;
    // Parses only when the edit text holds a digit or '.'. The offset is removed because shown =
    // stored + offset: with offset 1, typed "5" stores 4. A step other than 1 rounds to its
    // nearest multiple: step 5 turns 12 into 10.
    if (c->Mode == 1 && !indFilterText(c->EditText, ".").empty()) {
        v = indParseNumber(c->EditText) - offset;
        if (step != 1) v = step * static_cast<int>(indRound(static_cast<double>(v) / step));
        indClampInt(minimum, maximum, v);
        changed = 1;
    }
    // With clamp, an out-of-range stored value is repaired even without an edit, and marked
    // changed so it gets written back.
    if (clamp && indClampInt(minimum, maximum, v)) changed = 1;

    auto show = [&] {
        c->DispText = text ? std::string(text) : std::to_string(v + offset);
        indSelectAll(c);
    };
    show();

    if (c->Editor) {
        const int key = c->Key;
        if (key == 32 || key == 8) {
            // After the wrap the value is truncated to a multiple of step: with step 5, 7 plus 5
            // gives 10. With limits 0 and 100, 100 plus 5 wraps to 0.
            v = StepWrap(v, key == 32 ? step : -step, minimum, maximum) / step * step;
            changed = 1;
            if (clamp) indClampInt(minimum, maximum, v);
            show();
        } else if (key == 13) {
            EditText(c, action);
        } else if (IsDigit(key) || (key == '-' && minimum < 0)) {
            indEditChar(c, action);
        }
    }
    if (changed) *value = v;
    return changed;
}

int indConvByteEx(cmcCellCapsule* c, uint8_t* value, int minimum, int maximum, int offset, int step,
                  const char* text, int clamp, uint8_t* action)
{
    int v = *value;
    const int changed = indConvInt(c, &v, minimum, maximum, offset, step, text, clamp, action);
    if (changed) *value = static_cast<uint8_t>(v);
    return changed;
}

int indConvByte(cmcCellCapsule* c, uint8_t* value, int minimum, int maximum, uint8_t* action)
{
    return indConvByteEx(c, value, minimum, maximum, 0, 1, nullptr, 0, action);
}

int indConvByteClamped(cmcCellCapsule* c, uint8_t* value, int minimum, int maximum, uint8_t* action)
{
    return indConvByteEx(c, value, minimum, maximum, 0, 1, nullptr, 1, action);
}

int indConvByteOffset(cmcCellCapsule* c, uint8_t* value, int minimum, int maximum, int offset,
                      uint8_t* action)
{
    return indConvByteEx(c, value, minimum, maximum, offset, 1, nullptr, 0, action);
}

namespace
{

int ConvWord(cmcCellCapsule* c, uint8_t* field, int minimum, int maximum, int clamp,
             uint8_t* action)
{
    int v = ReadWord(field);
    const int changed = indConvInt(c, &v, minimum, maximum, 0, 1, nullptr, clamp, action);
    if (changed) {
        field[0] = static_cast<uint8_t>(v >> 8);
        field[1] = static_cast<uint8_t>(v);
    }
    return changed;
}

} // namespace

int indConvWord(cmcCellCapsule* c, uint8_t* field, int minimum, int maximum, uint8_t* action)
{
    return ConvWord(c, field, minimum, maximum, 0, action);
}

int indConvWordClamped(cmcCellCapsule* c, uint8_t* field, int minimum, int maximum, uint8_t* action)
{
    return ConvWord(c, field, minimum, maximum, 1, action);
}

int indConvDword(cmcCellCapsule* c, uint8_t* field, int minimum, int maximum, uint8_t* action)
{
    // Four bytes, high first; field[0] is widened to unsigned before the 24-bit shift.
    int v = static_cast<int>(static_cast<uint32_t>(field[0]) << 24 | field[1] << 16 |
                             field[2] << 8 | field[3]);
    const int changed = indConvInt(c, &v, minimum, maximum, 0, 1, nullptr, 0, action);
    if (changed) {
        for (int i = 0; i < 4; ++i)
            field[i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (24 - 8 * i));
    }
    return changed;
}

int indConvIntValue(cmcCellCapsule* c, int* value, int minimum, int maximum, uint8_t* action)
{
    return indConvInt(c, value, minimum, maximum, 0, 1, nullptr, 0, action);
}

int indConvDecimal(cmcCellCapsule* c, int* value, int exponent, int decimals, double minimum,
                   double maximum, int step, int stepKeys, int strip, int clearOnEnter,
                   uint8_t* action)
{
    if (step == 0) step = 1;
    // The limits move to stored units: with exponent 3, a minimum of 0.5 becomes 500.
    const double scale = Pow10(exponent);
    const int lo = static_cast<int>(indRound(minimum * scale));
    const int hi = static_cast<int>(indRound(maximum * scale));
    int changed = 0;
    int v = *value;
    if (c->Mode == 1) {
        const std::string kept = indFilterText(c->EditText, ".-").substr(0, 9);
        if (!kept.empty()) {
            double s = std::strtod(kept.c_str(), nullptr) * scale;
            // Kept well inside int before rounding.
            if (s < -1073741826.0) s = -1073741826.0;
            if (s > 1073741822.0) s = 1073741822.0;
            v = static_cast<int>(indRound(s));
            // Truncated toward zero to a multiple of step, then held within the limits.
            v = v / step * step;
            indClampInt(lo, hi, v);
            changed = 1;
        }
    }

    auto show = [&] {
        const int unit = static_cast<int>(scale);
        // With exponent 3, decimals 2 and v 12345: unit 1000, whole 12, rest 345, frac 345 / 10 =
        // 34, shown " 12.34". With v -500 the whole part is 0 and the sign comes from v, giving "
        // -0.50".
        const int whole = v / unit;
        const int rest = std::abs(v % unit);
        int frac = decimals >= exponent ? rest * static_cast<int>(Pow10(decimals - exponent))
                                        : rest / static_cast<int>(Pow10(exponent - decimals));
        // The sign stands in front also when the whole part is 0.
        const std::string wholeText = (v < 0 ? "-" : "") + std::to_string(std::abs(whole));
        char buf[64];
        // %3s pads the whole part to three characters; %0*d pads frac with zeros to decimals
        // digits.
        std::snprintf(buf, sizeof buf, "%3s.%0*d", wholeText.c_str(), decimals, frac);
        c->DispText = buf;
        StripZeros(c->DispText, strip);
        indSelectAll(c);
    };
    show();

    if (c->Editor) {
        const int key = c->Key;
        if (key == '.') {
            indEditFraction(c, action);
        } else if ((key == 32 || key == 8) && stepKeys) {
            v = StepWrap(v, key == 32 ? step : -step, lo, hi);
            changed = 1;
            show();
        } else if (key == 13 || key == 32) {
            // clearOnEnter opens an empty editor instead of one holding the shown value.
            if (clearOnEnter) c->DispText.clear();
            EditText(c, action);
        } else if (IsDigit(key) || key == '-') {
            indEditChar(c, action);
        }
    }
    if (changed) *value = v;
    return changed;
}

int indConvFixedPoint(cmcCellCapsule* c, int* value, int exponent, int decimals, double minimum,
                      double maximum, int step, int stepKeys, int clearOnEnter, uint8_t* action)
{
    return indConvDecimal(c, value, exponent, decimals, minimum, maximum, step, stepKeys, 0,
                          clearOnEnter, action);
}

int indConvTimer(cmcCellCapsule* c, int* value, int units, int minimum, int maximum, int off,
                 int strip, uint8_t* action)
{
    // units below 1 become 1, the divisor of the display.
    if (units <= 0) units = 1;
    int changed = 0;
    int v = *value;
    if (c->Mode == 1) {
        const std::string kept = indFilterText(c->EditText, ".").substr(0, 9);
        if (!kept.empty()) {
            // Clamped before the conversion: nine digits times the units leave int.
            const double r = (std::strtod(kept.c_str(), nullptr) + 0.0005) * units;
            v = static_cast<int>(
                std::clamp(r, static_cast<double>(minimum), static_cast<double>(maximum)));
            changed = 1;
        }
        // An entry whose kept digits and o/f letters begin with "of", as "off" or "OFF", sets 0
        // and overrides any number parsed above.
        const std::string word = indFilterText(c->EditText, "ofOF");
        if (word.size() >= 2 && (word[0] == 'o' || word[0] == 'O') &&
            (word[1] == 'f' || word[1] == 'F')) {
            v = 0;
            changed = 1;
        }
    }

    auto show = [&] {
        // The off text shows only while no key is being handled, so a key press on a zero timer
        // sees the number.
        if (off && v == 0 && c->Key == 0) {
            c->DispText = gGTex->GetText("GI_AppInd_TimerOff", 0);
        } else {
            char buf[32];
            // With units 100 and v 255: 255 / 100 = 2 and 255 * 1000 / 100 % 1000 = 550, shown "
            // 2.550" before stripping.
            std::snprintf(buf, sizeof buf, "%3d.%03d", v / units,
                          static_cast<int>(static_cast<long long>(v) * 1000 / units % 1000));
            c->DispText = buf;
            StripZeros(c->DispText, strip);
        }
        indSelectAll(c);
    };
    show();

    if (c->Editor) {
        const int key = c->Key;
        if (key == 32 || key == 8) {
            // Steps by one stored unit, a hundredth of a second with units 100.
            v = StepWrap(v, key == 32 ? 1 : -1, minimum, maximum);
            changed = 1;
            show();
        } else if (IsDigit(key) || key == '.' || key == 'o' || key == 'O') {
            indEditChar(c, action);
        } else if (key == 13) {
            EditText(c, action);
        }
    }
    if (changed) *value = v;
    return changed;
}

int indConvTimerByte(cmcCellCapsule* c, uint8_t* value, int units, int off, uint8_t* action)
{
    int v = *value;
    // A byte timer spans 0..255 and keeps its trailing zeros.
    const int changed = indConvTimer(c, &v, units, 0, 255, off, 0, action);
    if (changed) *value = static_cast<uint8_t>(v);
    return changed;
}

int indConvListEx(cmcCellCapsule* c, int* value, const std::string& list, int32_t listType,
                  int preselect, uint8_t* action)
{
    // A choice from the popup list: only a cell of the list's own kind counts.
    if (c->Parent) {
        const cmcCellObj* picked = c->Parent->Cell;
        // In this mode nothing is drawn; the value becomes the picked cell's Index, and any other
        // case reports no change.
        if (c->Mode == 2 && picked && picked->CellId == listType) {
            *value = picked->Index;
            return 1;
        }
        return 0;
    }

    cmcFCache& cache = gConvHost.Lists();
    c->DispText = cache.GetText(list, listType, *value);
    indSelectAll(c);

    if (!c->Editor) return 0;
    const int key = c->Key;
    if (key == 32 || key == 8) {
        std::string text;
        cache.Find(list, listType, *value, text);
        int next = *value;
        // A value the list lacks is not stepped: it would jump to an end.
        if (text != "error" && cache.Step(list, listType, *value, key == 32 ? 1 : -1, next)) {
            *value = next;
            c->DispText = cache.GetText(list, listType, next);
            indSelectAll(c);
            return 1;
        }
    } else if (key == 13) {
        // Enter asks the host, when it has a hook, to open the list with preselect marked; the
        // action becomes a dialog either way and this call reports no change.
        if (gConvHost.OpenList) gConvHost.OpenList(c, listType, preselect, list);
        *action = CELL_ActDialog;
    }
    return 0;
}

int indConvList(cmcCellCapsule* c, int* value, const std::string& list, uint8_t* action)
{
    // List type 1, with the current value preselected.
    return indConvListEx(c, value, list, 1, *value, action);
}

int indConvListByte(cmcCellCapsule* c, uint8_t* value, const std::string& list, uint8_t* action)
{
    int v = *value;
    const int changed = indConvList(c, &v, list, action);
    if (changed) *value = static_cast<uint8_t>(v);
    return changed;
}

int indGetEnableBit(const cmcEeprom& image, int n)
{
    // Bit n lives in byte n / 8, counted from the top bit: bit 14 is byte 1, mask 0x80 >> 6 =
    // 0x02.
    return image.GetByte(EnableBitAdr() + n / 8) & (0x80 >> (n % 8)) ? 1 : 0;
}

void indSetEnableBit(cmcEeprom& image, int n, int on)
{
    const int32_t adr = EnableBitAdr() + n / 8;
    const uint8_t mask = static_cast<uint8_t>(0x80 >> (n % 8));
    const uint8_t b = image.GetByte(adr);
    // Read, change and write, so the other seven bits of the byte stay.
    image.SetByte(adr, on ? b | mask : b & ~mask);
}

int indConvEnableBit(cmcCellCapsule* c, cmcEeprom& image, int n, uint8_t* action)
{
    int v = indGetEnableBit(image, n);
    // The bit's 0 or 1 serves as the index into the enable list.
    const int changed = indConvList(c, &v, "GI_Sheet_Sel_Misc_Enable", action);
    if (changed) indSetEnableBit(image, n, v);
    return changed;
}

int indConvFixedText(cmcCellCapsule* c, uint8_t* field, int length, uint8_t* action)
{
    int changed = 0;
    if (c->Mode == 1 || c->Mode == 2) {
        // Mode 1 or 2 copies the edit text into the field, padded with spaces to length and cut
        // beyond it.
        for (int i = 0; i < length; ++i)
            field[i] = i < static_cast<int>(c->EditText.size())
                           ? static_cast<uint8_t>(c->EditText[i])
                           : ' ';
        changed = 1;
    }
    // The radio shows nothing else; a stray byte is repaired quietly.
    for (int i = 0; i < length; ++i)
        if (!cmcIsPrintable(field[i])) field[i] = ' ';
    int n = length;
    // Trailing spaces are trimmed only from the display; the field keeps them.
    while (n > 0 && field[n - 1] == ' ')
        --n;
    c->DispText.assign(reinterpret_cast<const char*>(field), n);
    indSelectAll(c);

    if (c->Editor) {
        int key = c->Key;
        // Space and backspace act as Enter: the editor opens with all of the text selected,
        // untrimmed.
        if (key == 32 || key == 8) key = 13;
        if (key == 13) {
            indSelectAll(c);
            *action = CELL_ActEdit;
        } else if (cmcIsPrintable(key)) {
            indEditChar(c, action);
        }
    }
    return changed;
}

int indConvRowNo(cmcCellCapsule* c, int offset, int rowsInUse, uint8_t* /*action*/)
{
    const int index = c->Cell ? c->Cell->Index : 0;
    cmcColor color = 0xFFFFFF;
    // Rows in use show offset + index. The first row past them shows GI_AppInd_OutofCh text 0 in a
    // second font color, and the rows after it show text 1.
    if (index < rowsInUse) {
        c->DispText = std::to_string(offset + index) + " ";
    } else if (index == rowsInUse) {
        c->DispText = gGTex->GetText("GI_AppInd_OutofCh", 0);
        color = 0x00FFFF;
    } else {
        c->DispText = gGTex->GetText("GI_AppInd_OutofCh", 1);
    }
    indSelectAll(c);
    // The color is set only with a canvas and a host hook; this cell never reports a change.
    if (c->Canvas && gConvHost.SetFontColor) gConvHost.SetFontColor(c, color);
    return 0;
}

void indShowInvalid(cmcCellCapsule* c)
{
    c->DispText = "---";
    c->Flags |= CELL_Error;
    indSelectAll(c);
}
