#pragma once
#include <QMainWindow>
#include <QPointer>
#include <QToolBar>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class cmcCellObj;
class cmcGTex;
class cuiImageList;
struct dst_EvMan_Event;

// The tool bar built from a layout of the text table: "<name>_BasicCell" and
// "<name>_Body", one button a line. A cell whose display text is "-" is a
// separator 8 pixels wide, "/" puts the following buttons on a new row; any
// other cell is a button with the cell's image and its display text as hint.
// A click sends Enter for the button's cell through the cell dispatcher; a
// refresh (EV_ToolBarRefresh) shows the cells' checked and disabled states.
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
    void SetVisible(bool visible);
    void Refresh();
    void ButtonClick(QAction* button);
    void OnEvent(const dst_EvMan_Event& event);

    // Buttons and separators in line order, row after row.
    std::vector<QAction*> Items() const;
    std::vector<QToolBar*> Rows() const;
    static cmcCellObj* ButtonCell(const QAction* button);

private:
    QToolBar* AddRow();
    void Clear();

    QPointer<QMainWindow> owner; // may go before the tool bar
    cmcGTex* texts;
    std::string name;
    cuiImageList* images;
    std::vector<QPointer<QToolBar>> rows;
    std::unique_ptr<cmcCellObj> basicCell;
    std::vector<std::unique_ptr<cmcCellObj>> cells;
};
