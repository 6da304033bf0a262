/*
 * Checks the converters and decoders for trunked numbering. They read their settings from a
 * cmcEeprom image and write idents, fleet bases, prefixes and type bits back into it.
 * gEnviron->ModelType picks the scheme: the fixture sets MPT, Cps() switches to CPS and writes its
 * fleet plan and default fleets, and one test switches to FWD. Two-byte values are big-endian
 * words handled by the Word helpers, and At hands converters pointers straight into the image, so
 * their writes show in later reads. indSelGrpDecodeTest packs dial digits into nibbles to check
 * indSelGrpDecode and indSelGrpDecodeFwd.
 */
#include "model/indConvMpt.h"

#include <gtest/gtest.h>

#include <QObject>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "common/cmcCellCapsule.h"
#include "common/cmcCellObj.h"
#include "common/cmcEeprom.h"
#include "model/CellHostFixture.h"
#include "model/ConvFixture.h"
#include "model/datMptNum.h"
#include "model/indModelInfo.h"

namespace
{

// An image of this series with the numbering settings of one network, and
// capsules as a sheet hands them over.
class indConvMptTest : public CellHostFixture, public SheetCapsules
{
protected:
    // In the cases below, short MPT numbers map as ident = base + (user - 20) for individuals and
    // base + (user - 90) for groups, so user 25 of base 2 is 7 and group 95 of base 60 is 65.
    void SetUp() override
    {
        CellHostFixture::SetUp();
        Texts({});
        gEnviron->ModelType = indModelMpt;
        // The size must be set before any SetByte below.
        image.SetSize(indImageSize);
        // MPT: individuals from base 2 up to user 89, groups from base 60 up to user 99.
        Word(indAdrIndFleetBase, 2);
        Word(indAdrIndLastUser, 89);
        Word(indAdrGrpFleetBase, 60);
        Word(indAdrGrpLastUser, 99);
        image.SetByte(indAdrOwnPrefix, 3);
    }

    // Also writes default fleet 20 for individuals and 21 for groups; three-digit CPS entries fall
    // back on these.
    void Cps(int a = 0, int b = 0, int c = 0)
    {
        gEnviron->ModelType = indModelCps;
        image.SetByte(indAdrFleetPlan, static_cast<uint8_t>(a));
        image.SetByte(indAdrFleetPlan + 1, static_cast<uint8_t>(b));
        image.SetByte(indAdrFleetPlan + 2, static_cast<uint8_t>(c));
        image.SetByte(indAdrCpsDefaultIndFleet, 20);
        image.SetByte(indAdrCpsDefaultGrpFleet, 21);
    }

    // High byte first: 940 is written as 0x03, 0xAC.
    void Word(int32_t adr, int v)
    {
        image.SetByte(adr, static_cast<uint8_t>(v >> 8));
        image.SetByte(adr + 1, static_cast<uint8_t>(v));
    }
    int Word(int32_t adr) const { return image.GetByte(adr) << 8 | image.GetByte(adr + 1); }
    // The pointer goes straight into the image, so what a converter stores is what Word(adr) reads
    // back.
    uint8_t* At(int32_t adr) { return image.Data() + adr; }
    // Same byte order, for two-byte arrays held outside the image.
    static int Word(const uint8_t* p) { return p[0] << 8 | p[1]; }

