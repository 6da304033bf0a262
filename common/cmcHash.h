#pragma once
#include "common/cmcHashTable.h"

using dst_Hash_Entry = dst_HashEntryOf<int32_t>;

// Text to 32-bit number (colour names, category and cell names).
class cmcHash : public cmcHashTable<int32_t>
{
public:
    // 0 buckets means 1031.
    explicit cmcHash(uint32_t buckets = 0);
};
