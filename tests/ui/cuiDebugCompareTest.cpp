/*
 * Table tests of cuiDebugCompareLines. Equal images give no lines, and each differing byte gives
 * one "ADDR : OLD -> NEW" line in rising address order. When the sizes differ there is one "Not
 * match size !" line, even if bytes differ as well.
 */
#include <gtest/gtest.h>

#include "ui/cuiDebugCompare.h"

namespace
{

// A blank image of the given size with the listed bytes set; every byte not listed reads as 0x00
// in the expected lines.
cmcEeprom Image(int32_t size, std::initializer_list<std::pair<int32_t, uint8_t>> bytes = {})
{
    cmcEeprom image;
    image.SetSize(size);
    for (auto [adr, value] : bytes)
        image.SetByte(adr, value);
    return image;
}

TEST(cuiDebugCompare, ListsEachDifferingByteInAddressOrder)
{
    struct Case {
        const char* what;
        cmcEeprom snapshot, image;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"equal images", Image(8160, {{5, 7}}), Image(8160, {{5, 7}}), {}},
        {"one byte", Image(8160), Image(8160, {{0x1234, 0xFF}}), {"1234 : 00 -> FF"}},
        {"first and last address, ordered",
         Image(8160, {{0x1FDF, 0x10}}),
         Image(8160, {{0x0000, 0xA5}}),
         {"0000 : 00 -> A5", "1FDF : 10 -> 00"}},
        {"sizes differ", Image(8160), Image(16384), {"Not match size !"}},
        {"sizes differ, bytes too", Image(16), Image(8, {{1, 1}}), {"Not match size !"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cuiDebugCompareLines(c.snapshot, c.image), c.lines) << c.what;
}

} // namespace
