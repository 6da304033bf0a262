#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/cmcHash2.h"

// One value of a list: where its cell stands in the layout and its text.
struct dst_FCache_Item {
    int Line;         // line of the layout, from 0
    int Item;         // position of the cell within its line, from 0
    int Value;        // the cell's index
    std::string Text; // the cell's reference text, else its display text
};

// The values of one cell id in one list layout.
struct dst_FCache_List {
    int LineCount = 0; // lines before the layout's closing '#' line
    int Count = 0;
    std::vector<dst_FCache_Item> ByValue; // ascending values
    std::vector<dst_FCache_Item> ByOrder; // as the user sees them: column by column
    std::unique_ptr<dst_FCache_List> Next;
};

// Value lists read from the "<name>_Cells" list layouts of the main text
// table (gGTex): the text of a stored value, and the value n places from a
// given one in the order the user sees. Each list is parsed once, on first
// use, and kept until the cache goes.
class cmcFCache
{
public:
    cmcFCache();
    ~cmcFCache();
    cmcFCache(const cmcFCache&) = delete;
    cmcFCache& operator=(const cmcFCache&) = delete;

    // Builds the list of the cells with this cell id in sheet + "_Cells".
    // A missing layout ends the program through the text table; loading a
    // list twice through the hash table.
    void Load(const std::string& sheet, int32_t cellId);
    // 1 when the list is loaded: text = the value's text, or "error" when
    // the list lacks the value. 0 (text unchanged) when it is not loaded.
    int Find(const std::string& sheet, int32_t cellId, int value, std::string& text);
    // 1 when the list is loaded: out = the value n places after (n < 0:
    // before) the given one in display order; past either end it wraps to
    // the other end. An empty list leaves out as it is.
    int Step(const std::string& sheet, int32_t cellId, int value, int n, int& out);
    // The value's text, loading the list on first use.
    std::string GetText(const std::string& sheet, int32_t cellId, int value);

private:
    dst_FCache_List* FindList(const std::string& sheet, int32_t cellId) const;
    static std::string Key(const std::string& sheet, int32_t cellId);
    static void SortByValue(std::vector<dst_FCache_Item>& items);
    static void SortByOrder(std::vector<dst_FCache_Item>& items, int lineCount);
    // Entry with the value in the list sorted by value, null when none.
    static const dst_FCache_Item* Search(const dst_FCache_List& list, int value);

    cmcHash2 hash_;
    std::unique_ptr<dst_FCache_List> chain_; // newest first
};
