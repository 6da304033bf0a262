#include "model/indCellMap.h"

bool indListCell(indCellCall&)
{
    return false;
}