    cmcEeprom image;
};

TEST_F(indConvMptTest, CreatedNumberTakesTheImageSettings)
{
    std::unique_ptr<datMptNum> ind(indCreateMptNum(image, datMptNum::kIndividual));
    EXPECT_EQ(ind->GetKind(), datMptNum::kIndividual);
    EXPECT_EQ(ind->GetLongUN(), 0);
    EXPECT_EQ(ind->GetRangeFirst(), 2);
    EXPECT_EQ(ind->GetRangeLast(), 71); // user 89 of base 2
    EXPECT_EQ(ind->GetDispPrefix(), 3); // no main window yet: no +200
    EXPECT_TRUE(ind->IsPrefixValid());

    // A last group user of 940 switches groups to three-digit users counted from 900, so the range
    // ends at 60 + 40 = 100.
    Word(indAdrGrpLastUser, 940);
    std::unique_ptr<datMptNum> grp(indCreateMptNum(image, datMptNum::kGroup));
    EXPECT_EQ(grp->GetLongUN(), 1);
    EXPECT_EQ(grp->GetRangeFirst(), 60);
    EXPECT_EQ(grp->GetRangeLast(), 100);

    // Under CPS the shown prefix gains 200, so 3 becomes 203, and the fleet plan bytes come back
    // as written.
    Cps(1, 2, 3);
    std::unique_ptr<datMptNum> cps(indCreateMptNum(image, datMptNum::kGroup));
    EXPECT_EQ(cps->GetLongUN(), 1);
    EXPECT_EQ(cps->GetDispPrefix(), 203);
    EXPECT_EQ(cps->GetRangeFirst(), 21);
    EXPECT_EQ(cps->GetRangeLast(), 999);
    EXPECT_EQ(cps->GetFleetPlan(), (std::array<int, 3>{1, 2, 3}));
}

TEST_F(indConvMptTest, OwnNumberCommitsAndShows)
{
    struct Case {
        int lastUser;
        std::string typed;
        int changed;
        int ident; // stored afterwards (7 before)
        std::string shown;
    };
    const std::vector<Case> cases = {
        {89, "25", 1, 7, "25"},     // base 2 + offset 5
        {89, "89", 1, 71, "89"},    // last user
        {89, "95", 0, 7, "25"},     // beyond the short range
        {89, "abc", 0, 7, "25"},    // no number
        {60, "61", 0, 7, "25"},     // above the last user number
        {850, "25", 0, 7, "205"},   // three-digit numbers: 25 is refused
        {850, "250", 1, 52, "250"}, // 200..899 apply
        {850, "851", 0, 7, "205"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed + " last " + std::to_string(k.lastUser));
        // A last user of 850 switches to three-digit users counted from 200, so the stored ident 7
        // is then drawn as 200 + 5 = 205.
        Word(indAdrIndLastUser, k.lastUser);
        Word(indAdrOwnIdent, 7);
        const int changed =
            indConvMptOwnNumber(&Typed(k.typed), image, At(indAdrOwnIdent), 0, &action);
        EXPECT_EQ(changed, k.changed);
        EXPECT_EQ(Word(indAdrOwnIdent), k.ident);
        EXPECT_EQ(cap.DispText, k.shown);
        // Error is expected only with "---", which no case shows; a refused entry redraws the old
        // number without flagging it.
        EXPECT_EQ(Error(), k.shown == "---");
    }
}

TEST_F(indConvMptTest, InvalidOwnNumberOpensAnEmptyEditor)
{
    Word(indAdrOwnIdent, 90); // user 108 of base 2: beyond 89
    // Enter on an out-of-range ident opens an empty editor and flags the cell.
    indConvMptOwnNumber(&Key(13), image, At(indAdrOwnIdent), 0, &action);
    EXPECT_EQ(action, CELL_ActEdit);
    EXPECT_EQ(cap.DispText, "");
    EXPECT_TRUE(Error());

    // A digit opens the editor holding that digit.
    indConvMptOwnNumber(&Key('4'), image, At(indAdrOwnIdent), 0, &action);
    EXPECT_EQ(action, CELL_ActEdit);
    EXPECT_EQ(cap.DispText, "4");
    EXPECT_EQ(cap.SelStart, 1);

    // Printing: keys do nothing.
    Key(13).Editor = nullptr;
    // cap still has its Editor cleared, so this call draws for printing: "---" and no action.
    indConvMptOwnNumber(&cap, image, At(indAdrOwnIdent), 0, &action);
    EXPECT_EQ(action, CELL_ActNone);
    EXPECT_EQ(cap.DispText, "---");
}

TEST_F(indConvMptTest, CallNumberTakesIndividualGroupAndSpecialNumbers)
{
    struct Case {
        std::string typed;
        int changed;
        int ident;
        int type;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"8150", 1, 8150, 2, "8150"}, // special ident, stored as it is
        {"25", 1, 7, 0, "25"},        // individual user 25 of base 2
        {"95", 1, 65, 1, "95"},       // group user 95 of base 60
        {"8192", 0, 0, 3, "---"},     // neither
        {"", 0, 0, 3, "---"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        Word(indAdrEmergencyNumber, 0);
        image.SetByte(indAdrCallNumberTypes, 0xFF); // every other type bit must stay
        const int changed =
            indConvMptCallNumber(&Typed(k.typed), image, At(indAdrEmergencyNumber),
                                 At(indAdrCallNumberTypes), indTypeShiftEmergency, &action);
        EXPECT_EQ(changed, k.changed);
        EXPECT_EQ(Word(indAdrEmergencyNumber), k.ident);
        // The emergency type sits in bits 6-7 and the rest of the byte stays set: individual 0
        // gives 0x3F, group 1 gives 0x7F, special 2 gives 0xBF, and none 3 gives 0xFF.
        EXPECT_EQ(image.GetByte(indAdrCallNumberTypes), 0x3F | k.type << 6);
        EXPECT_EQ(cap.DispText, k.shown);
    }

    // The stored type decides which fleet the ident is read in.
    Word(indAdrDespatcherNumber, 65);
    image.SetByte(indAdrCallNumberTypes, 0x00);
    indConvMptCallNumber(&Key(0), image, At(indAdrDespatcherNumber), At(indAdrCallNumberTypes),
                         indTypeShiftDespatcher, &action);
    // Type 0 reads 65 as an individual: 65 - 2 + 20 = 83.
    EXPECT_EQ(cap.DispText, "83");
    image.SetByte(indAdrCallNumberTypes, 0x10);
    indConvMptCallNumber(&Key(0), image, At(indAdrDespatcherNumber), At(indAdrCallNumberTypes),
                         indTypeShiftDespatcher, &action);
    // The despatcher type sits in bits 4-5, so 0x10 is type 1 and 65 reads as group 65 - 60 + 90 =
    // 95.
    EXPECT_EQ(cap.DispText, "95");
    EXPECT_FALSE(Error());
}

TEST_F(indConvMptTest, FleetNumberStoresTheFleetBase)
{
    struct Case {
        std::string typed;
        int changed;
        int base;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"2001", 1, 2, "2001"},
        {"6050", 1, 8100, "6050"},
        {"6051", 0, 40, "2020"}, // base 8102 is no fleet
        {"2000", 0, 40, "2020"},
    };
    // The shown fleet is 2000 + base / 2: 2001 stores base 2, 6050 stores 8100, and the untouched
    // base 40 draws as 2020.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        Word(indAdrIndFleetBase, 40);
        EXPECT_EQ(indConvFleetNumber(&Typed(k.typed), At(indAdrIndFleetBase), &action), k.changed);
        EXPECT_EQ(Word(indAdrIndFleetBase), k.base);
        EXPECT_EQ(cap.DispText, k.shown);
        EXPECT_FALSE(Error());
    }
    // A base of 0 draws as fleet 2000 and is flagged.
    Word(indAdrIndFleetBase, 0);
    indConvFleetNumber(&Key(32), At(indAdrIndFleetBase), &action);
    EXPECT_EQ(cap.DispText, "2000");
    EXPECT_TRUE(Error());
    EXPECT_EQ(action, CELL_ActEdit); // space acts as Enter
}

