#pragma once
// The parts of the numbering cells that differ between the series:
// model/indCellMapMptSeries.cpp for the first, model/series2/ for the second.
#include "model/indActiveCell.h"

// The selective-group cells; false for any other cell.
bool indSelGrpCell(indCellCall& call);
// Whether directory row shows the dynamic-regrouping text in place of its
// number, for the dynamic-regrouping setting dynRegroup.
bool indDirMDynamicRow(int dynRegroup, int row);
