/*
 * Builds a raised panel with a 2-pixel line around an 8-pixel margin and a sunken 2-pixel frame
 * inside it that fills the layout; *inner is written only when the pointer is not null.
 */
#include "ui/cuiBevelPanel.h"

#include <QFrame>
#include <QVBoxLayout>

QFrame* cuiBevelPanel(QWidget* parent, QFrame** inner)
{
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    auto* border = new QVBoxLayout(panel);
    border->setContentsMargins(8, 8, 8, 8);
    auto* content = new QFrame(panel);
    content->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    content->setLineWidth(2);
    border->addWidget(content);
    if (inner) *inner = content;
    return panel;
}
