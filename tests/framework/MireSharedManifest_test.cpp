/*
 * Checks that a manager filled through a manifest share ends up with the same records, groups and
 * failures as one that parsed the files itself. The fixture installs its own share for the length
 * of a test, so a manifest parsed by one manager can serve the next, while Fresh takes the share
 * out for a moment to get a reference. Describe turns a manager into lines of text, which lets two
 * managers be compared by value although their records are separate objects. The tests then change
 * the state before a parse, the files on disk and the boxes a parse shows, each of which must keep
 * a wrong or silent copy from being handed out.
 */
#include "framework/MireResourceManager.h"
#include "framework/MireSharedManifest.h"

#include "tests/framework/ResourceTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Mire::ResourceManager;

namespace {

// Every group of a manager, each record of it as a line of the fields a manifest gives it.
std::vector<std::wstring> Describe(const ResourceManager &manager, const std::vector<std::wstring> &groups) {
    std::vector<std::wstring> lines;
    for (const std::wstring &group : groups) {
        const ResourceManager::ResList *list = manager.GetGroupList(group);
        // A group the manager doesn't have still gives a line, so a missing group and an empty one
        // compare as different.
        lines.push_back(L"group " + group + (list ? L"" : L" missing"));
        if (!list) continue;
        for (const ResourceManager::BaseRes *record : *list) {
            // The owner is only compared, never printed, since its address differs between
            // managers. A copied record still pointing at the manager it came from would read "
            // foreign" and fail the comparison.
            std::wstring line = std::to_wstring(record->type) + L" " + record->id + L" " + record->path +
                                L" " + record->resGroup + (record->manager == &manager ? L"" : L" foreign");
            if (record->type == ResourceManager::ResType_Image) {
                // The cast holds only because the type was checked just above; other kinds have
                // none of these fields.
                const auto *image = static_cast<const ResourceManager::ImageRes *>(record);
                // Polygon and mask enter by size alone, so a change of their values at equal
                // length doesn't show here.
                line += L" " + std::to_wstring(image->rows) + L"x" + std::to_wstring(image->cols) + L" " +
                        std::to_wstring(image->anim.type) + L" " + std::to_wstring(image->polygon.size()) +
                        L" " + std::to_wstring(image->collisionMask.size()) + L" " + image->atlasPath;
            }
            lines.push_back(line);
        }
    }
    // The maps are listed besides the groups, so a record known by its id but in none of the
    // groups asked for still counts. GetMap needs a manager that isn't const, though the loop only
    // reads.
    for (int kind = 0; kind < ResourceManager::ResType_Count; ++kind)
        for (const auto &[id, record] : const_cast<ResourceManager &>(manager).GetMap(kind))
            lines.push_back(L"map " + std::to_wstring(kind) + L" " + id + L" " + record->resGroup);
    return lines;
}

class SharedManifestTest : public ResourceTest::WorkDirTest {
protected:
    // The member is already built when this body runs, and the destructor's body runs before the
    // member goes, so the installed pointer doesn't outlive the share.
    SharedManifestTest() { Mire::SetManifestShare(&share); }
    ~SharedManifestTest() override { Mire::SetManifestShare(nullptr); }

    // Parses the manifests in order into the manager; whether all of them were read without a fault.
    static bool Parse(ResourceManager &manager, const std::vector<std::wstring> &files) {
        bool all = true;
        // The call stands before "&& all" so that a fault in one file doesn't skip the files after
        // it.
        for (const std::wstring &file : files)
            all = manager.ParseResourcesFile(file) && all;
        return all;
    }
    // What the manifests yield parsed without the share.
    static std::vector<std::wstring> Fresh(const std::vector<std::wstring> &files,
                                           const std::vector<std::wstring> &groups) {
        // Whatever was installed is put back afterwards, so a caller can go on using the share and
        // what it has kept.
        Mire::ManifestShare *installed = Mire::GetManifestShare();
        Mire::SetManifestShare(nullptr);
        ResourceManager manager;
        Parse(manager, files);
        Mire::SetManifestShare(installed);
        return Describe(manager, groups);
    }

