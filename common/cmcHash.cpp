/*
 * Builds the text-to-number table, reporting a duplicate key with its own message.
 */
#include "common/cmcHash.h"

cmcHash::cmcHash(uint32_t buckets) : cmcHashTable(buckets, "Overlapped Hash table.") {}