TEST_F(indConvMptTest, RangesOverlapWhenTheyShareIdents)
{
    Word(indAdrGrpLastUser, 940); // 60..100 against 2..71
    EXPECT_EQ(indMptRangesOverlap(image), 1);
    Word(indAdrGrpFleetBase, 72); // 72..112
    EXPECT_EQ(indMptRangesOverlap(image), 0);
    // Ranges 71..111 and 2..71 share only ident 71, and that alone counts as overlap.
    Word(indAdrGrpFleetBase, 71);
    EXPECT_EQ(indMptRangesOverlap(image), 1);
}

TEST_F(indConvMptTest, RebaseMovesTheCallNumbersOfOneSide)
{
    Word(indAdrOwnIdent, 7);
    Word(indAdrEmergencyNumber, 10);  // individual
    Word(indAdrDespatcherNumber, 65); // group
    Word(indAdrSdmNumber, 8150);      // special
    // Emergency has type 0 (individual) in bits 6-7, despatcher type 1 (group) in bits 4-5, and
    // SDM type 2 (special) in bits 2-3.
    image.SetByte(indAdrCallNumberTypes, 0 << 6 | 1 << 4 | 2 << 2);

    // Moving the individual base from 2 to 102 adds 100 to the own ident and to the individual
    // emergency number; the group and special numbers keep their idents.
    indMptRebaseCallNumbers(image, 0, 2, 102);
    EXPECT_EQ(Word(indAdrOwnIdent), 107);
    EXPECT_EQ(Word(indAdrEmergencyNumber), 110);
    EXPECT_EQ(Word(indAdrDespatcherNumber), 65);
    EXPECT_EQ(Word(indAdrSdmNumber), 8150);

    // Moving the group base from 60 to 200 shifts only the group despatcher number, by 140.
    indMptRebaseCallNumbers(image, 1, 60, 200);
    EXPECT_EQ(Word(indAdrOwnIdent), 107);
    EXPECT_EQ(Word(indAdrEmergencyNumber), 110);
    EXPECT_EQ(Word(indAdrDespatcherNumber), 205);
    EXPECT_EQ(Word(indAdrSdmNumber), 8150);

    Word(indAdrOwnIdent, 0); // no number stays none
    indMptRebaseCallNumbers(image, 0, 102, 2);
    EXPECT_EQ(Word(indAdrOwnIdent), 0);
}

