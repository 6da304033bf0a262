#pragma once
#include <cstdint>
#include <functional>
#include <string>

class QObject;
class QPainter;
class QRect;
class cmcCellObj;
class cuiSheet;

// What a cell request did (the dispatcher's answer).
enum : uint8_t {
    CELL_ActNone = 0,
    CELL_ActDialog = 1, // a dialog or popup was opened
    CELL_ActEdit = 2,   // open the in-place editor
};

// Capsule flags.
enum : uint8_t {
    CELL_Current = 0x01, // the cell is the selected cell
    CELL_Printer = 0x02, // output goes to the printer
    CELL_Warning = 0x04, // answer: warning mark
    CELL_Error = 0x08,   // answer: error mark
};

// The request a view hands to the cell dispatcher and the answer that comes
// back in it.
class cmcCellCapsule {
public:
    using Callback = std::function<void(cmcCellCapsule* capsule, int bits)>;

    cmcCellCapsule() { Clear(); }
    void Assign(const cmcCellCapsule& other) { *this = other; }
    void Clear();

    cmcCellCapsule* Parent; // context: the opening cell of a popup, a menu's sheet cell
    QObject* Sender;        // the view control that asks
    QObject* Editor;        // grid that can edit in place; null when not interactive
    cmcCellObj* Cell;       // the cell asked about
    QPainter* Canvas;       // set while painting or printing
    void* Owner;            // the sheet's image list of error and warning marks
    const QRect* Rect;      // the cell's area
    int32_t SelStart;       // answer: caret position in DispText
    int32_t SelLength;      // answer: selected characters
    int32_t Key;            // typed character, 13 Enter, 256 double-click, 8, 32, 0 none
    int32_t Command;        // popup-menu command: 51 edit, 52..58 rows, 59 help
    std::string EditText;   // request: text typed or chosen
    std::string DispText;   // answer: text to show, "---" when invalid
    uint8_t Flags;          // CELL_Current, CELL_Printer, CELL_Warning, CELL_Error
    uint8_t MarkPos;        // 0 automatic, 1 left edge, 2 right edge, 3 after the text
    uint8_t Mode;           // 0 show or key, 1 store typed text, 2 store popup choice
    struct {
        uint8_t Flag; // 1: move the sheet cursor to the cell below, then send Key
        int32_t Category;
        int32_t CellId;
        int32_t Index;
        int32_t Key;
    } Jump;
    struct {
        cuiSheet* Sheet; // the asking sheet, null for other views
        uint8_t LineSelect;
        int32_t First;
        int32_t Last;
    } Sheet;
    Callback OnRedraw; // (capsule, redraw bits) after a change others must show
    Callback OnEdit;   // (capsule, 0) opens the in-place editor
};
