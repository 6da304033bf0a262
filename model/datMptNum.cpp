/*
 * Converts one trunked radio number between its stored and shown forms and checks it. Each SetBy_
 * call fills fleet_, user_ and ident_, raises kNumberValid and then calls IsIDValid, which drops
 * the flag when the CPS or MPT check fails. CPS numbers go through blocks_: BuildBlocks derives
 * that table from plan_, and SplitID and JoinID walk it in opposite directions. MPT numbers are
 * plain arithmetic on a fleet base ident. SetKind clears the flag, so the kind is set before the
 * number, and CheckMpt reads the last idents from SetIDRanges only when it runs.
 */
#include "model/datMptNum.h"

#include <algorithm>
#include <initializer_list>

#include "common/cmcFatal.h"
#include "common/cmcStrUtil.h"

namespace
{

// Fleets per 810-ident block in each CPS block class.
constexpr std::array<int, 4> kFleetsPerBlock{2, 2, 3, 6};
// Ten blocks of 810 make up the 8100 CPS idents; with 2, 2, 3 or 6 fleets per block, a fleet spans
// 405, 405, 270 or 135 idents.
constexpr int kBlockIdents = 810;
constexpr int kCpsLastIdent = 8100;

// Value of the digits text[pos, pos + n).
int DigitsValue(const std::string& text, size_t pos, size_t n)
{
    int value = 0;
    for (size_t i = pos; i < pos + n; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

// Blanks and tabs removed; true when what is left is all digits and of one
// of the lengths.
bool TakeDigits(std::string& text, std::initializer_list<size_t> lengths)
{
    cmcStrRemoveBlanks(text);
    // An empty text matches no allowed length, so it is refused before the digit test.
    if (std::find(lengths.begin(), lengths.end(), text.size()) == lengths.end()) return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Shown user number = offset + this, by kind and length.
int UserShift(int kind, int longUN)
{
    // Kind kEither counts as individual here.
    const bool group = kind == datMptNum::kGroup;
    if (longUN) return group ? 900 : 200;
    return group ? 90 : 20;
}

} // namespace

datMptNum::datMptNum(uint8_t numberingMode, int dispPrefix, int longUN)
    : mode_(numberingMode), dispPrefix_(dispPrefix), longUN_(longUN)
{
    // CPS forces the shown prefix offset and three-digit users, so SetLongUN leaves longUN_ alone
    // afterwards.
    if (mode_ == kCps) {
        dispPrefix_ = 1;
        longUN_ = 1;
        fleet_ = 20;
        user_ = 200;
    } else {
        fleet_ = 2;
        user_ = 20;
    }
    BuildBlocks();
}

void datMptNum::SetKind(int kind)
{
    kind_ = static_cast<uint8_t>(kind);
    state_ &= ~kNumberValid;
}

void datMptNum::SetLongUN(int flag)
{
    if (mode_ != kCps) longUN_ = flag;
}

void datMptNum::SetIDRanges(int indBase, int grpBase, int indLast, int grpLast)
{
    indBase_ = indBase;
    grpBase_ = grpBase;
    indLast_ = indLast;
    grpLast_ = grpLast;
}

void datMptNum::SetFleetPlan(int a, int b, int c)
{
    // The clamps keep the counts rising within 0..10: (3, 1, 12) becomes 3, 3, 10. plan_[3] is
    // always 10, so the classes together cover all ten blocks.
    plan_[0] = std::clamp(a, 0, 10);
    plan_[1] = std::clamp(b, plan_[0], 10);
    plan_[2] = std::clamp(c, plan_[1], 10);
    plan_[3] = 10;
    BuildBlocks();
}

void datMptNum::SetPrefix(int prefix)
{
    prefix_ = prefix;
    state_ |= kPrefixSet;
}

void datMptNum::SetBy_FNUN(int fleet, int user)
{
    fleet_ = fleet;
    user_ = user;
    // In CPS, JoinID gives 0 for a fleet and user that have no ident, and CheckCps rejects 0; in
    // MPT the ident is base plus offset.
    ident_ = mode_ == kCps ? JoinID(fleet, user) : fleet + user;
    state_ |= kNumberValid;
    IsIDValid();
}

void datMptNum::SetBy_DispFNUN(int shownFleet, int shownUser)
{
    if (mode_ == kCps) {
        SetBy_FNUN(shownFleet, shownUser);
    } else {
        // MPT example: shown fleet 2001 becomes base 2, and shown user 25 of a short individual
        // becomes offset 5.
        SetBy_FNUN(DispFNToFN(shownFleet), DispUNToUN(shownUser, kind_, longUN_));
    }
}

void datMptNum::SetBy_FNDispUN(int fleetBase, int shownUser)
{
    if (mode_ == kCps) {
        // A CPS number has no fleet base: nothing valid can come of it.
        state_ &= ~kNumberValid;
        IsIDValid();
    } else {
        SetBy_FNUN(fleetBase, DispUNToUN(shownUser, kind_, longUN_));
    }
}

void datMptNum::SetBy_FNRealID(int fleetBase, int ident)
{
    if (mode_ == kCps) cmcFatal("SetBy_FNRealID\nNo support function.");
    fleet_ = fleetBase;
    ident_ = ident;
    user_ = IDToUN(fleetBase, ident);
    state_ |= kNumberValid;
    IsIDValid();
}

void datMptNum::SetBy_ID(int ident)
{
    if (mode_ != kCps) cmcFatal("SetBy_ID\nNo support function.");
    ident_ = ident;
    SplitID(ident, fleet_, user_);
    state_ |= kNumberValid;
    IsIDValid();
}

void datMptNum::SetBy_CpsText(std::string text, int kind)
{
    // 3 digits give a user on the kind's default fleet; 5 give fleet and user; 8 add a shown
    // prefix in front. For example, "32020205" gives prefix 320 (stored 120), fleet 20 and user
    // 205, which is ident 6 under the default plan.
    if (!TakeDigits(text, {3, 5, 8})) return;
    int prefix = GetDispPrefix();
    int fleet;
    int user;
    if (text.size() == 3) {
        user = DigitsValue(text, 0, 3);
        const bool group = kind == kGroup || (kind == kEither && user >= 900);
        fleet = group ? grpBase_ : indBase_;
    } else {
        const size_t at = text.size() == 8 ? 3 : 0;
        if (at) prefix = DigitsValue(text, 0, 3);
        fleet = DigitsValue(text, at, 2);
        user = DigitsValue(text, at + 2, 3);
    }
    SetDispPrefix(prefix);
    SetBy_FNUN(fleet, user);
}

void datMptNum::SetBy_MptText(std::string text, int kind)
{
    // 2 or 3 digits give a user only; 6 or 7 give a four-digit fleet and then the user; 9 or 10
    // put a shown prefix first. The digit count does not set the length: with longUN_ 0, a typed
    // 205 is offset 185, which is out of range.
    if (!TakeDigits(text, {2, 3, 6, 7, 9, 10})) return;
    int prefix = GetDispPrefix();
    int fleet;
    int user;
    if (text.size() <= 3) {
        user = DigitsValue(text, 0, text.size());
        const bool group = kind == kGroup || (kind == kEither && user >= 900);
        fleet = FNToDispFN(group ? grpBase_ : indBase_);
    } else {
        const size_t at = text.size() >= 9 ? 3 : 0;
        if (at) prefix = DigitsValue(text, 0, 3);
        fleet = DigitsValue(text, at, 4);
        user = DigitsValue(text, at + 4, text.size() - at - 4);
    }
    SetDispPrefix(prefix);
    SetBy_DispFNUN(fleet, user);
}

bool datMptNum::IsValid()
{
    // IsIDValid runs first, so its flag update happens even when the prefix is bad.
    const bool id = IsIDValid();
    return IsPrefixValid() && id;
}

bool datMptNum::IsIDValid()
{
    const bool valid = (state_ & kNumberValid) && (mode_ == kCps ? CheckCps() : CheckMpt());
    if (!valid) state_ &= ~kNumberValid;
    return valid;
}

bool datMptNum::CheckCps() const
{
    // Idents past 8100 are specials, never a fleet member.
    if (ident_ < 1 || ident_ > kCpsLastIdent) return false;
    if (kind_ == kEither) return true;
    return IsGroupID(ident_) == (kind_ == kGroup);
}

bool datMptNum::CheckMpt() const
{
    // While the last ident for the kind is still -1, every MPT number fails.
    return IsIDInRange(ident_) && IsUNInRange(user_, kind_, longUN_) && IsFNInRange(fleet_) &&
           ident_ <= GetRangeLast();
}

int datMptNum::DispUNToUN(int shown, int kind, int longUN)
{
    return shown - UserShift(kind, longUN);
}

int datMptNum::UNToDispUN(int offset, int kind, int longUN)
{
    return offset + UserShift(kind, longUN);
}

bool datMptNum::IsUNInRange(int offset, int kind, int longUN)
{
    int last;
    if (kind == kGroup) {
        // Group offsets 0..9 or 0..98 show as 90..99 or 900..998; individual offsets 0..69 or
        // 0..699 show as 20..89 or 200..899.
        last = longUN ? 98 : 9;
    } else {
        last = longUN ? 699 : 69;
    }
    return offset >= 0 && offset <= last;
}

void datMptNum::RebaseID(uint8_t* ident, int oldBase, int newBase)
{
    const int value = ident[0] << 8 | ident[1];
    if (value == 0) return;
    // Example: bytes 00 10 (16) moved from base 10 to base 20 become 00 1A (26). The result is cut
    // to 16 bits.
    const int moved = newBase + (value - oldBase);
    ident[0] = static_cast<uint8_t>(moved >> 8);
    ident[1] = static_cast<uint8_t>(moved);
}

void datMptNum::BuildBlocks()
{
    // Class i covers the blocks between the previous count and plan_[i]. Its fleet numbers count
    // as if the whole space were that class, so plan (3, 3, 10) gives class 0 fleets 20..25 up to
    // ident 2430, no class 1, and class 2 fleets 29..49 up to ident 8100.
    int before = 0;
    for (size_t i = 0; i < blocks_.size(); ++i) {
        const int count = plan_[i];
        if (count == before) {
            blocks_[i] = {0, 0, 0};
        } else {
            const int r = kFleetsPerBlock[i];
            // An empty class keeps idents 0, so SplitID passes over it and JoinID skips it.
            blocks_[i] = {before * r + 20, count * r + 19, count * kBlockIdents};
        }
        before = count;
    }
}

void datMptNum::SplitID(int ident, int& fleet, int& user) const
{
    ident = std::clamp(ident, 1, kCpsLastIdent);
    fleet = 0;
    user = 0;
    size_t cls = 0;
    while (cls < blocks_.size() && blocks_[cls].idents < ident)
        ++cls;
    if (cls == blocks_.size()) return;

    int offset;
    int individuals;
    if (cls == 0) {
        // A pair of fleets per block: the even one has 700 individuals and
        // 100 groups, the odd one only 10 groups.
        offset = (ident - 1) % kBlockIdents;
        fleet = (ident - 1) / kBlockIdents * 2 + 20;
        individuals = 700;
        if (offset >= 800) {
            ++fleet;
            offset -= 800;
            individuals = 0;
        }
    } else {
        const int perFleet = kBlockIdents / kFleetsPerBlock[cls];
        fleet = (ident - 1) / perFleet + 20;
        offset = (ident - 1) % perFleet;
        // Seven eighths of the idents, rounded down, are individuals: with 135 per fleet that
        // gives 118 individuals (users 200..317) and 17 groups from 900.
        individuals = 7 * perFleet / 8;
    }
    user = offset < individuals ? offset + 200 : offset - individuals + 900;
}

int datMptNum::JoinID(int fleet, int user) const
{
    size_t cls = 0;
    while (cls < blocks_.size() && (blocks_[cls].idents == 0 || fleet < blocks_[cls].firstFleet ||
                                    fleet > blocks_[cls].lastFleet)) {
        ++cls;
    }
    if (cls == blocks_.size()) return 0;

    int base;
    int groups;
    if (cls == 0) {
        base = (fleet - 20) / 2 * kBlockIdents + 1;
        groups = base + (fleet % 2 == 0 ? 700 : 800);
    } else {
        const int perFleet = kBlockIdents / kFleetsPerBlock[cls];
        base = perFleet * (fleet - 20) + 1;
        groups = base + 7 * perFleet / 8;
    }
    // Users 200..899 are individuals; any other value counts from the group start, with 900 as the
    // first group.
    const int ident = user >= 200 && user <= 899 ? base + user - 200 : groups + user - 900;

    // Users past their fleet's part land in another number.
    if (ident < 1 || ident > kCpsLastIdent) return 0;
    int checkFleet;
    int checkUser;
    // The round trip rejects users past their fleet's share. In the 135-ident fleet 20, user 330
    // gives ident 131, which splits back as user 912, so the result is 0.
    SplitID(ident, checkFleet, checkUser);
    return checkFleet == fleet && checkUser == user ? ident : 0;
}

bool datMptNum::IsGroupID(int ident) const
{
    int fleet;
    int user;
    SplitID(ident, fleet, user);
    return user > 899;
}
