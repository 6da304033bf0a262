#include "model/indCellMap.h"

bool indNumberingCell(indCellCall&)
{
    return false;
}
