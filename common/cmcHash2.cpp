/*
 * Builds the text-to-pointer table, reporting a duplicate key with its own message.
 */
#include "common/cmcHash2.h"

cmcHash2::cmcHash2(uint32_t buckets) : cmcHashTable(buckets, "Overlapped Hash2 table.") {}
