// The book of pages: opening on the stored page (clamped to the book's pages), turning with the corner
// buttons through the scene's mouse path, the last page's button that turns nothing, taken pick-ups that
// stay hidden, and two books that share the stored page.
#include "gameui/BookTextImg.h"

#include "framework/MireProfile.h"
#include "framework/MireWidgetManager.h"
#include "gameui/PickUpObject.h"
#include "host/HostWindow.h"
#include "objects/QuibScene.h"
#include "objects/Text.h"
#include "platform/KWindow.h"
#include "tests/gameui/GameUiFixture.h"
#include "tests/objects/ObjectsFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace UiTest;
using Mire::BookTextImg;

namespace {

class PageLog : public Mire::BookPageListener {
public:
    void OnBookPageChanged(BookTextImg *, int page) override { pages.push_back(page); }
    std::vector<int> pages;
};

class BookTest : public UiSceneTest {
protected:
    // Scene variables belong to the scene entered last, so they are set after entering.
    std::unique_ptr<Location> EnterLibrary(int storedPage) {
        auto scene = Enter<Location>("Empty");
        Mire::SetSceneVarInt(L"BTI_BOOK_PAGE_NUMBER", storedPage);
        return scene;
    }

    // A book over the middle of the view with a picture on each of pages 0..2, the buttons in its
    // lower corners.
    BookTextImg *MakeBook(Mire::QuibScene *scene) {
        auto *book = new BookTextImg(scene, "Cyclopedia", &log);
        scene->AddToRender(0, book);
        book->Setup(0, 640, 384, 800, 500);
        for (int page = 0; page < 3; ++page) {
            auto *picture = new Mire::Sprite(scene);
            scene->AddToRender(0, picture);
            picture->Setup(0, 500 + 100 * page, 300, 60, 60);
            book->AddImagePart(picture, page, 10);
            pictures.push_back(picture);
        }
        prev = new Mire::Sprite(scene);
        next = new Mire::Sprite(scene);
        scene->AddToRender(0, prev);
        scene->AddToRender(0, next);
        prev->Setup(0, 300, 600, 80, 80);
        next->Setup(0, 980, 600, 80, 80);
        book->SetPageTurnButton(prev, false);
        book->SetPageTurnButton(next, true);
        return book;
    }

