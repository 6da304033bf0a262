#pragma once
#include <array>
#include <cstdint>

class cmcEeprom;

// Kinds of row record; a row cell's category fixes its kind.
enum datChKind : uint8_t {
    CHK_None,
    CHK_CRange_I, // individual call ranges
    CHK_CRange_G, // group call ranges
    CHK_5Digit,   // five-digit dialling list
    CHK_SelGrp,   // selective groups (first series only)
    CHK_SysMess,  // system message texts
    CHK_DirM,     // DirM directory
    CHK_StCall,   // status calls
    CHK_Groups,   // call groups list
    CHK_HuntCh,   // hunt channel list
    CHK_PrefNdd,  // preferred NDD list
    CHK_Aad,      // AAD list
    CHK_BlockFreq,
    CHK_Conv,  // conventional channels
    CHK_Scrm,  // scrambler codes
    CHK_Dtmf,  // nothing in the image
    CHK_CEdit, // user character patterns
    CHK_Count
};

// Characters of the system-message, status-call and DirM name texts.
inline constexpr int datChTextWidth = PRQX_SERIES == 2 ? 10 : 8;

// Tone of a conventional channel.
struct datChTone {
    uint8_t Flags;       // bit 0 on, bit 1 DCS (else CTCSS), bit 2 DCS inverted
    uint16_t CtcssIndex; // item of the tone list
    uint16_t DcsCode;    // nine bits: three octal digits
    bool operator==(const datChTone&) const = default;
};

// One row of one record kind, unpacked from the memory image into plain
// fields and packed back. Each kind uses only its own fields; rows outside a
// kind's limits are neither loaded nor stored, so a paste or a carry near the
// end of a table never spills into the next one.
class datCh
{
public:
    // Flags bits.
    static constexpr uint8_t kInUse = 0x01;
    static constexpr uint8_t kUpToAppend = 0x02; // in use, or the list's append row

    datCh() = default;
    explicit datCh(cmcEeprom* image) : Image(image) {}

    // Every field zero except Image; InUse and UpToAppend set.
    void Clear();
    void SetImage(cmcEeprom* image) { Image = image; }

    datCh& Load(uint8_t kind, int row);
    // Kind 0 stores as the record's own Kind.
    void Store(uint8_t kind, int row);
    // Call ranges: writes RangeBases and the kind's class bits of RangeLength
    // to the row, which Store leaves to the cells. A row that moves takes
    // them along, so that its numbers read the same on the new row.
    void StoreRangeNumbering(uint8_t kind, int row);
    void Reload() { Load(Kind, Row); }
    void Update()
    {
        Store(Kind, Row);
        Load(Kind, Row);
    }

    bool IsInUse() const { return Flags & kInUse; }
    bool IsUpToAppend() const { return Flags & kUpToAppend; }

    // Row limits of a kind; 0 for a kind outside 0..16.
    static int FirstIndexOf(uint8_t kind);
    static int LastIndexOf(uint8_t kind);
    // Whether the row clipboard commands apply to the kind.
    static bool IsClipKind(uint8_t kind);
    // Rows the popup row commands may act on: a list's used rows, a fixed
    // table's rows, else 0 .. 100000000.
    int GetFirstRow(uint8_t kind) const;
    int GetLastRow(uint8_t kind) const;

    uint8_t Kind = 0;
    int Row = 0;
    cmcEeprom* Image = nullptr; // not owned
    uint8_t Flags = kInUse | kUpToAppend;
    int Count = 0;                  // list kinds
    int Channel = 0;                // CHK_BlockFreq
    std::array<char, 4> Code{};     // CHK_5Digit: three characters and a zero
    int Prefix = 0;                 // CHK_5Digit: as shown (stored + 200)
    std::array<uint8_t, 2> Fleet{}; // CHK_5Digit: fleet base ident as stored
    // CHK_Conv: bit 0 copy of not-present, 1 TxInh, 2 Nar, 3 ScanTag, 4-5 Log.
    uint8_t ConvFlags = 0;
    int RxFreq = 0; // Hz
    int TxFreq = 0;
    int Step = 0; // CHK_BlockFreq, Hz
    datChTone ToneRx{};
    datChTone ToneTx{};
    uint8_t Tot = 0;
    uint8_t RfPower = 0;
    uint8_t Lockout = 0;
    uint8_t AadType = 0; // 0..3
    uint8_t NddLength = 0;
    std::array<uint8_t, 8> AadText{};
    // Load: 2 when this row is the home entry, else 0. Store: 2 makes this
    // row the home entry, 1 clears the home entry, 0 leaves it.
    uint8_t AadHome = 0;
    uint16_t Value = 0; // 10 bits: channel of an NDD or AAD entry
    uint8_t NddPrio = 0;
    uint8_t RangeKind = 0;             // 0 individual, 1 group
    std::array<uint8_t, 2> RangeMin{}; // idents as stored
    std::array<uint8_t, 2> RangeMax{};
    // The fleet bases of RangeMin and RangeMax (the row's length words) and
    // the row's user-number length byte, as stored; only the kind's class
    // bits of that byte are the range's.
    std::array<uint8_t, 4> RangeBases{};
    uint8_t RangeLength = 0;
    std::array<uint8_t, 16> DirMNumber{}; // packed digits
    std::array<uint8_t, datChTextWidth> DirMName{};
#if PRQX_SERIES != 2
    std::array<uint8_t, 16> SelGrpDigits{};
    std::array<uint8_t, 8> SelGrpName{};
#endif
    uint8_t StCallSelected = 0;
    std::array<uint8_t, datChTextWidth> StCallText{};
    std::array<uint8_t, 4> GroupEntry{}; // prefix byte and group number bytes
    int HuntChannel = 0;
    uint8_t HuntHome = 0; // bit 0
    std::array<uint8_t, datChTextWidth> SysMessText{};
    uint8_t ScrmCode = 0;
    std::array<uint8_t, 2> CEditPattern{};

private:
    void LoadRow(uint8_t kind, int row, int32_t adr);
    void StoreRow(uint8_t kind, int row, int32_t adr);
};
