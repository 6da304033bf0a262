/*
 * Checks datCh, a record that loads one row of a given kind from a cmcEeprom image into typed
 * fields and stores it back. Each table case fills the whole image with a known pattern and
 * patches the row. It then loads and checks the fields, stores the record unchanged and reloads it
 * to show the stored form decodes the same, then edits fields and stores again. The result is
 * compared byte for byte with the pattern plus the expected patches, so a stray write shows up.
 * The tests also cover list counts, row limits, the call-range length words, channel presence, the
 * AAD home entry and out-of-range rows. They cover a record without an image and the fatal exit on
 * an image too small. Addresses per series are chosen at compile time with S1S2.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/cmcEeprom.h"
#include "model/datCh.h"

namespace
{

#if PRQX_SERIES == 2
constexpr int32_t kImageSize = 16384;
// Picks the second argument in a series-2 build and the first otherwise. Every address below uses
// it.
#define S1S2(a, b) (b)
#else
constexpr int32_t kImageSize = 8160;
#define S1S2(a, b) (a)
#endif

// 8 in the first series and 10 in the second, as the series tests at the end check.
constexpr int W = datChTextWidth;

// Written as one block from adr.
struct Patch {
    int32_t adr;
    std::vector<uint8_t> bytes;
};

// An image whose every byte is known, so a store that touches a byte it
// should not shows up in a whole-image compare.
void FillPattern(cmcEeprom& image)
{
    // Byte i holds (i * 37 + 11) mod 256, for example 11 at address 0 and 48 at address 1, so
    // neighbouring bytes differ.
    image.SetSize(kImageSize);
    for (int32_t i = 0; i < kImageSize; ++i)
        image.SetByte(i, static_cast<uint8_t>(i * 37 + 11));
}

// Patches are applied in order, so a later one overwrites an earlier one where they overlap.
void Apply(cmcEeprom& image, const std::vector<Patch>& patches)
{
    for (const Patch& p : patches)
        image.SetBlock(p.adr, p.bytes.data(), static_cast<int32_t>(p.bytes.size()));
}

std::vector<uint8_t> Bytes(const cmcEeprom& image, int32_t adr, int n)
{
    std::vector<uint8_t> out(n);
    image.GetBlock(adr, out.data(), n);
    return out;
}

// The bytes of the string without a terminating zero.
std::vector<uint8_t> Text(const std::string& s)
{
    return {s.begin(), s.end()};
}

// Takes all N bytes, zeros included, so padding shows up in a compare.
template <size_t N> std::string Str(const std::array<uint8_t, N>& a)
{
    return {a.begin(), a.end()};
}

// Addresses that differ between two images, for a readable failure.
std::string Differences(const cmcEeprom& a, const cmcEeprom& b)
{
    std::string out;
    char buf[40];
    for (int32_t i = 0; i < kImageSize; ++i) {
        if (a.GetByte(i) != b.GetByte(i)) {
            std::snprintf(buf, sizeof buf, " %04X:%02X/%02X", i, a.GetByte(i), b.GetByte(i));
            out += buf;
        }
    }
    return out;
}

struct RowCase {
    const char* name;
    uint8_t kind;
    int row;
    // These patches also go into the expected image first, so the after patches only describe the
    // change.
    std::vector<Patch> before; // put into the image before the load
    // Runs after the first load and again after the unchanged store and reload.
    std::function<void(const datCh&)> check;
    std::function<void(datCh&)> change;
    std::vector<Patch> after; // where the stored image differs from the loaded one
};

// Used by several tests, so they are kept out of the cases.
const int32_t kStCallSel = S1S2(0x0136, 0x013E);
const int32_t kAadHome = S1S2(0x1111, 0x0F2D);

std::vector<RowCase> RowCases()
{
    std::vector<RowCase> cases;
    {
        const int32_t a = S1S2(0x11A1, 0x0FBD);
        cases.push_back({"individual call range",
                         CHK_CRange_I,
                         2,
                         {{a, {0x12, 0x34, 0x12, 0x40}}},
                         [](const datCh& r) {
                             EXPECT_EQ(r.RangeKind, 0);
                             EXPECT_EQ(r.RangeMin, (std::array<uint8_t, 2>{0x12, 0x34}));
                             EXPECT_EQ(r.RangeMax, (std::array<uint8_t, 2>{0x12, 0x40}));
                             EXPECT_TRUE(r.IsInUse());
                         },
                         [](datCh& r) {
                             // Only the maximum changes, so only bytes a + 2 and a + 3 move.
                             r.RangeMax = {0x13, 0x00};
                         },
                         {{a + 2, {0x13, 0x00}}}});
    }
    {
        const int32_t a = S1S2(0x11C5, 0x0FE1);
        cases.push_back({"group call range",
                         CHK_CRange_G,
                         5,
                         {{a, {0, 0, 0, 0}}},
                         [](const datCh& r) {
                             EXPECT_EQ(r.RangeKind, 1);
                             // A zero minimum and maximum read as a row not in use.
                             EXPECT_FALSE(r.IsInUse());
                         },
                         [](datCh& r) {
                             r.RangeMin = {0x01, 0x23};
                             r.RangeMax = {0x02, 0x00};
                         },
                         {{a, {0x01, 0x23, 0x02, 0x00}}}});
    }
    {
        const int32_t a = S1S2(0x0E17, 0x0C93), count = S1S2(0x0DFE, 0x0C7A);
        cases.push_back({"five-digit code",
                         CHK_5Digit,
                         4,
                         {{count, {6}}, {a, {'A', 'B', 'C', 0x05, 0x07, 0xD0}}},
                         [](const datCh& r) {
                             EXPECT_EQ(std::string(r.Code.data()), "ABC");
                             EXPECT_EQ(r.Prefix, 205);
                             EXPECT_EQ(r.Fleet, (std::array<uint8_t, 2>{0x07, 0xD0}));
                             EXPECT_EQ(r.Count, 6);
                             EXPECT_TRUE(r.IsInUse());
                         },
                         [](datCh& r) {
                             r.Code = {'X', 'Y', 'Z', 0};
                             r.Prefix = 327;
                             r.Count = 7;
                         },
                         {{count, {7}}, {a, {'X', 'Y', 'Z', 0x7F}}}});
    }
#if PRQX_SERIES != 2
    cases.push_back({"selective group",
                     CHK_SelGrp,
                     3,
                     {{0x899, Text("GROUPNAM0123456789ABCDEF")}, {0x899 + 24, {0xAA, 0xBB, 0xCC}}},
                     [](const datCh& r) {
                         EXPECT_EQ(Str(r.SelGrpName), "GROUPNAM");
                         EXPECT_EQ(Str(r.SelGrpDigits), "0123456789ABCDEF");
                     },
                     [](datCh& r) {
                         r.SelGrpName[0] = 'Z';
                         r.SelGrpDigits[15] = 0x12;
                     },
                     // the decoded prefix and ident behind the digits stay
                     {{0x899, {'Z'}}, {0x899 + 23, {0x12}}}});
#endif
    {
        const int32_t a = S1S2(0x11E1, 0x1001);
        cases.push_back({"system message",
                         CHK_SysMess,
                         2,
                         {{a, Text(std::string("OPENINGTEXT").substr(0, W))}},
                         [](const datCh& r) {
                             EXPECT_EQ(Str(r.SysMessText), std::string("OPENINGTEXT").substr(0, W));
                         },
                         [](datCh& r) { r.SysMessText.fill('Z'); },
                         {{a, std::vector<uint8_t>(W, 'Z')}}});
    }
    {
        const int32_t a = S1S2(0x0461, 0x06E7);
        cases.push_back({"DirM entry",
                         CHK_DirM,
                         7,
                         {{a, Text(std::string("NAME567890").substr(0, W) + "9876543210FFFFFF")}},
                         [](const datCh& r) {
                             EXPECT_EQ(Str(r.DirMName), std::string("NAME567890").substr(0, W));
                             EXPECT_EQ(Str(r.DirMNumber), "9876543210FFFFFF");
                         },
                         [](datCh& r) {
                             r.DirMName[W - 1] = 'Q';
                             r.DirMNumber[0] = 0x99;
                         },
                         {{a + W - 1, {'Q', 0x99}}}});
    }
    {
        const int32_t a = S1S2(0x0AE8, 0x0BD0);
        cases.push_back({"status call",
                         CHK_StCall,
                         30,
                         {{a, Text(std::string("STATUSTEXT").substr(0, W))}, {kStCallSel, {5}}},
                         [](const datCh& r) {
                             EXPECT_EQ(Str(r.StCallText), std::string("STATUSTEXT").substr(0, W));
                             EXPECT_EQ(r.StCallSelected, 5);
                         },
                         [](datCh& r) {
                             r.StCallText[0] = 's';
                             r.StCallSelected = 30;
                         },
                         {{a, {'s'}}, {kStCallSel, {30}}}});
    }
    {
        const int32_t a = S1S2(0x0DB0, 0x0C2C), count = S1S2(0x0D73, 0x0BEF);
        cases.push_back({"call group",
                         CHK_Groups,
                         15,
                         {{count, {16}}, {a, {1, 2, 3, 4}}},
                         [](const datCh& r) {
                             EXPECT_EQ(r.GroupEntry, (std::array<uint8_t, 4>{1, 2, 3, 4}));
                             EXPECT_EQ(r.Count, 16);
                             EXPECT_TRUE(r.IsInUse());
                         },
                         [](datCh& r) {
                             r.GroupEntry = {9, 8, 7, 6};
                         },
                         {{a, {9, 8, 7, 6}}}});
    }
    {
        const int32_t a = S1S2(0x0F29, 0x0DA5), count = S1S2(0x0F0A, 0x0D86);
        cases.push_back({"hunt channel",
                         CHK_HuntCh,
                         10,
                         {{count, {10}}, {a, {0x03, 0xFF, 0xFB}}},
                         [](const datCh& r) {
                             EXPECT_EQ(r.HuntChannel, 1023);
                             EXPECT_EQ(r.HuntHome, 0);
                             EXPECT_FALSE(r.IsInUse());
                             EXPECT_TRUE(r.IsUpToAppend()); // the append row
                         },
                         [](datCh& r) {
                             r.HuntChannel = 0x0102;
                             r.HuntHome = 1;
                             r.Count = 11;
                         },
                         {{count, {11}}, {a, {0x01, 0x02, 0xFF}}}});
    }
    {
        const int32_t a = S1S2(0x10B8, 0x0EEC), count = S1S2(0x10AF, 0x0EE3);
        cases.push_back({"preferred NDD",
                         CHK_PrefNdd,
                         2,
                         {{count, {3}}, {a, {0xFE, 0x34, 12, 0}}},
                         [](const datCh& r) {
                             EXPECT_EQ(r.Value, 0x234);
                             EXPECT_EQ(r.NddLength, 9); // read clamped to 0..9
                             EXPECT_EQ(r.NddPrio, 1);   // and 1..10
                         },
                         [](datCh& r) { r.Value = 0x3FF; },
                         // byte 0 keeps only the top bits of the value
                         {{a, {0x03, 0xFF, 9, 1}}}});
    }
    {
        const int32_t a = S1S2(0x0FD6, 0x0E0A), count = S1S2(0x0FCD, 0x0E01);
        const int32_t text = S1S2(0x1485, 0x1327);
        cases.push_back(
            {"AAD entry",
             CHK_Aad,
             4,
             {{count, {5}}, {a, {0xBD, 0x23}}, {text, Text("AADTEXT1")}, {kAadHome, {5}}},
             [](const datCh& r) {
                 EXPECT_EQ(r.Value, 0x123);
                 EXPECT_EQ(r.AadType, 2);
                 EXPECT_EQ(Str(r.AadText), "AADTEXT1");
                 EXPECT_EQ(r.AadHome, 2);
             },
             [](datCh& r) {
                 r.AadType = 1;
                 r.Value = 0x200;
                 r.AadText[7] = '9';
                 r.AadHome = 0; // leaves the home entry
             },
             {{a, {0x42, 0x00}}, {text + 7, {'9'}}}});
    }
    {
        const int32_t a = S1S2(0x0D5C, 0x0610);
        cases.push_back(
            {"block frequency",
             CHK_BlockFreq,
             39,
             {{a, {0x00, 0x05, 0x08, 0xA4, 0x86, 0x40, 0x08, 0xA4, 0x86, 0x41, 0xFF, 0x38}}},
             [](const datCh& r) {
                 EXPECT_EQ(r.Channel, 5);
                 EXPECT_EQ(r.RxFreq, 145000000);
                 EXPECT_EQ(r.TxFreq, 145000001);
                 EXPECT_EQ(r.Step, -200);
                 EXPECT_TRUE(r.IsInUse());
             },
             [](datCh& r) {
                 r.Channel = 0;
                 r.Step = 12500;
             },
             {{a, {0x00, 0x00}}, {a + 10, {0x30, 0xD4}}}});
    }
    {
        const int32_t a = S1S2(0x038E, 0x03D6);
        cases.push_back({"conventional channel",
                         CHK_Conv,
                         31,
                         {{a,
                           {0x88, 0xA4, 0x86, 0x40, 0x08, 0xA4, 0x86, 0x40, 0x1E, 12, 0x80, 0, 0x7F,
                            0x5F, 0xAA, 0xBB, 0xCC, 0xDD}}},
                         [](const datCh& r) {
                             EXPECT_EQ(r.RxFreq, 145000000); // bit 31 is not part of it
                             EXPECT_EQ(r.TxFreq, 145000000);
                             EXPECT_EQ(r.ToneRx, (datChTone{0x01, 12, 0}));
                             EXPECT_EQ(r.ToneTx, (datChTone{0x00, 0, 0}));
                             EXPECT_TRUE(r.IsInUse());
                             // TxInh, ScanTag (always), Log 1
                             EXPECT_EQ(r.ConvFlags, 0x02 | 0x08 | 0x10);
                             EXPECT_EQ(r.Tot, 1);
                             EXPECT_EQ(r.Lockout, 3);
                             EXPECT_EQ(r.RfPower, 2); // read clamped to 0..2
                         },
                         [](datCh& r) {
                             r.Flags &= ~datCh::kInUse;
                             r.ToneTx = {0x07, 0, 0x123}; // on, DCS 443, inverted
                             r.ConvFlags = 0x04 | 0x20;   // Nar, Log 2; no TxInh, ScanTag ignored
                             r.Tot = 0;
                             r.Lockout = 0;
                             r.RfPower = 1;
                         },
                         // flag byte A keeps bit 5, B its bits 0-4, T0 its bits 1-4
                         {{a, {0x08}}, {a + 10, {0x61, 0x23, 0xA1, 0xBF}}}});
    }
    {
        const int32_t a = S1S2(0x0B82, 0x0436);
        // One byte per row, so row 4 sits 4 bytes after row 0.
        cases.push_back({"scrambler code",
                         CHK_Scrm,
                         4,
                         {{a, {0x33}}},
                         [](const datCh& r) { EXPECT_EQ(r.ScrmCode, 0x33); },
                         [](datCh& r) { r.ScrmCode = 0x44; },
                         {{a, {0x44}}}});
    }
    {
        const int32_t a = S1S2(0x0B16, 0x0186);
        cases.push_back({"user character",
                         CHK_CEdit,
                         15,
                         {{a, {0x12, 0x34}}},
                         [](const datCh& r) {
                             // Row 15 is the last pattern row.
                             EXPECT_EQ(r.CEditPattern, (std::array<uint8_t, 2>{0x12, 0x34}));
                         },
                         [](datCh& r) {
                             r.CEditPattern = {0x56, 0x78};
                         },
                         {{a, {0x56, 0x78}}}});
    }
    return cases;
}

} // namespace

TEST(datCh, EachKindLoadsAndStoresItsRowAtItsPlace)
{
    for (const RowCase& c : RowCases()) {
        SCOPED_TRACE(c.name);
        cmcEeprom image, expected;
        FillPattern(image);
        Apply(image, c.before);
        // expected starts from the loaded image plus the case's after patches.
        expected.Assign(image);
        Apply(expected, c.after);

        datCh rec(&image);
        rec.Load(c.kind, c.row);
        EXPECT_EQ(rec.Kind, c.kind);
        EXPECT_EQ(rec.Row, c.row);
        c.check(rec);

        // Stored unchanged, the canonical form is what the next load gives.
        cmcEeprom loaded;
        // This copy of the image as loaded lets the change step start from it, whatever the
        // unchanged store rewrote.
        loaded.Assign(image);
        // Kind 0 is passed here, yet the row is written at the loaded kind's place, as the
        // whole-image compares show.
        rec.Store(0, c.row);
        datCh again(&image);
        again.Load(c.kind, c.row);
        c.check(again);

        image.Assign(loaded);
        c.change(rec);
        rec.Store(0, c.row);
        // Whole-image compare: only the after patches may differ.
        EXPECT_TRUE(image.IsSame(expected)) << Differences(image, expected);
    }
}

TEST(datCh, ClearKeepsTheImageAndMarksTheRowUsable)
{
    cmcEeprom image;
    FillPattern(image);
    datCh rec(&image);
    rec.Load(CHK_HuntCh, 5);
    rec.Clear();
    EXPECT_EQ(rec.Image, &image);
    // Clear drops the loaded kind and fields but keeps the image pointer.
    EXPECT_EQ(rec.Flags, datCh::kInUse | datCh::kUpToAppend);
    EXPECT_EQ(rec.Kind, 0);
    EXPECT_EQ(rec.HuntChannel, 0);
    EXPECT_EQ(rec.Count, 0);
}

TEST(datCh, ListCountsAreClampedToTheirCapsAndMarkTheRowsInUse)
{
    const struct {
        uint8_t kind;
        int32_t countAdr;
        int cap;
    } lists[] = {
        {CHK_5Digit, S1S2(0x0DFE, 0x0C7A), S1S2(64, 40)},
        {CHK_Groups, S1S2(0x0D73, 0x0BEF), S1S2(64, 40)},
        {CHK_HuntCh, S1S2(0x0F0A, 0x0D86), 64},
        {CHK_PrefNdd, S1S2(0x10AF, 0x0EE3), 10},
        {CHK_Aad, S1S2(0x0FCD, 0x0E01), 100},
    };
    cmcEeprom image;
    FillPattern(image);
    datCh rec(&image);
    for (const auto& l : lists) {
        SCOPED_TRACE(int(l.kind));
        // A count byte of 0xFF reads as the list's cap.
        image.SetByte(l.countAdr, 0xFF);
        EXPECT_EQ(rec.Load(l.kind, 0).Count, l.cap);
        image.SetByte(l.countAdr, 3);
        // With a count of 3, rows below it are in use, row 3 is only the append row and row 4 is
        // neither.
        EXPECT_EQ(rec.Load(l.kind, 2).Flags, datCh::kInUse | datCh::kUpToAppend);
        EXPECT_EQ(rec.Load(l.kind, 3).Flags, datCh::kUpToAppend);
        EXPECT_EQ(rec.Load(l.kind, 4).Flags, 0);
    }
    // A five-digit count byte of 70 (first series) or 64 (second) is more
    // than the list holds.
    image.SetByte(S1S2(0x0DFE, 0x0C7A), S1S2(70, 64));
    EXPECT_EQ(rec.Load(CHK_5Digit, 0).Count, S1S2(64, 40));
}

TEST(datCh, CallRangeWithOneLimitStoresThatLimitTwice)
{
    // Each call-range row is 4 bytes, and its length words sit in 10-byte rows, so both point at
    // row 3.
    const int32_t place = S1S2(0x1199, 0x0FB5) + 4 * 3;
    const int32_t lenMin = S1S2(0x13E9, 0x128B) + 10 * 3;
    cmcEeprom image;
    FillPattern(image);
    image.SetBlock(lenMin, std::vector<uint8_t>{0x11, 0x11, 0x22, 0x22}.data(), 4);

    datCh rec(&image);
    rec.Load(CHK_CRange_I, 3);
    rec.RangeMin = {0, 0};
    rec.RangeMax = {0x01, 0x23};
    rec.Update();
    // With the minimum zero, the maximum is written twice and the second length word is copied
    // over the first.
    EXPECT_EQ(Bytes(image, place, 4), (std::vector<uint8_t>{0x01, 0x23, 0x01, 0x23}));
    EXPECT_EQ(Bytes(image, lenMin, 4), (std::vector<uint8_t>{0x22, 0x22, 0x22, 0x22}));

    image.SetBlock(lenMin, std::vector<uint8_t>{0x33, 0x33, 0x44, 0x44}.data(), 4);
    rec.RangeMin = {0x02, 0x00};
    rec.RangeMax = {0, 0};
    rec.Update();
    // With the maximum zero, the minimum is written twice and the first length word is copied over
    // the second.
    EXPECT_EQ(Bytes(image, place, 4), (std::vector<uint8_t>{0x02, 0x00, 0x02, 0x00}));
    EXPECT_EQ(Bytes(image, lenMin, 4), (std::vector<uint8_t>{0x33, 0x33, 0x33, 0x33}));

    // The group ranges have their own length words.
    const int32_t gLenMin = S1S2(0x13ED, 0x128F) + 10 * 3;
    image.SetBlock(gLenMin, std::vector<uint8_t>{0x55, 0x55, 0x66, 0x66}.data(), 4);
    rec.Load(CHK_CRange_G, 3);
    rec.RangeMin = {0, 0};
    rec.RangeMax = {0x03, 0x00};
    rec.Update();
    EXPECT_EQ(Bytes(image, gLenMin, 4), (std::vector<uint8_t>{0x66, 0x66, 0x66, 0x66}));
    EXPECT_EQ(Bytes(image, lenMin, 4), (std::vector<uint8_t>{0x33, 0x33, 0x33, 0x33}));
}

TEST(datCh, ChannelPresenceFollowsFlagByteA)
{
    // Row 2 of 18-byte channel rows, at byte 12 of the row.
    const int32_t a = S1S2(0x0160, 0x01A8) + 18 * 2 + 12;
    cmcEeprom image;
    FillPattern(image);
    image.SetByte(a, 0x80);
    datCh rec(&image);
    EXPECT_FALSE(rec.Load(CHK_Conv, 2).IsInUse());
    // Bit 7 of flag byte A marks the row as absent, and bit 0 of ConvFlags mirrors it.
    EXPECT_EQ(rec.ConvFlags & 0x01, 0x01); // copy of the not-present bit

    image.SetByte(a, 0x00);
    rec.Load(CHK_Conv, 2);
    EXPECT_TRUE(rec.IsInUse());
    rec.Flags = 0;
    rec.Store(0, 2);
    // Storing with kInUse cleared sets bit 7 again.
    EXPECT_EQ(image.GetByte(a), 0x80);
}

TEST(datCh, DcsTonesSurviveALoad)
{
    cmcEeprom image;
    FillPattern(image);
    datCh rec(&image);
    rec.Load(CHK_Conv, 0);
    rec.ToneRx = {0x03, 0, 0x013}; // DCS 023 normal
    rec.ToneTx = {0x07, 0, 0x1EC}; // DCS 754 inverted
    rec.Update();
    // Update leaves both DCS tones, including the inverted one, as they were set.
    EXPECT_EQ(rec.ToneRx, (datChTone{0x03, 0, 0x013}));
    EXPECT_EQ(rec.ToneTx, (datChTone{0x07, 0, 0x1EC}));

    // An unchanged channel is stored again by the image normalisation: its
    // tones stay byte for byte.
    cmcEeprom before;
    before.Assign(image);
    rec.Update();
    EXPECT_TRUE(image.IsSame(before)) << Differences(image, before);
}

TEST(datCh, AadHomeEntryIsSetClearedOrLeft)
{
    cmcEeprom image;
    FillPattern(image);
    // Count 10 keeps rows 5 and 6 in use, and a home byte of 0 names no row.
    image.SetByte(S1S2(0x0FCD, 0x0E01), 10);
    image.SetByte(kAadHome, 0);
    datCh rec(&image);
    rec.Load(CHK_Aad, 6);
    EXPECT_EQ(rec.AadHome, 0);
    rec.AadHome = 2;
    rec.Update();
    // Home flag 2 writes row + 1, so 7 for row 6.
    EXPECT_EQ(image.GetByte(kAadHome), 7);
    EXPECT_EQ(rec.AadHome, 2);

    EXPECT_EQ(rec.Load(CHK_Aad, 5).AadHome, 0);
    rec.Update(); // 0 leaves the home entry where it is
    EXPECT_EQ(image.GetByte(kAadHome), 7);

    rec.AadHome = 1;
    rec.Update();
    // Home flag 1 clears the byte to 0, and the record then reads 0 for the flag.
    EXPECT_EQ(image.GetByte(kAadHome), 0);
    EXPECT_EQ(rec.AadHome, 0);
    EXPECT_EQ(rec.Load(CHK_Aad, 6).AadHome, 0);
}

TEST(datCh, AadTypeIsReadOnlyForRowsInUse)
{
    cmcEeprom image;
    FillPattern(image);
    const int32_t count = S1S2(0x0FCD, 0x0E01);
    const int32_t row3 = S1S2(0x0FCE, 0x0E02) + 2 * 3;
    // 0xC1 has type 3 in its top two bits and value bit 8 in its low bits.
    image.SetByte(row3, 0xC1);
    image.SetByte(count, 4);
    datCh rec(&image);
    EXPECT_EQ(rec.Load(CHK_Aad, 3).AadType, 3);
    image.SetByte(count, 3);
    // With a count of 3, row 3 is past the list, so the type reads 0 while the value still
    // decodes: 0x100 plus the second byte.
    EXPECT_EQ(rec.Load(CHK_Aad, 3).AadType, 0);
    EXPECT_EQ(rec.Value, 0x100 | image.GetByte(row3 + 1));
}

TEST(datCh, RowLimitsOfEachKind)
{
    const struct {
        uint8_t kind;
        int first, last;
        bool clip;
    } limits[] = {
        {CHK_None, 0, 0, false},
        {CHK_CRange_I, 0, 5, true},
        {CHK_CRange_G, 0, 5, true},
        {CHK_5Digit, 0, 39, true},
        {CHK_SelGrp, 0, S1S2(15, 0), S1S2(true, false)},
        {CHK_SysMess, 0, 26, false},
        {CHK_DirM, 0, 43, true},
        {CHK_StCall, 1, 30, false},
        {CHK_Groups, 0, 15, true},
        {CHK_HuntCh, 0, 63, true},
        {CHK_PrefNdd, 0, 9, true},
        {CHK_Aad, 0, 99, true},
        {CHK_BlockFreq, 0, 39, true},
        {CHK_Conv, 0, 31, true},
        {CHK_Scrm, 0, 4, false},
        {CHK_Dtmf, 0, 0, false},
        {CHK_CEdit, 0, 15, true},
        {CHK_Count, 0, 0, false},
    };
    for (const auto& l : limits) {
        SCOPED_TRACE(int(l.kind));
        EXPECT_EQ(datCh::FirstIndexOf(l.kind), l.first);
        EXPECT_EQ(datCh::LastIndexOf(l.kind), l.last);
        EXPECT_EQ(datCh::IsClipKind(l.kind), l.clip);
    }
}

TEST(datCh, RowsForThePopupRowCommands)
{
    cmcEeprom image;
    FillPattern(image);
    datCh rec(&image);
    image.SetByte(S1S2(0x0DFE, 0x0C7A), 0);
    rec.Load(CHK_5Digit, 0);
    // An empty list enables no row command.
    EXPECT_EQ(rec.GetFirstRow(CHK_5Digit), 0);
    EXPECT_EQ(rec.GetLastRow(CHK_5Digit), -1);
    image.SetByte(S1S2(0x0F0A, 0x0D86), 12);
    rec.Load(CHK_HuntCh, 0);
    // Counted lists end at count - 1: 12 gives 11.
    EXPECT_EQ(rec.GetLastRow(CHK_HuntCh), 11);

    EXPECT_EQ(rec.GetFirstRow(CHK_StCall), 1);
    EXPECT_EQ(rec.GetLastRow(CHK_StCall), 30);
    EXPECT_EQ(rec.GetLastRow(CHK_Conv), 31);
    EXPECT_EQ(rec.GetLastRow(CHK_CEdit), 15);
    EXPECT_EQ(rec.GetFirstRow(CHK_CRange_I), 0);
    // Call ranges, DTMF and second-series selective groups report 100000000 as their last row.
    EXPECT_EQ(rec.GetLastRow(CHK_CRange_I), 100000000);
    EXPECT_EQ(rec.GetLastRow(CHK_Dtmf), 100000000);
    EXPECT_EQ(rec.GetLastRow(CHK_SelGrp), S1S2(15, 100000000));
}

TEST(datCh, RowsOutsideTheLimitsAreNeitherLoadedNorStored)
{
    cmcEeprom image, before;
    FillPattern(image);
    before.Assign(image);
    datCh rec(&image);
    const struct {
        uint8_t kind;
        int row;
    } outside[] = {
        {CHK_StCall, 0},     {CHK_StCall, 31}, {CHK_5Digit, 40}, {CHK_5Digit, -1},
        {CHK_BlockFreq, 40}, {CHK_Conv, 32},   {CHK_Aad, 100},   {CHK_SelGrp, S1S2(16, 0)},
    };
    for (const auto& o : outside) {
        SCOPED_TRACE(int(o.kind));
        // Each of these rows lies outside its kind's limits, including row -1 and row 0 of the
        // status table.
        rec.Load(o.kind, o.row);
        EXPECT_EQ(rec.Flags, 0); // not in use, not the append row
        EXPECT_EQ(rec.Channel, 0);
        // Load also zeroes the fields, so the text comes back all zeros.
        EXPECT_EQ(rec.StCallText, decltype(rec.StCallText){});
        rec.StCallText.fill('X');
        rec.Code = {'X', 'X', 'X', 0};
        rec.Channel = 7;
        rec.AadHome = 2;
        // The fields are made non-empty before the store, so a write would show in the final
        // compare.
        rec.Store(o.kind, o.row);
        // Store still records the row, even though it writes nothing.
        EXPECT_EQ(rec.Row, o.row);
    }
    EXPECT_TRUE(image.IsSame(before)) << Differences(image, before);
}

TEST(datCh, RecordWithoutImageLoadsNothing)
{
    datCh rec;
    // A default record has no image: Load sets the kind and leaves the flags at 0.
    rec.Load(CHK_Scrm, 1);
    EXPECT_EQ(rec.Kind, CHK_Scrm);
    EXPECT_EQ(rec.Flags, 0);
    rec.Store(CHK_Scrm, 1); // nothing to write into
}

#if PRQX_SERIES == 2
TEST(datCh, SecondSeriesLongTablesContinueInTheExtensionArea)
{
    const struct {
        uint8_t kind;
        int row;
        int32_t adr;
        int length;
    } rows[] = {
        {CHK_HuntCh, 39, 0x0DFC, 3}, {CHK_HuntCh, 40, 0x1627, 3}, {CHK_HuntCh, 63, 0x166C, 3},
        {CHK_DirM, 39, 0x0A87, 29},  {CHK_DirM, 40, 0x166F, 29},  {CHK_DirM, 43, 0x16C6, 29},
        {CHK_PrefNdd, 3, 0x0EF0, 4}, {CHK_PrefNdd, 4, 0x16E3, 4}, {CHK_PrefNdd, 9, 0x16F7, 4},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << int(r.kind) << " row " << r.row);
        cmcEeprom image, expected;
        FillPattern(image);
        expected.Assign(image);
        datCh rec(&image);
        rec.Load(r.kind, r.row);
        // 0x55 is set in every field that fits, so each written byte stands out from the pattern.
        rec.HuntChannel = 0x0155;
        rec.HuntHome = 1;
        rec.Value = 0x0155;
        rec.NddLength = 0x55;
        rec.NddPrio = 0x55;
        rec.DirMName.fill(0x55);
        rec.DirMNumber.fill(0x55);
        rec.Count = 0;
        rec.Store(0, r.row);
        // Directory entries leave their 3 decoded bytes, hunt rows the bits
        // of byte 2 besides the home flag.
        const int written = r.kind == CHK_DirM ? 26 : r.length;
        std::vector<uint8_t> bytes(written, 0x55);
        if (r.kind == CHK_HuntCh) {
            // A 10-bit 0x0155 puts only 0x01 in byte 0.
            bytes[0] = 0x01;
            bytes[2] = expected.GetByte(r.adr + 2) | 0x04;
        }
        if (r.kind == CHK_PrefNdd) bytes[0] = 0x01;
        // Row 39 of each table checks that the rows below 40 stay at their first place.
        expected.SetBlock(r.adr, bytes.data(), written);
        const int32_t countAdr = r.kind == CHK_HuntCh    ? 0x0D86
                                 : r.kind == CHK_PrefNdd ? 0x0EE3
                                                         : -1;
        // Count 0 is stored in the count byte. DirM has no count byte here.
        if (countAdr >= 0) expected.SetByte(countAdr, 0);
        EXPECT_TRUE(image.IsSame(expected)) << Differences(image, expected);
    }
    // The last row of the extension tables ends the used map.
    EXPECT_EQ(0x16C6 + 29 - 1, 0x16E2);
    // PrefNdd row 9, at 0x16F7, has 4 bytes and ends at 0x16FA.
    EXPECT_EQ(0x16F7 + 4 - 1, 0x16FA);
}

TEST(datCh, SecondSeriesHasNoSelectiveGroups)
{
    cmcEeprom image, before;
    FillPattern(image);
    before.Assign(image);
    datCh rec(&image);
    EXPECT_FALSE(rec.Load(CHK_SelGrp, 0).IsInUse());
    // Even a record marked in use writes nothing for this kind.
    rec.Flags = datCh::kInUse;
    rec.Store(CHK_SelGrp, 0);
    EXPECT_TRUE(image.IsSame(before));
    EXPECT_EQ(datChTextWidth, 10);
}
#else
TEST(datCh, FirstSeriesTablesAreContinuous)
{
    cmcEeprom image;
    FillPattern(image);
    datCh rec(&image);
    rec.Load(CHK_HuntCh, 63);
    rec.HuntChannel = 0x0123;
    rec.Store(0, 63);
    // Row 63 sits in the same table as row 0: 3 bytes a row from 0x0F0B, the byte after the hunt
    // count.
    EXPECT_EQ(Bytes(image, 0x0F0B + 3 * 63, 2), (std::vector<uint8_t>{0x01, 0x23}));
    EXPECT_EQ(datChTextWidth, 8);
}
#endif

TEST(datChDeath, ImageSmallerThanTheLayoutIsFatal)
{
    cmcEeprom image;
    image.SetSize(0x0100); // the protected area alone
    datCh rec(&image);
    // Reading past the image ends the process with code 3 and a message naming GetByte; writing
    // names SetByte.
    EXPECT_EXIT(rec.Load(CHK_Scrm, 0), ::testing::ExitedWithCode(3),
                "Out of EEPROM image address \\(GetByte\\)\\.");
    EXPECT_EXIT(rec.Store(CHK_Scrm, 0), ::testing::ExitedWithCode(3),
                "Out of EEPROM image address \\(SetByte\\)\\.");
}
