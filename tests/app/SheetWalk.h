#pragma once
// The sheets the tree of the running program offers, and the cells on them.
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <string>
#include <vector>

#include "common/cmcCellObj.h"
#include "model/indCellId.h"
#include "ui/cuiSheet.h"
#include "ui/model/indMain.h"

inline const char* ModelTypeName(int modelType)
{
    static const char* const names[] = {"MPT", "CPS", "FWD"};
    return modelType >= 0 && modelType <= 2 ? names[modelType] : "?";
}

// The specs of the tree's sheet nodes, in tree order.
inline std::vector<std::string> TreeSheetSpecs()
{
    std::vector<std::string> specs;
    if (!gMain->TreeView) return specs;
    for (QTreeWidgetItemIterator it(gMain->TreeView); *it; ++it) {
        const cmcCellObj* cell = cuiMain::NodeCell(*it);
        if (cell && cell->CellId == CallSheet && !cell->RefText.empty())
            specs.push_back(cell->RefText);
    }
    return specs;
}

inline QTreeWidgetItem* TreeNodeOf(const std::string& spec)
{
    for (QTreeWidgetItemIterator it(gMain->TreeView); *it; ++it) {
        const cmcCellObj* cell = cuiMain::NodeCell(*it);
        if (cell && cell->RefText == spec) return *it;
    }
    return nullptr;
}

// A cell of a sheet as the dispatcher knows it.
struct SheetCell {
    int32_t category;
    int32_t cellId;
    int32_t index;
    int col, row;
};

// Every cell of the sheet that names a cell of the program (labels name none).
inline std::vector<SheetCell> CellsOf(cuiSheet& sheet, bool selectableOnly)
{
    std::vector<SheetCell> cells;
    for (int r = 0; r < sheet.RowCount(); ++r)
        for (int c = 0; c < sheet.ColCount(); ++c) {
            const cmcCellObj* cell = sheet.GetCell(c, r);
            if (!cell || cell->CellId == CL_Count) continue;
            if (selectableOnly && !(cell->State & CELL_Selectable)) continue;
            cells.push_back({cell->Category, cell->CellId, cell->Index, c, r});
        }
    return cells;
}
