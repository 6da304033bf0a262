#pragma once
// What the console asks of its owner: lines, sends and Enter procedures of items that
// carry owner event numbers, and the pause after a direct adjust command.

#include <cstdint>
#include <string>

class clsConsole;

class clsConsoleOwner
{
public:
    virtual ~clsConsoleOwner() = default;

    virtual std::string ConsEv_Disp(clsConsole& console, int16_t& Index, int16_t event,
                                    int16_t value) = 0;
    virtual void ConsEv_SendE8(clsConsole& console, int16_t& Index, int16_t event,
                               int16_t value) = 0;
    virtual void ConsEv_Enter(clsConsole& console, int16_t& Index, int16_t event,
                              int16_t value) = 0;
    // Milliseconds to wait after the adjust command just sent.
    virtual void WaitE8Required(int32_t ms) = 0;
};
