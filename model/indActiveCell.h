#pragma once
#include <cstdint>

#include "model/datCh.h"

class cmcCellCapsule;
class cmcCellObj;
class indCellHost;

// Match bits of the redraw callback: which cells of a view show a change.
enum : uint8_t {
    CELL_RedrawSame = 0x01,
    CELL_RedrawCategory = 0x02,
    CELL_RedrawCellId = 0x04,
    CELL_RedrawIndex = 0x08,
    CELL_RedrawNear = 0x10,
    CELL_RedrawAll = 0x20,
    CELL_RedrawIndexUp = 0x40,
    CELL_RedrawIndexDown = 0x80,
};

// Working state of one dispatcher call; nothing of it outlives the call.
struct indCellCall {
    cmcCellCapsule& Capsule;
    cmcCellObj& Cell;
    indCellHost& Host;
    datCh Record;
    uint8_t Kind = 0;
    int Row = 0;
    int Cps = 0, Mpt = 0, Fwd = 0;
    uint8_t Redraw = CELL_RedrawSame;
    bool Handled = false;
    uint8_t Result = 0; // CELL_ActNone, CELL_ActDialog or CELL_ActEdit
};

// The cell dispatcher: the one way from a menu item, tool button, tree node,
// sheet cell or popup editor to the model. It answers in the capsule and
// returns what the caller must do next (CELL_Act...). Holds no state.
class indActiveCell
{
public:
    indActiveCell() = default;
    ~indActiveCell() = default;

    // notify nonzero lets the capsule's redraw callback run at the end.
    uint8_t Execute(cmcCellCapsule* capsule, int notify);

    static int32_t KindOfCategory(int32_t category);
    // The error and warning marks a cell would show, as 0 or 1.
    static void GetCellState(int32_t category, int32_t cellId, int32_t index, int* error,
                             int* warning);
    static int HasError(int32_t category, int32_t cellId, int32_t index);
    static int HasWarning(int32_t category, int32_t cellId, int32_t index);

    // Tests stand in for the data cells with their own: a function that
    // answers true runs instead of the cell map. Answers the one replaced.
    using DataCellFn = bool (*)(indCellCall& call);
    static DataCellFn SetDataCellOverride(DataCellFn fn);

private:
    void Prologue(indCellCall& call);
    void CategoryRules(indCellCall& call);
    void Redirect(indCellCall& call);
    void CellSwitch(indCellCall& call);
    void Epilogue(indCellCall& call, int notify);

    void MenuCell(indCellCall& call);
    void CheckCell(indCellCall& call);
    void CloneInfoCell(indCellCall& call);
    void PopupItemCell(indCellCall& call);
    void MiscCell(indCellCall& call);
};

// Runs the key through the dispatcher for the cell (no notification) and
// answers the dispatcher's result; 0 without a cell.
uint8_t indSendCellKey(cmcCellObj* cell, int32_t key);
