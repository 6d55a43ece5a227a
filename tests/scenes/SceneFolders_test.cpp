/*
 * Checks that the list of scene packages found through a manifest share stays right while folders
 * under Res/Scenes change. The fixture keeps one share installed for its lifetime, and Groups()
 * parses with a fresh ResourceManager, so an answer kept from an earlier call cannot come from the
 * manager. After each change the shared answer must differ from the one before and equal that of
 * Unshared(), which takes the share out for one parse and then puts it back.
 */
#include "scenes/SceneFolders.h"

#include "framework/MireResourceManager.h"
#include "framework/MireSharedManifest.h"
#include "tests/framework/ResourceTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

class ScenePackagesTest : public ResourceTest::WorkDirTest {
protected:
    ScenePackagesTest() { Mire::SetManifestShare(&share); }
    // The share is a member, destroyed after this body runs, so its address is withdrawn first and
    // never dangles.
    ~ScenePackagesTest() override { Mire::SetManifestShare(nullptr); }

    void Package(const std::string &folder, const std::string &id) {
        Write("Res/Scenes/" + folder + "/resources.xml",
              ResourceTest::Manifest("<Resources id=\"x\">\n<Image id=\"" + id +
                                     "\" path=\"a.png\"/>\n</Resources>\n"));
    }
    // The packages' groups a start finds, and how many it parsed.
    static std::vector<std::wstring> Groups() {
        Mire::ResourceManager manager;
        // The count goes in front as text, so one vector comparison covers both the number parsed
        // and the groups found.
        std::vector<std::wstring> found = {std::to_wstring(Mire::ParseScenePackages(&manager))};
        for (const wchar_t *group :
             {L"one", L"one/closeups/near", L"one/closeups/far", L"two", L"two/closeups/near"})
            if (manager.HasGroup(std::wstring(L"Res/Scenes/") + group)) found.push_back(group);
        return found;
    }
    static std::vector<std::wstring> Unshared() {
        Mire::ManifestShare *installed = Mire::GetManifestShare();
        Mire::SetManifestShare(nullptr);
        std::vector<std::wstring> found = Groups();
        Mire::SetManifestShare(installed);
        return found;
    }

    Mire::StampedManifestShare share;
};

TEST_F(ScenePackagesTest, AFolderChangedSinceTheScenesWereListedIsListedAgain) {
    Package("one", "one_a");
    Package("one/closeups/near", "near_a");
    Write("Res/Scenes/two/notes.txt", "");
    const std::vector<std::wstring> first = Groups();
    // Folder two holds only notes.txt, so two manifests give two groups.
    EXPECT_EQ(first, (std::vector<std::wstring>{L"2", L"one", L"one/closeups/near"}));
    EXPECT_EQ(Groups(), first); // from the share
    struct Change {
        const char *what;
        std::function<void()> make;
    };
    namespace fs = std::filesystem;
    // The changes build on one another: from 2 manifests the folders go to 3, 4, 5, 4 and 2, so
    // their order matters.
    const Change changes[] = {
        {"a scene's list written", [&] { Package("two", "two_a"); }},
        {"a close-up folder made", [&] { Package("two/closeups/near", "two_near"); }},
        {"a close-up folder beside another", [&] { Package("one/closeups/far", "far_a"); }},
        {"a close-up's list removed", [&] { fs::remove("Res/Scenes/one/closeups/near/resources.xml"); }},
        {"a scene removed", [&] { fs::remove_all("Res/Scenes/two"); }},
    };
    for (const Change &change : changes) {
        SCOPED_TRACE(change.what);
        const std::vector<std::wstring> before = Groups();
        change.make();
        const std::vector<std::wstring> after = Groups();
        EXPECT_NE(after, before);
        EXPECT_EQ(after, Unshared());
    }
}

} // namespace
