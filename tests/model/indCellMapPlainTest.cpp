// The plain setting cells through the dispatcher, as a sheet hands them
// over, on the shipped overlay of this series. Expected places are those of
// the radio's memory layout, written out per series.
#include <gtest/gtest.h>

#include <QImage>
#include <QObject>
#include <QPainter>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/cmcCellCapsule.h"
#include "common/cmcCellObj.h"
#include "common/cmcEeprom.h"
#include "common/cmcFCache.h"
#include "common/cmcHelpGTex.h"
#include "model/CellHostFixture.h"
#include "model/ConvFixture.h"
#include "model/indActiveCell.h"
#include "model/indCellId.h"
#include "model/indCellMapPlain.h"
#include "model/indCellNames.h"
#include "model/indConvHost.h"
#include "model/indEnviron.h"
#include "model/indModelInfo.h"

namespace
{

// True only in a build for the second series. Adr and the per-series Place columns use it to pick
// the second address of each pair, so one table serves both memory layouts.
constexpr bool kSecond = PRQX_SERIES == 2;

// A value of the image: bytes big-endian bytes at adr, or bits shift.. of them.
struct Place {
    // First byte of the value. Bytes are read most significant first, so {0x0EFC, 2} holding 0x03
    // 0xFF reads as 1023.
    int32_t adr;
    // Number of bytes, 1 to 4, that make up the raw value before masking.
    int bytes = 1;
    // Right shift applied after masking. It counts from bit 0 of the combined multi-byte number,
    // not of one byte.
    int shift = 0;
    int bits = 0; // 0: the whole number
};

// Builds the mask of a Place within its combined bytes. For example {x, 2} gives 0xFFFF, {x, 1, 6,
// 1} gives 0x40, and {x, 2, 8, 1} gives 0x0100, bit 0 of the first byte. Four bytes are handled
// separately because shifting a 32-bit 1u by 32 is undefined.
uint32_t Mask(const Place& p)
{
    const uint32_t all = p.bytes == 4 ? 0xFFFFFFFFu : (1u << (8 * p.bytes)) - 1;
    return p.bits ? ((1u << p.bits) - 1) << p.shift : all;
}

// Runs each test against the shipped overlay, with the global conversion host swapped for a fresh
// one that points at a local cache, and with the image filled with a known pattern. The helpers
// build a capsule for one cell and send it through indActiveCell as the sheet would: typed text, a
// list pick, a key, or a draw.
class indCellMapPlainTest : public CellHostFixture
{
protected:
    // Created after the base SetUp and released in TearDown before the base TearDown, so it only
    // exists while the host fixture is live.
    std::unique_ptr<ShippedOverlay> overlay;
    // Copy of the global conversion host taken before it is replaced. TearDown writes it back so
    // the next test starts with what it had.
    indConvHost savedConvHost;
    // The replaced gConvHost points at this cache, so the cache must outlive every Execute call in
    // the test. As a member it does.
    cmcFCache cache;
    // Stands in for a live editor. Prepare hands its address to every capsule, and only Drawn and
    // the grey-colour test clear it.
    QObject editor;
    // Owns the cell object of the latest capsule. Each Prepare replaces it, so a capsule's Cell
    // pointer is valid only until the next helper call.
    std::unique_ptr<cmcCellObj> cell;
    // The drop-down entry handed to a pick. Its Index carries the picked value.
    std::unique_ptr<cmcCellObj> picked;
    // Parent capsule of a pick. It is reset on every Picked call so no field from an earlier pick
    // carries over.
    cmcCellCapsule parent;

    // Order matters here: the host fixture first, then the overlay, then the saved and replaced
    // conversion host with the local cache, and finally the fill pattern over the image.
    void SetUp() override
    {
        CellHostFixture::SetUp();
        overlay = std::make_unique<ShippedOverlay>();
        savedConvHost = gConvHost;
        gConvHost = indConvHost{};
        gConvHost.Cache = &cache;
        Fill();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order: global host first, then overlay, then the base fixture.
        gConvHost = savedConvHost;
        overlay.reset();
        CellHostFixture::TearDown();
    }

    // The image lives in the host fixture. Every read and write in these tests goes through it.
    cmcEeprom& Image() { return host.image; }
    // Chooses the address for the built series. For example, Adr(0x1096, 0x0ECA) is 0x1096 for the
    // first series and 0x0ECA for the second.
    static int32_t Adr(int32_t first, int32_t second) { return kSecond ? second : first; }

    // Every bit of the image in use, so that a stray write shows; a type 0
    // network with operator ID 5 and channels 1..1023.
    void Fill()
    {
        // Byte a gets (a * 37 + 11) mod 256, so byte 0 is 0x0B, byte 1 is 0x30 and byte 7 is 0x0E.
        // Because 37 is odd, any 256 consecutive bytes take every value once, and neighbouring
        // bytes always differ.
        for (int32_t a = 0; a < Image().GetSize(); ++a)
            Image().SetByte(a, static_cast<uint8_t>(a * 37 + 11));
        // The network byte, seeded so the rest of the setup runs against a valid identity. The
        // network test reads the high bit as the type and the low bits as the operator ID.
        Image().SetByte(Adr(0x1096, 0x0ECA), 0x05);
        // Seeds the lowest and highest channel numbers that the channel limit cells check against.
        // For example, 1023 is stored as 0x03 0xFF.
        SetNumber({Adr(0x0EFC, 0x0D78), 2}, 1);
        SetNumber({Adr(0x0EFE, 0x0D7A), 2}, 1023);
    }
    // Reads p.bytes bytes most significant first, then keeps only the masked bits and shifts them
    // down. For {0x10F7, 2, 8, 1} with bytes 0x01 0x23, v is 0x0123, the mask is 0x0100, and the
    // result is 1.
    uint32_t Number(const Place& p) const
    {
        uint32_t v = 0;
        for (int i = 0; i < p.bytes; ++i)
            v = v << 8 | host.image.GetByte(p.adr + i);
        return (v & Mask(p)) >> p.shift;
    }
    // Read, change, write on the same bytes. Bits outside the mask keep their pattern, and value
    // bits that do not fit the field are dropped. For {a, 1, 4, 4} with value 0x13, only 0x3
    // lands, in the high nibble.
    void SetNumber(const Place& p, uint32_t value)
    {
        uint32_t v = 0;
        for (int i = 0; i < p.bytes; ++i)
            v = v << 8 | Image().GetByte(p.adr + i);
        v = (v & ~Mask(p)) | (value << p.shift & Mask(p));
        // Writes back from the last byte to the first, taking the low eight bits of v each time.
        // This puts the least significant byte at the highest address, mirroring how Number reads.
        for (int i = p.bytes - 1; i >= 0; --i, v >>= 8)
            Image().SetByte(p.adr + i, static_cast<uint8_t>(v));
    }

    // Gives the capsule a fresh cell with the id, row index and category, plus the live editor.
    // The caller then sets the mode or key that says what arrived.
    cmcCellCapsule& Prepare(cmcCellCapsule& c, int32_t id, int row, int32_t category)
    {
        cell = std::make_unique<cmcCellObj>();
        cell->Category = category;
        cell->CellId = id;
        cell->Index = row;
        c.Cell = cell.get();
        c.Editor = &editor;
        return c;
    }
    // The sheet's commit of typed text.
    cmcCellCapsule Typed(int32_t id, const std::string& text, int row = 0,
                         int32_t category = CT_Null)
    {
        // Mode 1 with EditText marks a commit of typed text. The second argument of Execute is 1,
        // as for an edit, not 0 as for a draw.
        cmcCellCapsule c;
        Prepare(c, id, row, category);
        c.Mode = 1;
        c.EditText = text;
        indActiveCell().Execute(&c, 1);
        return c;
    }
    // A pick in the cell's drop-down list.
    cmcCellCapsule Picked(int32_t id, int value, int row = 0, int32_t category = CT_Null)
    {
        // Mode 2 marks a pick. The value travels as the Index of a Flex0 cell reached through the
        // capsule's Parent, not in the capsule itself.
        cmcCellCapsule c;
        Prepare(c, id, row, category);
        picked = std::make_unique<cmcCellObj>();
        picked->CellId = Flex0;
        picked->Index = value;
        parent = cmcCellCapsule();
        parent.Cell = picked.get();
        c.Parent = &parent;
        c.Mode = 2;
        indActiveCell().Execute(&c, 1);
        return c;
    }
    cmcCellCapsule Key(int32_t id, int key, int row = 0, int32_t category = CT_Null)
    {
        // Only Key is set, and Mode keeps its default. Tests use 32 for space, 8 for backspace and
        // 13 for enter.
        cmcCellCapsule c;
        Prepare(c, id, row, category);
        c.Key = key;
        indActiveCell().Execute(&c, 1);
        return c;
    }
    // Drawn as for print: no editor.
    cmcCellCapsule Drawn(int32_t id, int row = 0, int32_t category = CT_Null)
    {
        // Clears the editor that Prepare set and executes with 0, so the cell only produces its
        // display text and flags. Some cells still repair their stored value while being drawn.
        cmcCellCapsule c;
        Prepare(c, id, row, category);
        c.Editor = nullptr;
        indActiveCell().Execute(&c, 0);
        return c;
    }

