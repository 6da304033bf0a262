/*
 * Shows a Qt open or save dialog for a request, or passes the request to an installed handler
 * instead. The handler is kept in a file-level variable set by SetHandler, and it takes precedence
 * whenever it is non-empty.
 */
#include "ui/cuiFileDialog.h"

#include <QFileDialog>

namespace
{
cuiFileDialog::Handler gHandler;
}

void cuiFileDialog::SetHandler(Handler handler)
{
    gHandler = std::move(handler);
}

std::optional<std::string> cuiFileDialog::Run(QWidget* owner, const Request& r)
{
    // An installed handler answers in place of the modal dialog, so no window is shown.
    if (gHandler) return gHandler(r);
    // "Description|patterns" pairs; Qt reads the patterns from the description.
    const QStringList parts = QString::fromUtf8(r.filter.c_str()).split('|');
    QStringList filters;
    // Only the description of each pair is kept. A trailing description without patterns is
    // dropped: "Text|*.txt|All" gives one filter.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i];
    QFileDialog dialog(owner);
    dialog.setDirectory(QString::fromUtf8(r.folder.c_str()));
    dialog.selectFile(QString::fromUtf8(r.fileName.c_str()));
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QString::fromUtf8(r.defaultExt.c_str()));
    if (r.save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // A cancelled dialog or an empty selection gives an empty optional.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first().toStdString();
}
