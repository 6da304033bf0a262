/*
 * Tests the main model's handling of model types: changing type with or without a question,
 * switching on load, reading the type byte, accepting clone files by model code, clone maps,
 * refusing newer data, and pruning the tree's nodes by type and maker mode. FlaggedTree supplies a
 * small tree whose cells carry the flags that decide which nodes stay, and tests swap it into
 * gMain->TreeView only while an image-changed event is sent.
 */
#include <gtest/gtest.h>

#include "app/ProgramFixture.h"
#include <QTreeWidget>

#include "common/cmcCellObj.h"
#include "common/cmcEvMan.h"
#include "common/cmcGTex.h"
#include "common/cmcQdxFile.h"

namespace
{

class indMainTest : public ProgramFixture
{
protected:
    // The shipped initial image of a model type.
    cmcEeprom InitialImage(int type)
    {
        // Each type's shipped initial file is named by the text entry indexed by that type and is
        // loaded with clone map 3.
        cmcEeprom image;
        image.SetSize(indImageSize);
        cmcQdxFile file;
        file.SetImage(&image);
        file.SetModelCode(indModelCode);
        file.SetMapRevCheck([](int) { return 1; });
        const std::vector<dst_AdrRange> map = gMain->GetCloneMap(3);
        EXPECT_EQ(
            file.Load(ShippedDataFolder() + gGTex->GetText("GI_App_InitialFile", type), map.data()),
            0);
        return image;
    }
};

TEST_F(indMainTest, ChoosingTheSameModelTypeAsksNothing)
{
    Store([](indEnviron& e) { e.ModelType = indModelCps; });
    Start();
    gMain->ChangeModel(indModelCps, 1);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(indMain::IsModelCps(), 1);
}

TEST_F(indMainTest, CancellingTheModelQuestionChangesNothing)
{
    Store([](indEnviron& e) { e.ModelType = indModelCps; });
    Start();
    gMain->Image.SetByte(0x0400, 0x5A);
    // IsModified is queried before the question, and the flag must read 1 afterwards, so the
    // cancel left the edit marked as modified.
    gMain->IsModified();
    const cmcEeprom before = gMain->Image;
    boxes.answers.push_back(plat::IdCancel);
    gMain->ChangeModel(indModelMpt, 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].buttons, plat::MsgButtons::OkCancel);
    EXPECT_EQ(boxes.shown[0].icon, plat::MsgIcon::Warning);
    EXPECT_EQ(indMain::IsModelCps(), 1);
    EXPECT_TRUE(gMain->Image.IsSame(before));
    EXPECT_EQ(gMain->IsModified(), 1);
}

TEST_F(indMainTest, ConfirmingTheModelQuestionStartsOverFromTheNewTypesInitialImage)
{
    for (int type : {indModelMpt, indModelFwd}) {
        Store([](indEnviron& e) { e.ModelType = indModelCps; });
        Start();
        gMain->Image.SetByte(0x0400, 0x5A);
        gMain->SetFileName("/tmp/radio-7.qdx");
        gMain->IsModified();
        boxes.answers.push_back(plat::IdOk);
        gMain->ChangeModel(type, 1);
        EXPECT_EQ(gEnviron->ModelType, type);
        // The image and the template both become the new type's initial image, and the file name
        // is dropped, so the title starts with the 11 characters "Untitled - ".
        EXPECT_TRUE(gMain->Image.IsSame(InitialImage(type))) << "type " << type;
        EXPECT_TRUE(gMain->Template.IsSame(InitialImage(type)));
        EXPECT_EQ(indMain::ModelTypeOfImage(gMain->Image), type);
        EXPECT_EQ(gMain->IsUntitled(), 1);
        EXPECT_EQ(gMain->IsModified(), 0);
        EXPECT_EQ(form->windowTitle().left(11), "Untitled - ");
        Stop();
    }
}

TEST_F(indMainTest, LoadedImageOfAnotherTypeSwitchesWithoutAQuestion)
{
    Store([](indEnviron& e) { e.ModelType = indModelMpt; });
    Start();
    int imageChanged = 0;
    auto count = [](void* n, const dst_EvMan_Event& e) {
        if (e.Type == EV_ImageChanged) ++*static_cast<int*>(n);
    };
    gEvMan->AddHandler(count, &imageChanged);
    cmcEeprom loaded = InitialImage(indModelCps);
    // The image is CPS data but its type byte says FWD, so the switch follows the byte.
    loaded.SetByte(indModelTypeAdr, 7);
    loaded.SetByte(0x0503, 0xA5);
    gMain->Image.Assign(loaded);
    gMain->AfterImageLoad(gMain->Image);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(indMain::IsModelFwd(), 1);
    EXPECT_TRUE(gMain->Template.IsSame(InitialImage(indModelFwd)));
    // Only the template changes; the loaded bytes stay in the image.
    EXPECT_EQ(gMain->Image.GetByte(0x0503), 0xA5) << "the loaded image stays";
    EXPECT_GE(imageChanged, 1);
    gEvMan->RemoveHandler(count, &imageChanged);
}

