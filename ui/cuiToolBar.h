#pragma once
#include <QMainWindow>
#include <QPointer>
#include <QToolBar>
#include <memory>
#include <string>
#include <vector>

class QAction;
class cmcCellObj;
class cmcGTex;
class cuiImageList;

// The tool bar built from a layout of the text table: "<name>_BasicCell" and
// "<name>_Body", one button a line. A cell whose display text is "-" is a
// separator, "/" puts the following buttons on a new row; any other cell is
// a button with the cell's image and its display text as hint.
class cuiToolBar
{
public:
    cuiToolBar(QMainWindow* owner, cmcGTex* texts, const std::string& name, cuiImageList* images);
    ~cuiToolBar();
    cuiToolBar(const cuiToolBar&) = delete;
    cuiToolBar& operator=(const cuiToolBar&) = delete;

    void Build();
    void SetVisible(bool visible);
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
