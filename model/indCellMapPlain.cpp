#include "model/indCellMap.h"

bool indPlainCell(indCellCall&)
{
    return false;
}
