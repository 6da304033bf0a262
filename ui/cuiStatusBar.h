#pragma once
#include <QStatusBar>
#include <functional>
#include <vector>

// Status bar of panels with fixed widths laid out left to right; the last
// panel reaches the right edge. Owner-drawn panels are painted by the owner's
// callback, the others show their text.
class cuiStatusBar : public QStatusBar
{
public:
    explicit cuiStatusBar(QWidget* parent);

    int PanelCount() const { return static_cast<int>(panels.size()); }
    // Panel i goes before the panel now at i (i = count appends).
    void InsertPanel(int i, int width, bool ownerDrawn);
    int PanelWidth(int i) const { return panels.at(i).width; }
    void SetPanelWidth(int i, int width);
    void SetPanelText(int i, const QString& text);
    QString PanelText(int i) const { return panels.at(i).text; }
    QRect PanelRect(int i) const;
    void RepaintPanels() { update(); }

    std::function<void(cuiStatusBar&)> OnResize;
    std::function<void(cuiStatusBar&, QPainter&, int panel, const QRect&)> OnDrawPanel;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(0, sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    struct Panel {
        int width;
        bool ownerDrawn;
        QString text;
    };
    std::vector<Panel> panels;
};