    // Bytes that differ from before outside the expected place.
    std::vector<std::string> Stray(const cmcEeprom& before, const Place& p) const
    {
        // Lists every byte whose change touches a bit outside the place's mask. The addresses are
        // decimal strings so a failure prints them.
        std::vector<std::string> out;
        const uint32_t mask = Mask(p);
        for (int32_t a = 0; a < before.GetSize(); ++a) {
            // For a byte inside the place, the allowed bits are the matching byte of the mask. For
            // {0x10F7, 2, 8, 1} with mask 0x0100, byte 0x10F7 may change bit 0 (0x01) and byte
            // 0x10F8 may change nothing.
            uint8_t allowed = 0;
            if (a >= p.adr && a < p.adr + p.bytes)
                allowed = static_cast<uint8_t>(mask >> 8 * (p.bytes - 1 - (a - p.adr)));
            // XOR shows the changed bits. Any changed bit not covered by the allowed byte marks
            // the address as stray.
            if ((before.GetByte(a) ^ host.image.GetByte(a)) & ~allowed)
                out.push_back(std::to_string(a));
        }
        return out;
    }
};

// In the edit test, a row marked Type is sent as typed text and any other value is sent as a pick
// of the number in input.
enum How : uint8_t { Type, Pick, Space };

// One cell edited once: where the value sits in each series, how it arrives, the number expected
// afterwards, and the text drawn back. Stored can differ from the input when the cell converts or
// limits it. For example, LZ typed 9 stores 4, and the TE timers typed in seconds store
// milliseconds (45 becomes 45000).
struct EditCase {
    int32_t cell;
    // Only the column for the built series is read, so a zero Place in the other column is never
    // used.
    Place first, second; // the place in each series
    How how;
    // A pick's input is parsed with std::stoi before being handed to Picked.
    const char* input; // typed text, or the picked value
    uint32_t stored;
    const char* shown;
    // Which model types run the row. ForModel filters it for each type in the loop.
    indCellModels models = indAllModels;
    // Row index of the cell. Key assignment rows use it to reach one key of a list.
    int row = 0;
    // 0xFFFFFFFF means no preset. The test then writes stored ^ 1 first, so the place always
    // differs from the expected result and an edit that writes nothing fails. NetworkType presets
    // 0x05 so the edit starts from type 0 with operator ID 5.
    uint32_t before = 0xFFFFFFFFu; // what stands there first; else stored ^ 1
};

// clang-format off
const EditCase kEdits[] = {
    // Call options and emergency.
    {CL_Person_RfPowerSelection, {0x112C, 1, 0, 2}, {0x0F48, 1, 0, 2}, Pick, "2", 2, "Low"},
    {CL_CallOp_DirectDespatcher, {0x112A, 1, 7, 1}, {0x0F46, 1, 7, 1}, Pick, "1", 1, "Yes"},
    {CL_CallOp_StatusSelect,     {0x112A, 1, 6, 1}, {0x0F46, 1, 6, 1}, Pick, "1", 1, "Enabled"},
    {CL_CallOp_CallBack,         {0x112A, 1, 5, 1}, {0x0F46, 1, 5, 1}, Pick, "0", 0, "Disabled"},
    {CL_CallOp_AlertonGTC,       {0x112A, 1, 4, 1}, {0x0F46, 1, 4, 1}, Pick, "1", 1, "Enabled"},
    {CL_CallOp_FOACSU,           {0x10F7, 2, 8, 1}, {0x0F13, 2, 8, 1}, Pick, "1", 1, "Disabled"},
    {CL_CallOp_DynRegroup,       {0x0DB4},          {0x0C30},          Pick, "1", 1, "Enabled"},
    {CL_CallOp_QueueDelete,      {0x112C, 1, 5, 1}, {0x0F48, 1, 5, 1}, Pick, "1", 1, "Automatic"},
    {CL_CallOp_AbbreviatedPSTN,  {0x1141},          {0x0F5D},          Type, "17", 17, "17"},
    {CL_CallOp_PSTNCall,         {0x10F7, 2, 0, 1}, {0x0F13, 2, 0, 1}, Pick, "0", 0, "Enabled"},
    {CL_CallOp_LongPABX,         {0x10F7, 2, 1, 1}, {0x0F13, 2, 1, 1}, Pick, "1", 1, "Disabled"},
    {CL_CallOp_ShortPABX,        {0x10F7, 2, 2, 1}, {0x0F13, 2, 2, 1}, Pick, "1", 1, "Disabled"},
    {CL_CallOp_InterFleet,       {0x10F7, 2, 3, 1}, {0x0F13, 2, 3, 1}, Pick, "1", 1, "Disabled", indMptOnly},
    {CL_CallOp_InterFleetGrp,    {0x10F7, 2, 9, 1}, {0x0F13, 2, 9, 1}, Pick, "1", 1, "Disabled", indMptOnly},
    {CL_CallOp_SystemWide,       {0x10F7, 2, 4, 1}, {0x0F13, 2, 4, 1}, Pick, "1", 1, "Disabled"},
    {CL_CallOp_TechnicianCall,   {0x112A, 1, 3, 1}, {0x0F46, 1, 3, 1}, Pick, "1", 1, "Enabled"},
    {CL_CallOp_Divert3rdParty,   {0x10F7, 2, 5, 1}, {0x0F13, 2, 5, 1}, Pick, "1", 1, "Disabled"},
    {CL_CallOp_SDMCall,          {0x10F7, 2, 6, 1}, {0x0F13, 2, 6, 1}, Pick, "1", 1, "Disabled"},
    {CL_CallOp_IncludeCall,      {0x10F7, 2, 7, 1}, {0x0F13, 2, 7, 1}, Pick, "1", 1, "Disabled"},
    {CL_CallOp_DisplayPressel,   {0x112A, 1, 0, 1}, {0x0F46, 1, 0, 1}, Pick, "1", 1, "Enabled"},
    {CL_CallOp_GroupCallMaint_Cps,     {0x112A, 1, 2, 1}, {0x0F46, 1, 2, 1}, Pick, "1", 1, "On", indNotMpt},
    {CL_CallOp_GroupCallCheckPfix_Cps, {0x112A, 1, 1, 1}, {0x0F46, 1, 1, 1}, Pick, "1", 1, "Off", indNotMpt},
    {CL_CallOp_Send8PABX_Cps,    {0x112B, 1, 7, 1}, {0x0F47, 1, 7, 1}, Pick, "1", 1, "Send 8 first", indNotMpt},
    {CL_CallOp_KilledEnable_Cps, {0x1098, 1, 1, 1}, {0x0ECC, 1, 1, 1}, Pick, "1", 1, "On"},
    {CL_CallEmer_SelectablEmergency, {0x112B, 1, 4, 1}, {0x0F47, 1, 4, 1}, Pick, "1", 1, "Enabled"},
    {CL_CallEmer_EmergencySWONTimer, {0x0144}, {0x014A}, Type, "4", 4, "4"},

    // Network identity.
    {CL_NetId_NetworkType,      {0x1096}, {0x0ECA}, Pick, "1", 0x80, "Type 1 (network ID 0-3)", indAllModels, 0, 0x05},
    {CL_NetId_OperatorID,       {0x1096}, {0x0ECA}, Type, "100", 100, "100"},
    {CL_NetId_LA,               {0x0FCC}, {0x0E00}, Type, "3", 3, "3"},
    {CL_NetId_LZ,               {0x0FCB}, {0x0DFF}, Type, "9", 4, "4"},
    {CL_NetId_RegistrationInformation, {0x10F9, 2}, {0x0F15, 2}, Type, "32767", 32767, "32767"},
    {CL_NetId_HomeZone,         {0x10FD, 2}, {0x0F19, 2}, Type, "12", 12, "12"},
    {CL_NetId_ControlCHCategory, {0x1097}, {0x0ECB}, Pick, "2", 2, "Time-shared"},
    {CL_NetId_FallBack_Ch,      {0x110C, 2}, {0x0F28, 2}, Type, "1000", 1000, "1000"},
    {CL_NetId_FallBack_Ndd,     {0x110E, 2}, {0x0F2A, 2}, Type, "20", 15, "15"},
    {CL_NetId_SyncWord,         {0x0EFB}, {0x0D77}, Pick, "1", 1, "SYNT"},
    {CL_NetId_FFSKModulation,   {0x112C, 1, 7, 1}, {0x0F48, 1, 7, 1}, Pick, "1", 1, "Inverted"},
    {CL_NetId_ChSpacing,        {0x112C, 1, 6, 1}, {0x0F48, 1, 6, 1}, Pick, "1", 1, "25 kHz"},
    {CL_NetId_MinCHNumber,      {0x0EFC, 2}, {0x0D78, 2}, Type, "200", 200, "200"},
    {CL_NetId_MaxCHNumber,      {0x0EFE, 2}, {0x0D7A, 2}, Type, "900", 900, "900"},
    {CL_NetId_PwrOnReg,         {0x112C, 1, 4, 1}, {0x0F48, 1, 4, 1}, Pick, "1", 1, "On"},
    {CL_NetId_PwrOnHunt,        {0x112C, 1, 2, 2}, {0x0F48, 1, 2, 2}, Pick, "3", 3, "Comprehensive hunt"},

    // Protocol timers (milliseconds, shown in seconds) and counters.
    {CL_TE_TA,    {0x10D8, 4}, {0x0EF4, 4}, Type, "45", 45000, "45"},
    {CL_TE_TB,    {0x1142, 4}, {0x0F5E, 4}, Type, "60", 60000, "60"},
    {CL_TE_TC,    {0x1146, 4}, {0x0F62, 4}, Type, "120", 120000, "120"},
    {CL_TE_TGI,   {0x10DC, 4}, {0x0EF8, 4}, Type, "0", 1000, "1"},
    {CL_TE_TI,    {0x114A, 4}, {0x0F66, 4}, Type, "7", 7000, "7"},
    {CL_TE_TJ,    {0x10FB, 2}, {0x0F17, 2}, Type, "60", 60000, "60"},
    {CL_TE_TL,    {0x10AA, 4}, {0x0EDE, 4}, Type, "13", 15000, "15"},
    {CL_TE_TN,    {0x10E0, 4}, {0x0EFC, 4}, Type, "10", 10000, "10"},
    {CL_TE_TP,    {0x114E, 2}, {0x0F6A, 2}, Type, "3", 3000, "3"},
    {CL_TE_TS,    {0x1106, 4}, {0x0F22, 4}, Type, "2", 2000, "2"},
    {CL_TE_TT,    {0x10E4, 4}, {0x0F00, 4}, Type, "30", 30000, "30"},
    {CL_TE_TW,    {0x10E8, 4}, {0x0F04, 4}, Type, "31", 31000, "31"},
    {CL_TE_CLIM,  {0x10EC, 4}, {0x0F08, 4}, Type, "3599", 3599000, "3599"},
    {CL_TE_CLIMG, {0x1112, 4}, {0x0F2E, 4}, Type, "0", 0, "No limit"},
    {CL_TE_CLIME, {0x10F0, 4}, {0x0F0C, 4}, Pick, "1", 1, "On"},
    {CL_TE_TSCLIM, {0x1166, 1, 7, 1}, {0x0F82, 1, 7, 1}, Pick, "1", 1, "On"},
    {CL_TE_STEPCLIM, {0x10F4}, {0x0F10}, Pick, "2", 2, "2 steps"},
    {CL_TE_NC1,   {0x1100}, {0x0F1C}, Type, "255", 255, "255"},
    {CL_TE_NC2,   {0x1101}, {0x0F1D}, Type, "0", 0, "0"},
    {CL_TE_ND1,   {0x1150}, {0x0F6C}, Type, "9", 9, "9"},
    {CL_TE_ND2,   {0x1151}, {0x0F6D}, Type, "0", 1, "1"},
    {CL_TE_NE,    {0x1152}, {0x0F6E}, Type, "64", 64, "64"},
    {CL_TE_NI,    {0x1153}, {0x0F6F}, Type, "65", 64, "64"},
    {CL_TE_NR,    {0x1154}, {0x0F70}, Type, "33", 33, "33"},
    {CL_TE_NS,    {0x10AE}, {0x0EE2}, Type, "10", 10, "10"},
    {CL_TE_NV,    {0x10FF}, {0x0F1B}, Type, "16", 16, "16"},
    {CL_TE_NW,    {0x1155}, {0x0F71}, Type, "32", 32, "32"},
    {CL_TE_NX1,   {0x1102}, {0x0F1E}, Type, "1", 1, "1"},
    {CL_TE_NX2,   {0x1103}, {0x0F1F}, Type, "2", 2, "2"},
    {CL_TE_NZ1,   {0x1104}, {0x0F20}, Type, "3", 3, "3"},
    {CL_TE_NZ2,   {0x1105}, {0x0F21}, Type, "4", 4, "4"},
    {CL_TE_NPON,  {0x10F5}, {0x0F11}, Type, "5", 5, "5"},
    {CL_TE_NPOFF, {0x10F6}, {0x0F12}, Type, "1", 1, "1"},

    // Hunting and key assignment.
    {CL_HuntHomeCnt,         {0x1116}, {0x0F32}, Type, "4", 4, "4"},
    {CL_ComprehensiveEnable, {0x1099, 1, 0, 1}, {0x0ECD, 1, 0, 1}, Pick, "1", 1, "Disabled"},
    {CL_RSSIMarginLM1, {0x109C}, {0x0ED0}, Type, "30", 30, "30"},
    {CL_RSSIMarginLM2, {0x109D}, {0x0ED1}, Type, "7", 6, "6"},
    {CL_RSSIMarginLM3, {0x109E}, {0x0ED2}, Type, "3", 3, "3"},
    {CL_RSSIMarginLM4, {0x109F}, {0x0ED3}, Type, "0", 0, "0"},
    {CL_Key_Trunk, {0x0123}, {0x0123}, Pick, "2", 2, "Status", indAllModels, 3},
    {CL_Key_Conve, {0x012B}, {0x012F}, Pick, "4", 4, "Channel down", indAllModels, 3},

    // Set mode: enable bits from 0x015E (second series 0x0166), most significant first.
    {CL_Set_SysInfoEnable,       {0x015E, 1, 7, 1}, {0x0166, 1, 7, 1}, Pick, "1", 1, "Enabled"},
    {CL_Set_BacklightEnable,     {0x015E, 1, 6, 1}, {0x0166, 1, 6, 1}, Pick, "1", 1, "Enabled"},
    {CL_Set_RingerSetEnable,     {0x015E, 1, 5, 1}, {0x0166, 1, 5, 1}, Pick, "0", 0, "Disabled"},
    {CL_Set_BeepLevelSetEnable,  {0x015E, 1, 4, 1}, {0x0166, 1, 4, 1}, Pick, "1", 1, "Enabled"},
    {CL_Set_HookEnable,          {0x015E, 1, 3, 1}, {0x0166, 1, 3, 1}, Pick, "1", 1, "Enabled"},
    {CL_Set_SquelchSetEnable,    {0x015E, 1, 0, 1}, {0x0166, 1, 0, 1}, Pick, "1", 1, "Enabled"},
    {CL_Set_AFMinLevelSetEnable, {0x015F, 1, 7, 1}, {0x0167, 1, 7, 1}, Pick, "1", 1, "Enabled"},
    {CL_Set_CompanderEnable,     {0x015F, 1, 6, 1}, {0x0167, 1, 6, 1}, Pick, "1", 1, "Enabled"},
    {CL_Set_MicGainEnable,       {0x015F, 1, 5, 1}, {0x0167, 1, 5, 1}, Pick, "1", 1, "Enabled"},
    {CL_Set_ScramblerEnable,     {0x015F, 1, 2, 1}, {0x0167, 1, 2, 1}, Pick, "1", 1, "Enabled"},
    {CL_Set_Backlight,   {0x011E, 1, 0, 2}, {0x011E, 1, 0, 2}, Pick, "2", 2, "Automatic"},
    {CL_Set_SquelchLevel, {0x0113}, {0x0113}, Type, "200", 200, "200"},
    {CL_Set_AFMinLevel,  {0x0114}, {0x0114}, Type, "99", 99, "99"},
    {CL_Set_CompanderOn, {0x011E, 1, 7, 1}, {0x011E, 1, 7, 1}, Pick, "1", 1, "On"},
    {CL_Set_MicGain,     {0x0115}, {0x0115}, Pick, "2", 2, "High"},
    {CL_Set_Hook,        {0x011E, 1, 2, 2}, {0x011E, 1, 2, 2}, Pick, "3", 3, "Answer and clear down"},
    {CL_Set_RingerLevel, {0x0110, 1, 4, 4}, {0x0110, 1, 4, 4}, Pick, "1", 1, kSecond ? "1" : "On"},
    {CL_Set_BeepLevel,   {0x0110, 1, 0, 4}, {0x0110, 1, 0, 4}, Pick, "0", 0, "Off"},

    // Common settings and options.
    {CL_Comm_PasswordEnable, {0x013F, 1, 6, 1}, {0x0147, 1, 6, 1}, Pick, "1", 1, "Enabled"},
    {CL_Comm_Password,       {0x0137, 2}, {0x013F, 2}, Type, "12", 0x0012, "0012"},
    {CL_Comm_CloneOutEnable, {0x013F, 1, 7, 1}, {0x0147, 1, 7, 1}, Pick, "1", 1, "Disabled"},
    {CL_Comm_TalkATimer,     {0x0139}, {0x0141}, Type, "0", 0, "0 (off)"},
    {CL_Comm_TalkAIntervalTimer, {0x013A}, {0x0142}, Type, "25", 25, "25"},
    {CL_Comm_TOTTimer,       {0x013B}, {0x0143}, Type, "0", 0, "0"},
    {CL_Comm_TOTPenaltyTimer, {0x013C}, {0x0144}, Type, "8", 8, "8"},
    {CL_Comm_RSSIL0,         {0x118F}, {0x0FAB}, Type, "-110", 0x92, "-110"},
    {CL_Comm_RSSIL2,         {0x1190}, {0x0FAC}, Type, "-60", 0xBA, "-70"},
    {CL_Comm_BeepFreq_Low,   {0x0130, 2}, {0x0138, 2}, Type, "1000", 1000, "1000"},
    {CL_Comm_BeepFreq_High1, {0x0132, 2}, {0x013A, 2}, Type, "2000", 2000, "2000"},
    {CL_Comm_BeepFreq_High2, {0x0134, 2}, {0x013C, 2}, Type, "5000", 3000, "3000"},
    {CL_Comm_DialledCallEnable, {0x112B, 1, 6, 1}, {0x0F47, 1, 6, 1}, Pick, "1", 1, "Enabled"},
    {CL_Comm_StartupScreen,  {0x013F, 1, 3, 1}, {0x0147, 1, 3, 1}, Pick, "1", 1, "Channel"},
    {CL_Comm_RSSIL0L2H,      {0x1191, 1, 6, 2}, {0x0FAD, 1, 6, 2}, Pick, "2", 2, "Low"},
    {CL_Comm_RSSIL0L2L,      {0x1191, 1, 4, 2}, {0x0FAD, 1, 4, 2}, Pick, "3", 3, "Very low"},
    {CL_Comm_HornTimer,      {0x0141}, {0x0149}, Type, "2.5", 25, "  2.500"},
    {CL_Comm_HornHonkStatus, {0x011F, 1, 1, 1}, {0x011F, 1, 1, 1}, Pick, "1", 1, "Enabled"},
    {CL_Comm_HornHonkAlerting, {0x011F, 1, 2, 1}, {0x011F, 1, 2, 1}, Pick, "1", 1, "Enabled"},
    {CL_Comm_DTMFMic,        {0x013F, 1, 1, 1}, {0x0147, 1, 1, 1}, Pick, "1", 1, "Disabled"},
    {CL_Comm_Ignition,       {0x011F, 1, 3, 1}, {0x011F, 1, 3, 1}, Pick, "1", 1, "Enabled"},
    {CL_Comm_RxAfFilt,       {0x013F, 1, 2, 1}, {0x0147, 1, 2, 1}, Pick, "1", 1, "On"},

    // MAP27.
    {CL_MAP27_Enable,          {0x1110}, {0x0F2C}, Pick, "1", 1, "Disabled"},
    {CL_Map27_ConnectionSpeed, {0x116C, 2}, {0x0F88, 2}, Pick, "9600", 9600, "9600 bps"},
    {CL_Map27_T0,              {0x116E, 4}, {0x0F8A, 4}, Type, "15000", 15000, "15000"},
    {CL_Map27_T2,              {0x1176, 4}, {0x0F92, 4}, Type, "20000", 15000, "15000"},
    {CL_Map27_T3,              {0x117A, 4}, {0x0F96, 4}, Type, "250", 250, "250"},
    {CL_Map27_N2,              {0x1183}, {0x0F9F}, Type, "20", 20, "20"},
    {CL_Map27_N3,              {0x1184}, {0x0FA0}, Type, "200", 200, "200"},

    // Scrambler, DTMF and CTCSS.
    {CL_Scrm_GroupCode,          {0x0B7C, 1, 0, 2}, {0x0430, 1, 0, 2}, Type, "3", 2, "3"},
    {CL_Scrm_SynchronousCapture, {0x0B7C, 1, 6, 2}, {0x0430, 1, 6, 2}, Pick, "3", 3, "Long"},
    {CL_Scrm_ToneStartTiming,    {0x0B7C, 1, 4, 2}, {0x0430, 1, 4, 2}, Pick, "1", 1, "100 ms"},
    {CL_DtmfDTMFDurationTimer,      {0x0B41}, {0x03F5}, Type, "1.2", 120, "  1.200"},
    {CL_Dtmf1stDigitDurationTimer,  {0x0B42}, {0x03F6}, Type, "0.5", 50, "  0.500"},
    {CL_DtmfAstaSharpDurationTimer, {0x0B43}, {0x03F7}, Type, "2.55", 255, "  2.550"},
    {CL_Ctcss_LockoutPenaltyTimer,  {0x0B38}, {0x03EC}, Type, "off", 0, "Off"},
    {CL_Ctcss_CTCSSBurst,           {0x0B3A, 1, 7, 1}, {0x03EE, 1, 7, 1}, Pick, "1", 1, "On"},
    {CL_Ctcss_BurstTimer,           {0x0B39}, {0x03ED}, Type, "0.3", 30, "  0.300"},
    {CL_Ctcss_UserCTCSS,            {0x0B3B, 2}, {0x03EF, 2}, Type, "88.5", 885, " 88.5"},

    // Maker settings.
    {CL_Maker_SQLDelay,           {0x000B, 1, 7, 1}, {0x000B, 1, 7, 1}, Pick, "1", 1, "Off"},
    {CL_Maker_TXPolarity,         {0x000B, 1, 6, 1}, {0x000B, 1, 6, 1}, Pick, "1", 1, "Inverted"},
    {CL_Maker_RXPolarity,         {0x000B, 1, 5, 1}, {0x000B, 1, 5, 1}, Pick, "0", 0, "Normal"},
    {CL_Maker_SetModeAccess,      {0x000B, 1, 3, 1}, {0x000B, 1, 3, 1}, Pick, "1", 1, "Enabled"},
    {CL_Maker_Pll_Type,           {0x000B, 1, 0, 2}, {0x000B, 1, 0, 2}, Pick, "2", 2, "Type 2"},
    {CL_Maker_IFFrequency,        {0x0010, 4}, {0x0010, 4}, Type, "-12.5", 0xFF4143E0, "-12.5000"},
    {CL_Maker_PLLReference,       {0x0014, 4}, {0x0014, 4}, Type, "0.013", 12500, "  0.0125"},
    {CL_Maker_SignalDetectTimer,  {0x0018}, {0x0018}, Type, "0.1", 100, "  0.100"},
    {CL_Maker_NoiseDetectTimer,   {0x0019}, {0x0019}, Type, "0.2", 200, "  0.200"},
    {CL_Maker_SQLDelayResetTimer, {0x001A}, {0x001A}, Type, "0.01", 10, "  0.010"},
    {CL_Maker_TXPLLFastTimer,     {0x001B}, {0x001B}, Type, "0.005", 5, "  0.005"},
    {CL_Maker_RXPLLFastTimer,     {0x001C}, {0x001C}, Type, "0.03", 30, "  0.030"},
    {CL_Maker_TXMuteTimer,        {0x001D}, {0x001D}, Type, "0.04", 40, "  0.040"},
    {CL_Maker_RXMuteTimer,        {0x001E}, {0x001E}, Type, "0.06", 60, "  0.060"},
    {CL_Maker_Attack,             {0x0020}, {0x0020}, Type, "1", 1, "1"},
    {CL_Maker_Release,            {0x0021}, {0x0021}, Type, "2", 2, "2"},
    {CL_Maker_PS,                 {0x0022}, {0x0022}, Type, "3", 3, "3"},
    {CL_Maker_Decode,             {0x0023}, {0x0023}, Type, "20", 9, "20"},
    {CL_Maker_Let,                {0x0024}, {0x0024}, Type, "0.25", 250, "  0.250"},
};
// clang-format on

// The cells of one series only.
// clang-format off
#if PRQX_SERIES == 2
const EditCase kSeriesEdits[] = {
    {CL_Key_Trunk, {0}, {0x012B}, Pick, "1", 1, "Emergency", indAllModels, 11},
    {CL_Key_Conve, {0}, {0x0137}, Pick, "1", 1, "Scan", indAllModels, 11},
    {CL_Set_Scrambler, {0}, {0x011A}, Pick, "0", 0, "Off"},
};
#else
// Rows for the first series only. Their second column is zero and is never read, because kSecond
// is false in this build.
const EditCase kSeriesEdits[] = {
    {CL_Set_BattvEnable, {0x015F, 1, 1, 1}, {0}, Pick, "1", 1, "Enabled"},
    {CL_Set_Battv,       {0x011D, 1, 7, 1}, {0}, Pick, "1", 1, "On"},
    {CL_Comm_Wide,       {0x0140, 1, 7, 1}, {0}, Pick, "1", 1, "Wide"},
    {CL_Exp_PttSw,       {0x0140, 1, 6, 1}, {0}, Pick, "1", 1, "Enabled"},
    {CL_Set_Scrambler,   {0x011A}, {0}, Pick, "0", 0, "Off"},
    {CL_Maker_PSave_OffTimer, {0x0025}, {0}, Type, "0.5", 50, "  0.500"},
    {CL_Maker_PSave_OnTimer1, {0x0026}, {0}, Type, "1", 100, "  1.000"},
    {CL_Maker_PSave_OnTimer2, {0x0027}, {0}, Type, "2.55", 255, "  2.550"},
};
#endif
// clang-format on

bool ForModel(indCellModels models, int type)
{
    // Turns a row's model set into a yes or no for one model type. For example, indNotMpt skips
    // indModelMpt, indMptOnly runs only there, and indAllModels falls to the default and always
    // runs.
    switch (models) {
    case indNotMpt:
        return type != indModelMpt;
    case indMptOnly:
        return type == indModelMpt;
    case indCpsOnly:
        return type == indModelCps;
    default:
        return true;
    }
}

TEST_F(indCellMapPlainTest, AnEditChangesOnlyTheCellsOwnBitsAndShowsTheNewValue)
{
    // The shared rows followed by those of the built series, run as one list.
    std::vector<EditCase> cases(std::begin(kEdits), std::end(kEdits));
    cases.insert(cases.end(), std::begin(kSeriesEdits), std::end(kSeriesEdits));
    // Every row runs once per model type it allows, because cells can store or show differently
    // per type.
    for (int type : {indModelMpt, indModelCps, indModelFwd}) {
        // Set before the edit so the dispatcher picks the behaviour of that model type for this
        // pass.
        gEnviron->ModelType = type;
        for (const EditCase& e : cases) {
            if (!ForModel(e.models, type)) continue;
            // Names the cell and model type on any failure inside this pass of the loop.
            SCOPED_TRACE(std::string(indCellNameOf(e.cell)) + " model " + std::to_string(type));
            // Restores the pattern, network byte and channel limits, so one row's edit cannot
            // affect the next.
            Fill();
            // The Place column for the built series.
            const Place p = kSecond ? e.second : e.first;
            // Something else stands there first, so the edit must write.
            SetNumber(p, e.before != 0xFFFFFFFFu ? e.before : e.stored ^ 1);
            // Snapshot taken after the preset, so Stray compares only what the edit itself
            // changed.
            cmcEeprom before;
            before.Assign(Image());
            if (e.how == Type)
                Typed(e.cell, e.input, e.row);
            else
                Picked(e.cell, std::stoi(e.input), e.row);
            // The stored number at the place, after any conversion or limit the cell applies.
            EXPECT_EQ(Number(p), e.stored);
            // No bit outside the place may change, even inside the same byte.
            EXPECT_EQ(Stray(before, p), std::vector<std::string>{});
            // Drawing afterwards reads the value back through the same cell and must show the
            // expected text.
            EXPECT_EQ(Drawn(e.cell, e.row).DispText, e.shown);
        }
    }
}

// Display texts: each cell's slot and the characters it shows and edits.
struct TextCase {
    // Id of the message cell edited.
    int32_t cell;
    // Start of the slot in the first series. Slots there are 8 bytes apart, for example 0x11D1 and
    // 0x11D9.
    int32_t first; // slot address and width, first series
    // Characters the cell takes in the first series. This can be less than the slot spacing, as
    // with 3 for CL_SysMes_Queue.
    int firstWidth;
    // For example, slot 3 starts at 0x0FED + 30 = 0x100B. Rows built only for the first series
    // leave slot and width at zero.
    int slot; // second series: slot n at 0x0FED + 10 x n
    // Characters the cell takes in the second series, up to the 10-byte slot.
    int secondWidth;
};

// clang-format off
const TextCase kTexts[] = {
    {CL_Comm_OpeningText,    0x11D1, 8, 0,  10},
    {CL_SysMes_Killed_Cps,   0x11D9, 8, 1,  10},
    {CL_SysMes_Connected,    0x11E1, 8, 2,  10},
    {CL_SysMes_OK,           0x11E9, 8, 3,  10},
    {CL_SysMes_Aborted,      0x11F1, 8, 4,  10},
    {CL_SysMes_Failed,       0x11F9, 8, 5,  10},
    {CL_SysMes_SystemBusy,   0x1201, 8, 6,  10},
    {CL_SysMes_NoReply,      0x1209, 8, 7,  10},
    {CL_SysMes_Engaged,      0x1211, 8, 8,  10},
    {CL_SysMes_CallBack,     0x1219, 8, 9,  10},
    {CL_SysMes_ClearDown,    0x1221, 8, 10, 10},
    {CL_SysMes_Diverted,     0x1229, 8, 11, 10},
    {CL_SysMes_Invalid,      0x1231, 8, 12, 10},
    {CL_SysMes_Rejected,     0x1239, 8, 13, 10},
    {CL_SysMes_Cancelled,    0x1241, 8, 14, 10},
    {CL_SysMes_Timeout,      0x1249, 8, 15, 10},
    {CL_SysMes_Calling,      0x1251, 8, 16, 10},
    {CL_SysMes_Aborting,     0x1259, 8, 17, 10},
    {CL_SysMes_Queued,       0x1269, 8, 19, 10},
    {CL_SysMes_Ringing,      0x1271, 8, 20, 10},
    {CL_SysMes_AutoRfPwr,    0x1279, 5, 21, 5},
    {CL_SysMes_Despatcher,   0x1281, 8, 22, 10},
    {CL_SysMes_Queue,        0x1289, 3, 23, 3},
    {CL_SysMes_Low,          0x1291, 5, 24, 5},
    {CL_SysMes_Timer,        0x1299, 3, 25, 5},
    {CL_SysMes_Alerting,     0x12A1, 8, 26, 10},
    {CL_SysMes_OverVoltage,  0x12A9, 8, 27, 10},
    {CL_SysMes_SystemWide,   0x12B1, 8, 28, 10},
    {CL_SysMes_Group,        0x12B9, 3, 29, 5},
    {CL_SysMes_DynamicGrp,   0x12C1, 8, 30, 10},
    {CL_SysMes_InterFleet,   0x12C9, 8, 31, 10},
    {CL_SysMes_PABX,         0x12D1, 8, 32, 10},
    {CL_SysMes_Telephone,    0x12D9, 8, 33, 10},
    {CL_SysMes_Password,     0x12E1, 8, 34, 10},
    {CL_SysMes_Ch,           0x12E9, 8, 35, 10},
    {CL_SysMes_LowBattery,   0x12F1, 8, 36, 10},
    {CL_SysMes_Off,          0x12F9, 3, 37, 5},
    {CL_SysMes_On,           0x1301, 3, 38, 5},
    {CL_SysMes_Auto,         0x1309, 3, 39, 5},
    {CL_SysMes_US_Dimmer,    0x1311, 3, 40, 5},
    {CL_SysMes_US_Clear,     0x1319, 3, 41, 5},
    {CL_SysMes_US_Answer,    0x1321, 3, 42, 5},
    {CL_SysMes_US_Backlight, 0x1329, 4, 43, 5},
    {CL_SysMes_US_Ringer,    0x1331, 4, 44, 5},
    {CL_SysMes_US_Beep,      0x1339, 4, 45, 5},
    {CL_SysMes_US_Contrast,  0x1341, 4, 46, 5},
    {CL_SysMes_US_Squelch,   0x1349, 4, 47, 5},
    {CL_SysMes_US_Afmin,     0x1351, 4, 48, 5},
    {CL_SysMes_US_Compander, 0x1359, 4, 49, 5},
    {CL_SysMes_US_Micgain,   0x1361, 4, 50, 5},
    {CL_SysMes_US_Voxgain,   0x1369, 4, 51, 5},
    {CL_SysMes_US_Voxdelay,  0x1371, 4, 52, 5},
    {CL_SysMes_US_Scrambler, 0x1379, 4, 53, 5},
    {CL_SysMes_US_Hook,      0x1381, 4, 54, 5},
    {CL_SysMes_US_Horn,      0x1389, 4, 55, 5},
    {CL_SysMes_Emergency,    0x1391, 8, 56, 10},
#if PRQX_SERIES != 2
    {CL_SysMes_US_Battv,     0x1399, 4, 0, 0},
    {CL_SysMes_Auto2,        0x13A1, 3, 0, 0},
#endif
};
// clang-format on

TEST_F(indCellMapPlainTest, AMessageEditsOnlyItsWidthAtTheStartOfItsSlot)
{
    // Every message is checked for each of the three model types. The slot and width do not depend
    // on the type.
    for (int type : {indModelMpt, indModelCps, indModelFwd})
        for (const TextCase& t : kTexts) {
            SCOPED_TRACE(std::string(indCellNameOf(t.cell)) + " model " + std::to_string(type));
            gEnviron->ModelType = type;
            Fill();
            // For example, slot 2 on the second series starts at 0x0FF9, and on the first series
            // the table address 0x11E1 is used.
            const int32_t adr = kSecond ? 0x0FED + 10 * t.slot : t.first;
            const int width = kSecond ? t.secondWidth : t.firstWidth;
            cmcEeprom before;
            before.Assign(Image());
            // Twelve characters, more than any width in the table, so the cell must cut the text
            // off at its width.
            Typed(t.cell, "ABCDEFGHIJKL");
            // The first width characters. For example, width 3 gives "ABC" and width 10 gives
            // "ABCDEFGHIJ".
            const std::string want = std::string("ABCDEFGHIJ").substr(0, width);
            // Compares the raw slot bytes, with no terminator expected inside the width.
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(Image().Data() + adr), width),
                      want);
            // Every changed byte must lie inside the slot, and at least one must change. Since the
            // pattern differs from the letters, a cell that writes nothing fails.
            int changed = 0;
            for (int32_t a = 0; a < Image().GetSize(); ++a)
                if (before.GetByte(a) != Image().GetByte(a)) {
                    EXPECT_TRUE(a >= adr && a < adr + width) << "byte " << a;
                    ++changed;
                }
            EXPECT_GT(changed, 0);
            // Drawing shows the same truncated text that was stored.
            EXPECT_EQ(Drawn(t.cell).DispText, want);
            // A short text ends in zeros up to the width, no further.
            Typed(t.cell, "Z");
            // The letter goes at the start of the slot and the remaining width is cleared to zero.
            EXPECT_EQ(Image().GetByte(adr), 'Z');
            for (int i = 1; i < width; ++i)
                EXPECT_EQ(Image().GetByte(adr + i), 0) << i;
            // The byte just after the width still holds the pattern from before both edits, so
            // neither edit ran past the width.
            EXPECT_EQ(Image().GetByte(adr + width), before.GetByte(adr + width));
        }
}

