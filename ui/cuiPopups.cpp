/*
 * Fills three gConvHost callbacks with lambdas that create the window layer's popups on the heap.
 * None of the created objects is kept here.
 */
#include "ui/cuiPopups.h"

#include "common/cmcCellCapsule.h"
#include "common/cmcCellObj.h"
#include "common/cmcGTex.h"
#include "model/indConvHost.h"
#include "ui/cuiFSegText.h"
#include "ui/cuiFlector.h"
#include "ui/cuiSegEdit.h"

void cuiInstallPopups()
{
    // The popups free themselves when their forms close.
    gConvHost.OpenList = [](cmcCellCapsule* capsule, int32_t pickCellId, int preselect,
                            const std::string& sheet) {
        new cuiFlector(capsule, pickCellId, preselect, gGTex, sheet);
    };
    gConvHost.OpenSegText = [](cmcCellCapsule* capsule, const std::string& bytes, int selectAll,
                               int fieldLength, const uint8_t* userTable) {
        new cuiFSegText(capsule, gGTex, bytes, selectAll, fieldLength, userTable);
    };
    gConvHost.OpenSegEdit = [](cmcCellCapsule* capsule, int pattern) {
        // The cell id is 0 when the capsule or its cell is missing.
        new cuiSegEdit(capsule, capsule && capsule->Cell ? capsule->Cell->CellId : 0, pattern);
    };
}
