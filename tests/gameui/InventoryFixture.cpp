/*
 * Writes a folder of empty item pictures and registers it, then fills the saved inventory for a
 * room to be entered with. Registration goes through static functions, not through a panel, so the
 * destructor resets it before the next test. Items have to be saved before the room is entered,
 * since its panel is built from them.
 */
#include "tests/gameui/InventoryFixture.h"

#include "framework/MireProfile.h"
#include "platform/MireString.h"
#include "tests/scenes/HoGameSceneFixture.h"

#include <cstdio>

namespace InvTest {

InventoryTest::InventoryTest() {
    itemFolder = folder.Path() + "/Res/images/InvItems/";
    SceneTest::MakeFolder(itemFolder);
    WriteItemFiles(itemFolder,
                   {"POUCH64.png", "POUCH128.png", "EMPTY64.png", "EMPTY128.png", "SNOWSHOE64.png",
                    "SNOWSHOE128.png", "CH3-FIGURE-1-SPIDER64.png", "CH3-FIGURE-1-SPIDER128.png"});
    EXPECT_TRUE(Mire::InventoryPanel::RegisterItemImages(&resources, Mire::WidenString(itemFolder), nullptr));
}

InventoryTest::~InventoryTest() {
    Mire::InventoryPanel::ResetItemImages();
}

void InventoryTest::WriteItemFiles(const std::string &folder, const std::vector<std::string> &names) {
    for (const std::string &name : names)
        if (FILE *file = std::fopen((folder + name).c_str(), "wb")) std::fclose(file);
}

// Each id is stored with a count of one: {A, B} gives INVENTORY_POS_0 = A and INVENTORY_POS_1 = B.
// A test that needs a higher count sets it after this call.
void InventoryTest::SaveItems(const std::vector<std::wstring> &ids, int scrollPos) {
    Mire::SetGameVarInt(L"INVENTORY_ITEMS_COUNT", int(ids.size()));
    Mire::SetGameVarInt(L"INVENTORY_SCROLL_POS", scrollPos);
    for (size_t i = 0; i < ids.size(); ++i) {
        Mire::SetGameVarString(L"INVENTORY_POS_" + std::to_wstring(i), ids[i]);
        Mire::SetGameVarInt(L"INVENTORY_ITEM_COUNTQQ_" + ids[i], 1);
    }
}

std::unique_ptr<Room> InventoryTest::EnterRoom() {
    return Enter<Room>("Empty");
}

Mire::InventoryPanel *InventoryTest::PanelOf(Room *room) {
    return dynamic_cast<Mire::InventoryPanel *>(room->GetInventoryPanel());
}

} // namespace InvTest
