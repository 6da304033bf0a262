/*
 * Checks that an image is normalized against the template of its own model type on load and on
 * save, that bytes such as the comment field are forced back to spaces, and that normalizing a
 * shipped initial image changes none of its bytes. The comment address depends on the build
 * series.
 */
#include <gtest/gtest.h>

#include "app/ProgramFixture.h"
#include "common/cmcQdxFile.h"

namespace
{

#if PRQX_SERIES == 2
constexpr int32_t kComment = 0x0188;
#else
constexpr int32_t kComment = 0x0B18;
#endif

using indMainNormalizeUiTest = ProgramFixture;

TEST_F(indMainNormalizeUiTest, LoadedImageIsNormalizedAgainstItsOwnTypesTemplate)
{
    Store([](indEnviron& e) { e.ModelType = indModelMpt; });
    Start();
    cmcEeprom loaded;
    loaded.Assign(gMain->Template);
    // The environment says MPT but the type byte says FWD; loading switches to FWD, and the
    // template it normalizes against is FWD's.
    loaded.SetByte(indModelTypeAdr, 7); // an FWD image
    loaded.SetByte(0x0009, 0x5A);
    loaded.SetByte(kComment, 0x01);
    gMain->Image.Assign(loaded);
    gMain->AfterImageLoad(gMain->Image);
    ASSERT_EQ(indMain::IsModelFwd(), 1);
    EXPECT_EQ(gMain->Image.GetByte(indModelTypeAdr), gMain->Template.GetByte(indModelTypeAdr));
    EXPECT_EQ(gMain->Image.GetByte(0x0009), gMain->Template.GetByte(0x0009));
    // A non-space byte in the comment is replaced by a space.
    EXPECT_EQ(gMain->Image.GetByte(kComment), ' ');
}

TEST_F(indMainNormalizeUiTest, ShippedInitialImagesAreNormalized)
{
    for (int type : {indModelMpt, indModelCps, indModelFwd}) {
        Store([type](indEnviron& e) { e.ModelType = static_cast<uint8_t>(type); });
        Start();
        cmcEeprom image;
        image.Assign(gMain->Template);
        // Each shipped template must be a fixed point of normalization: every byte compares equal
        // to the template afterwards.
        gMain->NormalizeImage(image, 1);
        for (int32_t a = 0; a < indImageSize; ++a)
            EXPECT_EQ(image.GetByte(a), gMain->Template.GetByte(a))
                << std::hex << "type " << type << " address 0x" << a;
        Stop();
    }
}

TEST_F(indMainNormalizeUiTest, SavedFileHoldsTheNormalizedImage)
{
    Start();
    gMain->Image.SetByte(kComment + 3, 0x7F);
    const std::string path = (dir.path() + "/radio.qdx").toStdString();
    // Saving normalizes the image in memory too, so the 0x7F becomes a space both there and in the
    // file read back below.
    ASSERT_EQ(gMain->SaveFile(path), 0);
    EXPECT_EQ(gMain->Image.GetByte(kComment + 3), ' ');
    cmcEeprom read;
    read.SetSize(indImageSize);
    cmcQdxFile file;
    file.SetImage(&read);
    file.SetModelCode(indModelCode);
    file.SetMapRevCheck([](int) { return 1; });
    const std::vector<dst_AdrRange> map = gMain->GetCloneMap(2);
    ASSERT_EQ(file.Load(path, map.data()), 0);
    EXPECT_EQ(read.GetByte(kComment + 3), ' ');
}

} // namespace