TEST_F(indCellMapPlainTest, CharacterFieldsTakeWholeEntries)
{
    // Both clone comments take 16 bytes and the DTMF code takes 13. The fields are checked whole,
    // not by bits.
    const int32_t comment1 = Adr(0x0B18, 0x0188), comment2 = Adr(0x0B28, 0x0198);
    const int32_t dtmf = Adr(0x0B48, 0x03FC);
    struct Field {
        int32_t cell;
        int32_t adr;
        int bytes;
        const char* typed;
        std::vector<uint8_t> stored;
        const char* shown;
    };
    // The expected comment bytes: the five letters followed by spaces up to the 16-byte field.
    const std::vector<uint8_t> hello = {'H', 'E', 'L', 'L', 'O', ' ', ' ', ' ',
                                        ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    // The expected thirteen DTMF code bytes, compared exactly as listed. Everything after the
    // first three is zero.
    const std::vector<uint8_t> code = {4, 0x12, 0xEF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const Field fields[] = {
        {CL_Comm_CloneComment1, comment1, 16, "HELLO", hello, "HELLO"},
        {CL_Comm_CloneComment2, comment2, 16, "HELLO", hello, "HELLO"},
        {CL_DtmfCode, dtmf, 13, "12*#", code, "12*#"},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(indCellNameOf(f.cell));
        Fill();
        cmcEeprom before;
        before.Assign(Image());
        // The DTMF code is dispatched with category CT_Dtmf, the comments with CT_Null. The draw
        // at the end uses the same category so it reaches the same handler.
        const int32_t category = f.cell == CL_DtmfCode ? CT_Dtmf : CT_Null;
        Typed(f.cell, f.typed, 0, category);
        // The whole field is compared byte for byte, so both padding and the encoding must match.
        EXPECT_EQ(std::vector<uint8_t>(Image().Data() + f.adr, Image().Data() + f.adr + f.bytes),
                  f.stored);
        // Every byte outside the field must keep its value. ASSERT ends the test at the first
        // change instead of listing all of them.
        for (int32_t a = 0; a < Image().GetSize(); ++a)
            if (a < f.adr || a >= f.adr + f.bytes) {
                ASSERT_EQ(before.GetByte(a), Image().GetByte(a)) << "byte " << a;
            }
        EXPECT_EQ(Drawn(f.cell, 0, category).DispText, f.shown);
    }
}

// A setting the loaded model type lacks shows the scheme-only text and takes
// nothing: no key, no entry, no pick.
TEST_F(indCellMapPlainTest, CellsOfAnotherModelTypeShowTheSchemeTextAndTakeNothing)
{
    // A cell, a model type that lacks it, and the text the cell must show for that type.
    struct Lacking {
        int32_t cell;
        int type;
        const char* text;
    };
    const Lacking cases[] = {
        {CL_CallOp_InterFleet, indModelCps, "(MPT only)"},
        {CL_CallOp_InterFleetGrp, indModelFwd, "(MPT only)"},
        {CL_CallOp_GroupCallMaint_Cps, indModelMpt, "(not used)"},
        {CL_CallOp_GroupCallCheckPfix_Cps, indModelMpt, "(not used)"},
        {CL_CallOp_Send8PABX_Cps, indModelMpt, "(not used)"},
    };
    // There is no Fill per case, so the check runs on the image as SetUp left it. A fresh snapshot
    // is taken for each cell.
    for (const Lacking& l : cases) {
        SCOPED_TRACE(indCellNameOf(l.cell));
        // The model type that lacks the cell.
        gEnviron->ModelType = l.type;
        cmcEeprom before;
        before.Assign(Image());
        EXPECT_EQ(Drawn(l.cell).DispText, l.text);
        // Space, backspace and enter must each leave the cell showing only its placeholder text.
        for (int key : {32, 8, 13})
            EXPECT_EQ(Key(l.cell, key).DispText, l.text);
        // Typed text and both pick values are sent, so that neither a write nor a toggle gets
        // through.
        Typed(l.cell, "1");
        Picked(l.cell, 1);
        Picked(l.cell, 0);
        // The whole image must be unchanged after every kind of input.
        EXPECT_TRUE(before.IsSame(Image()));
    }
}

// Cells without behaviour stay empty whatever arrives.
TEST_F(indCellMapPlainTest, CellsWithoutBehaviourStayEmptyAndChangeNothing)
{
    // Cells that take no input and show nothing in this build.
    std::vector<int32_t> cells = {CL_CallEmer_EmergencyCallEnable,
                                  CL_CallEmer_EmergencySWEnable,
                                  CL_CallEmer_EmergencySWOFFTimer,
                                  CL_CallEmer_EmergencyStartTimer,
                                  CL_CallEmer_ManDownEnable,
                                  CL_CallEmer_ManDownTimer,
                                  CL_CallEmer_IntervalTimer,
                                  CL_CallEmer_TransmissionTimer,
                                  CL_CallEmer_BeepLed,
                                  CL_NetId_SILLength,
                                  CL_NetId_PowerONRegistration,
                                  CL_TE_TD};
    // On the second series, the power save cells join the list, found by name through indCellIdOf.
    if (kSecond) {
        for (const char* name :
             {"CL_Maker_PSave_OffTimer", "CL_Maker_PSave_OnTimer1", "CL_Maker_PSave_OnTimer2"})
            cells.push_back(indCellIdOf(name));
    }
    // One snapshot for all the cells, checked once after the loop, so a write by any of them fails
    // the test.
    cmcEeprom before;
    before.Assign(Image());
    for (int32_t id : cells) {
        SCOPED_TRACE(indCellNameOf(id));
        // A typed commit, a space, an enter and a draw must all leave the display text empty.
        EXPECT_EQ(Typed(id, "5").DispText, "");
        EXPECT_EQ(Key(id, 32).DispText, "");
        EXPECT_EQ(Key(id, 13).DispText, "");
        EXPECT_EQ(Drawn(id).DispText, "");
    }
    EXPECT_TRUE(before.IsSame(Image()));
}

// Values as stored by a radio, drawn as the sheet shows them.
TEST_F(indCellMapPlainTest, StoredValuesShowInTheCellsUnits)
{
    // A raw stored value and the text its cell must draw for it.
    struct Shown {
        int32_t cell;
        Place place;
        uint32_t stored;
        const char* shown;
    };
    // Worked cases: TE_TA 60500 ms shows "60", with the fraction dropped. TJ 999 shows "0". CLIM 0
    // shows "No limit" while 500 shows "0". DynRegroup 7, a value outside its list, shows "error".
    const Shown cases[] = {
        {CL_Comm_RSSIL0, {Adr(0x118F, 0x0FAB)}, 0x90, "-112"},
        {CL_TE_TA, {Adr(0x10D8, 0x0EF4), 4}, 60500, "60"},
        {CL_TE_TJ, {Adr(0x10FB, 0x0F17), 2}, 999, "0"},
        {CL_TE_CLIM, {Adr(0x10EC, 0x0F08), 4}, 0, "No limit"},
        {CL_TE_CLIM, {Adr(0x10EC, 0x0F08), 4}, 500, "0"},
        {CL_Maker_Decode, {0x0023}, 1, "12"},
        {CL_Ctcss_UserCTCSS, {Adr(0x0B3B, 0x03EF), 2}, 885, " 88.5"},
        {CL_Ctcss_UserCTCSS, {Adr(0x0B3B, 0x03EF), 2}, 600, " 60.0"},
        {CL_CallOp_AbbreviatedPSTN, {Adr(0x1141, 0x0F5D)}, 0, "Disabled"},
        {CL_NetId_FallBack_Ch, {Adr(0x110C, 0x0F28), 2}, 0, "0 (off)"},
        {CL_Comm_TOTPenaltyTimer, {Adr(0x013C, 0x0144)}, 0, "0 (off)"},
        {CL_Comm_HornTimer, {Adr(0x0141, 0x0149)}, 0, "Off"},
        {CL_Ctcss_LockoutPenaltyTimer, {Adr(0x0B38, 0x03EC)}, 0, "Off"},
        {CL_DtmfDTMFDurationTimer, {Adr(0x0B41, 0x03F5)}, 0, "  0.000"},
        {CL_Maker_IFFrequency, {0x0010, 4}, 0xFFF85EE0, " -0.5000"},
        {CL_CallOp_DynRegroup, {Adr(0x0DB4, 0x0C30)}, 7, "error"},
    };
    // There is no Fill between cases. Each case sets its own place over the pattern, and cases
    // that share a place simply overwrite it.
    for (const Shown& c : cases) {
        SCOPED_TRACE(std::string(indCellNameOf(c.cell)) + " " + std::to_string(c.stored));
        // Stores the raw value directly, as a radio would leave it, without going through the
        // cell.
        SetNumber(c.place, c.stored);
        EXPECT_EQ(Drawn(c.cell).DispText, c.shown);
        // Drawing these values must leave them as stored, unlike the LA value repaired in the
        // network test.
        EXPECT_EQ(Number(c.place), c.stored);
    }
}

// Space and backspace step a value as the sheet sends them.
TEST_F(indCellMapPlainTest, SpaceAndBackspaceStepTheValue)
{
    // A value before a key, the key sent, and the value expected after it.
    struct Step {
        int32_t cell;
        Place place;
        uint32_t from;
        int key;
        uint32_t to;
    };
    // One byte holding the first RSSI margin.
    const Place margin{Adr(0x109C, 0x0ED0)};
    // The channel spacing bit, bit 6 of its byte.
    const Place spacing{Adr(0x112C, 0x0F48), 1, 6, 1};
    // Two bytes holding the MAP27 speed in bits per second.
    const Place speed{Adr(0x116C, 0x0F88), 2};
    // Space steps forward and backspace steps back, both wrapping. Margin 27 goes up to 30, 30
    // wraps to 0, and 0 steps back to 30. Speed 1200 steps back to 19200. TA 60000 steps forward
    // to 0, and the horn timer wraps from 255 to 0.
    const Step steps[] = {
        {CL_RSSIMarginLM1, margin, 27, 32, 30},
        {CL_RSSIMarginLM1, margin, 30, 32, 0},
        {CL_RSSIMarginLM1, margin, 0, 8, 30},
        {CL_NetId_ChSpacing, spacing, 0, 32, 1},
        {CL_NetId_ChSpacing, spacing, 1, 32, 0},
        {CL_Map27_ConnectionSpeed, speed, 2400, 32, 4800},
        {CL_Map27_ConnectionSpeed, speed, 1200, 8, 19200},
        {CL_TE_TA, {Adr(0x10D8, 0x0EF4), 4}, 60000, 32, 0},
        {CL_TE_TL, {Adr(0x10AA, 0x0EDE), 4}, 15000, 8, 10000},
        {CL_Comm_HornTimer, {Adr(0x0141, 0x0149)}, 255, 32, 0},
        {CL_Set_BacklightEnable, {Adr(0x015E, 0x0166), 1, 6, 1}, 0, 32, 1},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(std::string(indCellNameOf(st.cell)) + " key " + std::to_string(st.key));
        // A fresh pattern for each step, so Stray sees only the key's own write.
        Fill();
        SetNumber(st.place, st.from);
        cmcEeprom before;
        before.Assign(Image());
        // Only the key is sent, with no text or pick.
        Key(st.cell, st.key);
        EXPECT_EQ(Number(st.place), st.to);
        EXPECT_EQ(Stray(before, st.place), std::vector<std::string>{});
    }
}

TEST_F(indCellMapPlainTest, NetworkTypeAndOperatorIdKeepEachOtherValid)
{
    // One byte holds both settings: the type in the high bit (0x80) and the ID in the low bits.
    const int32_t net = Adr(0x1096, 0x0ECA);
    // Type 1 with operator ID 100: the ID falls back to 0.
    Image().SetByte(net, 100);
    // Picking type 1 while the ID is 100, which that type does not allow, leaves ID 0 with the
    // type bit, giving 0x80.
    cmcCellCapsule c = Picked(CL_NetId_NetworkType, 1);
    EXPECT_EQ(Image().GetByte(net), 0x80);
    // The label cell next to the ID follows the type.
    EXPECT_EQ(Drawn(CL_NetId_NameNetOpid).DispText, "Network ID (NET)");
    // Type 1 keeps an ID of 0..3, and limits typing to it.
    Image().SetByte(net, 2);
    Picked(CL_NetId_NetworkType, 1);
    EXPECT_EQ(Image().GetByte(net), 0x82);
    // Typed 7 under type 1 is limited to 3, so the byte becomes 0x83.
    Typed(CL_NetId_OperatorID, "7");
    EXPECT_EQ(Image().GetByte(net), 0x83);
    // The limits of the area and zone cells follow the type.
    Typed(CL_NetId_LA, "9");
    EXPECT_EQ(Image().GetByte(Adr(0x0FCC, 0x0E00)), 9);
    // Back to type 0, the type bit clears and ID 3 stays, giving 0x03.
    Picked(CL_NetId_NetworkType, 0);
    EXPECT_EQ(Image().GetByte(net), 0x03);
    EXPECT_EQ(Drawn(CL_NetId_NameNetOpid).DispText, "Operator ID (OPID)");
    // A drawn cell repairs a value above the type 0 limit.
    EXPECT_EQ(Drawn(CL_NetId_LA).DispText, "4");
    EXPECT_EQ(Image().GetByte(Adr(0x0FCC, 0x0E00)), 4);
}

TEST_F(indCellMapPlainTest, ChannelNumberLimitsBoundEachOther)
{
    // Two bytes each, the same places Fill seeds with 1 and 1023.
    const Place lowest{Adr(0x0EFC, 0x0D78), 2}, highest{Adr(0x0EFE, 0x0D7A), 2};
    SetNumber(lowest, 100);
    SetNumber(highest, 200);
    // Each limit is bounded by the other: a minimum of 300 above the maximum of 200 ends as 200.
    Typed(CL_NetId_MinCHNumber, "300");
    EXPECT_EQ(Number(lowest), 200u);
    // A maximum of 50 below the minimum of 200 ends as 200.
    Typed(CL_NetId_MaxCHNumber, "50");
    EXPECT_EQ(Number(highest), 200u);
    // 2000 is limited to 1023 and 0 is raised to 1. These are the outer bounds of the two cells.
    Typed(CL_NetId_MaxCHNumber, "2000");
    EXPECT_EQ(Number(highest), 1023u);
    Typed(CL_NetId_MinCHNumber, "0");
    EXPECT_EQ(Number(lowest), 1u);
}

TEST_F(indCellMapPlainTest, ManualHuntKeepsItsTwoScatteredBits)
{
    // The byte holding the two bits, bit 3 (0x08) and bit 5 (0x20).
    const int32_t adr = Adr(0x112B, 0x0F47);
    struct Case {
        int value;
        uint8_t bits; // bit 3 and bit 5 of the byte
    };
    // The value sets the bits as follows: 1 sets bit 5 only, 2 sets bit 3 only, and 3 sets both.
    for (const Case& k : {Case{0, 0x00}, Case{1, 0x20}, Case{2, 0x08}, Case{3, 0x28}}) {
        // 0xD7 sets every other bit, and the two hunt bits start as the opposite of the expected
        // result. For value 1 the byte starts as 0xDF and must end as 0xF7.
        Image().SetByte(adr, static_cast<uint8_t>((~k.bits & 0x28) | 0xD7));
        Picked(CL_Comm_ManualHunt_Cps, k.value);
        // Both hunt bits must take their new state while the six other bits stay set.
        EXPECT_EQ(Image().GetByte(adr), 0xD7 | k.bits) << k.value;
    }
    // Bit 3 alone reads back as value 2.
    Image().SetByte(adr, 0x08);
    EXPECT_EQ(Drawn(CL_Comm_ManualHunt_Cps).DispText, "By network list");
}

TEST_F(indCellMapPlainTest, HornWarnsWhenItCanNeverSound)
{
    // The horn bits sit at 0x011F in both series, and only the timer moves.
    const int32_t bits = 0x011F, timer = Adr(0x0141, 0x0149);
    const int32_t enable = Adr(0x015E, 0x0166); // enable bit 5: mask 0x04
    struct Case {
        uint8_t horn; // bits of 0x011F: 4 horn, 1 honk on status, 2 on alerting
        uint8_t time;
        bool warned;
    };
    // The horn is on (0x10) but warned when neither honk bit is set or the timer is 0. For
    // example, 0x12 with timer 5 passes, and 0x10 with timer 5 is warned. With the horn off (0x00)
    // there is never a warning.
    const Case cases[] = {
        {0x10, 0, true},  {0x12, 0, true}, {0x12, 5, false},
        {0x14, 5, false}, {0x10, 5, true}, {0x00, 0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.horn) + " timer " + std::to_string(k.time));
        Image().SetByte(bits, k.horn);
        Image().SetByte(timer, k.time);
        // The enable bit is set only when the horn bit is, so each case tests the horn setting
        // with its enable matching.
        Image().SetByte(enable, k.horn & 0x10 ? 0x04 : 0x00);
        // Both horn cells and the check entry must agree on whether to warn.
        EXPECT_EQ((Drawn(CL_Set_Horn).Flags & CELL_Warning) != 0, k.warned);
        EXPECT_EQ((Drawn(CL_Set_HornEnable).Flags & CELL_Warning) != 0, k.warned);
        EXPECT_EQ(indActiveCell::HasWarning(CT_Null, CL_Check_SetMode_Scrm, 0), k.warned ? 1 : 0);
    }
}

TEST_F(indCellMapPlainTest, ScramblerSelectionNeedsACode)
{
    // The selection byte is at 0x011A in both series.
    const int32_t sel = 0x011A;
    // One code byte per row, starting at codes. Row n reads codes + n, as the CL_ScrmSel checks
    // below show.
    const int32_t codes = Adr(0x0B7E, 0x0432); // rows 1..5
    const int32_t type = Adr(0x0B7D, 0x0431);
    for (int i = 0; i < 5; ++i)
        Image().SetByte(codes + i, static_cast<uint8_t>(10 + i));
    Image().SetByte(type, 0x00);
    Image().SetByte(codes + 1, 0); // row 2 has no code
    struct Case {
        uint8_t value;
        bool error;
    };
    // Selecting 0, 1 or 5 is fine. Selecting 2 points at row 2, which has no code, and 6 lies past
    // the five rows; both flag an error on the cell and in the check.
    for (const Case& k :
         {Case{0, false}, Case{1, false}, Case{2, true}, Case{5, false}, Case{6, true}}) {
        Image().SetByte(sel, k.value);
        EXPECT_EQ((Drawn(CL_Set_Scrambler).Flags & CELL_Error) != 0, k.error) << int(k.value);
        EXPECT_EQ(indActiveCell::HasError(CT_Null, CL_Check_SetMode_Scrm, 0), k.error ? 1 : 0);
    }
    // Row 1 reads codes + 1, the cleared code, so it shows "Code=0 (off)" and is flagged.
    EXPECT_EQ(Drawn(CL_ScrmSel, 1).DispText, "Code=0 (off)");
    EXPECT_TRUE(Drawn(CL_ScrmSel, 1).Flags & CELL_Error);
    // Row 4 reads codes + 4, which holds 14.
    EXPECT_EQ(Drawn(CL_ScrmSel, 4).DispText, "Code=14");
    EXPECT_FALSE(Drawn(CL_ScrmSel, 4).Flags & CELL_Error);

    // The first series' second scrambler type knows only off and on; the
    // second series has no such bit in front of its codes.
    Image().SetByte(type, 0x80);
    Image().SetByte(sel, 3);
    // Drawing can rewrite the selection. The first series turns 3 into 1 and shows "On" without an
    // error, while the second series keeps 3.
    const cmcCellCapsule drawn = Drawn(CL_Set_Scrambler);
    if (kSecond) {
        EXPECT_EQ(Image().GetByte(sel), 3);
        EXPECT_EQ(drawn.DispText, "Scrambler 3");
    } else {
        EXPECT_EQ(Image().GetByte(sel), 1);
        EXPECT_EQ(drawn.DispText, "On");
        EXPECT_FALSE(drawn.Flags & CELL_Error);
    }
}

#if PRQX_SERIES == 2
TEST_F(indCellMapPlainTest, DataPortIsKeptInBothOfItsBits)
{
    // Both bytes are seeded with their data port bits clear, so setting and clearing can be told
    // apart.
    Image().SetByte(0x0148, 0x5A);
    Image().SetByte(0x014B, 0xC3);
    // Picking on sets bit 7 at 0x0148 (0x5A to 0xDA) and bit 5 at 0x014B (0xC3 to 0xE3), leaving
    // every other bit as it was.
    Picked(CL_Comm_NPDataPort, 1);
    EXPECT_EQ(Image().GetByte(0x0148), 0xDA);
    EXPECT_EQ(Image().GetByte(0x014B), 0xE3);
    EXPECT_EQ(Drawn(CL_Comm_NPDataPort).DispText, "On");
    // Picking off clears both bits and restores the seeded bytes exactly.
    Picked(CL_Comm_NPDataPort, 0);
    EXPECT_EQ(Image().GetByte(0x0148), 0x5A);
    EXPECT_EQ(Image().GetByte(0x014B), 0xC3);
    EXPECT_EQ(Drawn(CL_Comm_NPDataPort).DispText, "Off");
    // Stepping writes both as well.
    Key(CL_Comm_NPDataPort, 32);
    EXPECT_EQ(Image().GetByte(0x0148), 0xDA);
    EXPECT_EQ(Image().GetByte(0x014B), 0xE3);
}
#endif

// Help on a key assignment cell is help on the function assigned to the key.
TEST_F(indCellMapPlainTest, KeyAssignmentHelpFollowsTheAssignedFunction)
{
    // A help file of the built series is loaded from the test data folder named by the
    // environment.
    cmcHelpGTex help;
    help.SetFile(std::string(std::getenv("PRQX_TEST_DATA")) +
                 (kSecond ? "/series2/PR52VQXH.OVL" : "/series1/PR52QXH.OVL"));
    // Set globally for the lookups below and cleared at the end of the test.
    gHelpGTex = &help;
    // Key row r is the byte at base + r. The trunk base is 0x0120 in both series.
    const int32_t trunk = 0x0120, conve = Adr(0x0128, 0x012C);
    struct Case {
        int type;
        int32_t cell;
        int row;
        int32_t adr;
        uint8_t value;
        int context;
    };
    // The context follows the function stored for the key and the model type. The same value 5
    // gives different contexts under MPT and FWD, and 99, which is in no list, gives 0.
    const Case cases[] = {
        {indModelMpt, CL_Key_Trunk, 2, trunk + 2, 1, 1170}, // Emergency
        {indModelCps, CL_Key_Trunk, 0, trunk, 6, 1190},     // Monitor
        {indModelFwd, CL_Key_Trunk, 0, trunk, 5, 1260},     // Fleet select (FWD list)
        {indModelMpt, CL_Key_Trunk, 0, trunk, 5, 1240},     // Redial
        {indModelMpt, CL_Key_Conve, 1, conve + 1, 3, 1210}, // Channel up
        {indModelMpt, CL_Key_Conve, 7, conve + 7, 99, 0},   // not in the list
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.type) + " " + indCellNameOf(k.cell) + " " +
                     std::to_string(k.value));
        gEnviron->ModelType = k.type;
        // Stores the function in the key's byte before the lookup reads it.
        Image().SetByte(k.adr, k.value);
        cmcCellObj c;
        c.CellId = k.cell;
        c.Index = k.row;
        // The lookup takes a bare cell object and the image, with no capsule.
        EXPECT_EQ(indCellHelpContext(c, Image()), k.context);
    }
    // A cell that is not a key assignment has a fixed context.
    cmcCellObj other;
    other.CellId = CL_Comm_Password;
    EXPECT_EQ(indCellHelpContext(other, Image()), 1130);
    gHelpGTex = nullptr;
}

