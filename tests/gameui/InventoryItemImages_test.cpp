// The item-picture folder: sizes from the file names, picture ids, resources declared in "InvItems",
// extensions in either case, and the usual sizes kept when the folder is missing.
#include "framework/MireResourceManager.h"
#include "gameui/InventoryPanel.h"
#include "platform/MireString.h"
#include "tests/gameui/InventoryFixture.h"
#include "tests/scenes/HoGameSceneFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace InvTest;
using Mire::InventoryPanel;

namespace {

class ItemImagesTest : public InventoryTest {
protected:
    // A fresh folder holding the files, registered into a fresh manager.
    bool Register(const std::string &name, const std::vector<std::string> &files) {
        const std::string path = folder.Path() + "/" + name + "/";
        SceneTest::MakeFolder(path);
        SceneTest::MakeFolder(path + "SUB64.png"); // a folder, whatever its name
        WriteItemFiles(path, files);
        InventoryPanel::ResetItemImages();
        return InventoryPanel::RegisterItemImages(&manager, Mire::WidenString(path), nullptr);
    }
    Mire::ResourceManager manager;
};

TEST_F(ItemImagesTest, SizesAndPictureIdsComeFromTheFileNames) {
    ASSERT_TRUE(
        Register("a", {"POUCH64.png", "POUCH128.png", "KEY64.png", "KEY128.png", "notes.txt", "ROPE96.jpg"}));
    EXPECT_EQ(InventoryPanel::SmallItemSize().x, 64);
    EXPECT_EQ(InventoryPanel::LargeItemSize().y, 128);
    EXPECT_EQ(InventoryPanel::ItemImageId(L"POUCH"), "IMAGE_POUCH64");
    EXPECT_EQ(InventoryPanel::ItemLargeImageId(L"POUCH"), "IMAGE_POUCH128");
    EXPECT_TRUE(InventoryPanel::HasItemPicture(L"KEY"));
    EXPECT_FALSE(InventoryPanel::HasItemPicture(L"ROPE"));
    EXPECT_FALSE(InventoryPanel::HasItemPicture(L"SUB"));
    EXPECT_EQ(InventoryPanel::SlotImageFor(L"ROPE", true), "IMAGE_EMPTY128");

    auto *record = manager.FindRes(Mire::ResourceManager::ResType_Image, L"IMAGE_POUCH64");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->resGroup, L"InvItems");
    EXPECT_EQ(record->path, Mire::WidenString(folder.Path() + "/a/POUCH64.png"));
    EXPECT_EQ(manager.FindRes(Mire::ResourceManager::ResType_Image, L"IMAGE_notes"), nullptr);
}

TEST_F(ItemImagesTest, EitherCaseOfTheExtensionAndNamesWithoutASize) {
    ASSERT_TRUE(Register("b", {"rope32.png", "ROPE48.Png"}));
    EXPECT_TRUE(InventoryPanel::HasItemPicture(L"rope"));
    EXPECT_TRUE(InventoryPanel::HasItemPicture(L"ROPE"));
    EXPECT_EQ(InventoryPanel::ItemImageId(L"ROPE"), "IMAGE_ROPE32");
    EXPECT_EQ(InventoryPanel::ItemLargeImageId(L"ROPE"), "IMAGE_ROPE48");

    // A picture without a size in its name, like an atlas sharing the folder.
    ASSERT_TRUE(Register("c", {"MAP.png"}));
    EXPECT_TRUE(InventoryPanel::HasItemPicture(L"MAP"));
    // Drawn at the sizes the picture ids name rather than at nothing.
    EXPECT_EQ(InventoryPanel::SmallItemSize().x, 64);
    EXPECT_EQ(InventoryPanel::LargeItemSize().x, 128);
    EXPECT_EQ(InventoryPanel::ItemImageId(L"MAP"), "IMAGE_MAP64");
    EXPECT_EQ(InventoryPanel::ItemLargeImageId(L"MAP"), "IMAGE_MAP128");
}

// Items still ask for pictures of the usual sizes when there is no folder.
TEST_F(ItemImagesTest, AMissingFolderKeepsTheUsualSuffixes) {
    InventoryPanel::ResetItemImages();
    EXPECT_FALSE(
        InventoryPanel::RegisterItemImages(&manager, Mire::WidenString(folder.Path() + "/none/"), nullptr));
    EXPECT_FALSE(InventoryPanel::HasItemPicture(L"POUCH"));
    EXPECT_EQ(InventoryPanel::SlotImageFor(L"POUCH", false), "IMAGE_EMPTY64");
    EXPECT_EQ(InventoryPanel::SlotImageFor(L"POUCH", true), "IMAGE_EMPTY128");
    EXPECT_FALSE(manager.HasGroup(L"InvItems"));
    EXPECT_EQ(InventoryPanel::SmallItemSize().x, 64);
    EXPECT_EQ(InventoryPanel::LargeItemSize().x, 128);

    // A missing folder after a good one changes nothing that was learnt.
    ASSERT_TRUE(Register("d", {"POUCH40.png", "POUCH80.png"}));
    EXPECT_FALSE(InventoryPanel::RegisterItemImages(&manager, L"/nowhere/at/all/", nullptr));
    EXPECT_EQ(InventoryPanel::ItemImageId(L"POUCH"), "IMAGE_POUCH40");
    EXPECT_TRUE(InventoryPanel::HasItemPicture(L"POUCH"));
}

} // namespace

namespace {

// The placeholder data tree: its atlas picture shares the folder with the item pictures.
TEST_F(ItemImagesTest, ThePlaceholderTreeGivesSlotAndHandSizes) {
    InventoryPanel::ResetItemImages();
    const std::string tree = MireTest::BinaryDir() + "/Res/images/InvItems/";
    ASSERT_TRUE(InventoryPanel::RegisterItemImages(&manager, Mire::WidenString(tree), nullptr));
    for (const wchar_t *id : {L"POUCH", L"SNOWSHOE", L"EMPTY"})
        EXPECT_TRUE(InventoryPanel::HasItemPicture(id)) << id;
    EXPECT_EQ(InventoryPanel::ItemImageId(L"POUCH"), "IMAGE_POUCH64");
    EXPECT_EQ(InventoryPanel::ItemLargeImageId(L"POUCH"), "IMAGE_POUCH128");
    EXPECT_EQ(InventoryPanel::SmallItemSize().x, 64);
    EXPECT_EQ(InventoryPanel::LargeItemSize().x, 128);
}

} // namespace
