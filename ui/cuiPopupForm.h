#pragma once
#include <QWidget>
#include <functional>

// The form of a popup object: its destruction runs the object's clean-up
// first, while the form's children still stand.
class cuiPopupForm : public QWidget
{
public:
    cuiPopupForm(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}
    ~cuiPopupForm() override
    {
        if (OnDestroy) OnDestroy();
    }

    std::function<void()> OnDestroy;
};