// The group code, capture and timing settings mean nothing to the scrambler
// type whose low bit is set: they are drawn grey.
TEST_F(indCellMapPlainTest, ScramblerSettingsGreyForTheTypeWithoutThem)
{
    // Every font colour the cell sets while drawing, in order.
    std::vector<cmcColor> colours;
    // The fixture's fresh conversion host has this hook replaced so colour calls can be observed.
    gConvHost.SetFontColor = [&colours](cmcCellCapsule*, cmcColor c) { colours.push_back(c); };
    // A small image, needed only so the painter has something to draw on.
    QImage canvas(20, 20, QImage::Format_RGB32);
    QPainter painter(&canvas);
    const int32_t bits = Adr(0x0B7C, 0x0430);
    for (int32_t id : {CL_Scrm_GroupCode, CL_Scrm_SynchronousCapture, CL_Scrm_ToneStartTiming}) {
        SCOPED_TRACE(indCellNameOf(id));
        // 0x08 sets only that bit, and 0xF7 sets every bit but it. So only bit 0x08 decides the
        // grey.
        for (uint8_t b : {uint8_t(0x08), uint8_t(0xF7)}) {
            Image().SetByte(bits, b);
            colours.clear();
            cmcCellCapsule c;
            Prepare(c, id, 0, CT_Null);
            c.Editor = nullptr;
            // A canvas is given, so the cell goes through its painting path, with no editor.
            c.Canvas = &painter;
            indActiveCell().Execute(&c, 0);
            // With bit 0x08 set, exactly one call sets grey. With it clear, no colour is set at
            // all.
            EXPECT_EQ(colours,
                      b & 0x08 ? std::vector<cmcColor>{indColorGrey} : std::vector<cmcColor>{});
        }
    }
}

} // namespace
