#pragma once
// The sheets the tree of the running program offers, and the cells on them.
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <climits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/cmcCellCapsule.h"
#include "common/cmcCellObj.h"
#include "common/cmcEeprom.h"
#include "common/cmcFCache.h"
#include "common/cmcGTex.h"
#include "model/datCh.h"
#include "model/indActiveCell.h"
#include "model/indCellId.h"
#include "model/indConvHost.h"
#include "ui/cuiGrid.h"
#include "ui/cuiPopupForm.h"
#include "ui/cuiSheet.h"
#include "ui/model/indMain.h"

inline const char* ModelTypeName(int modelType)
{
    static const char* const names[] = {"MPT", "CPS", "FWD"};
    return modelType >= 0 && modelType <= 2 ? names[modelType] : "?";
}

// The descriptors of the tree's sheet nodes, in tree order.
inline std::vector<std::string> TreeSheetDescriptors()
{
    std::vector<std::string> descriptors;
    if (!gMain->TreeView) return descriptors;
    for (QTreeWidgetItemIterator it(gMain->TreeView); *it; ++it) {
        const cmcCellObj* cell = cuiMain::NodeCell(*it);
        if (cell && cell->CellId == CallSheet && !cell->RefText.empty())
            descriptors.push_back(cell->RefText);
    }
    return descriptors;
}

inline QTreeWidgetItem* TreeNodeOf(const std::string& descriptor)
{
    for (QTreeWidgetItemIterator it(gMain->TreeView); *it; ++it) {
        const cmcCellObj* cell = cuiMain::NodeCell(*it);
        if (cell && cell->RefText == descriptor) return *it;
    }
    return nullptr;
}

// Chooses the node as a user does and waits for the frame to show its sheet.
inline bool ChooseSheet(const std::string& descriptor)
{
    QTreeWidgetItem* node = TreeNodeOf(descriptor);
    if (!node) return false;
    gMain->TreeView->setCurrentItem(node);
    return QTest::qWaitFor(
        [&] { return gMain->CurrentSheet && gMain->CurrentSheet->GetSpec() == descriptor; }, 3000);
}

// The descriptor of the tree's node that opens the sheet of that name.
inline std::string TreeSheetNamed(const std::string& name)
{
    for (const std::string& descriptor : TreeSheetDescriptors())
        if (cuiSplitSheetSpec(descriptor).Name == name) return descriptor;
    return {};
}

