#pragma once

// Puts the main object behind the cell dispatcher, and takes it away.
void iuiInstallCellHost();
void iuiRemoveCellHost();
