#pragma once
// What the frame driver and the sequencer need of the port form: the port's state,
// its output, its number and its reset. The port form implements it; tests use fakes.

#include "adjust/link/Common.h"

#include <cstdint>

class clsCmcComLink
{
public:
    virtual ~clsCmcComLink() = default;

    virtual bool comOpen() const = 0;
    // Opens or closes the port; always empties the output buffer and resets the driver.
    virtual void comOpen(bool bo) = 0;
    virtual bool comSendEnable() const = 0;
    // Free bytes in the serial output buffer.
    virtual int32_t comOutFree() const = 0;
    virtual void comOutput(const Bytes& frame) = 0;
    virtual int16_t comPortNum() const = 0;
    virtual void comPortNum(int16_t pnum) = 0;
    // Closes the port and clears the error flags.
    virtual void Reset() = 0;
};
