/*
 * Checks that MPT prefixes gain an offset of 200 for display once the main window is ready: a
 * stored prefix of 3 shows as 203, and a typed 217 stores 17 while the cell still shows 217.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/ProgramFixture.h"
#include "common/cmcCellCapsule.h"
#include "common/cmcEeprom.h"
#include "model/datMptNum.h"
#include "model/indConvMpt.h"

namespace
{

class indConvMptUiTest : public ProgramFixture
{
};

// Once the main window is built, MPT prefixes show + 200 as well.
TEST_F(indConvMptUiTest, PrefixesShowPlus200WithTheMainWindow)
{
    Store([](indEnviron& e) { e.ModelType = indModelMpt; });
    Start();
    ASSERT_TRUE(gMain->UIReady);
    cmcEeprom image;
    image.SetSize(indImageSize);
    image.SetByte(indAdrOwnPrefix, 3);
    std::unique_ptr<datMptNum> n(indCreateMptNum(image, datMptNum::kIndividual));
    EXPECT_EQ(n->GetDispPrefix(), 203);

    cmcCellCapsule c;
    c.Mode = 1;
    c.EditText = "217";
    uint8_t action = 0;
    uint8_t* prefix = image.Data() + indAdrOwnPrefix;
    indConvDialPrefix(&c, image, prefix, &action);
    EXPECT_EQ(*prefix, 17);
    EXPECT_EQ(c.DispText, "217");
}

} // namespace
