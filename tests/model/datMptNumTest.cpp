/*
 * Tests datMptNum, which converts between stored idents, fleets, user numbers, prefixes and their
 * shown forms under two numbering schemes, MPT 1343 and CPS. Static helpers cover the MPT fleet
 * and user-offset arithmetic and range checks. Instance tests build numbers the way MptNumber and
 * CpsNumber do: scheme and flags in the constructor, then ranges, kind and a stored prefix, all
 * before any SetBy_ call. Validity is judged when a number is set, so a later SetKind or range
 * change can drop it but never restores it. CPS tests also check how a fleet plan splits idents 1
 * to 8100 into fleets and users, and how they join back.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "model/datMptNum.h"

namespace
{

// In these cases kEither takes the individual offsets and ranges.
constexpr int kInd = datMptNum::kIndividual;
constexpr int kGrp = datMptNum::kGroup;
constexpr int kAny = datMptNum::kEither;

// An MPT 1343 number as the converters build it: fleets and last idents from
// the image, prefix stored.
datMptNum MptNumber(int kind, int longUN, int indBase, int grpBase, int indLast, int grpLast,
                    int dispPrefix = 0)
{
    // The second constructor argument is the display-prefix flag and the third turns on
    // three-digit user numbers; SetPrefix(0) also marks the prefix as set, which IsPrefixValid
    // requires.
    datMptNum n(datMptNum::kMpt1343, dispPrefix, longUN);
    n.SetIDRanges(indBase, grpBase, indLast, grpLast);
    n.SetKind(kind);
    n.SetPrefix(0);
    return n;
}

datMptNum CpsNumber(int kind, std::array<int, 3> plan = {0, 0, 0})
{
    datMptNum n(datMptNum::kCps, 0, 0);
    // The first two range values are the fleets that text without a fleet falls back to: 25 for
    // individuals and 30 for groups.
    n.SetIDRanges(25, 30, 899, 999);
    n.SetFleetPlan(plan[0], plan[1], plan[2]);
    n.SetKind(kind);
    n.SetPrefix(1);
    return n;
}

} // namespace

// Shown fleet = base / 2 + 2000 with integer division, so base 8100 shows as 6050 and shown 2500
// gives base 1000.
TEST(datMptNum, MptFleetNumbersShowHalfTheBasePlus2000)
{
    struct Case {
        int shown;
        int base;
    };
    for (Case c : {Case{2001, 2}, Case{6050, 8100}, Case{2500, 1000}, Case{2000, 0}}) {
        EXPECT_EQ(datMptNum::DispFNToFN(c.shown), c.base) << c.shown;
        EXPECT_EQ(datMptNum::FNToDispFN(c.base), c.shown) << c.base;
    }
    // An odd base shows as the fleet number of the even base below it.
    EXPECT_EQ(datMptNum::FNToDispFN(3), 2001);
}

// An offset is the shown number minus the first user for its kind and length: 20 for short
// individuals, 200 for long individuals, 90 for short groups and 900 for long groups. Out-of-range
// values still round-trip, as 19 gives -1 and 90 gives 70, so only IsUNInRange rejects them. The
// long group range stops at offset 98, shown 998.
TEST(datMptNum, MptUserNumbersShiftByKindAndLength)
{
    struct Case {
        int kind;
        int longUN;
        int shown;
        int offset;
        bool inRange;
    };
    const Case cases[] = {
        {kInd, 0, 20, 0, true},     {kInd, 0, 89, 69, true},    {kInd, 0, 90, 70, false},
        {kInd, 0, 19, -1, false},   {kInd, 1, 200, 0, true},    {kInd, 1, 899, 699, true},
        {kInd, 1, 900, 700, false}, {kGrp, 0, 90, 0, true},     {kGrp, 0, 99, 9, true},
        {kGrp, 0, 100, 10, false},  {kGrp, 1, 900, 0, true},    {kGrp, 1, 998, 98, true},
        {kGrp, 1, 999, 99, false},  {kGrp, 1, 899, -1, false},  {kAny, 0, 20, 0, true},
        {kAny, 1, 899, 699, true},  {kAny, 1, 900, 700, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "kind " << c.kind << " long " << c.longUN << " shown " << c.shown);
        EXPECT_EQ(datMptNum::DispUNToUN(c.shown, c.kind, c.longUN), c.offset);
        EXPECT_EQ(datMptNum::UNToDispUN(c.offset, c.kind, c.longUN), c.shown);
        EXPECT_EQ(datMptNum::IsUNInRange(c.offset, c.kind, c.longUN), c.inRange);
    }
}

TEST(datMptNum, MptIdentAndFleetBaseRangeIs2To8100)
{
    // Both 2 and 8100 are inclusive ends for idents and for fleet bases.
    for (int v : {2, 8100}) {
        EXPECT_TRUE(datMptNum::IsIDInRange(v)) << v;
        EXPECT_TRUE(datMptNum::IsFNInRange(v)) << v;
    }
    for (int v : {1, 8101, 0, -2}) {
        EXPECT_FALSE(datMptNum::IsIDInRange(v)) << v;
        EXPECT_FALSE(datMptNum::IsFNInRange(v)) << v;
    }
}

TEST(datMptNum, MptNumberValidity)
{
    // Ident = fleet base + user offset, so short individual 89 gives 2 + 69 = 71 and short group
    // 99 gives 1000 + 9 = 1009. A number is valid only if its user is in range, its ident does not
    // pass its kind's last ident, and its ident and fleet base lie in 2 to 8100. Shown fleet 2000
    // fails on base 0, and shown fleet 6050 with user 21 fails on ident 8100 + 1 = 8101.
    struct Case {
        const char* what;
        int kind;
        int longUN;
        int indLast;
        int grpLast;
        int shownFleet;
        int shownUser;
        int ident;
        bool valid;
    };
    // Individual fleet base 2 (fleet 2001), group fleet base 1000 (fleet 2500).
    const Case cases[] = {
        {"first short individual", kInd, 0, 71, 1009, 2001, 20, 2, true},
        {"last short individual", kInd, 0, 71, 1009, 2001, 89, 71, true},
        {"short individual 90", kInd, 0, 8100, 1009, 2001, 90, 72, false},
        {"short individual 19", kInd, 0, 8100, 1009, 2001, 19, 1, false},
        {"long individual 200", kInd, 1, 701, 1098, 2001, 200, 2, true},
        {"long individual 899", kInd, 1, 701, 1098, 2001, 899, 701, true},
        {"long individual 900", kInd, 1, 8100, 1098, 2001, 900, 702, false},
        {"short group 99", kGrp, 0, 71, 1009, 2500, 99, 1009, true},
        {"short group 100", kGrp, 0, 71, 8100, 2500, 100, 1010, false},
        {"long group 998", kGrp, 1, 701, 1098, 2500, 998, 1098, true},
        {"long group 999", kGrp, 1, 701, 8100, 2500, 999, 1099, false},
        {"above the individual last ident", kInd, 0, 32, 8100, 2001, 51, 33, false},
        {"at the individual last ident", kInd, 0, 32, 8100, 2001, 50, 32, true},
        {"above the group last ident", kGrp, 0, 8100, 1004, 2500, 95, 1005, false},
        {"group judged by the group last", kGrp, 0, 2, 1009, 2500, 95, 1005, true},
        {"either kind is individual", kAny, 0, 71, 1000, 2001, 89, 71, true},
        {"fleet base 0", kInd, 0, 8100, 8100, 2000, 22, 2, false},
        {"ident past 8100", kInd, 0, 9000, 9000, 6050, 21, 8101, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fleet bases stay at 2 and 1000 while the last idents vary, so the last-ident limit is
        // tested apart from the user range.
        datMptNum n = MptNumber(c.kind, c.longUN, 2, 1000, c.indLast, c.grpLast);
        n.SetBy_DispFNUN(c.shownFleet, c.shownUser);
        EXPECT_EQ(n.GetID(), c.ident);
        EXPECT_EQ(n.IsValid(), c.valid);
        EXPECT_EQ(n.IsIDValid(), c.valid);
        if (c.valid) {
            EXPECT_EQ(n.GetDispFN(), c.shownFleet);
            EXPECT_EQ(n.GetDispUN(), c.shownUser);
        }
    }
}

TEST(datMptNum, MptNumberFromStoredIdentShowsFleetAndUser)
{
    datMptNum n = MptNumber(kInd, 0, 2, 1000, 71, 1009);
    // With fleet base 2, ident 7 is offset 5, shown as 5 + 20 = 25.
    n.SetBy_FNRealID(2, 7);
    EXPECT_TRUE(n.IsValid());
    EXPECT_EQ(n.GetFN(), 2);
    EXPECT_EQ(n.GetUN(), 5);
    EXPECT_EQ(n.GetDispFN(), 2001);
    EXPECT_EQ(n.GetDispUN(), 25);

    // The same ident read as a three-digit number of a fleet further down.
    datMptNum g = MptNumber(kGrp, 1, 2, 1000, 701, 1098);
    // Ident 1050 in base 1000 is offset 50, shown in the long group form as 950.
    g.SetBy_FNRealID(1000, 1050);
    EXPECT_TRUE(g.IsValid());
    EXPECT_EQ(g.GetDispFN(), 2500);
    EXPECT_EQ(g.GetDispUN(), 950);

    // An ident below its fleet base is no member of the fleet.
    g.SetBy_FNRealID(1000, 999);
    EXPECT_FALSE(g.IsValid());
}

TEST(datMptNum, MptNumberFromFleetBaseAndShownUser)
{
    datMptNum n = MptNumber(kInd, 0, 2, 1000, 71, 1009);
    // The fleet given here is a base, not the shown 2001: ident 2 + (25 - 20) = 7.
    n.SetBy_FNDispUN(2, 25);
    EXPECT_EQ(n.GetFN(), 2);
    EXPECT_EQ(n.GetUN(), 5);
    EXPECT_EQ(n.GetID(), 7);
    EXPECT_TRUE(n.IsValid());
}

TEST(datMptNumDeathTest, WrongSchemeEndsTheProgram)
{
    datMptNum cps(datMptNum::kCps, 1, 1);
    // A setter the scheme does not support prints its name and a message, then exits with code 3;
    // the regex escapes the final dot.
    EXPECT_EXIT(cps.SetBy_FNRealID(2, 7), ::testing::ExitedWithCode(3),
                "SetBy_FNRealID\nNo support function\\.");
    datMptNum mpt(datMptNum::kMpt1343, 1, 0);
    EXPECT_EXIT(mpt.SetBy_ID(7), ::testing::ExitedWithCode(3), "SetBy_ID\nNo support function\\.");
}

TEST(datMptNum, ValidityNeedsTheNumberSetForTheCurrentKind)
{
    datMptNum n = MptNumber(kInd, 0, 2, 1000, 71, 1009);
    n.SetBy_DispFNUN(2001, 25);
    ASSERT_TRUE(n.IsValid());
    // Setting the kind again, even to the same value, drops validity while the ident stays.
    n.SetKind(kInd);
    EXPECT_FALSE(n.IsIDValid());
    EXPECT_EQ(n.GetID(), 7);

    // Never valid before a number was set.
    datMptNum fresh = MptNumber(kInd, 0, 2, 1000, 71, 1009);
    EXPECT_FALSE(fresh.IsIDValid());

    // A number that failed once stays invalid when the ranges widen.
    n.SetBy_DispFNUN(2001, 89);
    // A limit of 50 rejects ident 71, and raising it to 8100 does not make the number valid again.
    n.SetIndLast(50);
    EXPECT_FALSE(n.IsIDValid());
    n.SetIndLast(8100);
    EXPECT_FALSE(n.IsIDValid());
}

TEST(datMptNum, RangeFirstAndLastFollowTheKind)
{
    datMptNum n(datMptNum::kMpt1343, 0, 0);
    // Both report -1 until SetIDRanges supplies bases and last idents.
    EXPECT_EQ(n.GetRangeFirst(), -1);
    EXPECT_EQ(n.GetRangeLast(), -1);
    n.SetIDRanges(2, 1000, 71, 1009);
    struct Case {
        int kind;
        int first;
        int last;
    };
    for (Case c : {Case{kInd, 2, 71}, Case{kGrp, 1000, 1009}, Case{kAny, 2, 71}}) {
        n.SetKind(c.kind);
        EXPECT_EQ(n.GetRangeFirst(), c.first) << c.kind;
        EXPECT_EQ(n.GetRangeLast(), c.last) << c.kind;
    }
    n.SetGrpLast(8100);
    n.SetIndLast(500);
    // A changed last ident shows at once in GetRangeLast for the current kind.
    EXPECT_EQ(n.GetRangeLast(), 500);
    n.SetKind(kGrp);
    EXPECT_EQ(n.GetRangeLast(), 8100);
}

TEST(datMptNum, PrefixShowsPlus200WithTheDisplayFlag)
{
    datMptNum plain(datMptNum::kMpt1343, 0, 0);
    // With display flag 0 the shown and stored prefixes are equal; with flag 1 the shown form adds
    // 200, so 203 stores 3.
    plain.SetDispPrefix(3);
    EXPECT_EQ(plain.GetPrefix(), 3);
    EXPECT_EQ(plain.GetDispPrefix(), 3);

    datMptNum shown(datMptNum::kMpt1343, 1, 0);
    shown.SetDispPrefix(203);
    EXPECT_EQ(shown.GetPrefix(), 3);
    EXPECT_EQ(shown.GetDispPrefix(), 203);

    // CPS numbering always shows the +200 form and three-digit users.
    datMptNum cps(datMptNum::kCps, 0, 0);
    // CPS adds 200 without the flag and keeps long user numbers on, ignoring SetLongUN(0), which
    // MPT numbers obey.
    EXPECT_EQ(cps.PrefixToDisp(3), 203);
    EXPECT_EQ(cps.DispToPrefix(203), 3);
    EXPECT_EQ(cps.GetLongUN(), 1);
    cps.SetLongUN(0);
    EXPECT_EQ(cps.GetLongUN(), 1);
    datMptNum mpt(datMptNum::kMpt1343, 0, 1);
    mpt.SetLongUN(0);
    EXPECT_EQ(mpt.GetLongUN(), 0);
}

TEST(datMptNum, PrefixValidOnlyOnceSetAndWithin0To127)
{
    datMptNum n(datMptNum::kMpt1343, 0, 0);
    EXPECT_FALSE(n.IsPrefixValid()); // prefix 0, but never set
    struct Case {
        int prefix;
        bool valid;
    };
    for (Case c : {Case{0, true}, Case{127, true}, Case{128, false}, Case{-1, false}}) {
        n.SetPrefix(c.prefix);
        EXPECT_EQ(n.IsPrefixValid(), c.valid) << c.prefix;
    }

    // A valid number with a bad prefix is not valid as a whole.
    datMptNum m = MptNumber(kInd, 0, 2, 1000, 71, 1009);
    m.SetBy_DispFNUN(2001, 25);
    // IsValid includes the prefix check, while IsIDValid does not.
    m.SetPrefix(200);
    EXPECT_FALSE(m.IsValid());
    EXPECT_TRUE(m.IsIDValid());
}

TEST(datMptNum, MptTextTakesUserFleetAndPrefixByLength)
{
    // Text is digits, with whitespace ignored, and its length alone fixes the split. 2 or 3 digits
    // are a user in the kind's fleet base, 6 or 7 put a four-digit shown fleet in front, and 9 or
    // 10 put a three-digit shown prefix before that. "210300125" gives prefix 210 - 200 = 10, base
    // (3001 - 2000) * 2 = 2002 and ident 2002 + 5 = 2007. "300125" read as long gives 2002 + 25 -
    // 200 = 1827.
    struct Case {
        const char* text;
        int kind;
        int longUN;
        int prefix;
        int base;
        int ident;
        bool valid;
    };
    // Individual base 2 (fleet 2001), group base 1000 (fleet 2500); prefixes
    // shown + 200, stored prefix 5 before the text.
    const Case cases[] = {
        {"25", kInd, 0, 5, 2, 7, true},
        {"250", kInd, 1, 5, 2, 52, true},
        {"95", kGrp, 0, 5, 1000, 1005, true},
        {"950", kGrp, 1, 5, 1000, 1050, true},
        {"25", kAny, 0, 5, 2, 7, true},
        {"300125", kInd, 0, 5, 2002, 2007, true},
        {"3001250", kInd, 1, 5, 2002, 2052, true},
        {"250095", kGrp, 0, 5, 1000, 1005, true},
        {"210300125", kInd, 0, 10, 2002, 2007, true},
        {"2103001250", kInd, 1, 10, 2002, 2052, true},
        {" 30 01\t25 ", kInd, 0, 5, 2002, 2007, true},
        // The short/long choice is the caller's: a long user in a short number
        // is out of range.
        {"250", kInd, 0, 5, 2, 232, false},
        {"300125", kInd, 1, 5, 2002, 1827, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Display flag 1 reads text prefixes in the +200 form; last idents of 8100 leave only the
        // user range and fleet to decide validity.
        datMptNum n = MptNumber(c.kind, c.longUN, 2, 1000, 8100, 8100, 1);
        n.SetPrefix(5);
        n.SetBy_MptText(c.text, c.kind);
        EXPECT_EQ(n.GetPrefix(), c.prefix);
        EXPECT_EQ(n.GetFN(), c.base);
        EXPECT_EQ(n.GetID(), c.ident);
        EXPECT_EQ(n.IsValid(), c.valid);
    }
}

TEST(datMptNum, MptTextOfEitherKindTakesTheGroupFleetFor900Up)
{
    datMptNum n = MptNumber(kAny, 1, 2, 1000, 8100, 8100);
    // With either kind, a user of 900 or more takes the group base 1000 and lower users take the
    // individual base 2.
    n.SetBy_MptText("900", kAny);
    EXPECT_EQ(n.GetFN(), 1000);
    n.SetBy_MptText("899", kAny);
    EXPECT_EQ(n.GetFN(), 2);
}

TEST(datMptNum, MptTextOfOtherShapesChangesNothing)
{
    // Rejected lengths are 0, 1, 4, 5, 8 and 11, along with letters and signs; each leaves the
    // prefix, ident and validity as SetBy_DispFNUN left them.
    for (const char* text :
         {"", "5", "1234", "12345", "12345678", "12345678901", "2a", "30012x", "-25", "+25"}) {
        SCOPED_TRACE(text);
        datMptNum n = MptNumber(kInd, 0, 2, 1000, 71, 1009);
        n.SetPrefix(5);
        n.SetBy_DispFNUN(2001, 25);
        n.SetBy_MptText(text, kInd);
        EXPECT_EQ(n.GetPrefix(), 5);
        EXPECT_EQ(n.GetID(), 7);
        EXPECT_TRUE(n.IsValid());
    }
}

TEST(datMptNum, RebaseMovesANonZeroIdentWithItsFleet)
{
    struct Case {
        std::array<uint8_t, 2> before;
        int oldBase;
        int newBase;
        std::array<uint8_t, 2> after;
    };
    const Case cases[] = {
        {{0x00, 0x07}, 2, 100, {0x00, 0x69}},
        {{0x00, 0xFA}, 2, 10, {0x01, 0x02}}, // carries into the high byte
        {{0x1F, 0xA4}, 8000, 2, {0x00, 0x66}},
        {{0x00, 0x00}, 2, 100, {0x00, 0x00}}, // no number stays no number
    };
    for (const Case& c : cases) {
        std::array<uint8_t, 2> ident = c.before;
        // The ident is two bytes, high byte first, and moves by newBase - oldBase: 7 - 2 + 100 =
        // 105 (0x69), 250 - 2 + 10 = 258 (0x0102) and 8100 - 8000 + 2 = 102 (0x66); zero is left
        // alone.
        datMptNum::RebaseID(ident.data(), c.oldBase, c.newBase);
        EXPECT_EQ(ident, c.after) << c.oldBase << " -> " << c.newBase;
    }
}

TEST(datMptNum, FleetPlanCountsAreClampedAndOrdered)
{
    struct Case {
        std::array<int, 3> in;
        std::array<int, 3> out;
    };
    const Case cases[] = {
        {{5, 3, 12}, {5, 5, 10}}, {{-1, -5, -2}, {0, 0, 0}}, {{11, 11, 11}, {10, 10, 10}},
        {{2, 7, 4}, {2, 7, 7}},   {{0, 0, 0}, {0, 0, 0}},    {{10, 0, 0}, {10, 10, 10}},
    };
    for (const Case& c : cases) {
        datMptNum n(datMptNum::kCps, 1, 1);
        // Each count is clamped to 0..10 and then raised to at least the count before it, so {5,
        // 3, 12} becomes {5, 5, 10} and {10, 0, 0} becomes {10, 10, 10}.
        n.SetFleetPlan(c.in[0], c.in[1], c.in[2]);
        EXPECT_EQ(n.GetFleetPlan(), c.out) << c.in[0] << "," << c.in[1] << "," << c.in[2];
    }
    EXPECT_EQ(datMptNum(datMptNum::kCps, 1, 1).GetFleetPlan(), (std::array<int, 3>{0, 0, 0}));
}

TEST(datMptNum, CpsIdentSplitsIntoFleetAndUserByPlan)
{
    struct Case {
        std::array<int, 3> plan;
        int ident;
        int fleet;
        int user;
    };
    // In these cases the plan counts act as cumulative ends in blocks of 810 idents. Plan {2, 5,
    // 7} makes idents 1 to 1620 large pairs, 1621 to 4050 fleets of 405, 4051 to 5670 fleets of
    // 270, and the rest fleets of 135. Within a class the fleet is 20 + (ident - 1) / size, so
    // 1621 gives 20 + 1620 / 405 = 24 and 4051 gives 20 + 4050 / 270 = 35.
    const Case cases[] = {
        // All small fleets: 135 idents each, 118 individuals then 17 groups.
        {{0, 0, 0}, 1, 20, 200},
        {{0, 0, 0}, 118, 20, 317},
        {{0, 0, 0}, 119, 20, 900},
        {{0, 0, 0}, 135, 20, 916},
        {{0, 0, 0}, 136, 21, 200},
        {{0, 0, 0}, 8100, 79, 916},
        // All large fleets: a pair per 810 idents, the odd one groups only.
        {{10, 10, 10}, 1, 20, 200},
        {{10, 10, 10}, 700, 20, 899},
        {{10, 10, 10}, 701, 20, 900},
        {{10, 10, 10}, 800, 20, 999},
        {{10, 10, 10}, 801, 21, 900},
        {{10, 10, 10}, 810, 21, 909},
        {{10, 10, 10}, 811, 22, 200},
        {{10, 10, 10}, 8100, 39, 909},
        // Mixed: each class numbers its fleets as if the whole range were of
        // its size, so fleet numbers jump between classes.
        {{2, 5, 7}, 1620, 23, 909},
        {{2, 5, 7}, 1621, 24, 200}, // middle: 405 idents, 354 individuals
        {{2, 5, 7}, 1974, 24, 553},
        {{2, 5, 7}, 1975, 24, 900},
        {{2, 5, 7}, 2025, 24, 950},
        {{2, 5, 7}, 4051, 35, 200}, // small: 270 idents, 236 individuals
        {{2, 5, 7}, 4287, 35, 900},
        {{2, 5, 7}, 5671, 62, 200}, // smallest
        {{1, 1, 2}, 811, 23, 200},  // no middle class at all
        // Idents outside 1..8100 are read as the nearest end.
        {{0, 0, 0}, 0, 20, 200},
        {{0, 0, 0}, 8150, 79, 916},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "plan " << c.plan[0] << "," << c.plan[1] << ","
                                          << c.plan[2] << " ident " << c.ident);
        datMptNum n = CpsNumber(kAny, c.plan);
        int fleet = -1;
        int user = -1;
        n.SplitID(c.ident, fleet, user);
        EXPECT_EQ(fleet, c.fleet);
        EXPECT_EQ(user, c.user);
        // An ident is a group exactly when its user number is above 899.
        EXPECT_EQ(n.IsGroupID(c.ident), c.user > 899);
    }
}

TEST(datMptNum, CpsEveryIdentJoinsBackFromItsFleetAndUser)
{
    const std::array<int, 3> plans[] = {{0, 0, 0}, {10, 10, 10}, {2, 5, 7},
                                        {1, 1, 2}, {0, 3, 3},    {3, 3, 10}};
    for (const auto& plan : plans) {
        SCOPED_TRACE(::testing::Message()
                     << "plan " << plan[0] << "," << plan[1] << "," << plan[2]);
        datMptNum n = CpsNumber(kAny, plan);
        int failures = 0;
        // Every ident from 1 to 8100 must split into a two-digit fleet and a user in 200 to 999,
        // then join back to itself; failures stop at five per plan to keep the output short.
        for (int ident = 1; ident <= 8100 && failures < 5; ++ident) {
            int fleet;
            int user;
            n.SplitID(ident, fleet, user);
            const bool twoDigitFleet = fleet >= 20 && fleet <= 99;
            const bool knownUser = (user >= 200 && user <= 899) || (user >= 900 && user <= 999);
            const int joined = n.JoinID(fleet, user);
            if (!twoDigitFleet || !knownUser || joined != ident) {
                ADD_FAILURE() << "ident " << ident << " -> " << fleet << "/" << user << " -> "
                              << joined;
                ++failures;
            }
        }
    }
}

TEST(datMptNum, CpsPairsOutsideTheirFleetJoinToNothing)
{
    struct Case {
        std::array<int, 3> plan;
        int fleet;
        int user;
    };
    const Case cases[] = {
        {{10, 10, 10}, 21, 200}, // odd large fleet has no individuals
        {{10, 10, 10}, 21, 910}, // and only ten groups
        {{10, 10, 10}, 40, 200}, // past the last fleet
        {{0, 0, 0}, 20, 318},    // past the individual part
        {{0, 0, 0}, 20, 917},    // past the group part
        {{0, 0, 0}, 19, 200},    {{0, 0, 0}, 80, 200}, {{0, 0, 0}, 20, 199}, {{0, 0, 0}, 20, 1000},
        {{0, 0, 0}, 0, 200},     {{1, 1, 2}, 22, 200}, // a fleet number between classes
    };
    for (const Case& c : cases) {
        datMptNum n = CpsNumber(kAny, c.plan);
        // JoinID gives 0 for pairs that SplitID never produces; under {1, 1, 2} the large pair
        // uses fleets 20 and 21 and the small class starts at 23, so fleet 22 belongs to no class.
        EXPECT_EQ(n.JoinID(c.fleet, c.user), 0) << c.fleet << "/" << c.user;
    }
    // 21/909 is the last group of the first large pair, ident 810.
    EXPECT_EQ(CpsNumber(kAny, {10, 10, 10}).JoinID(21, 909), 810);
}

TEST(datMptNum, CpsNumberValidityByKind)
{
    struct Case {
        int kind;
        int fleet;
        int user;
        bool valid;
    };
    // Individuals need users 200 to 899 and groups need 900 and up, while either kind takes both.
    // Under the all-small plan, user 318 and fleet 80 lie outside every fleet. The shown fleet and
    // user keep what was set even when the number is invalid.
    const Case cases[] = {
        {kInd, 20, 250, true},  {kInd, 20, 900, false}, {kGrp, 20, 900, true},
        {kGrp, 20, 250, false}, {kAny, 20, 250, true},  {kAny, 20, 900, true},
        {kAny, 20, 318, false}, {kAny, 80, 200, false},
    };
    for (const Case& c : cases) {
        datMptNum n = CpsNumber(c.kind);
        n.SetBy_DispFNUN(c.fleet, c.user);
        EXPECT_EQ(n.IsValid(), c.valid) << c.kind << " " << c.fleet << "/" << c.user;
        EXPECT_EQ(n.GetDispFN(), c.fleet);
        EXPECT_EQ(n.GetDispUN(), c.user);
    }
}

TEST(datMptNum, CpsNumberFromStoredIdent)
{
    struct Case {
        int kind;
        int ident;
        int fleet;
        int user;
        bool valid;
    };
    const Case cases[] = {
        {kInd, 1, 20, 200, true},
        {kGrp, 119, 20, 900, true},
        {kInd, 119, 20, 900, false},
        {kAny, 0, 20, 200, false},
        // Specials and unused idents past 8100 belong to no fleet.
        {kAny, 8150, 79, 916, false},
    };
    for (const Case& c : cases) {
        datMptNum n = CpsNumber(c.kind);
        // SetBy_ID splits the ident with the plan, so 0 and 8150 read as the nearest ends yet stay
        // invalid.
        n.SetBy_ID(c.ident);
        EXPECT_EQ(n.GetID(), c.ident);
        EXPECT_EQ(n.GetFN(), c.fleet) << c.ident;
        EXPECT_EQ(n.GetUN(), c.user) << c.ident;
        EXPECT_EQ(n.IsValid(), c.valid) << c.ident;
    }

    // A user number against a fleet base means nothing in CPS numbering.
    datMptNum n = CpsNumber(kInd);
    n.SetBy_ID(1);
    // Under CPS, SetBy_FNDispUN leaves the number invalid.
    n.SetBy_FNDispUN(20, 200);
    EXPECT_FALSE(n.IsValid());
}

TEST(datMptNum, CpsTextTakesUserFleetAndPrefixByLength)
{
    // Text is digits, with whitespace ignored. 3 digits are a user in the default fleet for that
    // user, 25 below 900 and 30 from 900. 5 digits put a two-digit fleet in front, and 8 put a
    // three-digit shown prefix before that. "20320250" stores 203 - 200 = 3, while "12720250"
    // stores -73, which is invalid. "899" fails because fleet 25 of the all-small plan has
    // individuals only up to 317.
    struct Case {
        const char* text;
        int kind;
        int prefix;
        int fleet;
        int user;
        bool valid;
    };
    // Default individual fleet 25, default group fleet 30, stored prefix 1.
    const Case cases[] = {
        {"250", kInd, 1, 25, 250, true},       {"905", kGrp, 1, 30, 905, true},
        {"900", kAny, 1, 30, 900, true},       {"899", kAny, 1, 25, 899, false},
        {"250", kAny, 1, 25, 250, true},       {"40210", kInd, 1, 40, 210, true},
        {" 40 2\t10", kInd, 1, 40, 210, true}, {"20320250", kInd, 3, 20, 250, true},
        {"20320905", kInd, 3, 20, 905, false}, {"12720250", kInd, -73, 20, 250, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        datMptNum n = CpsNumber(c.kind);
        n.SetBy_CpsText(c.text, c.kind);
        EXPECT_EQ(n.GetPrefix(), c.prefix);
        EXPECT_EQ(n.GetDispPrefix(), c.prefix + 200);
        EXPECT_EQ(n.GetFN(), c.fleet);
        EXPECT_EQ(n.GetUN(), c.user);
        EXPECT_EQ(n.IsValid(), c.valid);
    }
}

TEST(datMptNum, CpsTextOfOtherShapesChangesNothing)
{
    // Only lengths 3, 5 and 8 are read, so these texts leave the number from SetBy_ID(1)
    // unchanged.
    for (const char* text : {"", "25", "1234", "123456", "1234567", "123456789", "2a0", "-2500"}) {
        SCOPED_TRACE(text);
        datMptNum n = CpsNumber(kInd);
        n.SetBy_ID(1);
        n.SetBy_CpsText(text, kInd);
        EXPECT_EQ(n.GetPrefix(), 1);
        EXPECT_EQ(n.GetID(), 1);
        EXPECT_TRUE(n.IsValid());
    }
}
