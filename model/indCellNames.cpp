/*
 * Maps category and cell names to their table numbers and back. Both tables share one hash,
 * created on first use. Each table is poured into the hash on the first lookup of its own kind,
 * tracked by a flag that creating or destroying the hash resets, so a new hash gets refilled. An
 * unknown name ends the program through cmcFatal, while reverse lookups and category kinds are
 * plain array reads.
 */
#include "model/indCellNames.h"

#include <iterator>

#include "common/cmcCellObj.h"
#include "common/cmcFatal.h"
#include "common/cmcHash.h"

cmcHash* gCellNameHash = nullptr;

namespace
{
const char* const kCategoryNames[] = {
    "CT_Null",    "CT_PopupMenu", "CT_CRange_I", "CT_CRange_G", "CT_5Digit", "CT_SelGrp",
    "CT_SysMess", "CT_DirM",      "CT_StCall",   "CT_Groups",   "CT_HuntCh", "CT_PrefNdd",
    "CT_Aad",     "CT_BlockFreq", "CT_Conv",     "CT_Scrm",     "CT_Dtmf",   "CT_CEdit",
};
static_assert(std::size(kCategoryNames) == CT_Count);

#define IND_CELL_NAME_(name) #name,
// Each cell identifier in the series list becomes its own name string, so kCellNames[id] is the
// name of cell id.
const char* const kCellNames[] = {IND_CELL_THIS_SERIES(IND_CELL_NAME_)};
#undef IND_CELL_NAME_
static_assert(std::size(kCellNames) == CL_Count);

// Row categories 2..17 edit the record kinds 1..16; the rest none.
const uint8_t kCategoryKind[CT_Count + 1] = {0, 0,  1,  2,  3,  4,  5,  6,  7, 8,
                                             9, 10, 11, 12, 13, 14, 15, 16, 0};

bool gCategoriesAdded = false;
bool gCellsAdded = false;

cmcHash& NameHash()
{
    if (!gCellNameHash) indCellNameHashCreate();
    return *gCellNameHash;
}

// Number of a name in one table (count means none). The table goes into the
// shared hash on its first lookup; a name of the other table is not found.
int32_t NumberOf(const std::string& name, const char* const* names, int32_t count, bool& added,
                 std::string message)
{
    if (name.empty()) return count;
    cmcHash& hash = NameHash();
    if (!added) {
        added = true;
        for (int32_t i = 0; i < count; ++i)
            hash.Add(names[i], i);
    }
    const auto* e = hash.Find(name);
    // The hash holds both tables, so the entry found may belong to the other table; comparing with
    // this table's name at that index rejects such an entry.
    if (!e || e->value < 0 || e->value >= count || name != names[e->value]) {
        // message is a copy, so each caller's text keeps its %s for the next failure.
        message.replace(message.find("%s"), 2, name);
        cmcFatal(message);
    }
    return e->value;
}
} // namespace

void indCellNameHashCreate()
{
    if (gCellNameHash) return;
    gCellNameHash = new cmcHash(1031);
    gCategoriesAdded = false;
    gCellsAdded = false;
}

void indCellNameHashDestroy()
{
    delete gCellNameHash;
    gCellNameHash = nullptr;
    gCategoriesAdded = false;
    gCellsAdded = false;
}

int32_t indCategoryIdOf(const std::string& name)
{
    return NumberOf(name, kCategoryNames, CT_Count, gCategoriesAdded,
                    "Cannot use the specified category.\n'%s'");
}

int32_t indCellIdOf(const std::string& name)
{
    return NumberOf(name, kCellNames, CL_Count, gCellsAdded,
                    "Cannot use the specified cell.\n'%s'");
}

std::string indCellNameOf(int32_t cellId)
{
    if (cellId < 0 || cellId >= CL_Count) return "";
    return kCellNames[cellId];
}

int32_t indKindOfCategory(int32_t category)
{
    // CT_Count itself is allowed: the kind table has one extra entry, 0, for the number that an
    // empty category name gives.
    if (category < 0 || category > CT_Count)
        cmcFatal("Unknown Cell Category. (" + std::to_string(category) + ")");
    return kCategoryKind[category];
}

int indIsNotArrowKey(int32_t key)
{
    return key == 0x2500 || key == 0x2600 || key == 0x2700 || key == 0x2800 ? 0 : 1;
}

void indCellNamesRegister()
{
    cmcCellObj::SetNames({indCategoryIdOf, indCellIdOf, CT_Count, CL_Count});
}
