/*
 * Holds the first series' versions of the numbering-cell hooks and is compiled only when
 * PRQX_SERIES is not 2. indDirMDynamicRow picks the one directory row that shows
 * dynamic-regrouping text. indSelGrpCell converts the three selective-group columns between the
 * channel record and the cell, and returns false for any other cell.
 */
#include "model/indCellMapMpt.h"

#if PRQX_SERIES != 2

#include <string>

#include "common/cmcCellCapsule.h"
#include "common/cmcCellObj.h"
#include "model/indCellHost.h"
#include "model/indCellId.h"
#include "model/indCellMap.h"
#include "model/indConv.h"
#include "model/indConvMpt.h"
#include "model/indDisplayText.h"
#include "model/indPlace.h"

bool indDirMDynamicRow(int dynRegroup, int row)
{
    // Only the CPS way of dynamic regrouping keeps its group in the last entry.
    return dynRegroup == 2 && row == 39;
}

bool indSelGrpCell(indCellCall& call)
{
    cmcCellCapsule& c = call.Capsule;
    datCh& rec = call.Record;
    cmcEeprom& image = call.Host.CurrentImage();
    switch (call.Cell.CellId) {
    case CL_SelGrp_ChNo:
        // Shows the row number counted from 1, so row 0 reads "1"; the cell is read-only text.
        c.DispText = std::to_string(call.Row + 1);
        indSelectAll(&c);
        return true;
    case CL_SelGrp_Number:
        // Up to 16 digits go into the record's digit array; on a change the record is updated and
        // every cell with this id is redrawn.
        if (indConvDialDigits(&c, rec.SelGrpDigits.data(), 16, 10, 0, &call.Result)) {
            rec.Update();
            call.Redraw = CELL_RedrawCellId;
        }
        // Decoding is checked on every call, changed or not, so a stored entry that fails to
        // decode is flagged even when untouched.
        if (!indDecodeDialledEntry(image, CHK_SelGrp, call.Row, indModelOf(call)))
            c.Flags |= CELL_Error;
        return true;
    case CL_SelGrp_Text:
        if (indConvDisplayText(&c, rec.SelGrpName.data(), 8,
                               indImageField(image, indPlace(indUserCharsAt), 32), 0, &call.Result))
            rec.Update();
        return true;
    default:
        return false;
    }
}

#endif
