/*
 * Holds the MPT cell rules of this series: directory row 39 is the dynamic row only while dynamic
 * regrouping is on, and selective-group cells only show their id with a marker.
 */
#include "model/indCellMapMpt.h"

#include <cstdio>

#include "common/cmcCellCapsule.h"
#include "common/cmcCellObj.h"
#include "model/indCellHost.h"
#include "model/indCellId.h"

bool indDirMDynamicRow(int dynRegroup, int row)
{
    return dynRegroup != 0 && row == 39;
}

// No selective-group list in this series: its cells are placeholders.
bool indSelGrpCell(indCellCall& call)
{
    const int32_t id = call.Cell.CellId;
    if (id != CL_SelGrp_Number && id != CL_SelGrp_Text) return false;
    char text[32];
    std::snprintf(text, sizeof text, "%d *Yet*", id);
    call.Capsule.DispText = text;
    return true;
}
