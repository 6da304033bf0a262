/*
 * The fake's state is held in public fields that tests set or read directly. Every comOpen call is
 * counted and resets the attached driver if there is one.
 */
#pragma once
// A port form stand-in that records what the driver writes.

#include "adjust/link/clsCmcComLink.h"
#include "adjust/link/clsCmcQdx3Drv.h"

#include <vector>

namespace adjtest
{

class FakeComLink : public clsCmcComLink
{
public:
    explicit FakeComLink(clsCmcQdx3Drv* drv = nullptr) : drv_(drv) {}

    bool comOpen() const override { return open; }
    void comOpen(bool bo) override
    {
        ++openCalls;
        // Only an open can be made to fail; it sets errCannotOpen, while a close always succeeds.
        if (bo && failOpen) {
            open = false;
            errCannotOpen = true;
        } else {
            open = bo;
        }
        if (drv_ != nullptr) drv_->Reset();
    }
    bool comSendEnable() const override { return open; }
    int32_t comOutFree() const override { return outFree; }
    void comOutput(const Bytes& frame) override { written.push_back(frame); }
    int16_t comPortNum() const override { return portNum; }
    void comPortNum(int16_t pnum) override
    {
        // Port numbers outside 1 to 10 are ignored, and the old one is kept.
        if (pnum >= 1 && pnum <= 10) portNum = pnum;
    }
    void Reset() override
    {
        // Closing goes through comOpen, so Reset also resets the driver and counts as an open
        // call.
        comOpen(false);
        portNum = 1;
        errCannotOpen = false;
        ++resets;
    }

    bool open = true;
    bool failOpen = false;
    bool errCannotOpen = false;
    int32_t outFree = 1024;
    int16_t portNum = 1;
    int openCalls = 0;
    int resets = 0;
    std::vector<Bytes> written;

private:
    clsCmcQdx3Drv* drv_;
};

} // namespace adjtest
