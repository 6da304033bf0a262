#pragma once
#include <array>
#include <cstdint>
#include <string>

// One radio number of a trunked network in the two numbering schemes the
// radios know: MPT 1343 (a fleet is a run of idents from a fleet base ident)
// and CPS (the 8100 idents cut into fleets by a fleet plan). Converts between
// the stored form (prefix byte, ident, fleet base) and the form users read
// and type, and says whether the number is valid. Short-lived: built for one
// cell event and thrown away.
class datMptNum
{
public:
    // Numbering modes.
    static constexpr uint8_t kMpt1343 = 0;
    static constexpr uint8_t kCps = 1;
    // Number kinds.
    static constexpr int kIndividual = 0;
    static constexpr int kGroup = 1;
    static constexpr int kEither = 2;

    // CPS numbering always shows prefixes + 200 and three-digit user numbers.
    datMptNum(uint8_t numberingMode, int dispPrefix, int longUN);

    // A new kind needs the number set again.
    void SetKind(int kind);
    int GetKind() const { return kind_; }
    void SetLongUN(int flag);
    int GetLongUN() const { return longUN_; }

    // MPT: fleet base idents and last idents. CPS: default individual and
    // group fleets and the last user numbers. -1 is not set.
    void SetIDRanges(int indBase, int grpBase, int indLast, int grpLast);
    void SetIndLast(int ident) { indLast_ = ident; }
    void SetGrpLast(int ident) { grpLast_ = ident; }
    int GetRangeFirst() const { return kind_ == kGroup ? grpBase_ : indBase_; }
    int GetRangeLast() const { return kind_ == kGroup ? grpLast_ : indLast_; }

    // Cumulative counts of 810-ident blocks of the large, middle and small
    // fleet classes; the rest of the 10 blocks are the smallest class.
    void SetFleetPlan(int a, int b, int c);
    std::array<int, 3> GetFleetPlan() const { return {plan_[0], plan_[1], plan_[2]}; }

    void SetPrefix(int prefix);
    int GetPrefix() const { return prefix_; }
    void SetDispPrefix(int shown) { SetPrefix(DispToPrefix(shown)); }
    int GetDispPrefix() const { return PrefixToDisp(prefix_); }
    int PrefixToDisp(int prefix) const { return dispPrefix_ ? prefix + 200 : prefix; }
    int DispToPrefix(int shown) const { return dispPrefix_ ? shown - 200 : shown; }
    static bool IsPrefixInRange(int prefix) { return prefix >= 0 && prefix <= 127; }
    bool IsPrefixValid() const { return (state_ & kPrefixSet) && IsPrefixInRange(prefix_); }

    // MPT: fleet base and user offset. CPS: fleet and user as shown.
    void SetBy_FNUN(int fleet, int user);
    void SetBy_DispFNUN(int shownFleet, int shownUser);
    void SetBy_FNDispUN(int fleetBase, int shownUser);
    // MPT numbering only.
    void SetBy_FNRealID(int fleetBase, int ident);
    // CPS numbering only.
    void SetBy_ID(int ident);
    // Typed forms; a text of another length or with other characters than
    // digits (blanks and tabs aside) changes nothing.
    void SetBy_CpsText(std::string text, int kind);
    void SetBy_MptText(std::string text, int kind);

    int GetFN() const { return fleet_; }
    int GetUN() const { return user_; }
    int GetID() const { return ident_; }
    int GetDispFN() const { return mode_ == kCps ? fleet_ : FNToDispFN(fleet_); }
    int GetDispUN() const { return mode_ == kCps ? user_ : UNToDispUN(user_, kind_, longUN_); }

    bool IsValid();
    // Checks the number again; once invalid it stays so until it is set.
    bool IsIDValid();

    // MPT 1343 conversions. Fleet numbers 2001..6050 are fleet base idents
    // 2..8100; user numbers show 20..89 / 200..899 (individual) and 90..99 /
    // 900..998 (group) for offsets from the fleet base. Kind 2 counts as
    // individual.
    static int DispFNToFN(int shown) { return 2 * shown - 4000; }
    static int FNToDispFN(int base) { return base / 2 + 2000; }
    static int DispUNToUN(int shown, int kind, int longUN);
    static int UNToDispUN(int offset, int kind, int longUN);
    static bool IsUNInRange(int offset, int kind, int longUN);
    static bool IsFNInRange(int base) { return base >= 2 && base <= 8100; }
    static bool IsIDInRange(int ident) { return ident >= 2 && ident <= 8100; }
    static int IDToUN(int base, int ident) { return ident - base; }
    static int FNUNToID(int base, int offset) { return base + offset; }
    // Moves a big-endian ident in the image from one fleet base to another;
    // 0 (no number) stays 0.
    static void RebaseID(uint8_t* ident, int oldBase, int newBase);

    // CPS numbering through the fleet plan.
    void BuildBlocks();
    void SplitID(int ident, int& fleet, int& user) const;
    int JoinID(int fleet, int user) const; // 0: no such number
    bool IsGroupID(int ident) const;

private:
    static constexpr int kPrefixSet = 0x01;
    static constexpr int kNumberValid = 0x02;

    struct BlockClass {
        int firstFleet;
        int lastFleet;
        int idents; // cumulative up to the end of this class
    };

    bool CheckCps() const;
    bool CheckMpt() const;

    uint8_t mode_;
    int dispPrefix_;
    int longUN_;
    uint8_t kind_ = kEither;
    std::array<int, 4> plan_{0, 0, 0, 10};
    std::array<BlockClass, 4> blocks_{};
    int indBase_ = -1;
    int grpBase_ = -1;
    int indLast_ = -1;
    int grpLast_ = -1;
    int state_ = 0;
    int prefix_ = 0;
    int fleet_;
    int user_;
    int ident_ = 0;
};
