#pragma once
#include "common/cmcHashTable.h"

using dst_Hash2_Entry = dst_HashEntryOf<void*>;

// Text to pointer; the table never frees what its values point to.
class cmcHash2 : public cmcHashTable<void*>
{
public:
    // 0 buckets means 1031.
    explicit cmcHash2(uint32_t buckets = 0);
};
