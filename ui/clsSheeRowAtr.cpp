/*
 * Answers a row by index, reading a negative index as row 0 and growing past the end, e.g. index
 * 10 of 4 grows to 16.
 */
#include "ui/clsSheeRowAtr.h"

#include <cstddef>

dst_SheetRow& clsSheeRowAtr::Get(int index)
{
    if (index < 0) index = 0;
    if (index >= Count()) entries.resize(static_cast<std::size_t>(index + index / 2 + 1));
    return entries[static_cast<std::size_t>(index)];
}
