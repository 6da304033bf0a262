#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMainWindow;
class QToolBar;
class cmcCellObj;
class cmcGTex;
class cuiImageList;
struct dst_EvMan_Event;

// The tool bar built from a layout of the text table ("<name>_BasicCell" and
// "<name>_Body", one cell line a button). A cell whose text is "-" gives a
// separator 8 pixels wide, "/" one of 1 pixel; any other a button with the
// cell's image and its text as hint. A click sends Enter for the button's
// cell through the cell dispatcher; a refresh shows the cells' states.
class cuiToolBar
{
public:
    using ClickFn = std::function<void(QAction* button)>;

    cuiToolBar(QMainWindow* owner, cmcGTex* texts, const std::string& name, cuiImageList* images);
    ~cuiToolBar();
    cuiToolBar(const cuiToolBar&) = delete;
    cuiToolBar& operator=(const cuiToolBar&) = delete;

    // Without a click function the tool bar's own ButtonClick handles clicks.
    void Build(ClickFn click = {});
    void Refresh();
    void ButtonClick(QAction* button);
    void OnEvent(const dst_EvMan_Event& event);

    QToolBar* Bar() const;
    // Buttons and separators in line order.
    std::vector<QAction*> Items() const;
    static cmcCellObj* ButtonCell(const QAction* button);

private:
    struct Guard;
    std::unique_ptr<Guard> bar;
    cmcGTex* texts;
    std::string name;
    cuiImageList* images;
    std::unique_ptr<cmcCellObj> basicCell;
    std::vector<std::unique_ptr<cmcCellObj>> cells;
};
