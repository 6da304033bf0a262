#pragma once
#include <functional>

class QUrl;

// Puts the main object behind the cell dispatcher, and takes it away.
void iuiInstallCellHost();
void iuiRemoveCellHost();

// What opens a help address; the desktop's browser unless tests put their
// own in place. Answers the one it replaces.
using iuiUrlOpener = std::function<bool(const QUrl& url)>;
iuiUrlOpener iuiSetHelpOpener(iuiUrlOpener opener);
