#pragma once
// The console of adjustable items: one line per item in a list box, values stepped by
// the keys, read from and written to the memory image, and sent to the radio either by
// the item's direct adjust command or through its owner.

#include "adjust/app/ConsoleItem.h"

#include <cstdint>
#include <string>
#include <vector>

class AdjListBox;
class clsCmcEeprom;
class clsCmcQdx3Sequence;
class clsConsoleOwner;

class clsConsole
{
public:
    static constexpr int16_t kBarWidth = 20;

    AdjListBox* lboList = nullptr;
    clsConsoleOwner* objOwner = nullptr;
    clsCmcQdx3Sequence* objSequence = nullptr;
    clsCmcEeprom* objEeprom = nullptr;

    void Clear();
    void AddItem();
    int16_t ListCount() const { return static_cast<int16_t>(items_.size()); }

    const std::string& Title(int16_t i) const { return items_[i].Title; }
    void Title(int16_t i, const std::string& s);
    int16_t Value(int16_t i) const { return items_[i].Value; }
    // Clamps, redraws and marks the item changed, also when the value stays.
    void Value(int16_t i, int16_t v);
    int16_t Min(int16_t i) const { return items_[i].Min; }
    void Min(int16_t i, int16_t v);
    int16_t Max(int16_t i) const { return items_[i].Max; }
    void Max(int16_t i, int16_t v);
    bool BarExist(int16_t i) const { return items_[i].BarExist; }
    void BarExist(int16_t i, bool b) { items_[i].BarExist = b; }
    bool LoopVal(int16_t i) const { return items_[i].LoopVal; }
    void LoopVal(int16_t i, bool b) { items_[i].LoopVal = b; }
    int32_t WaitAfterE8(int16_t i) const { return items_[i].WaitAfterE8; }
    void WaitAfterE8(int16_t i, int32_t ms) { items_[i].WaitAfterE8 = ms; }
    bool flgChanged(int16_t i) const { return items_[i].flgChanged; }
    void flgChanged(int16_t i, bool b);
    bool flgEnterOn(int16_t i) const { return items_[i].flgEnterOn; }
    // At most one item carries the mark.
    void flgEnterOn(int16_t i, bool b);
    int32_t EeAdr(int16_t i) const { return items_[i].EeAdr; }
    void EeAdr(int16_t i, int32_t adr) { items_[i].EeAdr = adr; }
    bool EeDataSigned(int16_t i) const { return items_[i].EeDataSigned; }
    void EeDataSigned(int16_t i, bool b) { items_[i].EeDataSigned = b; }
    int16_t E8Command(int16_t i) const { return items_[i].E8Command; }
    void E8Command(int16_t i, int16_t c) { items_[i].E8Command = c; }
    int16_t Event_Disp(int16_t i) const { return items_[i].Event_Disp; }
    void Event_Disp(int16_t i, int16_t e);
    int16_t Event_Changed(int16_t i) const { return items_[i].Event_Changed; }
    void Event_Changed(int16_t i, int16_t e) { items_[i].Event_Changed = e; }
    int16_t Event_SendE8(int16_t i) const { return items_[i].Event_SendE8; }
    void Event_SendE8(int16_t i, int16_t e) { items_[i].Event_SendE8 = e; }
    int16_t Event_Enter(int16_t i) const { return items_[i].Event_Enter; }
    void Event_Enter(int16_t i, int16_t e) { items_[i].Event_Enter = e; }

    // Title, ":", the value right-aligned in 4, and the bar when the item has one.
    std::string DefaultString(int16_t i) const;
    // " [" + 20 characters of "#" then "-" + "]".
    std::string BarString(int16_t i) const;
    void UpDown(int16_t i, int16_t step);
    void Disp(int16_t i);
    void ReadFromEe(int16_t i);
    void WriteToEe(int16_t i);
    void SendE8(int16_t i);
    void EnterPushed(int16_t i) { flgEnterOn(i, true); }
    void EnterExec(int16_t i);

private:
    void clampValue(int16_t i);

    std::vector<ConsoleItem> items_;
    int16_t barWidth_ = kBarWidth;
};
