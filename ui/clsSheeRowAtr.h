#pragma once
#include <cstdint>
#include <vector>

// One row of a sheet: the line of the cells entry that defines it and its
// flags (bit 0: the row may join a multi-selection).
struct dst_SheetRow {
    int32_t Line = 0;
    uint8_t Flags = 1;
};

// The row table of a sheet. An index at or past the count grows the table to
// index + index / 2 + 1 entries; new entries are line 0 with bit 0 set.
class clsSheeRowAtr
{
public:
    dst_SheetRow& Get(int index);
    int Count() const { return static_cast<int>(entries.size()); }

private:
    std::vector<dst_SheetRow> entries;
};
