#include "model/datClipCh.h"

datClipCh::datClipCh() : work_(std::make_unique<datCh>()) {}

datClipCh::~datClipCh() = default;

void datClipCh::WriteCh(cmcEeprom* image, uint8_t kind, int row, datCh& record)
{
    work_->SetImage(image);
    work_->Load(kind, row);
    record.Count = work_->Count;
    // A call range's fleet bases and length class lie beside its row.
    record.SetImage(image);
    record.StoreRangeNumbering(kind, row);
    cmcClipCh::WriteCh(image, kind, row, record);
}