TEST_F(indMainTest, ModelTypeOfAnImageFromItsTypeByte)
{
    cmcEeprom image;
    image.SetSize(indImageSize);
    // Bytes 0 and 1 map to themselves, and every other byte checked, from 2 up to 255, maps to
    // type 2.
    for (auto [byte, type] : {std::pair{0, 0}, {1, 1}, {2, 2}, {3, 2}, {7, 2}, {255, 2}}) {
        image.SetByte(indModelTypeAdr, static_cast<uint8_t>(byte));
        EXPECT_EQ(indMain::ModelTypeOfImage(image), type) << "byte " << byte;
    }
}

TEST_F(indMainTest, CloneFilesOfTheModelCodeAndSubCodeZeroOr256AreAccepted)
{
    Start();
    struct Case {
        int32_t code, sub;
        int accepted, error;
    };
    // A wrong model code gives error 3 whatever the sub-code; the right code with a sub-code other
    // than 0 or 256 gives error 4.
    const Case cases[] = {{indModelCode, 0, 1, 0},
                          {indModelCode, 256, 1, 0},
                          {indModelCode, 1, 0, 4},
                          {indModelCode + 1, 0, 0, 3},
                          {indModelCode + 1, 1, 0, 3}};
    for (const Case& c : cases) {
        int error = 0;
        EXPECT_EQ(gMain->CheckModelCode(c.code, c.sub, &error), c.accepted)
            << c.code << "/" << c.sub;
        EXPECT_EQ(error, c.error) << c.code << "/" << c.sub;
    }
}

TEST_F(indMainTest, CloneMapsSpareTheMakersAreaOnlyForANormalWrite)
{
    Start();
    for (int mode : {0, 1, 2, 3, 9}) {
        const std::vector<dst_AdrRange> map = gMain->GetCloneMap(mode);
        // Each map is one range plus an end marker; only mode 0 starts at 0x0100, leaving the
        // maker's area out.
        ASSERT_EQ(map.size(), 2u);
        EXPECT_EQ(map[0].first, mode == 0 ? 0x0100 : 0x0000) << "mode " << mode;
        EXPECT_EQ(map[0].last, indLastAddress);
        EXPECT_TRUE(map[1].IsEnd());
    }
}

TEST_F(indMainTest, NewerDataIsRefusedWhileTheOverlayAsksForTheLockout)
{
    Start();
    // The overlay text must be "1" for the lockout; the test then raises the data version one past
    // the newest.
    ASSERT_EQ(gGTex->GetText("GI_Sys_LockoutNewerData", 0), "1");
    cmcEeprom image;
    image.Assign(gMain->Template);
    EXPECT_EQ(gMain->IsNewerData(image), 0) << "shipped initial image";
    image.SetByte(indDataVersionAdr, indNewestDataVersion + 1);
    EXPECT_EQ(gMain->IsNewerData(image), 1);
}

// A tree view whose nodes carry cells as the tree builds them: name, flags.
class FlaggedTree
{
public:
    // One top-level node per flag: Flag0 marks the maker node, which has an unflagged child, Flag1
    // to Flag3 mark nodes of one type each, and unflagged nodes belong to every type.
    FlaggedTree()
    {
        Add(nullptr, "Identity", 0);
        QTreeWidgetItem* maker = Add(nullptr, "Maker", CELL_Flag0);
        Add(maker, "Maker Settings", 0);
        Add(nullptr, "Fleet Plan", CELL_Flag1);
        Add(nullptr, "Five-Digit Dialling", CELL_Flag2);
        Add(nullptr, "Fleetwide", CELL_Flag3);
        Add(nullptr, "Timers", 0);
    }
    QStringList Names() const
    {
        QStringList names;
        // The iterator needs a non-const tree, hence the cast in this const method.
        for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&view)); *it; ++it)
            names << (*it)->text(0);
        return names;
    }
    QTreeWidgetItem* Find(const QString& name)
    {
        for (QTreeWidgetItemIterator it(&view); *it; ++it)
            if ((*it)->text(0) == name) return *it;
        return nullptr;
    }
    QTreeWidget view;

