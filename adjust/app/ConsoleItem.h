#pragma once
// One adjustable item of the console, with the values a new item starts with.

#include <cstdint>
#include <string>

struct ConsoleItem {
    std::string Title;
    int16_t Value = 0;
    int16_t Min = 0;
    int16_t Max = 255;
    bool BarExist = false;
    // Stepping past an end wraps to the other end.
    bool LoopVal = false;
    // Pause in ms after the item's direct adjust command.
    int32_t WaitAfterE8 = 200;
    // Image address of the item's byte; -1: none.
    int32_t EeAdr = -1;
    bool EeDataSigned = false;
    // Direct adjust command carrying the value; -1: none.
    int16_t E8Command = -1;
    // Owner event numbers; -1: the console's default behaviour.
    int16_t Event_Disp = -1;
    int16_t Event_Changed = -1;
    int16_t Event_SendE8 = -1;
    int16_t Event_Enter = -1;
    // Assigned and still to be sent.
    bool flgChanged = false;
    // Enter pressed; the procedure is still to be started.
    bool flgEnterOn = false;
};
