#pragma once
#include <cstdint>
#include <string>

class QPushButton;
class QWidget;
class cmcGTex;
class cuiImageList;
struct dst_EvMan_Event;

// The memory-image debug window: the current image with buttons that take a
// comparison snapshot and redraw. The object lives exactly as long as its
// window; closing the window deletes both.
class cuiEeDebugWin
{
public:
    // Builds and shows the window over the owner (the main form).
    cuiEeDebugWin(QWidget* owner, const std::string& caption, cmcGTex* table,
                  const std::string& sheetName, cuiImageList* images);
    ~cuiEeDebugWin();
    cuiEeDebugWin(const cuiEeDebugWin&) = delete;
    cuiEeDebugWin& operator=(const cuiEeDebugWin&) = delete;

    void CloseClick();
    void FormClose();
    void FormDestroy();
    void SetCompClick();
    void RedrawClick();
    void RedrawAll();
    void OnEvent(const dst_EvMan_Event& event);

    // Grid cell of an image byte: 16 bytes a row, two columns a byte, below
    // and right of three heading rows and columns.
    static void CellOfAddress(int32_t address, int32_t* column, int32_t* row);

    QWidget* Form() const { return form; }
    QPushButton* CloseButton() const { return closeButton; }
    QPushButton* SetCompButton() const { return setCompButton; }
    QPushButton* RedrawButton() const { return redrawButton; }

private:
    QWidget* owner;
    QWidget* form;
    QPushButton* closeButton;
    QPushButton* setCompButton;
    QPushButton* redrawButton;
};