TEST_F(indConvMptTest, RangeNumberSetsTheRowLength)
{
    struct Case {
        std::string typed;
        uint8_t lengthBefore;
        int changed;
        int ident;
        int base;
        uint8_t lengthAfter;
        std::string shown;
    };
    // Individual row; the image's individual base is 2.
    const std::vector<Case> cases = {
        {"200425", 0x00, 1, 13, 8, 0x08, "200425"},   // fleet 2004, user 25
        {"2004250", 0x00, 1, 58, 8, 0x09, "2004250"}, // three-digit user 250
        {"2004250", 0xF0, 1, 58, 8, 0xF9, "2004250"}, // group bits stay
        {"2004950", 0x08, 0, 0, 0, 0x08, ""},         // user 950: refused, length kept
        {"8150", 0x00, 1, 8150, 0, 0x00, "8150"},     // special
        {"12345678", 0x00, 0, 0, 0, 0x00, ""},        // too long
    };
    // Six digits are a fleet plus a two-digit user, seven a fleet plus a three-digit user: 200425
    // gives base (2004 - 2000) * 2 = 8 and ident 8 + 5 = 13. The length's low nibble becomes 8 or
    // 9 for those two forms, and its high nibble is kept.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        uint8_t ident[2] = {0, 0};
        uint8_t base[2] = {0, 0};
        uint8_t length = k.lengthBefore;
        const int changed =
            indConvMptRangeNumber(&Typed(k.typed), image, ident, base, &length, 0, 1, 1, &action);
        EXPECT_EQ(changed, k.changed);
        EXPECT_EQ(Word(ident), k.ident);
        EXPECT_EQ(Word(base), k.base);
        EXPECT_EQ(length, k.lengthAfter);
        EXPECT_EQ(cap.DispText, k.shown);
    }

    // A group row: class bits 4-5 and bit 7; the last user number does not limit it.
    uint8_t ident[2] = {0, 0};
    uint8_t base[2] = {0, 0};
    uint8_t length = 0x0B;
    // Fleet 2030 gives base 60, and user 998 gives 60 + 98 = 158; the length gains bits 4 and 7
    // while its low nibble stays B.
    EXPECT_EQ(
        indConvMptRangeNumber(&Typed("2030998"), image, ident, base, &length, 1, 0, 0, &action), 1);
    EXPECT_EQ(Word(base), 60);
    EXPECT_EQ(Word(ident), 158);
    EXPECT_EQ(length, 0x9B);
    EXPECT_EQ(cap.DispText, "2030998");

    // Without specials and the empty zero: an ident 0 is an error.
    ident[0] = ident[1] = 0;
    indConvMptRangeNumber(&Key(13), image, ident, base, &length, 1, 0, 0, &action);
    EXPECT_EQ(cap.DispText, "");
    EXPECT_TRUE(Error());
    EXPECT_EQ(action, CELL_ActEdit);
}