// What the cell holds, as the dispatcher reads it from the image.
inline std::string CellHolds(int32_t category, int32_t cellId, int32_t index)
{
    cmcCellObj cell;
    cell.Category = category;
    cell.CellId = cellId;
    cell.Index = index;
    cmcCellCapsule c;
    c.Cell = &cell;
    indActiveCell().Execute(&c, 0);
    return c.DispText;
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

// The selectable cell of that id with the lowest index (a list's first row).
inline std::optional<SheetCell> FirstCellOf(cuiSheet& sheet, int32_t cellId)
{
    std::optional<SheetCell> first;
    for (const SheetCell& cell : CellsOf(sheet, true))
        if (cell.cellId == cellId && (!first || cell.index < first->index)) first = cell;
    return first;
}

// The popups the grid has opened that show now.
inline std::vector<cuiPopupForm*> OpenPopupsOf(cuiGrid* grid)
{
    std::vector<cuiPopupForm*> open;
    // The popup forms carry no meta-object of their own.
    for (QWidget* child : grid->findChildren<QWidget*>())
        if (auto* popup = dynamic_cast<cuiPopupForm*>(child); popup && popup->isVisible())
            open.push_back(popup);
    return open;
}

// What a user does to a cell, as the sheet and its popups hand it to the
// dispatcher.
struct CellInput {
    int key = 0;
    int mode = 0;               // 1 typed text committed, 2 a popup's choice
    std::string text;           // typed text, or the text editor's answer
    int32_t pickCellId = Flex0; // the kind of the drop-down's items
    int pick = -1;              // item of the drop-down; -1: the text editor answers
};

// Runs the input on the cell through the dispatcher; editor stands for the
// sheet's grid, so that the cell takes keys.
inline uint8_t DriveCell(int32_t category, int32_t cellId, int32_t index, const CellInput& in,
                         QObject* editor)
{
    cmcCellObj obj;
    obj.Category = category;
    obj.CellId = cellId;
    obj.Index = index;
    cmcCellObj picked;
    picked.CellId = in.pick < 0 ? Flex0 : in.pickCellId;
    picked.Index = in.pick < 0 ? 0 : in.pick;
    cmcCellCapsule parent;
    parent.Cell = &picked;
    parent.EditText = in.text;
    cmcCellCapsule c;
    c.Cell = &obj;
    c.Editor = editor;
    c.Key = in.key;
    c.Mode = static_cast<uint8_t>(in.mode);
    if (in.mode == 1) c.EditText = in.text;
    if (in.mode == 2) c.Parent = &parent;
    return indActiveCell().Execute(&c, 0);
}

// The list a cell opens on Enter.
struct OpenedList {
    std::string sheet;
    int32_t pickCellId = 0;
};

// Enter on the cell: the list it opens, if it opens one. The image and the
// program's drop-down stay as they were.
inline bool ListOfCell(const SheetCell& cell, QObject* editor, OpenedList& list)
{
    list = {};
    const indConvHost keep = gConvHost;
    // Only the drop-down is asked for; no editor opens on a capsule of this call.
    gConvHost.OpenSegText = nullptr;
    gConvHost.OpenSegEdit = nullptr;
    gConvHost.OpenList = [&list](cmcCellCapsule*, int32_t pick, int, const std::string& sheet) {
        list = {sheet, pick};
    };
    cmcEeprom saved;
    saved.Assign(gMain->Image);
    DriveCell(cell.category, cell.cellId, cell.index, {13, 0, "", Flex0, -1}, editor);
    gMain->Image.Assign(saved);
    gConvHost = keep;
    return !list.sheet.empty();
}

// The values of a list in the order the user sees them.
inline std::vector<int> ListValues(const OpenedList& list)
{
    cmcFCache& cache = gConvHost.Lists();
    cache.GetText(list.sheet, list.pickCellId, 0); // loads it
    std::vector<int> values;
    int value = 0;
    // A value the list lacks stands behind its end: one step on is the first.
    if (!cache.Step(list.sheet, list.pickCellId, INT_MIN, 1, value)) return values;
    std::set<int> seen;
    while (seen.insert(value).second) {
        values.push_back(value);
        cache.Step(list.sheet, list.pickCellId, value, 1, value);
    }
    return values;
}

// The text a cell of the sheet shows now, asked as the painter asks, in a
// cell of the given width.
inline std::string CellShows(cuiSheet& sheet, int col, int row, int width)
{
    const QRect rect(0, 0, width, sheet.Grid()->RowHeight(row));
    QImage canvas(rect.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
    QPainter painter(&canvas);
    return sheet.ShownText(painter, sheet.GetCell(col, row), rect, false);
}

// The model types whose sheets show a cell, and those of them in which the
// cell shows that it is not available.
struct CellModels {
    std::set<int> shown;
    std::set<int> lacking;
};

// Every selectable cell of the tree's sheets, by cell id, over the three
// model types; the model type is left at the last one.
inline std::map<int32_t, CellModels> ModelsOfCells()
{
    const std::set<std::string> notAvailable = {gGTex->GetText("GI_AppInd_CpsOnly", 0),
                                                gGTex->GetText("GI_AppInd_MptOnly", 0)};
    std::map<int32_t, CellModels> models;
    for (int model : {indModelMpt, indModelCps, indModelFwd}) {
        gMain->ChangeModel(model, 1);
        for (const std::string& descriptor : TreeSheetDescriptors()) {
            gMain->OpenSheet(descriptor);
            cuiSheet* sheet = gMain->CurrentSheet;
            if (!sheet) continue;
            for (const SheetCell& cell : CellsOf(*sheet, true)) {
                CellModels& m = models[cell.cellId];
                m.shown.insert(model);
                const int width = sheet->Grid()->ColWidth(cell.col);
                if (notAvailable.count(CellShows(*sheet, cell.col, cell.row, width)))
                    m.lacking.insert(model);
            }
        }
    }
    gMain->CloseSheet();
    return models;
}

// The loaded image with the first rows of every list and table in use.
inline cmcEeprom ImageWithRowsInUse(const cmcEeprom& base)
{
    cmcEeprom image;
    image.Assign(base);
    datCh r(&image);
    for (uint8_t kind : {CHK_5Digit, CHK_Groups, CHK_HuntCh, CHK_PrefNdd, CHK_Aad}) {
        r.Load(kind, 0);
        const int count = std::max(r.Count, 3);
        for (int row = 0; row < 3; ++row) {
            r.Load(kind, row);
            r.Count = count;
            if (kind == CHK_5Digit) r.Code = {'2', char('1' + row), 0, 0};
            if (kind == CHK_HuntCh && r.HuntChannel == 0) r.HuntChannel = 100 + row;
            if (kind == CHK_PrefNdd) r.NddLength = 2, r.NddPrio = 1;
            if (kind == CHK_Aad && r.AadType == 0) r.AadType = 1;
            r.Store(kind, row);
        }
    }
    for (int row = 0; row < 3; ++row) {
        r.Load(CHK_BlockFreq, row);
        if (r.Channel == 0) {
            r.Channel = 10 + row;
            r.RxFreq = r.TxFreq = 150000000;
            r.Step = 12500;
            r.Store(CHK_BlockFreq, row);
        }
        r.Load(CHK_Conv, row);
        if (!r.IsInUse()) {
            r.Flags |= datCh::kInUse;
            r.RxFreq = r.TxFreq = 150000000;
            r.Store(CHK_Conv, row);
        }
        for (uint8_t kind : {CHK_CRange_I, CHK_CRange_G}) {
            r.Load(kind, row);
            if (!r.IsInUse()) {
                r.RangeMin = {0, uint8_t(0x10 + row)};
                r.RangeMax = {0, uint8_t(0x20 + row)};
                r.Store(kind, row);
            }
        }
    }
    return image;
}
