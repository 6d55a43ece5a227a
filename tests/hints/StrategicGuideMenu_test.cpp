// The strategy guide over a location: opened through the guide button's own press, pages built from the
// loaded guide, the player's page kept and brought into range, contents links, arrows, thumbnails with
// their pictures from the screens folder only, and closing.
#include "hints/StrategicGuideMenu.h"

#include "framework/MireProfile.h"
#include "hints/StrategicGuide.h"
#include "tests/framework/LogCapture.h"
#include "tests/framework/ResourceTestSupport.h"
#include "tests/gameui/GameUiFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace UiTest;
using Mire::StrategicGuideMenu;

namespace {

// The front end's interface opens the real book.
class GuideUi : public TestUi {
public:
    void OpenStrategicGuide(Mire::HoGameScene *scene) override {
        TestUi::OpenStrategicGuide(scene);
        menu = new StrategicGuideMenu(scene);
    }
    StrategicGuideMenu *menu = nullptr;
};

class GuideMenuTest : public UiSceneTest {
protected:
    GuideMenuTest() {
        Mire::Profile::GetInstance()->Clear();
        std::filesystem::create_directories("Res/guide/screens");
        std::ofstream("Res/guide/screens/a.png", std::ios::binary)
            << ResourceTest::Png(32, 18, [](int, int) { return 0xff3366ccu; });
        std::ofstream("x.png", std::ios::binary)
            << ResourceTest::Png(8, 8, [](int, int) { return 0xffffffffu; });
        // Two chapters, the second of one page; the contents name a third that isn't there.
        std::ofstream("Res/guide/guide.xml")
            << "<xml><toc><h2>Contents</h2><ul><li>One</li><li>Two</li><li>Missing</li></ul></toc><guide>"
               "<chapter><h2>One</h2><page><img src=\"a.png\"/><img "
               "src=\"../x.png\"/><ul><li>Step</li></ul></page>"
               "<page><ul><li>More</li></ul></page></chapter>"
               "<chapter><h2>Two</h2><page><ul><li>Last</li></ul></page></chapter></guide></xml>";
        Mire::GetGuideContents() = Mire::GuideChapter();
        Mire::LoadStrategicGuide(L"Res/guide/guide.xml");
    }
    ~GuideMenuTest() override {
        Mire::GetGuideContents() = Mire::GuideChapter();
        Mire::GetGuideChapters().clear();
        Mire::SetGameUiFactory(&ui); // the base's interface again, as the fixture installed it
    }
    StrategicGuideMenu *Open(Location *scene) {
        guideUi.menu = nullptr;
        Mire::SetGameUiFactory(&guideUi);
        ClickGui(scene, 1086, 738); // the guide button beside the hint button
        Run(scene, 30);
        return guideUi.menu;
    }
    template <class T> std::vector<T *> PageObjectsOf(StrategicGuideMenu *menu) {
        std::vector<T *> found;
        for (Mire::BaseGameObj *obj : menu->GetPageObjects())
            if (auto *t = dynamic_cast<T *>(obj)) found.push_back(t);
        return found;
    }
    GuideUi guideUi;
};

TEST_F(GuideMenuTest, OpensOnTheContentsAndLinksEachEntryToItsChapter) {
    auto scene = Enter<Location>("Empty");
    StrategicGuideMenu *menu = Open(scene.get());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(scene->GetInputLayer(), 1);
    ASSERT_EQ(menu->GetPageCount(), 4); // contents, two pages of One, one of Two
    EXPECT_EQ(menu->GetCurrentPage(), 0);
    EXPECT_TRUE(menu->GetContentsPicture()->mVisible);
    EXPECT_FALSE(menu->GetLeftArrow()->mVisible);
    EXPECT_TRUE(menu->GetRightArrow()->mVisible);

    auto links = PageObjectsOf<StrategicGuideMenu::TextHyperLink>(menu);
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[0]->GetTargetPage(), 1);
    EXPECT_EQ(links[1]->GetTargetPage(), 3);
    // The entry without a chapter is no link.
    EXPECT_EQ(links[2]->GetTargetPage(), -1);
    EXPECT_FALSE(links[2]->mMouseEnabled);

    // The second entry opens the second chapter; the page is the player's.
    links[1]->OnMouseDown(links[1], 0, 0, 0, 1);
    Run(scene.get(), 2);
    EXPECT_EQ(menu->GetCurrentPage(), 3);
    EXPECT_EQ(Mire::GetGameVarInt(L"SG_PAGE", -1), 3);
    EXPECT_FALSE(menu->GetRightArrow()->mVisible); // the last page
    EXPECT_TRUE(menu->GetLeftArrow()->mVisible);
    auto texts = PageObjectsOf<StrategicGuideMenu::TextHyperLink>(menu);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->GetText(), L"> Last");

    // Closing gives the scene back and the book goes away; reopening shows the page shown last.
    menu->OnButtonClick(menu->GetExitButton());
    Run(scene.get(), 40);
    EXPECT_EQ(scene->GetInputLayer(), 0);
    menu = Open(scene.get());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetCurrentPage(), 3);
}

