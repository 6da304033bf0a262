#pragma once
#include <cstdint>
#include <string>

class QPushButton;
class QWidget;
class cmcCellCapsule;
class cmcEeprom;
class cmcGTex;
class cuiImageList;
class cuiSheet;
struct dst_EvMan_Event;

// The memory-image debug window: the current image with buttons that take a
// comparison snapshot and redraw. The object lives exactly as long as its
// window; closing the window deletes both.
//
// Its sheet's cells are answered here, not by the model: a Flex0 cell shows
// the image byte at its index in hex, with the warning mark when the byte
// differs from the comparison snapshot; a Flex1 cell shows its index as a
// four-digit hex address (the row heading); other cells show their layout
// text.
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
    // The cell handler of the window's sheet over an image and its snapshot.
    static void AnswerCell(cmcCellCapsule& capsule, const cmcEeprom& image,
                           const cmcEeprom& snapshot);

    QWidget* Form() const { return form; }
    QPushButton* CloseButton() const { return closeButton; }
    QPushButton* SetCompButton() const { return setCompButton; }
    QPushButton* RedrawButton() const { return redrawButton; }
    cuiSheet* Sheet() const { return sheet; }

private:
    QWidget* owner;
    QWidget* form;
    cuiSheet* sheet = nullptr;
    QPushButton* closeButton;
    QPushButton* setCompButton;
    QPushButton* redrawButton;
};
