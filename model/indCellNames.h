#pragma once
#include <cstdint>
#include <string>

#include "model/indCellId.h"

class cmcHash;

// Category and cell names of both tables, mapped to their numbers. Each
// table is added on the first lookup of its own kind.
extern cmcHash* gCellNameHash;
void indCellNameHashCreate();
void indCellNameHashDestroy();
// Hands both tables to the cell language; before any cell is made.
void indCellNamesRegister();

// "" gives CT_Count; a name not in the table ends the program.
int32_t indCategoryIdOf(const std::string& name);
// "" gives CL_Count; a name not in this series' table ends the program.
int32_t indCellIdOf(const std::string& name);
// "" for a number outside the table.
std::string indCellNameOf(int32_t cellId);

// Kind of row record (datChKind, 0 none) that the cells of a category edit;
// a category outside 0..CT_Count ends the program.
int32_t indKindOfCategory(int32_t category);

// 0 for the four arrow keys as sheets send them (virtual-key code shifted
// left by 8: 0x2500 left, 0x2600 up, 0x2700 right, 0x2800 down), else 1.
int indIsNotArrowKey(int32_t key);