    // gtest builds a new fixture for each test, so nothing kept in one test serves another.
    Mire::StampedManifestShare share;
};

TEST_F(SharedManifestTest, AnUnchangedManifestGivesTheRecordsOfAFreshParse) {
    Write("atlas.xml",
          "<Atlas><Cell id=\"cell_a\" leftTopPos=\"0 0\" size=\"4 4\"/>"
          "<Cell id=\"cell_b\" leftTopPos=\"4 0\" size=\"4 4\" colisionImage=\"m.bin\"/></Atlas>");
    // The length is given because the mask holds zero bytes: without it the string would end after
    // the first \x01.
    Write("res/m.bin", ResourceTest::Mask(2, 2, std::string("\x01\x00\x00\x01", 4)));
    // The first manifest's defaults carry into the second, as a manager's state does.
    Write("res/one.xml",
          ResourceTest::Manifest(
              "<Resources id=\"menu\">\n<SetDefaults path=\"res\" idprefix=\"m_\"/>\n"
              "<Image id=\"a\" path=\"a.png\" rows=\"2\" cols=\"3\" anim=\"loop\" poly=\"0,0,4,4\"/>\n"
              "<Image id=\"sheet\" path=\"s.png\" atlasXml=\"../atlas.xml\"/>\n"
              "<Sound id=\"s\" path=\"s.ogg\" volume=\"40\"/>\n</Resources>\n"
              "<Resources id=\"empty\">\n</Resources>\n"
              "<Resources id=\"Menu\">\n<Font id=\"f\" path=\"f.ttf\" size=\"12\"/>\n"
              "<Animation id=\"walk\" imgname=\"m_a\" frames=\"0-3\"/>\n</Resources>\n"));
    Write("res/two.xml", ResourceTest::Manifest("<Resources id=\"later\">\n<Music id=\"t\" path=\"t.ogg\"/>\n"
                                                "<Movie id=\"v\" path=\"v.ogv\"/>\n</Resources>\n"));
    const std::vector<std::wstring> files = {L"res/one.xml", L"res/two.xml"};
    // Besides the declared names this asks for another spelling in capitals, the group without
    // records and names that neither file declares, so the answers for those must agree too.
    const std::vector<std::wstring> groups = {L"menu", L"MENU", L"empty", L"later", L"res/later", L"none"};
    ResourceManager first, second;
    ASSERT_TRUE(Parse(first, files));
    ASSERT_TRUE(Parse(second, files)); // from the share
    const std::vector<std::wstring> fresh = Fresh(files, groups);
    EXPECT_EQ(Describe(first, groups), fresh);
    EXPECT_EQ(Describe(second, groups), fresh);
    // The records are the second manager's own: loading one there leaves the first's unloaded.
    ASSERT_NE(second.FindRes(ResourceManager::ResType_Image, L"m_a"),
              first.FindRes(ResourceManager::ResType_Image, L"m_a"));
    // The manifest only names atlas.xml; cell_a and cell_b inside it are the two records counted.
    EXPECT_EQ(second.GetMap(ResourceManager::ResType_AtlasCell).size(), 2u);
    // Copied from a share or not, a manifest whose ids a manager holds already fails alike.
    const std::wstring failure = [] {
        ResourceManager manager;
        manager.ParseResourcesFile(L"res/one.xml");
        manager.ParseResourcesFile(L"res/one.xml");
        return manager.GetFailureText();
    }();
    Mire::SetManifestShare(nullptr);
    ResourceManager unshared;
    unshared.ParseResourcesFile(L"res/one.xml");
    unshared.ParseResourcesFile(L"res/one.xml");
    EXPECT_EQ(failure, unshared.GetFailureText());
    // Two empty texts would also be equal, so this makes sure that the second parse did fail, and
    // for the expected reason.
    EXPECT_NE(failure.find(L"already defined"), std::wstring::npos);
}

TEST_F(SharedManifestTest, AKeptParseServesOnlyTheStateItWasMadeFrom) {
    Write("res/prefix.xml",
          ResourceTest::Manifest("<Resources id=\"p\">\n<SetDefaults path=\"pics\" idprefix=\"x_\"/>\n"
                                 "</Resources>\n"));
    Write("res/m.xml",
          ResourceTest::Manifest("<Resources id=\"g\">\n<Image id=\"a\" path=\"a.png\"/>\n</Resources>\n"));
    ResourceManager prefixed, plain, package;
    // Here m.xml is parsed under the defaults of prefix.xml, which makes its image x_a in pics.
    // Were that parse handed to the plain manager, the lookup of "a" below would find nothing.
    ASSERT_TRUE(Parse(prefixed, {L"res/prefix.xml", L"res/m.xml"}));
    ASSERT_TRUE(Parse(plain, {L"res/m.xml"}));
    EXPECT_EQ(Describe(plain, {L"g"}), Fresh({L"res/m.xml"}, {L"g"}));
    EXPECT_TRUE(plain.FindRes(ResourceManager::ResType_Image, L"a"));
    EXPECT_EQ(plain.FindRes(ResourceManager::ResType_Image, L"a")->path, L"a.png");
    // A package names the group and the folder of its records.
    Write("pack/resources.xml",
          ResourceTest::Manifest("<Resources id=\"g\">\n<Image id=\"a\" path=\"a.png\"/>\n"
                                 "</Resources>\n"));
    ASSERT_TRUE(package.ParsePackage(L"pack"));
    ResourceManager again;
    ASSERT_TRUE(again.ParsePackage(L"pack"));
    ASSERT_TRUE(again.GetGroupList(L"pack"));
    // Fresh only calls ParseResourcesFile, so the first package parse is the reference here.
    EXPECT_EQ(Describe(again, {L"pack", L"g"}), Describe(package, {L"pack", L"g"}));
    EXPECT_EQ(again.FindRes(ResourceManager::ResType_Image, L"a")->path, L"pack/a.png");
}

TEST_F(SharedManifestTest, AManifestOrAFileItNamesWrittenAgainIsParsedAgain) {
    struct Case {
        const char *what;
        // The file is written with the first text, parsed, then written with the second; the id in
        // "added" occurs only in the second.
        std::string file, before, after;
        ResourceManager::ResType kind;
        const wchar_t *added;
    };
    // The closing Resources tag is left off so that a case can append a record before it.
    const std::string manifest =
        "<Resources id=\"g\">\n<Image id=\"a\" path=\"a.png\" atlasXml=\"atlas.xml\"/>\n";
    const Case cases[] = {
        {"the manifest", "res/m.xml", ResourceTest::Manifest(manifest + "</Resources>\n"),
         ResourceTest::Manifest(manifest + "<Sound id=\"new\" path=\"n.ogg\"/>\n</Resources>\n"),
         ResourceManager::ResType_Sound, L"new"},
        {"its atlas", "atlas.xml", "<Atlas><Cell id=\"c\"/></Atlas>",
         "<Atlas><Cell id=\"c\"/><Cell id=\"new\"/></Atlas>", ResourceManager::ResType_AtlasCell, L"new"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Both files go back to their base text, since the case before has left its changed file
        // in the folder.
        Write("res/m.xml", ResourceTest::Manifest(manifest + "</Resources>\n"));
        Write("atlas.xml", "<Atlas><Cell id=\"c\"/></Atlas>");
        Write(c.file, c.before);
        ResourceManager first;
        ASSERT_TRUE(first.ParseResourcesFile(L"res/m.xml"));
        // Shows that the id is absent at first, so finding it later can only come from the
        // rewritten file.
        EXPECT_FALSE(first.FindRes(c.kind, c.added));
        Write(c.file, c.after);
        // A new manager is needed: the first already holds the image "a" and would fail on it as
        // already defined.
        ResourceManager second;
        ASSERT_TRUE(second.ParseResourcesFile(L"res/m.xml"));
        EXPECT_TRUE(second.FindRes(c.kind, c.added));
        EXPECT_EQ(Describe(second, {L"g"}), Fresh({L"res/m.xml"}, {L"g"}));
    }
}

TEST_F(SharedManifestTest, AParseThatShowedABoxShowsItEachTime) {
    // An odd number of polygon coordinates tells the designer.
    Write("res/m.xml",
          ResourceTest::Manifest("<Resources id=\"g\">\n<Image id=\"a\" path=\"a.png\" poly=\"1,2,3\"/>\n"
                                 "</Resources>\n"));
    ResourceManager first, second;
    ASSERT_TRUE(first.ParseResourcesFile(L"res/m.xml"));
    // The odd coordinate is reported but doesn't fail the parse, so both calls return true.
    ASSERT_TRUE(second.ParseResourcesFile(L"res/m.xml"));
    // One box for each manager. A count of one would mean the second got its records without the
    // designer being told.
    EXPECT_EQ(Boxes().size(), 2u);
}

} // namespace