    PageLog log;
    std::vector<Mire::Sprite *> pictures;
    Mire::Sprite *prev = nullptr, *next = nullptr;
};

TEST_F(BookTest, TheButtonsTurnPagesAndTheBookReopensOnTheStoredPage) {
    auto scene = EnterLibrary(0);
    BookTextImg *book = MakeBook(scene.get());
    EXPECT_EQ(book->LastPage(), 2);
    EXPECT_FALSE(pictures[0]->mVisible);
    book->Open();
    Run(scene.get());
    EXPECT_EQ(book->GetCurrentPage(), 0);
    EXPECT_TRUE(pictures[0]->mVisible);
    EXPECT_EQ(pictures[0]->mAlpha, 255);
    EXPECT_TRUE(pictures[0]->IsMouseActive());
    EXPECT_FALSE(pictures[1]->mVisible);
    EXPECT_FALSE(next->mVisible);

    Move(scene.get(), 980, 600);
    Move(scene.get(), 981, 600);
    EXPECT_TRUE(next->mVisible);
    EXPECT_EQ(scene->GetCursorId(), L"ANIM_CURSOR_WORK");
    Click(scene.get(), 981, 600);
    EXPECT_EQ(book->GetCurrentPage(), 1);
    EXPECT_EQ(Mire::GetSceneVarInt(L"BTI_BOOK_PAGE_NUMBER", -1), 1);
    Run(scene.get(), 41);
    EXPECT_EQ(pictures[0]->mAlpha, 0);
    EXPECT_FALSE(pictures[0]->IsMouseActive());
    EXPECT_TRUE(pictures[1]->mVisible);
    EXPECT_EQ(pictures[1]->mAlpha, 255);

    Click(scene.get(), 981, 600);
    Run(scene.get(), 41);
    EXPECT_EQ(book->GetCurrentPage(), 2);
    // On the last page the button no longer lights up, and a press turns nothing but still reports.
    EXPECT_FALSE(next->mVisible);
    EXPECT_EQ(scene->GetCursorId(), L"ANIM_CURSOR_ARROW");
    Click(scene.get(), 981, 600);
    EXPECT_EQ(book->GetCurrentPage(), 2);
    EXPECT_EQ(log.pages, (std::vector<int>{1, 2, 2}));

    Move(scene.get(), 300, 600);
    Move(scene.get(), 301, 600);
    EXPECT_TRUE(prev->mVisible);
    Click(scene.get(), 301, 600);
    EXPECT_EQ(book->GetCurrentPage(), 1);

    // Left and entered again, the book opens where the player left it.
    auto again = Enter<Location>("Empty");
    pictures.clear();
    BookTextImg *reopened = MakeBook(again.get());
    reopened->Open();
    EXPECT_EQ(reopened->GetCurrentPage(), 1);
    EXPECT_TRUE(pictures[1]->mVisible);
    EXPECT_FALSE(pictures[0]->mVisible);
}

TEST_F(BookTest, AStoredPageOutsideTheBookIsClampedAndBooksShareIt) {
    const struct { int stored, opened; } cases[] = {{7, 2}, {-3, 0}, {2, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        auto scene = EnterLibrary(c.stored);
        pictures.clear();
        BookTextImg *book = MakeBook(scene.get());
        book->Open();
        EXPECT_EQ(book->GetCurrentPage(), c.opened);
        EXPECT_TRUE(pictures[size_t(c.opened)]->mVisible);
    }

    // A second book of the scene opens on the page the first one was turned to.
    auto scene = EnterLibrary(0);
    BookTextImg *first = MakeBook(scene.get());
    first->Open();
    first->NextPage();
    auto *second = new BookTextImg(scene.get(), "Diary", nullptr);
    scene->AddToRender(0, second);
    auto *page = new Mire::Sprite(scene.get());
    scene->AddToRender(0, page);
    second->AddImagePart(page, 3, 10);
    second->Open();
    EXPECT_EQ(second->GetCurrentPage(), 1);
    // A book without parts stays on page 0 and turns nowhere.
    auto *empty = new BookTextImg(scene.get(), "Empty", nullptr);
    scene->AddToRender(0, empty);
    empty->Open();
    empty->NextPage();
    EXPECT_EQ(empty->LastPage(), -1);
    EXPECT_EQ(empty->GetCurrentPage(), 0);
}

TEST_F(BookTest, ATakenPickUpStaysHiddenAndTextsBelongToTheirPage) {
    auto scene = EnterLibrary(0);
    Mire::SetSceneVarBool(L"Inventory_inv_FEATHER_o", true);
    BookTextImg *book = MakeBook(scene.get());
    auto *feather = new Mire::PickUpObject(scene.get(), L"");
    scene->AddToRender(0, feather);
    feather->SetName("inv_FEATHER_o");
    feather->Setup(0, 700, 450, 40, 40);
    book->AddImagePart(feather, 1, 5);
    book->AddTextPart(1, L"BOOK_TEXT", L"FONT_VANI24", 20, 640, 200, 300, 2, 4);
    auto *text = dynamic_cast<Mire::TextML *>(book->mParts.back().second.Get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->mTextKey, L"BOOK_TEXT");
    EXPECT_EQ(text->mParent, book);
    EXPECT_EQ(text->mLayer, 5);
    EXPECT_EQ(text->mDepth, 4);
    EXPECT_EQ(text->mRed, 47);
    EXPECT_EQ(text->mGreen, 18);
    EXPECT_EQ(text->mBlue, 26);
    EXPECT_EQ(feather->mParent, book);

    book->Open();
    book->NextPage();
    Run(scene.get(), 41);
    EXPECT_TRUE(text->mVisible);
    EXPECT_EQ(text->mAlpha, 255);
    EXPECT_FALSE(feather->mVisible);
    EXPECT_EQ(feather->mAlpha, 0);
    EXPECT_TRUE(pictures[1]->mVisible);
}

// In the running game: the player turns the page with the corner button through the window.
class BookInApp : public ObjTest::SceneAppTest {
protected:
    UiTest::TestUi ui;
};

TEST_F(BookInApp, AClickOnTheCornerButtonInTheWindowTurnsThePage) {
    StartApp();
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dataDir);
    SceneTest::WriteSceneFile("Loc", {});
    Mire::Profile::GetInstance()->Clear();
    auto scene = std::make_unique<UiTest::Location>(app.get(), "SCENE_NONE");
    scene->Resize(0, 0, app->GetWidth(), app->GetHeight());
    scene->SetSceneId("Loc");
    scene->LoadScene("Loc");
    app->GetWidgetManager()->AddWidget(scene.get());
    Frame();

    PageLog log;
    auto *book = new BookTextImg(scene.get(), "Cyclopedia", &log);
    scene->AddToRender(0, book);
    book->Setup(0, 640, 384, 800, 500);
    std::vector<Mire::Sprite *> pages;
    for (int page = 0; page < 2; ++page) {
        auto *picture = new Mire::Sprite(scene.get());
        scene->AddToRender(0, picture);
        picture->SetImage(L"IMAGE_SMALL");
        picture->Setup(0, 528, 300, 60, 60);
        book->AddImagePart(picture, page, 10);
        pages.push_back(picture);
    }
    auto *next = new Mire::Sprite(scene.get());
    scene->AddToRender(0, next);
    next->SetImage(L"IMAGE_SMALL");
    next->Setup(0, 928, 576, 96, 96);
    book->SetPageTurnButton(next, true);
    book->Open();
    Frame();
    Frame();

    // The middle 1024 x 768 of the scene (x 128..1152) is shown at 320 x 240: the button lies under (250, 180).
    Host::Window *host = app->GetWindow()->getHostWindow();
    host->injectMouseMove(249, 180);
    Frame();
    host->injectMouseMove(250, 180);
    Frame();
    EXPECT_TRUE(next->mVisible);
    host->injectMouseButton(1, true, 1, 250, 180);
    host->injectMouseButton(1, false, 1, 250, 180);
    for (int i = 0; i < 45; ++i)
        Frame();
    EXPECT_EQ(book->GetCurrentPage(), 1);
    EXPECT_EQ(log.pages, (std::vector<int>{1}));
    EXPECT_EQ(pages[0]->mAlpha, 0);
    EXPECT_EQ(pages[1]->mAlpha, 255);
    EXPECT_EQ(Mire::GetSceneVarInt(L"BTI_BOOK_PAGE_NUMBER", -1), 1);
    app->GetWidgetManager()->RemoveWidget(scene.get());
    std::filesystem::current_path(previous);
}

} // namespace
