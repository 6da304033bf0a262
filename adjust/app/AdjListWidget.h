#pragma once
// A list widget seen as the adjust operations' list box.

#include "adjust/app/AdjListBox.h"

class QListWidget;

class AdjListWidget : public AdjListBox
{
public:
    explicit AdjListWidget(QListWidget* list) : list_(list) {}

    void Clear() override;
    void AddItem(const std::string& text) override;
    int ListCount() const override;
    void SetLine(int index, const std::string& text) override;

private:
    QListWidget* list_;
};
