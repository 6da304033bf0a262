#pragma once
#include <cstdint>
#include <string>

#include "model/indPlace.h"

class cmcCellCapsule;
class cmcEeprom;
class datMptNum;

// Image places of the trunked numbering (big-endian words), written as the
// first series has them; indPlace gives this build's.
inline const int32_t indAdrOwnPrefix = indPlace(0x0D68);
inline const int32_t indAdrOwnIdent = indPlace(0x0D69);
inline const int32_t indAdrIndFleetBase = indPlace(0x0DF6);
inline const int32_t indAdrGrpFleetBase = indPlace(0x0DF8);
inline const int32_t indAdrIndLastUser = indPlace(0x0DFA);
inline const int32_t indAdrGrpLastUser = indPlace(0x0DFC);
inline const int32_t indAdrFleetPlan = indPlace(0x0EEF); // three counts
inline const int32_t indAdrDespatcherNumber = indPlace(0x0EF3);
inline const int32_t indAdrEmergencyNumber = indPlace(0x0EF6);
inline const int32_t indAdrSdmNumber = indPlace(0x0EF9);
inline const int32_t indAdrCpsDefaultIndFleet = indPlace(0x118D);
inline const int32_t indAdrCpsDefaultGrpFleet = indPlace(0x118E);
inline const int32_t indAdrCallNumberTypes = indPlace(0x11C9);
// MPT number bytes of the call groups, 4 a row: the fleet base at +0, the
// user-number length byte at +2.
inline const int32_t indAdrGroupNumberBytes = indPlace(0x1425); // + 4 x row
inline constexpr int indGroupFleetBase = 0;
inline constexpr int indGroupLengthByte = 2;
// Bit positions of the call-number types (two bits each: 0 individual,
// 1 group, 2 special) in the type byte.
inline constexpr int indTypeShiftDespatcher = 4;
inline constexpr int indTypeShiftEmergency = 6;
inline constexpr int indTypeShiftSdm = 2;

// A number of the image's numbering for this model type (the caller deletes it).
datMptNum* indCreateMptNum(const cmcEeprom& image, int kind);
// The same for a given model type (0 MPT, 1 CPS, 2 FWD).
datMptNum* indCreateMptNum(const cmcEeprom& image, int kind, int modelType);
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
// Decodes one directory entry (CHK_DirM, '*' and '#' allowed) or selective-group
// entry (CHK_SelGrp) of the image in place, with the decoder of the model
// type; 1 when its digits are valid. A row the image lacks counts as valid.
int indDecodeDialledEntry(cmcEeprom& image, uint8_t kind, int row, int modelType);
// Every directory and selective-group entry, so that no decoded number is stale.
void indDecodeDialledEntries(cmcEeprom& image, int modelType);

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
