/*
 * Shows platform message requests as modal QMessageBox dialogs. ToIcon and ToButtons translate the
 * platform enums, and Show runs the dialog over the active window and maps the pressed button back
 * to a platform id.
 */
#include "ui/cuiMessageService.h"

#include <QApplication>
#include <QMessageBox>

namespace
{
QMessageBox::Icon ToIcon(plat::MsgIcon icon)
{
    switch (icon) {
    case plat::MsgIcon::Information:
        return QMessageBox::Information;
    case plat::MsgIcon::Warning:
        return QMessageBox::Warning;
    case plat::MsgIcon::Error:
        return QMessageBox::Critical;
    case plat::MsgIcon::Question:
        return QMessageBox::Question;
    // Any icon not listed shows no icon.
    default:
        return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons ToButtons(plat::MsgButtons buttons)
{
    switch (buttons) {
    case plat::MsgButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case plat::MsgButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case plat::MsgButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    // Any button set not listed falls back to Ok alone.
    default:
        return QMessageBox::Ok;
    }
}
} // namespace

int cuiMessageService::Show(const plat::MsgRequest& r)
{
    QMessageBox box(ToIcon(r.icon), QString::fromStdString(r.caption),
                    QString::fromStdString(r.text), ToButtons(r.buttons),
                    QApplication::activeWindow());
    // exec blocks until the box closes. The Cancel button also lands in the default branch.
    switch (box.exec()) {
    case QMessageBox::Ok:
        return plat::IdOk;
    case QMessageBox::Yes:
        return plat::IdYes;
    case QMessageBox::No:
        return plat::IdNo;
    default:
        return plat::IdCancel; // closed with Escape or the window's close button
    }
}
