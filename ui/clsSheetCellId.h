#pragma once
#include <cstdint>
#include <memory>

#include "common/cmcCellObj.h"

// Flags of a sheet cell entry.
enum : uint8_t {
    SHEET_CanJoin = 0x01,      // may join a multi-selection
    SHEET_Selected = 0x02,     // part of the shown selection
    SHEET_LineSelected = 0x04, // its line is selected
};

// One entry of a sheet's cell array: the cell (owned) and its selection flags.
class clsSheetCellId
{
public:
    clsSheetCellId() : Cell(std::make_unique<cmcCellObj>()) {}

    std::unique_ptr<cmcCellObj> Cell;
    uint8_t Flags = SHEET_CanJoin;
};
