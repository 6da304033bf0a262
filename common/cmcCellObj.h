#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/cmcColor.h"
#include "common/cmcFont.h"

// Attr bits.
enum : uint8_t {
    CELL_AlignH = 0x03, // 0 left, 1 centre, 2 right
    CELL_AlignV = 0x0C, // 0 top, 1 centre, 2 bottom (shifted by 2)
    CELL_AutoWidth = 0x10,
    CELL_AutoHeight = 0x20,
    CELL_JoinLeft = 0x40,
    CELL_BottomLine = 0x80,
};

// State bits.
enum : uint8_t {
    CELL_Selectable = 0x01,
    CELL_Trail = 0x02,
    CELL_Flag0 = 0x04, // checked
    CELL_Flag1 = 0x08, // hidden
    CELL_Flag2 = 0x10, // disabled
    CELL_Flag3 = 0x20, // caption from the display text
};

inline constexpr cmcColor cmcColorWindow = cmcColorSystem + 5;

// What a cell names: the data of EV_CellSelected.
struct dst_Cell_Key {
    int32_t Category;
    int32_t CellId;
    int32_t Index;
};

// The category and cell names of the cell language are the model's tables:
// the model hands them over at start. "" looks up to the number for none.
struct dst_CellNames {
    int32_t (*CategoryIdOf)(const std::string& name) = nullptr;
    int32_t (*CellIdOf)(const std::string& name) = nullptr;
    int32_t NoCategory = 0;
    int32_t NoCell = 0;
};

// One item of a cell line: a sheet cell, tree node, menu item or tool
// button, with what it stands for (category, cell id, index) and its look.
class cmcCellObj
{
public:
    cmcCellObj();
    ~cmcCellObj();
    cmcCellObj(const cmcCellObj&) = delete;
    cmcCellObj& operator=(const cmcCellObj&) = delete;

    void Init();
    void Release();
    // Back to the defaults, or to a copy of the parent when there is one.
    void Reset();
    // Deep copy: the texts and the font become this cell's own.
    void Assign(const cmcCellObj& other);

    void SetDispText(std::string_view text) { DispText = text; }
    const std::string& GetDispText() const { return DispText; }
    // Own popup menu name, else the nearest parent's; "" when none.
    std::string GetPopupMenu() const;
    void GetKey(dst_Cell_Key& key) const;
    static void SetNames(const dst_CellNames& names);

    // Takes the first item off a cell line and applies it (unless splitOnly);
    // answers the rest of the line, "" when it was the last item. ch holds the
    // ten channel variables of the view, or is null when it has none.
    std::string Parse(std::string_view line, int32_t* ch, cmcCellObj* parent,
                      bool splitOnly = false);

    cmcCellObj* Parent = nullptr; // not owned
    int32_t* Ch = nullptr;        // set only while an item is parsed
    int32_t Category;
    int32_t CellId;
    int32_t Index;
    std::string RefText; // text after ':' of a cell reference
    int32_t ImageIndex;
    uint8_t Attr;
    uint8_t State;
    cmcColor Color;                // background
    std::unique_ptr<cmcFont> Font; // null: the view's font
    std::string PopupMenu;
    std::string DispText; // "\n" separates lines

private:
    void ParseText(std::string_view item);
    void ParseAttr(std::string_view attr);
    void ParseOption(std::string_view option);
    void ParseDispText(std::string_view text);
    void ParseCellRef(std::string_view ref);
    // Channel variable at the front of text ("@chN"); answers a reference
    // to it and how many characters it took. Malformed or unavailable: fatal.
    int32_t& ChRef(std::string_view text, size_t& used);

    std::vector<std::string> modelsApplied; // "$model" chain being applied
};
