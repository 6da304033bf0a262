/*
 * Builds and answers value lists taken from the layout entry sheet + "_Cells" of gGTex, one list
 * per sheet and cell id. Load parses the layout line by line up to its closing '#' line and keeps
 * the matching cells twice: sorted by value for binary search, and by screen place for stepping.
 * It then registers the list in hash_ under Key and links it at the head of chain_, which owns it.
 * Find and Step only read lists already loaded; GetText loads on a miss and asks again.
 */
#include "common/cmcFCache.h"

#include <algorithm>

#include "common/cmcCellObj.h"
#include "common/cmcGTex.h"

cmcFCache::cmcFCache() : hash_(1031) {}

cmcFCache::~cmcFCache()
{
    // Unlinked one by one so a long chain does not recurse.
    while (chain_)
        chain_ = std::move(chain_->Next);
}

std::string cmcFCache::Key(const std::string& sheet, int32_t cellId)
{
    // With sheet "Main" and cell id 7 the key is "Main#7".
    return sheet + "#" + std::to_string(cellId);
}

void cmcFCache::Load(const std::string& sheet, int32_t cellId)
{
    const std::string entry = sheet + "_Cells";
    // Without a text table nothing can be read, so the entry name goes to Fail, which ends the
    // program.
    if (!gGTex) cmcGTexBase::Fail(entry);
    auto list = std::make_unique<dst_FCache_List>();
    std::vector<dst_FCache_Item> items;
    int32_t ch[10] = {}; // channel variables run on over the whole layout
    for (int line = 0;; ++line) {
        const std::string text = gGTex->GetText(entry, line);
        // The closing '#' line is not counted in LineCount; the next entry's header also starts
        // with '#', so reading stops there too.
        if (!text.empty() && text[0] == '#') break;
        ++list->LineCount;
        // An empty line is a line without cells.
        std::string rest = text;
        for (int item = 0; !rest.empty(); ++item) {
            cmcCellObj cell;
            // Parse takes one cell off the front of rest and returns what remains, so item numbers
            // the cells within one line.
            rest = cell.Parse(rest, ch, nullptr);
            if (cell.CellId == cellId)
                items.push_back(
                    {line, item, cell.Index, cell.RefText.empty() ? cell.DispText : cell.RefText});
        }
    }
    list->Count = static_cast<int>(items.size());
    // ByValue gets its copy before items is moved into ByOrder.
    list->ByValue = items;
    SortByValue(list->ByValue);
    list->ByOrder = std::move(items);
    SortByOrder(list->ByOrder, list->LineCount);

    // The hash table keeps only a plain pointer while chain_ owns the list; the list object never
    // moves, so the pointer stays valid as long as the cache.
    hash_.Add(Key(sheet, cellId), list.get());
    list->Next = std::move(chain_);
    chain_ = std::move(list);
}

dst_FCache_List* cmcFCache::FindList(const std::string& sheet, int32_t cellId) const
{
    const auto* e = hash_.Find(Key(sheet, cellId));
    return e ? static_cast<dst_FCache_List*>(e->value) : nullptr;
}

int cmcFCache::Find(const std::string& sheet, int32_t cellId, int value, std::string& text)
{
    const dst_FCache_List* list = FindList(sheet, cellId);
    if (!list) return 0;
    const dst_FCache_Item* item = Search(*list, value);
    text = item ? item->Text : "error";
    return 1;
}

int cmcFCache::Step(const std::string& sheet, int32_t cellId, int value, int n, int& out)
{
    const dst_FCache_List* list = FindList(sheet, cellId);
    if (!list) return 0;
    const int count = list->Count;
    if (count == 0) return 1;
    // A value that is not in the list stands behind the end.
    int p = count + 1;
    for (int i = 0; i < count; ++i) {
        if (list->ByOrder[i].Value == value) {
            p = i;
            break;
        }
    }
    // A step past either end lands on the end itself rather than wrapping by the remainder: with
    // ByOrder values 5, 2, 9, value 2 and n = 1 gives 9, n = 2 or n = 5 gives 5, and for a value
    // not in the list n = -1 gives 5 while n = -5 gives 9.
    const int q = p + n;
    out = list->ByOrder[q >= count ? 0 : q < 0 ? count - 1 : q].Value;
    return 1;
}

std::string cmcFCache::GetText(const std::string& sheet, int32_t cellId, int value)
{
    std::string text;
    if (Find(sheet, cellId, value, text)) return text;
    Load(sheet, cellId);
    if (Find(sheet, cellId, value, text)) return text;
    return "";
}

void cmcFCache::SortByValue(std::vector<dst_FCache_Item>& items)
{
    // A stable sort keeps equal values in layout order, so Search returns the first of them in
    // line order.
    std::stable_sort(
        items.begin(), items.end(),
        [](const dst_FCache_Item& a, const dst_FCache_Item& b) { return a.Value < b.Value; });
}

void cmcFCache::SortByOrder(std::vector<dst_FCache_Item>& items, int lineCount)
{
    // Column by column, top to bottom within a column.
    auto place = [lineCount](const dst_FCache_Item& i) {
        return static_cast<long long>(i.Line) + static_cast<long long>(lineCount) * i.Item;
    };
    std::stable_sort(
        items.begin(), items.end(),
        [&](const dst_FCache_Item& a, const dst_FCache_Item& b) { return place(a) < place(b); });
}

const dst_FCache_Item* cmcFCache::Search(const dst_FCache_List& list, int value)
{
    // lower_bound relies on ByValue being ascending, which SortByValue ensures.
    auto it = std::lower_bound(list.ByValue.begin(), list.ByValue.end(), value,
                               [](const dst_FCache_Item& item, int v) { return item.Value < v; });
    return it != list.ByValue.end() && it->Value == value ? &*it : nullptr;
}