TEST_F(GuideMenuTest, AStoredPageOutsideTheBookIsBroughtIntoIt) {
    auto scene = Enter<Location>("Empty");
    for (int stored : {99, -5}) {
        Mire::SetGameVarInt(L"SG_PAGE", stored);
        StrategicGuideMenu *menu = Open(scene.get());
        ASSERT_NE(menu, nullptr);
        const int expected = stored < 0 ? 0 : 3;
        EXPECT_EQ(menu->GetCurrentPage(), expected);
        EXPECT_EQ(Mire::GetGameVarInt(L"SG_PAGE", -1), expected);
        menu->OnButtonClick(menu->GetExitButton());
        Run(scene.get(), 40);
    }
}

TEST_F(GuideMenuTest, ThumbnailsLoadOnlyFromTheScreensFolderAndEnlargeUntilTheNextClick) {
    auto scene = Enter<Location>("Empty");
    Mire::SetGameVarInt(L"SG_PAGE", 1);
    StrategicGuideMenu *menu = Open(scene.get());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetPages()[1].pictures, (std::vector<std::wstring>{L"a.png", L"wrong file path"}));
    auto thumbs = PageObjectsOf<StrategicGuideMenu::SpriteWithDeletingRes>(menu);
    ASSERT_EQ(thumbs.size(), 2u);
    // The pictures load when a renderer is up; what matters here is which files are asked for.
    EXPECT_EQ(thumbs[0]->GetPicturePath(), L"Res/guide/screens/a.png");
    EXPECT_EQ(thumbs[1]->GetPicturePath(), L"Res/guide/screens/wrong file path"); // "../x.png" stays unread
    EXPECT_FALSE(thumbs[1]->HasPicture());

    // A press through the scene's mouse path enlarges the first; the next anywhere sends it home.
    ClickGui(scene.get(), 954.783f, 189.322f);
    Run(scene.get(), 40);
    EXPECT_TRUE(thumbs[0]->IsEnlarged());
    EXPECT_NEAR(thumbs[0]->mWidth, 640, 0.5);
    ClickGui(scene.get(), 100, 700);
    Run(scene.get(), 40);
    EXPECT_FALSE(thumbs[0]->IsEnlarged());
    EXPECT_NEAR(thumbs[0]->mWidth, 172.8, 0.5);

    // Turning the page removes the thumbnails and their catchers.
    ClickGui(scene.get(), 1068, 666);
    Run(scene.get(), 5);
    EXPECT_EQ(menu->GetCurrentPage(), 2);
    EXPECT_TRUE(PageObjectsOf<StrategicGuideMenu::SpriteWithDeletingRes>(menu).empty());
    ClickGui(scene.get(), 207, 680);
    Run(scene.get(), 5);
    EXPECT_EQ(menu->GetCurrentPage(), 1);
}

TEST_F(GuideMenuTest, AGuideOfOnlyTheContentsHidesOnlyTheLeftArrow) {
    Mire::GetGuideChapters().clear();
    auto scene = Enter<Location>("Empty");
    StrategicGuideMenu *menu = Open(scene.get());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetPageCount(), 1);
    EXPECT_FALSE(menu->GetLeftArrow()->mVisible);
    EXPECT_TRUE(menu->GetRightArrow()->mVisible);
    for (auto *link : PageObjectsOf<StrategicGuideMenu::TextHyperLink>(menu))
        EXPECT_EQ(link->GetTargetPage(), -1);
    ClickGui(scene.get(), 1068, 666);
    Run(scene.get(), 5);
    EXPECT_EQ(menu->GetCurrentPage(), 0);
}

TEST_F(GuideMenuTest, AChapterWithoutPagesLeadsToTheNextChaptersFirstPage) {
    auto &chapters = Mire::GetGuideChapters();
    chapters.insert(chapters.begin() + 1, Mire::GuideChapter{L"Empty", {}});
    chapters.push_back(Mire::GuideChapter{L"Also empty", {}});
    Mire::GetGuideContents().pages[0].steps = {L"One", L"Empty", L"Two", L"Also empty"};
    auto scene = Enter<Location>("Empty");
    StrategicGuideMenu *menu = Open(scene.get());
    ASSERT_NE(menu, nullptr);
    std::vector<int> targets;
    for (auto *link : PageObjectsOf<StrategicGuideMenu::TextHyperLink>(menu))
        targets.push_back(link->GetTargetPage());
    // The last chapter has no page to lead to: its entry is no link.
    EXPECT_EQ(targets, (std::vector<int>{1, 3, 3, -1}));
}

} // namespace
