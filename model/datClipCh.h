#pragma once
#include <memory>

#include "model/cmcClipCh.h"

// The model's row clip buffer: a pasted row takes the count of the list it
// lands in, so a paste never changes a list's count byte; a call range takes
// its fleet bases and length class along.
class datClipCh : public cmcClipCh
{
public:
    datClipCh();
    ~datClipCh() override;

    void WriteCh(cmcEeprom* image, uint8_t kind, int row, datCh& record) override;

private:
    std::unique_ptr<datCh> work_; // the destination row of each paste
};
