/*
 * Checks indModelInfo::NormalizeBytes, which rewrites an EEPROM image against a template for one
 * model type. Each test starts from a fixture whose image and template differ at every address,
 * normalizes a copy of the image and then reads every interesting address. A byte equal to the
 * template's was imposed by normalization, a byte equal to the image's was kept, and any other
 * value was cleared or recomputed. Addresses are given for both series through S1S2, so one table
 * serves either build. The last tests check that normalizing twice gives the same bytes as
 * normalizing once, and the series-2 handling of older data versions.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "common/cmcEeprom.h"
#include "model/indModelInfo.h"

namespace
{

#if PRQX_SERIES == 2
// Picks the second argument on a series-2 build and the first otherwise, so each address or length
// below names both series' values side by side.
#define S1S2(a, b) (b)
#else
#define S1S2(a, b) (a)
#endif

// The template and the image hold different bytes everywhere, so each byte
// shows where it came from.
class indMainNormalizeTest : public ::testing::Test
{
protected:
    // The fixture never changes image itself when normalizing, so image stays the reference for
    // "kept" and templ for "imposed".
    cmcEeprom templ, image;

    // The patterns i*7+3 and i*13+128 agree only where 6*i ≡ 125 (mod 256), which cannot happen
    // because 6*i is even and 125 is odd. At address 0, for example, templ holds 3 and image holds
    // 128.
    void SetUp() override
    {
        templ.SetSize(indImageSize);
        image.SetSize(indImageSize);
        for (int32_t i = 0; i < indImageSize; ++i) {
            templ.SetByte(i, static_cast<uint8_t>(i * 7 + 3));
            image.SetByte(i, static_cast<uint8_t>(i * 13 + 128));
        }
    }
    // Works on a fresh copy of image, so a test can normalize several times with different types
    // or template bytes and still compare against the untouched input.
    cmcEeprom Normalized(int type)
    {
        cmcEeprom out;
        out.Assign(image);
        indModelInfo::NormalizeBytes(out, templ, type);
        return out;
    }
    // The first byte at adr is the most significant: the digits 12 3B 45 written byte by byte are
    // read back as 0x123B45 in DialledEntriesAreDecodedAgain.
    static uint32_t Get(const cmcEeprom& im, int32_t adr, int bytes)
    {
        return im.GetValue(adr, bytes);
    }
    void Set(int32_t adr, int bytes, uint32_t v) { image.SetValue(adr, bytes, v); }
};

// The Span and Bits masks are tested with 1 << type, so they depend on each of these constants
// being the bit position named in the Span comment.
constexpr int kTypes[] = {indModelMpt, indModelCps, indModelFwd};

struct Span {
    int32_t adr, len;
    int types; // bit per model type: 1 MPT, 2 CPS, 4 FWD
};

TEST_F(indMainNormalizeTest, FixedBytesComeFromTheTemplate)
{
    // A types value of 7 means the span is fixed for all three models. Spans with fewer bits are
    // also checked for the models not named, and there every byte must stay the image's.
    const Span spans[] = {
        {0x0000, 4, 7},
        {0x0008, 3, 7},
        {0x0100, S1S2(12, 9), 7},
        {S1S2(0x1785, 0x0100), S1S2(8, 9), 7},
        {S1S2(0x0136, 0x013E), 1, 7},
        {0x0112, 1, 7},
        {S1S2(0x116B, 0x0F87), 1, 7},
        {S1S2(0x118D, 0x0FA9), 2, 5},
        {S1S2(0x0DF5, 0x0C71), 1, 7},
        {S1S2(0x0DF6, 0x0C72), 8, 2},
        {S1S2(0x0DFE, 0x0C7A), 241, 6}, // five-digit count and table
        {S1S2(0x0EEF, 0x0D6B), 3, 5},
        {S1S2(0x10A0, 0x0ED4), 6, 7},
        {S1S2(0x1121, 0x0F3D), 9, 7},
        {S1S2(0x11CB, 0x0FE7), 1, 7},
    };
    for (int type : kTypes) {
        const cmcEeprom out = Normalized(type);
        for (const Span& s : spans) {
            // Shift binds tighter than &, so this reads s.types & (1 << type).
            const bool fixed = s.types & 1 << type;
            for (int32_t a = s.adr; a < s.adr + s.len; ++a) {
                EXPECT_EQ(out.GetByte(a), fixed ? templ.GetByte(a) : image.GetByte(a))
                    << std::hex << "type " << type << " address 0x" << a;
            }
        }
    }
}

TEST_F(indMainNormalizeTest, FixedBitsComeFromTheTemplateAndTheOtherBitsStay)
{
    struct Bits {
        int32_t adr;
        uint8_t mask;
        int types;
    };
    // The last two rows are the same flag byte in the first and last of the 32 conventional
    // channel rows, 18 bytes apart.
    const Bits bits[] = {
        {0x000B, 0x10, 7},
        {0x011E, 0x70, 7},
        {0x011F, S1S2(0xE1, 0xE0), 7},
        {S1S2(0x013F, 0x0147), 0x31, 7},
        {S1S2(0x0140, 0x014B), S1S2(0x80, 0x0E), 7},
        {S1S2(0x0B7C, 0x0430), 0x04, 7},
        {S1S2(0x112A, 0x0F46), 0x06, 1},
        {S1S2(0x112B, 0x0F47), 0x80, 1},
        {S1S2(0x1098, 0x0ECC), 0x01, 7},
        {S1S2(0x016C, 0x01B4), 0x20, 7},           // conventional channel row 0
        {S1S2(0x016C, 0x01B4) + 18 * 31, 0x20, 7}, // row 31
    };
    for (int type : kTypes) {
        const cmcEeprom out = Normalized(type);
        for (const Bits& b : bits) {
            // When the type is not in b.types, the masked bits must still be the image's, so the
            // same check covers both outcomes.
            const uint8_t mask = b.types & 1 << type ? b.mask : 0;
            // A channel in use is rewritten; its other flag bits are the record's business.
            const uint8_t keep = b.adr >= S1S2(0x0160, 0x01A8) && b.adr < S1S2(0x03A0, 0x03E8)
                                     ? 0
                                     : static_cast<uint8_t>(~b.mask);
            EXPECT_EQ(out.GetByte(b.adr) & b.mask, (mask ? templ : image).GetByte(b.adr) & b.mask)
                << std::hex << "type " << type << " address 0x" << b.adr;
            // Bits outside the mask must come through from the image unchanged.
            EXPECT_EQ(out.GetByte(b.adr) & keep, image.GetByte(b.adr) & keep)
                << std::hex << "type " << type << " address 0x" << b.adr;
        }
    }
}

TEST_F(indMainNormalizeTest, ClearedAndRecomputedBytes)
{
    // For MPT the three prefix bytes copy the image's own prefix. The 64 bytes from cleared onward
    // and the single byte below are zero for every type.
    const int32_t cleared = S1S2(0x0DB5, 0x0C31);
    const int32_t ownPrefix = S1S2(0x0D68, 0x0BE4);
    const int32_t prefixes[] = {S1S2(0x0EF2, 0x0D6E), S1S2(0x0EF5, 0x0D71), S1S2(0x0EF8, 0x0D74)};
    for (int type : kTypes) {
        const cmcEeprom out = Normalized(type);
        for (int32_t a = cleared; a < cleared + 64; ++a)
            EXPECT_EQ(out.GetByte(a), 0) << std::hex << a;
        EXPECT_EQ(out.GetByte(S1S2(0x11CA, 0x0FE6)), 0);
        for (int32_t a : prefixes)
            EXPECT_EQ(out.GetByte(a),
                      type == indModelMpt ? image.GetByte(ownPrefix) : image.GetByte(a));
        // The template's selected entry decides byte 0x0119, not the image's. The StatusCallMode
        // test walks the three cases.
        const uint8_t selected = templ.GetByte(S1S2(0x0136, 0x013E));
        EXPECT_EQ(out.GetByte(0x0119), selected == 1 ? 2 : 1);
        // The byte is derived from the template's high nibble minus one in 8-bit arithmetic.
        // Map27ValuesDerivedFromTheSettings shows that 0x0F wraps to 0xFF.
        EXPECT_EQ(out.GetByte(S1S2(0x1182, 0x0F9E)),
                  static_cast<uint8_t>((templ.GetByte(S1S2(0x116B, 0x0F87)) >> 4) - 1));
    }
}

TEST_F(indMainNormalizeTest, StatusCallModeFollowsTheTemplatesSelectedEntry)
{
    // Only a selected entry of 1 gives mode 2. Both 0 and 2 fall back to mode 1.
    for (auto [selected, mode] : {std::pair{1, 2}, {0, 1}, {2, 1}}) {
        templ.SetByte(S1S2(0x0136, 0x013E), static_cast<uint8_t>(selected));
        EXPECT_EQ(Normalized(indModelMpt).GetByte(0x0119), mode) << selected;
    }
}

TEST_F(indMainNormalizeTest, FirstConventionalChannelInUse)
{
    // The flags are byte 12 of each 18-byte channel row, since 0x016C − 0x0160 = 12.
    const int32_t flags = S1S2(0x016C, 0x01B4); // bit 7 set: not in use
    for (int row = 0; row < 32; ++row)
        image.SetByte(flags + 18 * row, 0x80);
    // With no channel in use the result is 0xFF. Clearing bit 7 on rows 3 and 7 then gives the
    // lower row, 3.
    EXPECT_EQ(Normalized(indModelMpt).GetByte(0x0117), 0xFF);
    image.SetByte(flags + 18 * 3, 0x00);
    image.SetByte(flags + 18 * 7, 0x00);
    EXPECT_EQ(Normalized(indModelMpt).GetByte(0x0117), 3);
}

TEST_F(indMainNormalizeTest, FirstDirectoryEntryWithDigits)
{
    // In series 1 all 44 rows are 27 bytes from 0x03AC, which is the entry base 0x03A4 plus the
    // 8-byte width. In series 2, rows 0..39 are 29 bytes apart and rows 40..43 continue at 0x166F,
    // each past a 10-byte width.
    auto digits = [](int row) {
        if (S1S2(true, row < 40)) return S1S2(0x03AC + 27 * row, 0x061C + 29 * row + 10);
        return 0x166F + 29 * (row - 40) + 10;
    };
    // 0xF3 as the first digit byte leaves the entry without digits, whereas 0x1F and 0x2F below
    // give it some.
    for (int row = 0; row < 44; ++row)
        image.SetByte(digits(row), 0xF3);
    // No entry with digits reads as 0, the same value row 0 itself would give.
    EXPECT_EQ(Normalized(indModelMpt).GetByte(0x0118), 0) << "all empty";
    // In series 2, row 41 lies in the second block, so the search has to cross the 40-row split to
    // find it.
    const int first = S1S2(5, 41);
    image.SetByte(digits(first), 0x1F);
    image.SetByte(digits(43), 0x2F);
    EXPECT_EQ(Normalized(indModelMpt).GetByte(0x0118), first);
}

// Every dialled entry carries the number its digits dial, whatever its
// decoded bytes said; digits end at the first place that is no digit.
TEST_F(indMainNormalizeTest, DialledEntriesAreDecodedAgain)
{
    // Each entry is a name of width bytes, then 16 digit bytes, then a 3-byte decoded number at
    // width + 16.
    auto entry = [](int row) {
        if (S1S2(true, row < 40)) return S1S2(0x03A4 + 27 * row, 0x061C + 29 * row);
        return 0x166F + 29 * (row - 40);
    };
    const int width = S1S2(8, 10);
    // dial pads the digits with 0xFF to 16 bytes and plants 0xABCDEF as the decoded number, so any
    // correct result shows it was recomputed from the digits.
    auto dial = [&](int32_t at, std::vector<uint8_t> digits) {
        digits.resize(16, 0xFF);
        image.SetBlock(at + width, digits.data(), 16);
        image.SetValue(at + width + 16, 3, 0xABCDEF);
    };
    // All 44 entries start with no digits, so only the entries dialled below carry a number.
    for (int row = 0; row < 44; ++row)
        dial(entry(row), {});
    image.SetByte(S1S2(0x0D68, 0x0BE4), 3); // own prefix
    Set(S1S2(0x0DF8, 0x0C74), 2, 200);      // group fleet base
    Set(S1S2(0x0DFC, 0x0C78), 2, 99);       // last group user
    dial(entry(41), {0x95, 0xFF});          // group user 95
    dial(entry(2), {0xC1, 0x23});           // no digit first: empty
    dial(entry(3), {0x12, 0x3B, 0x45});     // '#' ends nothing in the directory
    cmcEeprom out = Normalized(indModelMpt);
    EXPECT_EQ(Get(out, entry(41) + width + 16, 3), 0x0300CDu);
    EXPECT_EQ(Get(out, entry(0) + width + 16, 3), 0u) << "empty";
    // A first byte that is no digit empties the whole entry: its digits become 0xFF and its number
    // 0.
    EXPECT_EQ(out.GetByte(entry(2) + width), 0xFF);
    EXPECT_EQ(Get(out, entry(2) + width + 16, 3), 0u);
    // The digits stay as entered, yet the decoded number is 0, so a '#' among the digits leaves an
    // entry with no number.
    EXPECT_EQ(Get(out, entry(3) + width, 3), 0x123B45u);
    EXPECT_EQ(Get(out, entry(3) + width + 16, 3), 0u) << "not a number";
    // Rows 0 and 1 are empty and row 2 was emptied above, so the first row with digits after
    // normalization is 3.
    EXPECT_EQ(out.GetByte(0x0118), 3) << "the first entry with digits once they are cleaned";

    dial(entry(1), {0x12, 0x37, 0x10, 0x0F}); // FWD: prefix 123, group 7100
    // The same image normalized as FWD decodes the entries by that model's rules, and entry 41
    // loses its number.
    out = Normalized(indModelFwd);
    EXPECT_EQ(Get(out, entry(1) + width + 16, 3), 0x7B1BBCu);
    EXPECT_EQ(Get(out, entry(41) + width + 16, 3), 0u) << "95 is no FWD group";

#if PRQX_SERIES != 2
    // Selective groups: CPS numbers of a plan of ten small-fleet blocks.
    image.SetByte(0x0EEF, 0);
    // These three bytes are zeroed together with 0x0EEF above before the CPS entries are dialled.
    image.SetByte(0x0EF0, 0);
    image.SetByte(0x0EF1, 0);
    // 0x0848 = 0x03A4 + 27 × 44, the first 27-byte row right after the 44 directory rows, and row
    // 15 lies 27 × 15 bytes further on.
    dial(0x0848, {0x20, 0x90, 0x0F});     // fleet 20, group user 900
    dial(0x0848 + 27 * 15, {0x1A, 0x2F}); // '*' is no digit here
    out = Normalized(indModelCps);
    EXPECT_EQ(Get(out, 0x0848 + 24, 3), 0x030077u);
    EXPECT_EQ(Get(out, 0x0848 + 27 * 15 + 8, 2), 0x1FFFu);
    EXPECT_EQ(Get(out, 0x0848 + 27 * 15 + 24, 3), 0u);
#endif
}

TEST_F(indMainNormalizeTest, CommentsKeepOnlyPrintableCharacters)
{
    // In series 1, clone comment 2 starts at 0x0B28, 16 bytes after 0x0B18. Bytes 12..19 are
    // therefore the last four of the first comment and the first four of the second.
    const int32_t comment = S1S2(0x0B18, 0x0188);
    const uint8_t in[] = {0x00, 0x7F, 0xA5, 0x7E, 0x20, 'A', 0x1F, 0xFF};
    // Every byte outside 0x20..0x7E becomes a space, including 0x7F, 0xA5, 0x1F and 0xFF, while
    // 0x7E, the space and 'A' stay.
    const uint8_t want[] = {0x20, 0x20, 0x20, 0x7E, 0x20, 'A', 0x20, 0x20};
    image.SetBlock(comment + 12, in, 8); // across the two comments
    const cmcEeprom out = Normalized(indModelCps);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(out.GetByte(comment + 12 + i), want[i]) << i;
}

TEST_F(indMainNormalizeTest, Map27ValuesDerivedFromTheSettings)
{
    const int32_t speed = S1S2(0x116C, 0x0F88);
    const int32_t timing = S1S2(0x1172, 0x0F8E);
    // Speeds up to 300 all give 13300 and speeds from 19199 upward all give 300, so the result is
    // bounded at both ends.
    for (auto [in, e] : {std::pair{0u, 13300u},
                         {100u, 13300u},
                         {300u, 13300u},
                         {2399u, 1750u},
                         {2400u, 1700u},
                         {9600u, 500u},
                         {19199u, 300u},
                         {19200u, 300u},
                         {65535u, 300u}}) {
        Set(speed, 2, in);
        EXPECT_EQ(Get(Normalized(indModelMpt), timing, 4), e) << in;
    }
    Set(speed, 2, 300);
    // 0x33F4 is 13300, so the 4-byte read also shows the upper two bytes of the timing are zero.
    EXPECT_EQ(Get(Normalized(indModelMpt), timing, 4), 0x000033F4u);

    const int32_t t3 = S1S2(0x117A, 0x0F96);
    const int32_t n3 = S1S2(0x1184, 0x0FA0);
    const int32_t total = S1S2(0x117E, 0x0F9A);
    // The expected totals match t × n + 1000 taken modulo 2^32: 15000 × 255 + 1000 = 3826000, 0 ×
    // 9 + 1000 = 1000, and 0xFFFFFFFF + 1000 wraps to 999.
    for (auto [t, n, want] :
         {std::tuple{15000u, 255, 3826000u}, {0u, 9, 1000u}, {0xFFFFFFFFu, 1, 999u}}) {
        Set(t3, 4, t);
        image.SetByte(n3, static_cast<uint8_t>(n));
        EXPECT_EQ(Get(Normalized(indModelMpt), total, 4), want) << t << " x " << n;
    }

    // 0x0F >> 4 is 0, and subtracting 1 in 8 bits gives 0xFF.
    templ.SetByte(S1S2(0x116B, 0x0F87), 0x0F);
    EXPECT_EQ(Normalized(indModelMpt).GetByte(S1S2(0x1182, 0x0F9E)), 0xFF);
}

TEST_F(indMainNormalizeTest, NvWordFromItsByte)
{
    const int32_t nv = S1S2(0x10FF, 0x0F1B);
    const int32_t word = S1S2(0x10A6, 0x0EDA);
    for (auto [in, want] :
         {std::pair{16, 2207u}, {1, 606u}, {10, 1567u}, {0, 500u}, {255, 27708u}}) {
        image.SetByte(nv, static_cast<uint8_t>(in));
        EXPECT_EQ(Get(Normalized(indModelFwd), word, 2), want) << in;
    }
}

TEST_F(indMainNormalizeTest, StepClimAndCallOptionsPerModelType)
{
    const int32_t step = S1S2(0x10F4, 0x0F10);
    struct Case {
        int type, in, out;
    };
    // Each type keeps only the step values it accepts and turns any other into 0, so the same
    // input 2 is dropped by MPT but kept by CPS and FWD.
    for (const Case& c : {Case{indModelMpt, 0, 0},
                          {indModelMpt, 1, 1},
                          {indModelMpt, 2, 0},
                          {indModelCps, 1, 0},
                          {indModelCps, 2, 2},
                          {indModelFwd, 2, 2},
                          {indModelFwd, 3, 0}}) {
        image.SetByte(step, static_cast<uint8_t>(c.in));
        EXPECT_EQ(Normalized(c.type).GetByte(step), c.out) << c.type << "/" << c.in;
    }

    const int32_t options = S1S2(0x10F7, 0x0F13);
    // The image word is all ones, so every zero bit in a result was taken from the template or
    // cleared. The bits affected differ between MPT and CPS.
    Set(options, 2, 0xFFFF);
    templ.SetByte(options, 0x00);
    templ.SetByte(options + 1, 0x00);
    EXPECT_EQ(Get(Normalized(indModelMpt), options, 2), 0xFBFFu);
    EXPECT_EQ(Get(Normalized(indModelCps), options, 2), 0xF9F7u);
    templ.SetByte(options, 0x02);
    templ.SetByte(options + 1, 0x08);
    EXPECT_EQ(Get(Normalized(indModelFwd), options, 2), 0xFBFFu);
}

// Rows of a list at or beyond its count are the template's; rows below it stay.
TEST_F(indMainNormalizeTest, ListRowsBeyondTheCountComeFromTheTemplate)
{
    // Rows below split sit at base; the rest continue at extBase. With split equal to rows, as for
    // hunt in series 1, extBase is never used.
    struct List {
        const char* name;
        int32_t countAdr;
        int rows, stride;
        int32_t base, split, extBase;
        int types;
    };
    const List lists[] = {
        {"hunt", S1S2(0x0F0A, 0x0D86), 64, 3, S1S2(0x0F0B, 0x0D87), S1S2(64, 40), 0x1627, 7},
        {"aad", S1S2(0x0FCD, 0x0E01), 100, 2, S1S2(0x0FCE, 0x0E02), 100, 0, 7},
        {"groups", S1S2(0x0D73, 0x0BEF), 16, 4, S1S2(0x0D74, 0x0BF0), 16, 0, 7},
        {"five-digit", S1S2(0x0DFE, 0x0C7A), 40, 6, S1S2(0x0DFF, 0x0C7B), 40, 0, 1},
    };
    for (const List& l : lists) {
        // 0 makes every row the template's, the full row count makes none, and 200, beyond any
        // table here, must also keep every row.
        for (int count : {3, 0, l.rows, 200}) {
            image.SetByte(l.countAdr, static_cast<uint8_t>(count));
            const cmcEeprom out = Normalized(indModelMpt);
            for (int row = 0; row < l.rows; ++row) {
                const int32_t adr = row < l.split ? l.base + l.stride * row
                                                  : l.extBase + l.stride * (row - l.split);
                for (int i = 0; i < l.stride; ++i) {
                    // Byte 3 of a call group is always the template's.
                    const bool fixed = row >= count || (l.stride == 4 && l.rows == 16 && i == 3);
                    EXPECT_EQ(out.GetByte(adr + i), (fixed ? templ : image).GetByte(adr + i))
                        << l.name << " count " << count << " row " << row << " byte " << i;
                }
            }
        }
    }
}

TEST_F(indMainNormalizeTest, PreferredNddRowsAreCleanedAndTheCountCapped)
{
    const int32_t count = S1S2(0x10AF, 0x0EE3);
    auto row = [](int r) {
        // In series 2 the preferred NDD rows split after row 3: rows 4..9 live at 0x16E3.
        return S1S2(0x10B0 + 4 * r, r < 4 ? 0x0EE4 + 4 * r : 0x16E3 + 4 * (r - 4));
    };
    const uint8_t entry[] = {0xFF, 0x12, 0x0C, 0x00};
    for (int r = 0; r < 10; ++r)
        image.SetBlock(row(r), entry, 4);
    image.SetByte(count, 200);
    cmcEeprom out = Normalized(indModelMpt);
    // A count of 200 is capped at the ten rows the list has.
    EXPECT_EQ(out.GetByte(count), 10);
    for (int r = 0; r < 10; ++r) {
        // Bytes FF 12 read as 0xFF12, and keeping the low ten bits leaves 0x0312. The length byte
        // 0x0C is capped at 9, and priority 0 is raised to 1.
        EXPECT_EQ(Get(out, row(r), 2), 0x0312u) << r << ": ten-bit channel";
        EXPECT_EQ(out.GetByte(row(r) + 2), 9) << r << ": length at most 9";
        EXPECT_EQ(out.GetByte(row(r) + 3), 1) << r << ": priority 1..10";
    }
    image.SetByte(count, 4);
    out = Normalized(indModelMpt);
    EXPECT_EQ(out.GetByte(count), 4);
    // Row 3 is still below the count of 4, so it is cleaned. Rows 4..9 are beyond it and come
    // whole from the template.
    EXPECT_EQ(out.GetByte(row(3) + 2), 9);
    for (int r = 4; r < 10; ++r)
        EXPECT_EQ(Get(out, row(r), 4), Get(templ, row(r), 4)) << r;
}

TEST_F(indMainNormalizeTest, ConventionalChannelsInUseAreRewrittenCanonically)
{
    const int32_t row5 = S1S2(0x0160, 0x01A8) + 18 * 5;
    // Bit 7 is clear, so the channel counts as in use, and the low two bits ask for power 3.
    image.SetByte(row5 + 12, 0x03); // in use, power 3
    image.SetByte(row5 + 13, 0xFF);
    const cmcEeprom out = Normalized(indModelCps);
    EXPECT_EQ(out.GetByte(row5 + 12) & 0x03, 2) << "power above 2 is 2";
    EXPECT_EQ(out.GetByte(row5 + 12) & 0x20, templ.GetByte(row5 + 12) & 0x20);
    EXPECT_EQ(out.GetByte(row5 + 13), 0xFF);
}

TEST_F(indMainNormalizeTest, NormalizingANormalizedImageChangesNothing)
{
    // A fixed seed makes the six random rounds repeat identically on every run.
    std::mt19937 random(7);
    for (int round = 0; round < 6; ++round) {
        for (int32_t i = 0; i < indImageSize; ++i) {
            image.SetByte(i, static_cast<uint8_t>(random()));
            templ.SetByte(i, static_cast<uint8_t>(random()));
        }
        for (int type : kTypes) {
            cmcEeprom once = Normalized(type);
            cmcEeprom twice;
            twice.Assign(once);
            // twice is normalized against the same template and type, and must equal once byte for
            // byte.
            indModelInfo::NormalizeBytes(twice, templ, type);
            EXPECT_TRUE(twice.IsSame(once)) << "round " << round << " type " << type;
        }
    }
}

#if PRQX_SERIES == 2
TEST_F(indMainNormalizeTest, OlderDataGetsTheDefaultCallRanges)
{
    struct Case {
        int type, version;
        uint32_t indMin, indMax, grpMin, grpMax;
        bool lengthWords;
    };
    const Case cases[] = {
        {indModelMpt, 0, 2, 8100, 2, 8100, true},
        {indModelFwd, 0, 1, 6999, 7000, 7999, false},
    };
    // Byte 0x0FE7 is the data version: the template says 1, and each case sets the image's.
    templ.SetByte(0x0FE7, 1);
    for (const Case& c : cases) {
        image.SetByte(0x0FE7, static_cast<uint8_t>(c.version));
        const cmcEeprom out = Normalized(c.type);
        EXPECT_EQ(Get(out, 0x0FB5, 2), c.indMin);
        EXPECT_EQ(Get(out, 0x0FB7, 2), c.indMax);
        EXPECT_EQ(Get(out, 0x0FCD, 2), c.grpMin);
        EXPECT_EQ(Get(out, 0x0FCF, 2), c.grpMax);
        // For MPT the four length words get these defaults; for FWD they stay the image's.
        const uint32_t words[] = {2, 8100, 2, 8100};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Get(out, 0x128B + 2 * i, 2),
                      c.lengthWords ? words[i] : Get(image, 0x128B + 2 * i, 2))
                << c.type << " word " << i;
        EXPECT_EQ(out.GetByte(0x0FE7), 1) << "the template's data version";
    }
    // Current data and CPS data keep their ranges.
    for (auto [type, version] : {std::pair{indModelMpt, 1}, {indModelCps, 0}}) {
        image.SetByte(0x0FE7, static_cast<uint8_t>(version));
        const cmcEeprom out = Normalized(type);
        // Each 4-byte read covers two adjacent 2-byte values, so the limits and the length words
        // are checked in pairs.
        for (int32_t a : {0x0FB5, 0x0FCD, 0x128B, 0x128F})
            EXPECT_EQ(Get(out, a, 4), Get(image, a, 4)) << type << "/" << version;
        EXPECT_EQ(out.GetByte(0x0FE7), 1);
    }
}
#endif

} // namespace
