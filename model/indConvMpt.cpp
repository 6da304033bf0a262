/*
 * Converts the radio's call numbers, prefixes, fleet bases and dialled digit strings between
 * memory-image fields and sheet cells. Most converters build a datMptNum through indCreateMptNum,
 * which picks the numbering scheme for the model and loads fleet bases, last user numbers and the
 * own prefix. On a Mode 1 commit a converter parses the edit text into that number and writes the
 * ident as a big-endian word only if it comes out valid. It then reloads from the stored bytes to
 * build the display and finishes with the common key step. The rebase and decode functions rewrite
 * stored idents directly in the image, with no cell involved.
 */
#include "model/indConvMpt.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "common/cmcCellCapsule.h"
#include "common/cmcEeprom.h"
#include "common/cmcFatal.h"
#include "common/cmcStrUtil.h"
#include "model/datCh.h"
#include "model/datChLayout.h"
#include "model/datMptNum.h"
#include "model/indConv.h"
#include "model/indModelInfo.h"

namespace
{

// Idents 8101..8191 are stored as themselves, shown as typed and never passed through the
// fleet/user conversion.
constexpr int kSpecialFirst = 8101;
constexpr int kSpecialLast = 8191;
// Range cells are limited by the fleet alone, not by the last user number.
constexpr int kRangeLastIdent = 8100;

using Num = std::unique_ptr<datMptNum>;

// Big-endian, high byte first, as every ident and fleet-base field here is stored.
int Word(const uint8_t* p)
{
    return p[0] << 8 | p[1];
}
int Word(const cmcEeprom& image, int32_t adr)
{
    return image.GetByte(adr) << 8 | image.GetByte(adr + 1);
}
void PutWord(uint8_t* p, int value)
{
    p[0] = static_cast<uint8_t>(value >> 8);
    p[1] = static_cast<uint8_t>(value);
}

bool IsSpecial(int ident)
{
    return ident >= kSpecialFirst && ident <= kSpecialLast;
}

// An empty text is not all digits, so an empty entry is never taken as a number.
bool IsAllDigits(const std::string& text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

std::string Trimmed(std::string text)
{
    cmcStrTrim(text);
    return text;
}

// A typed special ident: digits only, 8101..8191.
bool TypedSpecial(const std::string& text, int& ident)
{
    // Texts longer than four digits are refused before stoi, which keeps the value within int
    // range.
    if (!IsAllDigits(text) || text.size() > 4) return false;
    ident = std::stoi(text);
    return IsSpecial(ident);
}

int FleetBaseOf(const cmcEeprom& image, int kind)
{
    return Word(image, kind == datMptNum::kGroup ? indAdrGrpFleetBase : indAdrIndFleetBase);
}

int LastUserOf(const cmcEeprom& image, int kind)
{
    return Word(image, kind == datMptNum::kGroup ? indAdrGrpLastUser : indAdrIndLastUser);
}

int CurrentModel()
{
    // CPS is checked before the forwarding model; any other model counts as MPT.
    return indModelInfo::IsModelCps()   ? indModelCps
           : indModelInfo::IsModelFwd() ? indModelFwd
                                        : indModelMpt;
}

void SetDisp(cmcCellCapsule* c, const std::string& text)
{
    c->DispText = text;
    indSelectAll(c);
}

// The common key step; when the editor opens on a text that is no number,
// keep only its digits.
void FinishDigits(cmcCellCapsule* c, uint8_t* action)
{
    // An empty set makes indFilterText keep digits only, so the "---" mark of an invalid cell
    // opens as an empty editor.
    if (const int act = indConvFinishKey(c, 1, 0)) {
        *action = static_cast<uint8_t>(act);
        c->DispText = indFilterText(c->DispText, "");
        // The whole, possibly shorter, text is reselected only when something was selected; a
        // caret placed by indEditChar stays where it is.
        if (c->SelLength) indSelectAll(c);
    }
}

// An invalid cell opens an empty editor; keepChar keeps a typed character.
void FinishInvalid(cmcCellCapsule* c, bool invalid, bool keepChar, uint8_t* action)
{
    const int act = indConvFinishKey(c, 1, 0);
    if (!act) return;
    *action = static_cast<uint8_t>(act);
    // With keepChar, a single typed character survives, so a digit typed on an invalid cell starts
    // the entry. Otherwise the invalid text and its selection are dropped.
    if (invalid && !(keepChar && c->DispText.size() <= 1)) {
        c->DispText.clear();
        c->SelStart = 0;
        c->SelLength = 0;
    }
}

// Two class bits and the class-set bit of the kind in a call-range length byte.
void WriteLengthClass(uint8_t* lengthByte, int kind, int cls)
{
    // The group class sits in bits 4-5 with set flag 0x80, the individual class in bits 0-1 with
    // set flag 0x08. Group class 1 written on 0x00 gives 0x90.
    if (kind == datMptNum::kGroup)
        *lengthByte = static_cast<uint8_t>((*lengthByte & ~0xB0) | cls << 4 | 0x80);
    else
        *lengthByte = static_cast<uint8_t>((*lengthByte & ~0x0B) | cls | 0x08);
}
// Without the set flag the caller's fallback is used, which the callers pass as the number's
// current long-user setting.
int ReadLongFlag(const uint8_t* lengthByte, int kind, int fallback)
{
    if (kind == datMptNum::kGroup) return *lengthByte & 0x80 ? (*lengthByte >> 4 & 3) : fallback;
    return *lengthByte & 0x08 ? (*lengthByte & 3) : fallback;
}

// Shown fleet and user, or "---" when the number cannot be shown.
std::string FleetUserText(datMptNum& n)
{
    return std::to_string(n.GetDispFN()) + std::to_string(n.GetDispUN());
}

// An ident as the number cells show it: empty, a special number, the fleet
// and user, or the invalid mark.
void ShowStoredNumber(cmcCellCapsule* c, datMptNum& n, int stored, int specials, int emptyZero,
                      uint8_t* action)
{
    bool invalid = false;
    // A zero ident shows blank only where emptyZero allows it, and a special ident shows only
    // where specials are on. Otherwise an ident the scheme rejects gets the error mark.
    if (stored == 0 && emptyZero) {
        SetDisp(c, "");
    } else if (specials && IsSpecial(stored)) {
        SetDisp(c, std::to_string(stored));
    } else if (n.IsIDValid()) {
        SetDisp(c, FleetUserText(n));
    } else {
        indShowInvalid(c);
        invalid = true;
    }
    FinishInvalid(c, invalid, false, action);
}

} // namespace

datMptNum* indCreateMptNum(const cmcEeprom& image, int kind)
{
    return indCreateMptNum(image, kind, CurrentModel());
}

datMptNum* indCreateMptNum(const cmcEeprom& image, int kind, int modelType)
{
    const bool cps = modelType == indModelCps;
    // CPS numbers always use three-digit users. MPT switches to them once the kind's last user
    // number reaches 100.
    const int longUN = cps || LastUserOf(image, kind) >= 100 ? 1 : 0;
    const int dispPrefix = indModelInfo::IsUIReady();
    auto* n = new datMptNum(cps ? datMptNum::kCps : datMptNum::kMpt1343, dispPrefix, longUN);
    n->SetKind(kind);
    n->SetPrefix(image.GetByte(indAdrOwnPrefix));
    if (cps) {
        n->SetIDRanges(image.GetByte(indAdrCpsDefaultIndFleet),
                       image.GetByte(indAdrCpsDefaultGrpFleet), 899, 999);
        n->SetFleetPlan(image.GetByte(indAdrFleetPlan), image.GetByte(indAdrFleetPlan + 1),
                        image.GetByte(indAdrFleetPlan + 2));
    } else if (modelType == indModelMpt) {
        // For MPT each range ends at its fleet base plus the converted last user. A forwarding
        // model takes neither branch, so no ranges are set here.
        const int indBase = FleetBaseOf(image, datMptNum::kIndividual);
        const int grpBase = FleetBaseOf(image, datMptNum::kGroup);
        const int indLast = Word(image, indAdrIndLastUser);
        const int grpLast = Word(image, indAdrGrpLastUser);
        // The last user numbers are display numbers, each converted with a long flag taken from
        // itself. A last user of 150 converts as a three-digit user.
        n->SetIDRanges(
            indBase, grpBase,
            indBase +
                datMptNum::DispUNToUN(indLast, datMptNum::kIndividual, indLast >= 100 ? 1 : 0),
            grpBase + datMptNum::DispUNToUN(grpLast, datMptNum::kGroup, grpLast >= 100 ? 1 : 0));
    }
    // The caller owns the returned number; every caller in this file holds it in a unique_ptr.
    return n;
}

int indMptUNLengthClass(const std::string& text)
{
    // The entry length gives the user-number length: 2, 6 or 9 characters (user, fleet+user,
    // prefix+fleet+user) mean two-digit users, and 3, 7 or 10 mean three-digit users. 255 means
    // the length decides nothing.
    switch (text.size()) {
    case 2:
    case 6:
    case 9:
        return 0;
    case 3:
    case 7:
    case 10:
        return 1;
    default:
        return 255;
    }
}

int indMptRangesOverlap(const cmcEeprom& image)
{
    const Num ind(indCreateMptNum(image, datMptNum::kIndividual));
    const Num grp(indCreateMptNum(image, datMptNum::kGroup));
    // The closed ranges overlap when each starts no later than the other ends, so 100..200 and
    // 200..300 overlap.
    return ind->GetRangeFirst() <= grp->GetRangeLast() &&
                   grp->GetRangeFirst() <= ind->GetRangeLast()
               ? 1
               : 0;
}

void indMptRebaseCallNumbers(cmcEeprom& image, int groupSide, int oldBase, int newBase)
{
    uint8_t* data = image.Data();
    // An image without data is left untouched.
    if (!data) return;
    const int types = image.GetByte(indAdrCallNumberTypes);
    const int want = groupSide ? 1 : 0;
    auto move = [&](int32_t adr, int shift) {
        // Each call-number field has a 2-bit type at its shift in the types byte: 0 individual, 1
        // group, 2 special, as indConvMptCallNumber stores them. Only fields of the side whose
        // base moved are rebased.
        if ((types >> shift & 3) == want) datMptNum::RebaseID(data + adr, oldBase, newBase);
    };
    // The own ident is always individual, so it moves only with the individual base.
    if (!groupSide) datMptNum::RebaseID(data + indAdrOwnIdent, oldBase, newBase);
    move(indAdrEmergencyNumber, indTypeShiftEmergency);
    move(indAdrDespatcherNumber, indTypeShiftDespatcher);
    move(indAdrSdmNumber, indTypeShiftSdm);
}

int indFwdParseNumber(const std::string& text, int& prefix, int& number)
{
    std::string t = text;
    cmcStrRemoveBlanks(t);
    // Blanks are removed first; from 1 to 7 digits are accepted, and a return value of 1 means
    // refused.
    if (t.size() < 1 || t.size() > 7 || !IsAllDigits(t)) return 1;
    // The last four digits are the number and any digits before them the prefix. "0421234" gives
    // prefix 42 and number 1234; four digits or fewer give prefix -1, meaning none was typed.
    const size_t split = t.size() > 4 ? t.size() - 4 : 0;
    number = std::stoi(t.substr(split));
    prefix = split ? std::stoi(t.substr(0, split)) : -1;
    return 0;
}

bool indFwdNumberValid(int prefix, int number, int prefixUsed, int individual, int group,
                       int special)
{
    // With a prefix field, a missing prefix (-1) or one of 0..127 passes; without a prefix field,
    // no prefix may be typed.
    if (prefixUsed ? prefix >= 128 || prefix < -1 : prefix != -1) return false;
    return (individual && number >= 1 && number <= 6999) ||
           (group && number >= 7000 && number <= 7999) || (special && IsSpecial(number));
}

int indConvDialDigits(cmcCellCapsule* c, uint8_t* digits, int places, int length, int star,
                      uint8_t* action)
{
    // Place i is a nibble: even places are the high half of byte i/2, odd places the low half. 15
    // marks an empty place.
    auto get = [&](int i) { return i % 2 ? digits[i / 2] & 0x0F : digits[i / 2] >> 4; };
    auto put = [&](int i, int v) {
        uint8_t& b = digits[i / 2];
        b = static_cast<uint8_t>(i % 2 ? (b & 0xF0) | v : (b & 0x0F) | v << 4);
    };
    // 10 and 11 count as '*' and '#' only when star is set.
    auto shown = [&](int v) { return v <= 9 || (star && (v == 10 || v == 11)); };

    int changed = 0;
    if (c->Mode == 1) {
        // Characters past the first length are dropped. A character that cannot be stored (such as
        // '*' or '#' without star) becomes 15 and ends the shown text.
        const std::string typed = indFilterText(c->EditText, "*#").substr(0, length);
        for (int i = 0; i < places; ++i)
            put(i, 15);
        for (size_t i = 0; i < typed.size(); ++i) {
            const char ch = typed[i];
            int v = 15;
            if (ch >= '0' && ch <= '9')
                v = ch - '0';
            else if (star && ch == '*')
                v = 10;
            else if (star && ch == '#')
                v = 11;
            put(static_cast<int>(i), v);
        }
        changed = 1;
    }
    // Places from length up to places are forced to 15 even without a commit, so the field never
    // holds more than length digits.
    for (int i = length; i < places; ++i)
        put(i, 15);

    std::string text;
    int i = 0;
    // The display stops at the first place it cannot show, and every later place is cleared to 15,
    // so a stray value cuts the stored string there for good.
    for (; i < places && shown(get(i)); ++i) {
        const int v = get(i);
        text += v == 10 ? '*' : v == 11 ? '#' : static_cast<char>('0' + v);
    }
    for (; i < places; ++i)
        put(i, 15);
    SetDisp(c, text);

    if (c->Editor) {
        int key = c->Key;
        if (key == 32 || key == 8) key = 13;
        if (key == 13) {
            // Enter opens the editor on the trimmed text. A digit, '*' or '#' opens it on that key
            // alone, even without star.
            cmcStrTrim(c->DispText);
            indSelectAll(c);
            *action = CELL_ActEdit;
        } else if ((key >= '0' && key <= '9') || key == '*' || key == '#') {
            indEditChar(c, action);
        }
    }
    return changed;
}

int indConvDialPrefix(cmcCellCapsule* c, const cmcEeprom& image, uint8_t* prefix, uint8_t* action)
{
    const Num n(indCreateMptNum(image, datMptNum::kEither));
    // A stored prefix out of range is replaced by 0 before it is shown.
    n->SetPrefix(datMptNum::IsPrefixInRange(*prefix) ? *prefix : 0);
    if (c->Mode == 1) {
        n->SetDispPrefix(indParseNumber(c->EditText));
        // The typed prefix is in display form and is written only if datMptNum accepts it. The
        // function returns 0 even after writing.
        if (n->IsPrefixValid()) *prefix = static_cast<uint8_t>(n->GetPrefix());
    }
    char text[16];
    // %03d pads to three digits, so 7 shows as 007.
    std::snprintf(text, sizeof text, "%03d", n->GetDispPrefix());
    SetDisp(c, text);
    if (const int act = indConvFinishKey(c, 1, 0)) *action = static_cast<uint8_t>(act);
    return 0;
}

int indConvMptOwnNumber(cmcCellCapsule* c, const cmcEeprom& image, uint8_t* ident, int kind,
                        uint8_t* action)
{
    const Num n(indCreateMptNum(image, kind));
    const int base = FleetBaseOf(image, kind);
    n->SetBy_FNRealID(base, Word(ident));
    int changed = 0;
    if (c->Mode == 1) {
        n->SetBy_FNDispUN(base, indParseNumber(c->EditText));
        if (n->IsIDValid()) {
            PutWord(ident, n->GetID());
            changed = 1;
        }
    }
    // Reloading from the stored bytes makes the display show what is in the image, whether or not
    // the entry was taken.
    n->SetBy_FNRealID(base, Word(ident));
    // A user above the kind's last user number shows as invalid even when the ident decodes.
    if (!n->IsIDValid() || n->GetDispUN() > LastUserOf(image, kind))
        indShowInvalid(c);
    else
        SetDisp(c, std::to_string(n->GetDispUN()));
    FinishDigits(c, action);
    return changed;
}

int indConvMptCallNumber(cmcCellCapsule* c, const cmcEeprom& image, uint8_t* ident,
                         uint8_t* typeByte, int typeShift, uint8_t* action)
{
    const Num ind(indCreateMptNum(image, datMptNum::kIndividual));
    const Num grp(indCreateMptNum(image, datMptNum::kGroup));
    const int indBase = FleetBaseOf(image, datMptNum::kIndividual);
    const int grpBase = FleetBaseOf(image, datMptNum::kGroup);
    auto store = [&](int id, int type) {
        PutWord(ident, id);
        *typeByte = static_cast<uint8_t>((*typeByte & ~(3 << typeShift)) | type << typeShift);
    };

    int changed = 0;
    if (c->Mode == 1) {
        // The typed number is tried as a special, then as an individual, then as a group in its
        // own fleet. The first match sets type 2, 0 or 1.
        const int a = indParseNumber(c->EditText);
        ind->SetBy_FNDispUN(indBase, a);
        grp->SetBy_FNDispUN(grpBase, a);
        if (IsSpecial(a)) {
            store(a, 2);
            changed = 1;
        } else if (ind->IsIDValid()) {
            store(ind->GetID(), 0);
            changed = 1;
        } else if (grp->IsIDValid()) {
            store(grp->GetID(), 1);
            changed = 1;
        }
    }

    const int stored = Word(ident);
    if (IsSpecial(stored)) {
        SetDisp(c, std::to_string(stored));
    } else {
        // Only type 1 reads as group; a non-special ident with type 0, 2 or 3 is shown as
        // individual.
        const bool group = (*typeByte >> typeShift & 3) == 1;
        datMptNum& n = group ? *grp : *ind;
        n.SetBy_FNRealID(group ? grpBase : indBase, stored);
        if (!n.IsIDValid() || n.GetDispUN() > LastUserOf(image, group ? 1 : 0))
            indShowInvalid(c);
        else
            SetDisp(c, std::to_string(n.GetDispUN()));
    }
    FinishDigits(c, action);
    return changed;
}

int indConvFleetNumber(cmcCellCapsule* c, uint8_t* fleetBase, uint8_t* action)
{
    int changed = 0;
    if (c->Mode == 1) {
        // The entry is a display fleet number, converted to a base before the range check. An
        // out-of-range base stored earlier still shows, with the error mark.
        const int base = datMptNum::DispFNToFN(indParseNumber(c->EditText));
        if (datMptNum::IsFNInRange(base)) {
            PutWord(fleetBase, base);
            changed = 1;
        }
    }
    const int base = Word(fleetBase);
    SetDisp(c, std::to_string(datMptNum::FNToDispFN(base)));
    if (!datMptNum::IsFNInRange(base)) c->Flags |= CELL_Error;
    if (const int act = indConvFinishKey(c, 1, 0)) *action = static_cast<uint8_t>(act);
    return changed;
}

int indConvCpsDefaultFleet(cmcCellCapsule* c, const cmcEeprom& image, uint8_t* fleet, int kind,
                           uint8_t* action)
{
    const Num n(indCreateMptNum(image, kind));
    // A CPS fleet is checked by building a full number from the two typed digits plus a fixed
    // first user, 200 for individuals or 900 for groups. For an individual fleet, "21" is tried as
    // "21200".
    const int firstUser = kind == datMptNum::kGroup ? 900 : 200;
    int changed = 0;
    if (c->Mode == 1) {
        const std::string text = Trimmed(c->EditText);
        if (text.size() == 2) {
            n->SetBy_CpsText(text + std::to_string(firstUser), kind);
            // Only a valid number stores its display fleet, not an internal one, in the byte.
            if (n->IsIDValid()) {
                *fleet = static_cast<uint8_t>(n->GetDispFN());
                changed = 1;
            }
        }
    }
    // The display is rebuilt from the stored byte with the same first user. An invalid fleet still
    // shows its number, with the error mark.
    n->SetBy_FNUN(*fleet, firstUser);
    SetDisp(c, std::to_string(n->GetDispFN()));
    if (!n->IsIDValid()) c->Flags |= CELL_Error;
    if (const int act = indConvFinishKey(c, 1, 0)) *action = static_cast<uint8_t>(act);
    return changed;
}

int indConvCpsNumber(cmcCellCapsule* c, const cmcEeprom& image, uint8_t* ident, int kind,
                     int specials, int emptyZero, uint8_t* action)
{
    const Num n(indCreateMptNum(image, kind));
    int changed = 0;
    if (c->Mode == 1) {
        const std::string text = Trimmed(c->EditText);
        int special = 0;
        // Entries longer than five characters are refused outright.
        if (text.size() <= 5) {
            if (specials && TypedSpecial(text, special)) {
                PutWord(ident, special);
                changed = 1;
            } else {
                n->SetBy_CpsText(text, kind);
                if (n->IsIDValid()) {
                    PutWord(ident, n->GetID());
                    changed = 1;
                }
            }
        }
    }
    const int stored = Word(ident);
    n->SetBy_ID(stored);
    ShowStoredNumber(c, *n, stored, specials, emptyZero, action);
    return changed;
}

int indConvMptRangeNumber(cmcCellCapsule* c, const cmcEeprom& image, uint8_t* ident,
                          uint8_t* fleetBase, uint8_t* lengthByte, int kind, int specials,
                          int emptyZero, uint8_t* action)
{
    const Num n(indCreateMptNum(image, kind));
    const int rowBase = Word(fleetBase);
    // A row whose own fleet base is zero falls back to the kind's base in the image.
    const int base = rowBase ? rowBase : FleetBaseOf(image, kind);
    // Range rows may reach ident 8100 whatever last user the image sets.
    if (kind == datMptNum::kGroup)
        n->SetGrpLast(kRangeLastIdent);
    else
        n->SetIndLast(kRangeLastIdent);
    // The row's stored length class, when set, decides between two- and three-digit users before
    // the old ident is loaded.
    n->SetLongUN(ReadLongFlag(lengthByte, kind, n->GetLongUN()));
    n->SetBy_FNRealID(base, Word(ident));

    int changed = 0;
    if (c->Mode == 1) {
        std::string text = Trimmed(c->EditText);
        int special = 0;
        if (text.size() <= 7) {
            if (specials && TypedSpecial(text, special)) {
                PutWord(ident, special);
                changed = 1;
            } else {
                cmcStrRemoveBlanks(text);
                const int cls = indMptUNLengthClass(text);
                // A recognised entry length overrides the long flag for parsing; other lengths
                // parse with the row's current setting.
                if (cls != 255) n->SetLongUN(cls);
                n->SetBy_MptText(text, kind);
                if (n->IsIDValid()) {
                    // The length goes with the number: a refused entry keeps the old one.
                    if (cls != 255) WriteLengthClass(lengthByte, kind, cls);
                    PutWord(ident, n->GetID());
                    // The row's fleet base is written too, so a number typed with its own fleet is
                    // later shown in that fleet.
                    PutWord(fleetBase, n->GetFN());
                    changed = 1;
                }
            }
        }
    }

    const int stored = Word(ident);
    // The display uses the fleet base and length class as they stand after the commit.
    const int shownBase = Word(fleetBase) ? Word(fleetBase) : FleetBaseOf(image, kind);
    n->SetLongUN(ReadLongFlag(lengthByte, kind, n->GetLongUN()));
    n->SetBy_FNRealID(shownBase, stored);
    ShowStoredNumber(c, *n, stored, specials, emptyZero, action);
    return changed;
}

namespace
{

void ShowGroup(cmcCellCapsule* c, datMptNum& n, uint8_t* action)
{
    // An invalid group shows eight dashes with the error mark, and its editor opens empty unless a
    // single key was typed.
    const bool valid = n.IsValid();
    if (valid) {
        // The prefix is joined in front of the fleet and user with no separator.
        SetDisp(c, std::to_string(n.GetDispPrefix()) + FleetUserText(n));
    } else {
        SetDisp(c, "--------");
        c->Flags |= CELL_Error;
    }
    FinishInvalid(c, !valid, true, action);
}

} // namespace

int indConvCpsGroupNumber(cmcCellCapsule* c, const cmcEeprom& image, uint8_t* prefix,
                          uint8_t* ident, uint8_t* action)
{
    const Num n(indCreateMptNum(image, datMptNum::kGroup));
    n->SetPrefix(*prefix);
    n->SetBy_ID(Word(ident));
    int changed = 0;
    if (c->Mode == 1) {
        const std::string text = Trimmed(c->EditText);
        if (text.size() <= 8) {
            n->SetBy_CpsText(text, datMptNum::kGroup);
            if (n->IsValid()) {
                *prefix = static_cast<uint8_t>(n->GetPrefix());
                PutWord(ident, n->GetID());
                changed = 1;
            }
        }
        // After the commit the number is reloaded from the bytes, so a refused entry shows the
        // stored value.
        n->SetPrefix(*prefix);
        n->SetBy_ID(Word(ident));
    }
    ShowGroup(c, *n, action);
    return changed;
}

int indConvMptGroupNumber(cmcCellCapsule* c, const cmcEeprom& image, uint8_t* prefix,
                          uint8_t* ident, uint8_t* fleetBase, uint8_t* lengthByte, uint8_t* action)
{
    const Num n(indCreateMptNum(image, datMptNum::kGroup));
    const int groupBase = FleetBaseOf(image, datMptNum::kGroup);
    n->SetGrpLast(kRangeLastIdent);
    // load rereads the length class, prefix and ident. It runs before the commit and again after
    // it, so the display matches the image.
    auto load = [&] {
        n->SetLongUN(ReadLongFlag(lengthByte, datMptNum::kGroup, n->GetLongUN()));
        n->SetPrefix(*prefix);
        n->SetBy_FNRealID(Word(fleetBase) ? Word(fleetBase) : groupBase, Word(ident));
    };
    load();
    int changed = 0;
    if (c->Mode == 1) {
        std::string text = Trimmed(c->EditText);
        // The limit of ten characters applies before blank removal; the length class then chooses
        // the layout, as in indMptUNLengthClass.
        if (text.size() <= 10) {
            cmcStrRemoveBlanks(text);
            const int cls = indMptUNLengthClass(text);
            if (cls != 255) n->SetLongUN(cls);
            n->SetBy_MptText(text, datMptNum::kGroup);
            if (n->IsValid()) {
                // The length goes with the number: a refused entry keeps the old one.
                if (cls != 255) WriteLengthClass(lengthByte, datMptNum::kGroup, cls);
                *prefix = static_cast<uint8_t>(n->GetPrefix());
                PutWord(ident, n->GetID());
                PutWord(fleetBase, n->GetFN());
                changed = 1;
            }
        }
        load();
    }
    ShowGroup(c, *n, action);
    return changed;
}

int indConv5DigitCode(cmcCellCapsule* c, uint8_t* digits, int hide, uint8_t* action)
{
    int changed = 0;
    if (c->Mode == 1) {
        const int n = indParseNumber(c->EditText);
        // Only codes 20..29 and 90..99, or 200..299 and 900..999, are taken. 95 stores '9','5',0
        // and 905 stores '9','0','5'.
        const bool two = (n >= 20 && n <= 29) || (n >= 90 && n <= 99);
        const bool three = (n >= 200 && n <= 299) || (n >= 900 && n <= 999);
        if (two || three) {
            const std::string text = std::to_string(n);
            digits[0] = static_cast<uint8_t>(text[0]);
            digits[1] = static_cast<uint8_t>(text[1]);
            // A two-digit code ends with a zero byte in the third place.
            digits[2] = three ? static_cast<uint8_t>(text[2]) : 0;
            changed = 1;
        }
    }
    int value = 0;
    // Reading stops at the first byte that is not a digit, so a two-digit code reads back as two
    // digits.
    for (int i = 0; i < 3 && digits[i] >= '0' && digits[i] <= '9'; ++i)
        value = value * 10 + (digits[i] - '0');
    // With hide, the cell shows blank but still takes entries.
    SetDisp(c, hide ? std::string() : std::to_string(value));
    if (const int act = indConvFinishKey(c, 1, 0)) *action = static_cast<uint8_t>(act);
    return changed;
}

int indConvPrefix(cmcCellCapsule* c, uint8_t* prefix, uint8_t* action)
{
    int changed = 0;
    if (c->Mode == 1) {
        const int n = indParseNumber(c->EditText);
        if (datMptNum::IsPrefixInRange(n)) {
            *prefix = static_cast<uint8_t>(n);
            changed = 1;
        }
    }
    char text[16];
    std::snprintf(text, sizeof text, "%03d", *prefix);
    SetDisp(c, text);
    if (const int act = indConvFinishKey(c, 1, 0)) *action = static_cast<uint8_t>(act);
    return changed;
}

int indConvFwdNumber(cmcCellCapsule* c, const cmcEeprom& image, uint8_t* prefix, uint8_t* number,
                     int individual, int group, int special, uint8_t* action)
{
    const int prefixUsed = prefix ? 1 : 0;
    int changed = 0;
    if (c->Mode == 1) {
        int p = -1;
        int n = 0;
        if (indFwdParseNumber(c->EditText, p, n) == 0 &&
            indFwdNumberValid(p, n, prefixUsed, individual, group, special)) {
            PutWord(number, n);
            // A number typed without a prefix takes the own prefix from the image.
            if (prefix) *prefix = static_cast<uint8_t>(p >= 0 ? p : image.GetByte(indAdrOwnPrefix));
            changed = 1;
        }
    }
    const int p = prefix ? *prefix : -1;
    const int n = Word(number);
    char text[32] = "";
    // The stored pair is checked again before display, and an invalid pair shows blank. Prefix 42
    // with number 1234 shows as "0421234".
    if (indFwdNumberValid(p, n, prefixUsed, individual, group, special)) {
        if (prefix)
            std::snprintf(text, sizeof text, "%03d%04d", p, n);
        else
            std::snprintf(text, sizeof text, "%04d", n);
    }
    SetDisp(c, text);
    FinishDigits(c, action);
    return changed;
}

namespace
{

// Sixteen bytes hold the 32 digit places.
constexpr int kSelGrpPlaces = 32;

// The shown digits of a selective-group entry; every place from the first
// that is no digit on becomes an end.
std::string SelGrpDigits(uint8_t* digits, int star)
{
    std::string text;
    int i = 0;
    for (; i < kSelGrpPlaces; ++i) {
        const int v = i % 2 ? digits[i / 2] & 0x0F : digits[i / 2] >> 4;
        // Values 10 and 11 read as '*' and '#' only with star; 12..15 always end the text.
        if (v > 11 || (!star && v > 9)) break;
        text += v == 10 ? '*' : v == 11 ? '#' : static_cast<char>('0' + v);
    }
    for (; i < kSelGrpPlaces; ++i)
        digits[i / 2] = static_cast<uint8_t>(i % 2 ? digits[i / 2] | 0x0F : digits[i / 2] | 0xF0);
    return text;
}

} // namespace

namespace
{

int SelGrpDecodeAs(const cmcEeprom& image, uint8_t* digits, uint8_t* prefix, uint8_t* ident,
                   int star, int modelType)
{
    const std::string text = SelGrpDigits(digits, star);
    // An empty digit string counts as valid and decodes to prefix 0 and ident 0.
    bool valid = text.empty();
    int decodedPrefix = 0;
    int decodedIdent = 0;
    // Only pure digit strings are decoded. A forwarding model, or an entry holding '*' or '#',
    // leaves prefix and ident at 0 and returns 0.
    if (!valid && IsAllDigits(text) && modelType != indModelFwd) {
        const Num n(indCreateMptNum(image, datMptNum::kGroup, modelType));
        if (modelType == indModelCps) {
            n->SetBy_CpsText(text, datMptNum::kGroup);
            valid = n->IsValid();
        } else {
            size_t at = 0;
            // The MPT layout is an optional 3-digit prefix, an optional 4-digit fleet, then 2 or 3
            // user digits. "123456789" is prefix 123, fleet 4567 and user 89.
            if (text.size() == 9 || text.size() == 10) {
                n->SetDispPrefix(std::stoi(text.substr(0, 3)));
                at = 3;
            }
            // Without a typed fleet, the image's group fleet base is used, converted to a display
            // fleet.
            int fleet = datMptNum::FNToDispFN(FleetBaseOf(image, datMptNum::kGroup));
            const size_t rest = text.size() - at;
            if (rest == 6 || rest == 7) {
                fleet = std::stoi(text.substr(at, 4));
                n->SetLongUN(rest == 7 ? 1 : 0);
                n->SetGrpLast(kRangeLastIdent);
                at += 4;
            }
            const size_t userDigits = text.size() - at;
            // The count of remaining digits must match the long-user setting; otherwise the entry
            // stays invalid.
            if (userDigits == static_cast<size_t>(n->GetLongUN() ? 3 : 2)) {
                n->SetBy_DispFNUN(fleet, std::stoi(text.substr(at)));
                valid = n->IsValid();
            }
        }
        // Only a valid decode supplies the values. Prefix and ident are written in every case,
        // with 0 for anything invalid.
        if (valid) {
            decodedPrefix = n->GetPrefix();
            decodedIdent = n->GetID();
        }
    }
    *prefix = static_cast<uint8_t>(decodedPrefix);
    PutWord(ident, decodedIdent);
    return valid ? 1 : 0;
}

} // namespace

int indSelGrpDecode(const cmcEeprom& image, uint8_t* digits, uint8_t* prefix, uint8_t* ident,
                    int star)
{
    return SelGrpDecodeAs(image, digits, prefix, ident, star, CurrentModel());
}

int indSelGrpDecodeFwd(const cmcEeprom& image, uint8_t* digits, uint8_t* prefix, uint8_t* number,
                       int star)
{
    const std::string text = SelGrpDigits(digits, star);
    bool valid = text.empty();
    int p = -1;
    int n = 0;
    // Forwarding entries must be group numbers 7000..7999 with an optional prefix; a missing
    // prefix takes the own prefix.
    if (!valid && indFwdParseNumber(text, p, n) == 0 && indFwdNumberValid(p, n, 1, 0, 1, 0)) {
        valid = true;
        if (p < 0) p = image.GetByte(indAdrOwnPrefix);
    }
    // An empty string is valid but writes zeros, just as an invalid one does.
    const bool write = valid && !text.empty();
    *prefix = static_cast<uint8_t>(write ? p : 0);
    PutWord(number, write ? n : 0);
    return valid ? 1 : 0;
}

int indDecodeDialledEntry(cmcEeprom& image, uint8_t kind, int row, int modelType)
{
    const datChPlace& p = gDatChLayout.kind[kind];
    // Kinds without a base, and rows outside first..last, are skipped with result 1.
    if (p.base < 0 || row < p.first || row > p.last) return 1;
    // Rows from split on sit in the extension area. With split 10 and stride s, row 12 lies at
    // extBase + 2s.
    const int32_t adr =
        row >= p.split ? p.extBase + p.stride * (row - p.split) : p.base + p.stride * row;
    // The name, 16 bytes of packed digits, the decoded prefix byte and ident.
    const int32_t size = datChTextWidth + 19;
    // Both ends of the entry are checked before writing through the raw image data.
    if (!image.IsValidAdr(adr) || !image.IsValidAdr(adr + size - 1))
        cmcFatal("A directory entry lies outside the memory image.");
    uint8_t* digits = image.Data() + adr + datChTextWidth;
    // Only CHK_DirM entries accept '*' and '#'.
    const int star = kind == CHK_DirM ? 1 : 0;
    // The decoded prefix byte and the ident follow the 16 digit bytes, at offsets 16 and 17.
    if (modelType == indModelFwd)
        return indSelGrpDecodeFwd(image, digits, digits + 16, digits + 17, star);
    return SelGrpDecodeAs(image, digits, digits + 16, digits + 17, star, modelType);
}

void indDecodeDialledEntries(cmcEeprom& image, int modelType)
{
    // Every row of both dialled-entry kinds is decoded for the given model; the per-row results
    // are ignored.
    for (const uint8_t kind : {CHK_DirM, CHK_SelGrp}) {
        for (int row = datCh::FirstIndexOf(kind); row <= datCh::LastIndexOf(kind); ++row)
            indDecodeDialledEntry(image, kind, row, modelType);
    }
}
