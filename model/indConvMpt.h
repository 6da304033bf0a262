#pragma once
#include <cstdint>
#include <string>

class cmcCellCapsule;
class cmcEeprom;
class datMptNum;

// Image places of the trunked numbering (big-endian words).
#if PRQX_SERIES == 2
inline constexpr int32_t indAdrOwnPrefix = 0x0BE4;
inline constexpr int32_t indAdrOwnIdent = 0x0BE5;
inline constexpr int32_t indAdrIndFleetBase = 0x0C72;
inline constexpr int32_t indAdrGrpFleetBase = 0x0C74;
inline constexpr int32_t indAdrIndLastUser = 0x0C76;
inline constexpr int32_t indAdrGrpLastUser = 0x0C78;
inline constexpr int32_t indAdrFleetPlan = 0x0D6B; // three counts
inline constexpr int32_t indAdrDespatcherNumber = 0x0D6F;
inline constexpr int32_t indAdrEmergencyNumber = 0x0D72;
inline constexpr int32_t indAdrSdmNumber = 0x0D75;
inline constexpr int32_t indAdrCpsDefaultIndFleet = 0x0FA9;
inline constexpr int32_t indAdrCpsDefaultGrpFleet = 0x0FAA;
inline constexpr int32_t indAdrCallNumberTypes = 0x0FE5;
inline constexpr int32_t indAdrRangeLength = 0x12C9; // + 4 x row
#else
inline constexpr int32_t indAdrOwnPrefix = 0x0D68;
inline constexpr int32_t indAdrOwnIdent = 0x0D69;
inline constexpr int32_t indAdrIndFleetBase = 0x0DF6;
inline constexpr int32_t indAdrGrpFleetBase = 0x0DF8;
inline constexpr int32_t indAdrIndLastUser = 0x0DFA;
inline constexpr int32_t indAdrGrpLastUser = 0x0DFC;
inline constexpr int32_t indAdrFleetPlan = 0x0EEF;
inline constexpr int32_t indAdrDespatcherNumber = 0x0EF3;
inline constexpr int32_t indAdrEmergencyNumber = 0x0EF6;
inline constexpr int32_t indAdrSdmNumber = 0x0EF9;
inline constexpr int32_t indAdrCpsDefaultIndFleet = 0x118D;
inline constexpr int32_t indAdrCpsDefaultGrpFleet = 0x118E;
inline constexpr int32_t indAdrCallNumberTypes = 0x11C9;
inline constexpr int32_t indAdrRangeLength = 0x1427;
#endif
// Bit positions of the call-number types (two bits each: 0 individual,
// 1 group, 2 special) in the type byte.
inline constexpr int indTypeShiftDespatcher = 4;
inline constexpr int indTypeShiftEmergency = 6;
inline constexpr int indTypeShiftSdm = 2;

// A number of the image's numbering for this model type (the caller deletes it).
datMptNum* indCreateMptNum(const cmcEeprom& image, int kind);
// User-number length of a typed MPT number: 0 two-digit, 1 three-digit, 255 neither.
int indMptUNLengthClass(const std::string& text);
// 1 when the individual and the group ident ranges of the image overlap.
int indMptRangesOverlap(const cmcEeprom& image);
// After a fleet base change, moves that side's call numbers to the new base.
void indMptRebaseCallNumbers(cmcEeprom& image, int groupSide, int oldBase, int newBase);

// FWD numbers: 1..7 digits, the last four the number, those before the
// prefix (-1 when none). 0 when taken; 1 leaves the outputs alone.
int indFwdParseNumber(const std::string& text, int& prefix, int& number);
bool indFwdNumberValid(int prefix, int number, int prefixUsed, int individual, int group,
                       int special);

// Selective-group entries: the dialled digits (32 packed places, 15 ends)
// decoded into a prefix byte and an ident (both 0 when empty or invalid).
// 1 when the digits are valid; no digits count as valid.
int indSelGrpDecode(const cmcEeprom& image, uint8_t* digits, uint8_t* prefix, uint8_t* ident,
                    int star);
int indSelGrpDecodeFwd(const cmcEeprom& image, uint8_t* digits, uint8_t* prefix, uint8_t* number,
                       int star);

// Converters of the trunked numbers; see indConv.h for the protocol.
// Packed digits (place 0 in the high nibble, 15 ends), n places, m typable.
int indConvDialDigits(cmcCellCapsule* c, uint8_t* digits, int places, int length, int star,
                      uint8_t* action);
// Own prefix (CPS, MPT); the change shows in the image only.
int indConvDialPrefix(cmcCellCapsule* c, const cmcEeprom& image, uint8_t* prefix, uint8_t* action);
int indConvMptOwnNumber(cmcCellCapsule* c, const cmcEeprom& image, uint8_t* ident, int kind,
                        uint8_t* action);
// typeShift: where the number's two type bits lie in typeByte.
int indConvMptCallNumber(cmcCellCapsule* c, const cmcEeprom& image, uint8_t* ident,
                         uint8_t* typeByte, int typeShift, uint8_t* action);
int indConvFleetNumber(cmcCellCapsule* c, uint8_t* fleetBase, uint8_t* action);
int indConvCpsDefaultFleet(cmcCellCapsule* c, const cmcEeprom& image, uint8_t* fleet, int kind,
                           uint8_t* action);
int indConvCpsNumber(cmcCellCapsule* c, const cmcEeprom& image, uint8_t* ident, int kind,
                     int specials, int emptyZero, uint8_t* action);
// A call-range row: its ident, its fleet base (0: the image's) and its length byte.
int indConvMptRangeNumber(cmcCellCapsule* c, const cmcEeprom& image, uint8_t* ident,
                          uint8_t* fleetBase, uint8_t* lengthByte, int kind, int specials,
                          int emptyZero, uint8_t* action);
int indConvCpsGroupNumber(cmcCellCapsule* c, const cmcEeprom& image, uint8_t* prefix,
                          uint8_t* ident, uint8_t* action);
int indConvMptGroupNumber(cmcCellCapsule* c, const cmcEeprom& image, uint8_t* prefix,
                          uint8_t* ident, uint8_t* fleetBase, uint8_t* lengthByte, uint8_t* action);
// Three ASCII digits, or two and a zero byte.
int indConv5DigitCode(cmcCellCapsule* c, uint8_t* digits, int hide, uint8_t* action);
int indConvPrefix(cmcCellCapsule* c, uint8_t* prefix, uint8_t* action);
// prefix may be null (a number without prefix).
int indConvFwdNumber(cmcCellCapsule* c, const cmcEeprom& image, uint8_t* prefix, uint8_t* number,
                     int individual, int group, int special, uint8_t* action);