private:
    QTreeWidgetItem* Add(QTreeWidgetItem* parent, const QString& name, uint8_t flags)
    {
        auto cell = std::make_unique<cmcCellObj>();
        // The flags go into State, which is what the pruning reads.
        cell->State = flags;
        cell->RefText = "[St_Common]" + name.toStdString();
        auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&view);
        node->setText(0, name);
        // The node holds only the address of the cell; the cells vector owns it, so the cell lives
        // as long as this tree.
        node->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(cell.get())));
        cells.push_back(std::move(cell));
        return node;
    }
    std::vector<std::unique_ptr<cmcCellObj>> cells;
};

TEST_F(indMainTest, ImageChangedRemovesTheNodesOfOtherModelTypesAndOfTheMakerMode)
{
    struct Case {
        int type;
        int maker;
        QStringList kept;
    };
    // MPT keeps the Flag2 node, CPS the Flag1 node, FWD the Flag3 node, and maker mode also keeps
    // the Flag0 node and its unflagged child; a removed parent takes its child with it.
    const Case cases[] = {
        {indModelMpt, 0, {"Identity", "Five-Digit Dialling", "Timers"}},
        {indModelCps, 0, {"Identity", "Fleet Plan", "Timers"}},
        {indModelFwd, 0, {"Identity", "Fleetwide", "Timers"}},
        {indModelMpt, 1, {"Identity", "Maker", "Maker Settings", "Five-Digit Dialling", "Timers"}},
    };
    Start();
    QTreeWidget* const real = gMain->TreeView;
    for (const Case& c : cases) {
        FlaggedTree tree;
        gEnviron->ModelType = static_cast<uint8_t>(c.type);
        gMain->MakerMode = c.maker;
        // The real tree is restored straight after the send so the fixture's later teardown sees
        // its own tree.
        gMain->TreeView = &tree.view;
        gEvMan->Send(EV_ImageChanged, 0, 0);
        gMain->TreeView = real;
        EXPECT_EQ(tree.Names(), c.kept) << "type " << c.type << " maker " << c.maker;
    }
}

TEST_F(indMainTest, SelectionLeavesADeletedNodeForALaterOne)
{
    Start();
    QTreeWidget* const real = gMain->TreeView;
    FlaggedTree tree;
    gEnviron->ModelType = indModelMpt;
    tree.view.setCurrentItem(tree.Find("Identity"));
    gMain->TreeView = &tree.view;
    gEvMan->Send(EV_ImageChanged, 0, 0);
    EXPECT_EQ(tree.view.currentItem(), tree.Find("Identity")) << "kept node stays selected";

    FlaggedTree other;
    other.view.setCurrentItem(other.Find("Fleet Plan"));
    gMain->TreeView = &other.view;
    gEvMan->Send(EV_ImageChanged, 0, 0);
    gMain->TreeView = real;
    ASSERT_NE(other.view.currentItem(), nullptr);
    // Fleet Plan is a CPS node, so under MPT it is removed and some other node becomes current.
    EXPECT_NE(other.view.currentItem()->text(0), "Fleet Plan");
}

// The shipped tree: the root names the model type, and each type keeps its own nodes.
TEST_F(indMainTest, ShippedTreeFollowsTheModelType)
{
    Store([](indEnviron& e) { e.ModelType = indModelCps; });
    Start();
    auto names = [] {
        QStringList list;
        for (QTreeWidgetItemIterator it(gMain->TreeView); *it; ++it)
            list << (*it)->text(0);
        return list;
    };
    ASSERT_NE(gMain->TreeView, nullptr);
    const QTreeWidgetItem* root = gMain->TreeView->topLevelItem(0);
    // The root's text ends with a space and the model name from the text entry for that type.
    EXPECT_TRUE(root->text(0).endsWith(
        QString::fromStdString(" " + gGTex->GetText("GI_AppInd_Model", indModelCps))));
    EXPECT_EQ(gMain->TreeView->currentItem(), root);
    EXPECT_TRUE(names().contains("Fleet Plan"));
    EXPECT_FALSE(names().contains("Five-Digit Dialling"));
    EXPECT_FALSE(names().contains("Maker Settings"));

    boxes.answers.push_back(plat::IdOk);
    gMain->ChangeModel(indModelMpt, 1);
    EXPECT_TRUE(gMain->TreeView->topLevelItem(0)->text(0).endsWith(
        QString::fromStdString(" " + gGTex->GetText("GI_AppInd_Model", indModelMpt))));
    EXPECT_FALSE(names().contains("Fleet Plan"));
    EXPECT_TRUE(names().contains("Five-Digit Dialling"));
}

} // namespace
