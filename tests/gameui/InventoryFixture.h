// Fixtures of the inventory tests: the real in-game interface installed (so locations build the real
// panel), item pictures registered from a generated folder, a location that records what its panel tells
// it, and helpers that fill the saved inventory and step the scene by seconds.
#pragma once

#include "framework/MireResourceManager.h"
#include "gameui/InventoryPanel.h"
#include "tests/gameui/GameUiFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace InvTest {

// The in-game interface as the game installs it, over the fixture's recording one.
class RealUi : public Mire::GameUi {
public:
    RealUi() { Mire::SetGameUiFactory(this); }
    ~RealUi() override { Mire::SetGameUiFactory(nullptr); }
};

class Room : public UiTest::Location {
public:
    using Location::Location;
    void OnCongratulationClosed(std::wstring id) override { heard.push_back(L"closed " + id); }
    void OnItemAdded(std::wstring id) override { heard.push_back(L"added " + id); }
    void OnItemRemoved(std::wstring id) override { heard.push_back(L"removed " + id); }
    std::vector<std::wstring> heard;
};

class InventoryTest : public UiTest::UiSceneTest {
protected:
    InventoryTest();
    ~InventoryTest() override;

    // Empty files are enough: the scan reads names only.
    static void WriteItemFiles(const std::string &folder, const std::vector<std::string> &names);
    // The saved inventory a panel reads on construction.
    static void SaveItems(const std::vector<std::wstring> &ids, int scrollPos = 0);
    std::unique_ptr<Room> EnterRoom();
    static Mire::InventoryPanel *PanelOf(Room *room);
    // Update steps (10 ms each) covering the seconds.
    void Seconds(Mire::QuibScene *scene, double seconds) { Run(scene, int(seconds * 100 + 0.5)); }

    RealUi real;
    Mire::ResourceManager resources;
    std::string itemFolder;
};

} // namespace InvTest
