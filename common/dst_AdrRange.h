#pragma once
#include <cstdint>

// One range of an address map, both ends inclusive. A map is an array of
// ranges ended by the first one whose last lies below its first.
struct dst_AdrRange {
    int32_t first;
    int32_t last;

    bool IsEnd() const { return last < first; }
};

// What writers put at the end of a map.
inline constexpr dst_AdrRange cmcAdrRangeEnd{1, 0};

// Visits the ranges of a map in order, up to its end or the first range
// that does not lie inside an image of imageSize bytes.
template <class Visit>
void cmcForEachImageRange(const dst_AdrRange* map, int32_t imageSize, Visit visit)
{
    if (!map) return;
    for (const dst_AdrRange* r = map; !r->IsEnd(); ++r) {
        if (r->first < 0 || r->first >= imageSize || r->last < 0 || r->last >= imageSize) return;
        visit(*r);
    }
}
