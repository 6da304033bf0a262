#pragma once
#include <cstdint>
#include <vector>

#include "model/datCh.h"

class cmcEeprom;

// Row clipboard: copies a run of consecutive rows of one record kind out of
// an image and pastes them into the same or another image from any row.
// Reading and writing one row are virtual, so a derived buffer changes how a
// row is read or written without touching the loops.
class cmcClipCh
{
public:
    cmcClipCh() { cmcClipCh::Clear(); }
    virtual ~cmcClipCh() { cmcClipCh::Clear(); }
    cmcClipCh(const cmcClipCh&) = delete;
    cmcClipCh& operator=(const cmcClipCh&) = delete;

    // Empties the buffer: no kind, no rows.
    virtual void Clear();
    // Replaces the content with rows firstRow .. firstRow + count - 1.
    virtual void Copy(cmcEeprom* image, uint8_t kind, int firstRow, int count);
    virtual void ReadCh(cmcEeprom* image, uint8_t kind, int row, datCh& record);
    // 1 when rows of this kind are buffered.
    virtual int CanPaste(uint8_t kind) const;
    // Writes at most the smaller of count and the buffered rows from
    // firstRow on; another kind writes nothing. The content stays.
    virtual void Paste(cmcEeprom* image, uint8_t kind, int firstRow, int count);
    virtual void WriteCh(cmcEeprom* image, uint8_t kind, int row, datCh& record);

    uint8_t GetKind() const { return Kind; }
    int GetFirstRow() const { return FirstRow; }
    int GetCount() const { return Count; }
    const datCh& Record(int i) const { return Records[i]; }

protected:
    std::vector<datCh> Records;
    uint8_t Kind = 0;
    int FirstRow = 0;
    int Count = 0;
};
