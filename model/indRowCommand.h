#pragma once
#include <cstdint>

class cmcCellCapsule;
class cmcEeprom;
class datCh;

// The row commands of a row cell's popup menu: copy, paste, carry up, carry
// down, clear, delete and insert, named by the capsule's Command
// (CL_PMenu_Copy .. CL_PMenu_Insert). They act on the sheet's selected rows,
// or on the record's row alone, within rows first..last of the record's kind;
// they ask before destroying rows in use, report in the status line and
// hand the sheet its new selection and cursor in the capsule. The record is
// reloaded at the end.
void indRowCommand(cmcCellCapsule* capsule, datCh* record, int first, int last);

// Rows from..to of the kind take the content of the same rows of the
// initial image; each row is posted for redrawing.
void indRowResetRange(cmcEeprom* image, uint8_t kind, int from, int to);

// 1 when no row from..to of the record's kind is in use in its image.
int indRowsEmpty(const datCh& record, int from, int to);

// Whether the row command can act on rows of the kind at all, so that its
// menu item is disabled when not; true for any other command.
bool indRowCommandApplies(int32_t command, uint8_t kind);
