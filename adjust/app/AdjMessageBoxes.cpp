#include "adjust/app/AdjMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

int AdjMessageBoxes::Show(const plat::MsgRequest& r)
{
    // The utility shows only its error box: stop icon and OK.
    const QMessageBox::Icon icon =
        r.icon == plat::MsgIcon::Error ? QMessageBox::Critical : QMessageBox::Information;
    QString text = QString::fromStdString(r.text);
    text.replace("\r\n", "\n");
    QMessageBox box(icon, QString::fromStdString(r.caption), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
    return plat::IdOk;
}
