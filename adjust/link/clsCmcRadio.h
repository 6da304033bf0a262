#pragma once
// What the utility knows of the connected radio: its codes as sent in every request,
// the ranges a clone write would send, and its memory image.

#include "adjust/link/clsCmcEeprom.h"

#include <cstdint>
#include <string>

class clsCmcRadio
{
public:
    const std::string& radioNameM() const { return radioNameM_; }
    void radioNameM(const std::string& s) { radioNameM_ = s; }
    const std::string& radionameS() const { return radionameS_; }
    void radionameS(const std::string& s) { radionameS_ = s; }

    void cloneWriteAdrList_Clear() { cloneWriteAdrList_.clear(); }
    void cloneWriteAdrList_Add(int32_t adr0, int32_t adr1);
    const std::string& cloneWriteAdrList() const { return cloneWriteAdrList_; }

    clsCmcEeprom& eepImage() { return eepImage_; }

private:
    std::string radioNameM_ = "0000";
    std::string radionameS_ = "0000";
    std::string cloneWriteAdrList_;
    clsCmcEeprom eepImage_;
};
