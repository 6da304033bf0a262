/*
 * Adapts a Qt list widget to the list box the adjust operations write into, passing each call to
 * the wrapped widget with the text converted from std::string.
 */
#include "adjust/app/AdjListWidget.h"

#include <QListWidget>

void AdjListWidget::Clear()
{
    list_->clear();
}

void AdjListWidget::AddItem(const std::string& text)
{
    list_->addItem(QString::fromStdString(text));
}

int AdjListWidget::ListCount() const
{
    return list_->count();
}

void AdjListWidget::SetLine(int index, const std::string& text)
{
    // QListWidget::item gives null for a row outside the list, so an unknown index changes
    // nothing.
    if (QListWidgetItem* item = list_->item(index)) {
        const QString line = QString::fromStdString(text);
        // Only a changed text is written, so nothing flickers.
        if (item->text() != line) item->setText(line);
    }
}
