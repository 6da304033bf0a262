/*
 * Buffers consecutive image rows as datCh records: Copy loads each row through ReadCh, Paste
 * stores each through WriteCh, and the kind recorded by Copy decides whether a paste is allowed.
 */
#include "model/cmcClipCh.h"

#include <algorithm>

void cmcClipCh::Clear()
{
    Records.clear();
    Kind = 0;
    FirstRow = 0;
    Count = 0;
}

void cmcClipCh::Copy(cmcEeprom* image, uint8_t kind, int firstRow, int count)
{
    Clear();
    Kind = kind;
    FirstRow = firstRow;
    // A negative count becomes zero, which leaves no rows but keeps the kind.
    Count = std::max(count, 0);
    Records.assign(Count, datCh());
    for (int i = 0; i < Count; ++i)
        ReadCh(image, kind, firstRow + i, Records[i]);
}

void cmcClipCh::ReadCh(cmcEeprom* image, uint8_t kind, int row, datCh& record)
{
    // The record is pointed at the given image on each access, so rows can be pasted into a
    // different image.
    record.SetImage(image);
    record.Load(kind, row);
}

int cmcClipCh::CanPaste(uint8_t kind) const
{
    return Kind != 0 && Kind == kind ? 1 : 0;
}

void cmcClipCh::Paste(cmcEeprom* image, uint8_t kind, int firstRow, int count)
{
    if (!CanPaste(kind)) return;
    for (int i = 0; i < Count && i < count; ++i)
        WriteCh(image, kind, firstRow + i, Records[i]);
}

void cmcClipCh::WriteCh(cmcEeprom* image, uint8_t kind, int row, datCh& record)
{
    record.SetImage(image);
    record.Store(kind, row);
}