TEST_F(indConvMptTest, MptGroupNumberWithPrefixAndFleet)
{
    struct Case {
        std::string typed;
        int changed;
        int prefix;
        int ident;
        int base;
        uint8_t length;
        std::string shown;
    };
    // A shown group number is the prefix, the four-digit fleet and the user: 3, 2030 and 95 give
    // "3203095". Typed prefixes take three digits, as in "005", but are shown without leading
    // zeros. The length is 0x80 for a two-digit user and 0x90 for a three-digit one.
    const std::vector<Case> cases = {
        {"95", 1, 3, 65, 60, 0x80, "3203095"}, // the group base's fleet
        {"200495", 1, 3, 13, 8, 0x80, "3200495"},
        {"0052004950", 1, 5, 58, 8, 0x90, "52004950"}, // prefix 5, long user 950
        {"1282004950", 0, 3, 0, 0, 0x00, "--------"},  // prefix 128
        {"2004", 0, 3, 0, 0, 0x00, "--------"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        uint8_t prefix = 3;
        uint8_t ident[2] = {0, 0};
        uint8_t base[2] = {0, 0};
        uint8_t length = 0;
        const int changed =
            indConvMptGroupNumber(&Typed(k.typed), image, &prefix, ident, base, &length, &action);
        EXPECT_EQ(changed, k.changed);
        EXPECT_EQ(prefix, k.prefix);
        EXPECT_EQ(Word(ident), k.ident);
        EXPECT_EQ(Word(base), k.base);
        EXPECT_EQ(length, k.length);
        EXPECT_EQ(cap.DispText, k.shown);
        // Error is flagged exactly when the number is refused and drawn as dashes.
        EXPECT_EQ(Error(), k.shown == "--------");
    }
}

TEST_F(indConvMptTest, CpsNumbers)
{
    Cps(); // every block of the smallest class: 135 idents a fleet, 118 individuals
    struct Case {
        int kind;
        std::string typed;
        int changed;
        int ident;
        std::string shown;
    };
    // Here fleet 20 starts at ident 1 and each fleet holds 135 idents, 118 individuals from user
    // 200 and then groups from 900. So 250 in fleet 20 is 1 + 50 = 51, and 900 in fleet 21 is 1 +
    // 135 + 118 = 254. Entries are shown with the fleet in front.
    const std::vector<Case> cases = {
        {0, "20200", 1, 1, "20200"},
        {0, "250", 1, 51, "20250"},   // default individual fleet 20
        {1, "900", 1, 254, "21900"},  // default group fleet 21
        {0, "20900", 0, 0, ""},       // a group number in an individual cell
        {0, "2020", 0, 0, ""},        // four digits
        {0, "8150", 1, 8150, "8150"}, // special
        {0, "", 0, 0, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        Word(indAdrOwnIdent, 0);
        const int changed =
            indConvCpsNumber(&Typed(k.typed), image, At(indAdrOwnIdent), k.kind, 1, 1, &action);
        EXPECT_EQ(changed, k.changed);
        EXPECT_EQ(Word(indAdrOwnIdent), k.ident);
        EXPECT_EQ(cap.DispText, k.shown);
    }

    // Invalid: "---"; the editor opens empty, also on a typed digit.
    Word(indAdrOwnIdent, 119); // fleet 20 user 900: a group in an individual cell
    indConvCpsNumber(&Key(0), image, At(indAdrOwnIdent), 0, 0, 0, &action);
    EXPECT_EQ(cap.DispText, "---");
    EXPECT_TRUE(Error());
    indConvCpsNumber(&Key('5'), image, At(indAdrOwnIdent), 0, 0, 0, &action);
    EXPECT_EQ(action, CELL_ActEdit);
    EXPECT_EQ(cap.DispText, "");
    // Without the specials flag a special is no number.
    Word(indAdrOwnIdent, 8150);
    indConvCpsNumber(&Key(0), image, At(indAdrOwnIdent), 0, 0, 1, &action);
    EXPECT_EQ(cap.DispText, "---");
}

TEST_F(indConvMptTest, CpsGroupNumber)
{
    Cps();
    uint8_t prefix = 0;
    uint8_t ident[2] = {0, 0};
    // Ident 0 draws dashes and flags the cell; Enter then opens an empty editor, and a digit opens
    // one holding that digit.
    indConvCpsGroupNumber(&Key(0), image, &prefix, ident, &action);
    EXPECT_EQ(cap.DispText, "--------");
    EXPECT_TRUE(Error());
    indConvCpsGroupNumber(&Key(13), image, &prefix, ident, &action);
    EXPECT_EQ(action, CELL_ActEdit);
    EXPECT_EQ(cap.DispText, "");
    indConvCpsGroupNumber(&Key('5'), image, &prefix, ident, &action);
    EXPECT_EQ(action, CELL_ActEdit);
    EXPECT_EQ(cap.DispText, "5");

    // The entry reads as shown prefix 203 (stored as 3), fleet 20 and user 910.
    EXPECT_EQ(indConvCpsGroupNumber(&Typed("20320910"), image, &prefix, ident, &action), 1);
    EXPECT_EQ(prefix, 3);
    EXPECT_EQ(Word(ident), 129); // fleet 20: groups 900..916 from 119
    EXPECT_EQ(cap.DispText, "20320910");
    EXPECT_FALSE(Error());

    // An individual number is no group; a prefix of 128 (shown 328) neither.
    EXPECT_EQ(indConvCpsGroupNumber(&Typed("20320250"), image, &prefix, ident, &action), 0);
    EXPECT_EQ(indConvCpsGroupNumber(&Typed("32820910"), image, &prefix, ident, &action), 0);
    // 917 lies past 916, the last group of fleet 20; none of the refusals changes the stored
    // prefix or ident.
    EXPECT_EQ(indConvCpsGroupNumber(&Typed("20320917"), image, &prefix, ident, &action), 0);
    EXPECT_EQ(prefix, 3);
    EXPECT_EQ(Word(ident), 129);
    // Three digits: the default group fleet and the shown own prefix.
    EXPECT_EQ(indConvCpsGroupNumber(&Typed("901"), image, &prefix, ident, &action), 1);
    EXPECT_EQ(cap.DispText, "20321901");
}

TEST_F(indConvMptTest, CpsDefaultFleet)
{
    Cps(10, 10, 10); // two fleets a block: odd fleets hold groups only
    struct Case {
        int kind;
        std::string typed;
        int changed;
        int fleet;
    };
    // Individual cells take only even fleets here, so 21 is refused for kind 0 and accepted for
    // kind 1. "2" and "220" are refused, and each refusal redraws fleet 20.
    const std::vector<Case> cases = {
        {0, "22", 1, 22}, {0, "21", 0, 20}, {1, "21", 1, 21}, {0, "2", 0, 20}, {0, "220", 0, 20},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        uint8_t fleet = 20;
        EXPECT_EQ(indConvCpsDefaultFleet(&Typed(k.typed), image, &fleet, k.kind, &action),
                  k.changed);
        EXPECT_EQ(fleet, k.fleet);
        EXPECT_EQ(cap.DispText, std::to_string(k.fleet));
    }
    uint8_t fleet = 21;
    // A stored odd fleet in an individual cell still draws, but the cell is flagged.
    indConvCpsDefaultFleet(&Key(0), image, &fleet, 0, &action);
    EXPECT_EQ(cap.DispText, "21");
    EXPECT_TRUE(Error());
}

TEST_F(indConvMptTest, DialPrefixShowsThreeDigits)
{
    uint8_t* prefix = At(indAdrOwnPrefix);
    // Stored as a plain byte, drawn as three zero-padded digits.
    indConvDialPrefix(&Typed("17"), image, prefix, &action);
    EXPECT_EQ(*prefix, 17);
    EXPECT_EQ(cap.DispText, "017");
    // 128 is refused, so the stored prefix stays 17.
    indConvDialPrefix(&Typed("128"), image, prefix, &action);
    EXPECT_EQ(*prefix, 17);
    *prefix = 200; // out of range shows as 0
    indConvDialPrefix(&Key(0), image, prefix, &action);
    EXPECT_EQ(cap.DispText, "000");

    Cps(); // CPS shows prefixes + 200
    *prefix = 3;
    indConvDialPrefix(&Key(0), image, prefix, &action);
    EXPECT_EQ(cap.DispText, "203");
    // Under CPS the typed value is the shown one, so 210 stores 10.
    indConvDialPrefix(&Typed("210"), image, prefix, &action);
    EXPECT_EQ(*prefix, 10);
    EXPECT_EQ(cap.DispText, "210");
}

TEST_F(indConvMptTest, FiveDigitCode)
{
    struct Case {
        std::string typed;
        int changed;
        std::vector<uint8_t> stored;
        std::string shown;
    };
    // Digits are stored as characters, and a two-digit code ends in a 0 byte; 30 and 300 are
    // refused and leave "212".
    const std::vector<Case> cases = {
        {"95", 1, {'9', '5', 0}, "95"},     {"20", 1, {'2', '0', 0}, "20"},
        {"299", 1, {'2', '9', '9'}, "299"}, {"950", 1, {'9', '5', '0'}, "950"},
        {"30", 0, {'2', '1', '2'}, "212"},  {"300", 0, {'2', '1', '2'}, "212"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        uint8_t d[3] = {'2', '1', '2'};
        EXPECT_EQ(indConv5DigitCode(&Typed(k.typed), d, 0, &action), k.changed);
        EXPECT_EQ(std::vector<uint8_t>(d, d + 3), k.stored);
        EXPECT_EQ(cap.DispText, k.shown);
    }
    uint8_t d[3] = {'9', '5', 0};
    // With the last argument 1, the stored two-digit code "95" draws as empty.
    indConv5DigitCode(&Key(0), d, 1, &action);
    EXPECT_EQ(cap.DispText, "");
}

TEST_F(indConvMptTest, FwdPrefixAndNumber)
{
    gEnviron->ModelType = indModelFwd;
    uint8_t p = 9;
    // Prefixes run 0..127; the refused 128 leaves 127 in place.
    EXPECT_EQ(indConvPrefix(&Typed("127"), &p, &action), 1);
    EXPECT_EQ(cap.DispText, "127");
    EXPECT_EQ(indConvPrefix(&Typed("128"), &p, &action), 0);
    EXPECT_EQ(p, 127);

    struct Case {
        std::string typed;
        int ind, grp, spc;
        int changed;
        int prefix; // stored afterwards (50 before)
        int number; // (1234 before)
    };
    // Seven digits are a three-digit prefix and a four-digit number, while four digits take the
    // own prefix 3 from the image. 7123 is refused where only individuals and specials are
    // allowed, 128 is no prefix, and entries that are too long or hold a non-digit change nothing.
    const std::vector<Case> cases = {
        {"1237123", 0, 1, 0, 1, 123, 7123}, {"7123", 0, 1, 0, 1, 3, 7123}, // the own prefix
        {"1237123", 1, 0, 1, 0, 50, 1234},  {"1287123", 0, 1, 0, 0, 50, 1234},
        {"8150", 0, 0, 1, 1, 3, 8150},      {"12345678", 1, 1, 1, 0, 50, 1234},
        {"12a4", 1, 1, 1, 0, 50, 1234},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        uint8_t prefix = 50;
        // 0x04D2 is 1234.
        uint8_t number[2] = {0x04, 0xD2};
        EXPECT_EQ(
            indConvFwdNumber(&Typed(k.typed), image, &prefix, number, k.ind, k.grp, k.spc, &action),
            k.changed);
        EXPECT_EQ(prefix, k.prefix);
        EXPECT_EQ(Word(number), k.number);
    }

    uint8_t prefix = 5;
    uint8_t number[2] = {0x1B, 0xD3}; // 7123
    // Drawn as the three-digit prefix followed by the number: 005 and 7123.
    indConvFwdNumber(&Key(0), image, &prefix, number, 0, 1, 0, &action);
    EXPECT_EQ(cap.DispText, "0057123");
    // Without a prefix byte, only the number is drawn.
    indConvFwdNumber(&Key(0), image, nullptr, number, 0, 1, 0, &action);
    EXPECT_EQ(cap.DispText, "7123");
    indConvFwdNumber(&Key(0), image, nullptr, number, 1, 0, 0, &action);
    EXPECT_EQ(cap.DispText, ""); // a group number where only individuals are allowed
    // Without a prefix byte a typed prefix is refused.
    EXPECT_EQ(indConvFwdNumber(&Typed("57000"), image, nullptr, number, 0, 1, 0, &action), 0);
}

TEST_F(indConvMptTest, DialDigitsPackAndEndAtTheFirstUnshownDigit)
{
    struct Case {
        std::string typed;
        int star;
        std::vector<uint8_t> stored;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"12*4", 0, {0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "12"},
        {"12*4", 1, {0x12, 0xA4, 0xFF, 0xFF, 0xFF, 0xFF}, "12*4"},
        {"#0", 1, {0xB0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "#0"},
        {"1234567890", 0, {0x12, 0x34, 0x56, 0x78, 0xFF, 0xFF}, "12345678"}, // entry length 8
        {"", 0, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, ""},
    };
    // Digits pack two per byte, '*' as A and '#' as B, with 0xF filling the rest; with star 0, the
    // '*' ends the entry and what follows is dropped.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        std::vector<uint8_t> d(6, 0x00);
        // Six bytes give the 12 places; the entry length is 8.
        EXPECT_EQ(indConvDialDigits(&Typed(k.typed), d.data(), 12, 8, k.star, &action), 1);
        EXPECT_EQ(d, k.stored);
        EXPECT_EQ(cap.DispText, k.shown);
    }
    // Drawing repairs the places past the entry length and past an end.
    std::vector<uint8_t> d = {0x1C, 0x23, 0x45, 0x67, 0x89, 0x01};
    // C in the low nibble of the first byte is no shown digit, so the digits end after the 1 and
    // every later place becomes F.
    indConvDialDigits(&Key('*'), d.data(), 12, 8, 0, &action);
    EXPECT_EQ(d, (std::vector<uint8_t>{0x1F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(cap.DispText, "*"); // '*' opens the editor
    EXPECT_EQ(action, CELL_ActEdit);
}

} // namespace

namespace
{

class indSelGrpDecodeTest : public indConvMptTest
{
protected:
    // Packs the digits (0..11), ends with 15s.
    void Dial(const std::vector<int>& places)
    {
        for (auto& b : digits)
            b = 0xFF;
        for (size_t i = 0; i < places.size(); ++i) {
            uint8_t& b = digits[i / 2];
            // Even places go to the high nibble and odd places to the low one: {9, 5} packs as
            // 0x95, and unused places stay 0xFF.
            b = static_cast<uint8_t>(i % 2 ? (b & 0xF0) | places[i] : (b & 0x0F) | places[i] << 4);
        }
    }
    uint8_t digits[16] = {};
    // Both start at 9, so each decode must overwrite them.
    uint8_t prefix = 9;
    uint8_t ident[2] = {9, 9};
};

TEST_F(indSelGrpDecodeTest, MptDigitsDecodeIntoPrefixAndIdent)
{
    struct Case {
        std::vector<int> places;
        int valid;
        int prefix;
        int ident;
    };
    // Decoding follows the MPT rules above: {9, 5} is group 95 of base 60 with the own prefix 3,
    // fleet 2004 means base 8, and a leading 005 is prefix 5. A refused sequence sets both prefix
    // and ident to 0.
    const std::vector<Case> cases = {
        {{}, 1, 0, 0},
        {{9, 5}, 1, 3, 65},                      // group base 60, own prefix
        {{2, 0, 0, 4, 9, 5}, 1, 3, 13},          // fleet 2004
        {{2, 0, 0, 4, 9, 5, 0}, 1, 3, 58},       // three-digit user 950
        {{0, 0, 5, 2, 0, 0, 4, 9, 5}, 1, 5, 13}, // prefix 5
        {{9, 5, 0}, 0, 0, 0},                    // three digits, short numbers
        {{9, 10, 5}, 0, 0, 0},                   // a '*'
        {{2, 0, 0, 4, 9}, 0, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.places.size());
        Dial(k.places);
        EXPECT_EQ(indSelGrpDecode(image, digits, &prefix, ident, 1), k.valid);
        EXPECT_EQ(prefix, k.prefix);
        EXPECT_EQ(Word(ident), k.ident);
    }
    // Without the star flag the digits end at the '*'.
    Dial({9, 5, 10, 1});
    // With star flag 0, the decode cuts the digits at the '*' and writes 0xFF over the cut byte,
    // so 0xA1 becomes 0xFF.
    EXPECT_EQ(indSelGrpDecode(image, digits, &prefix, ident, 0), 1);
    EXPECT_EQ(Word(ident), 65);
    EXPECT_EQ(digits[1], 0xFF);
}

TEST_F(indSelGrpDecodeTest, CpsAndFwdDigits)
{
    Cps();
    // Under CPS, three digits take the default group fleet 21, so 901 becomes 1 + 135 + 118 + 1 =
    // 255.
    Dial({9, 0, 1});
    EXPECT_EQ(indSelGrpDecode(image, digits, &prefix, ident, 0), 1);
    EXPECT_EQ(Word(ident), 255); // default group fleet 21
    EXPECT_EQ(prefix, 3);
    Dial({2, 5, 0});
    EXPECT_EQ(indSelGrpDecode(image, digits, &prefix, ident, 0), 0); // no group
    EXPECT_EQ(Word(ident), 0);

    gEnviron->ModelType = indModelFwd;
    Dial({9, 0, 1});
    // In FWD mode the general decoder refuses these digits. indSelGrpDecodeFwd reads four digits
    // as a number under the own prefix, and seven as a prefix plus a number.
    EXPECT_EQ(indSelGrpDecode(image, digits, &prefix, ident, 0), 0);
    Dial({7, 1, 2, 3});
    EXPECT_EQ(indSelGrpDecodeFwd(image, digits, &prefix, ident, 0), 1);
    EXPECT_EQ(prefix, 3); // the own prefix
    EXPECT_EQ(Word(ident), 7123);
    Dial({1, 2, 3, 7, 1, 2, 3});
    EXPECT_EQ(indSelGrpDecodeFwd(image, digits, &prefix, ident, 0), 1);
    EXPECT_EQ(prefix, 123);
    Dial({1, 2, 3, 4});
    // 1234 is no group number, so prefix and ident are cleared.
    EXPECT_EQ(indSelGrpDecodeFwd(image, digits, &prefix, ident, 0), 0); // no group number
    EXPECT_EQ(prefix, 0);
    EXPECT_EQ(Word(ident), 0);
}

} // namespace
