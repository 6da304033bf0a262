/*
 * Compares two images byte by byte, e.g. address 0x1A going from 00 to FF gives "001A : 00 -> FF";
 * equal images give an empty list.
 */
#include "ui/cuiDebugCompare.h"

#include <cstdio>

std::vector<std::string> cuiDebugCompareLines(const cmcEeprom& snapshot, const cmcEeprom& image)
{
    if (snapshot.GetSize() != image.GetSize()) return {"Not match size !"};
    std::vector<std::string> lines;
    for (int32_t a = 0; a < image.GetSize(); ++a) {
        const uint8_t was = snapshot.GetByte(a);
        const uint8_t now = image.GetByte(a);
        if (was == now) continue;
        char line[32];
        std::snprintf(line, sizeof line, "%04X : %02X -> %02X", static_cast<unsigned>(a), was, now);
        lines.emplace_back(line);
    }
    return lines;
}
