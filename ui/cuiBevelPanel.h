#pragma once

class QFrame;
class QWidget;

// A raised outer and a lowered inner bevel around an 8-pixel border, as the
// information and debug windows frame their sheet. Answers the outer panel;
// *inner receives the frame that holds the content.
QFrame* cuiBevelPanel(QWidget* parent, QFrame** inner);
