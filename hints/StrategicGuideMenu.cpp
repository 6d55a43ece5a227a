/*
 * Shows the guide as a book over the game scene, one page at a time. The constructor stops the
 * game scene, flattens the loaded chapters into one list of pages with the contents at index 0,
 * builds the fixed frame and opens the stored page. Arrows, contents entries and the contents
 * button all end in ShowPage, which destroys the objects of the old page and creates those of the
 * new one. A thumbnail grows and shrinks by itself, with an invisible catcher taking the click
 * that closes it. The exit button clears the page, fades the menu out and gives input back to the
 * game.
 */
#include "hints/StrategicGuideMenu.h"

#include "gameui/ButtonWithText.h"
#include "gameui/HintPanelBtn.h"
#include "hints/StrategicGuide.h"
#include "media/MireImage.h"
#include "media/MireImageCache.h"
#include "media/MireSfxTable.h"
#include "objects/LightMap.h"
#include "objects/QuibScene.h"
#include "platform/KLog.h"
#include "platform/MireString.h"
#include "scenes/HoGameScene.h"

#include <algorithm>

namespace Mire {

namespace {

constexpr int kGuiLayer = 1;
constexpr float kTextX = 555.054f, kTextY = 150.0f;
constexpr float kPictureX = 954.783f, kPictureY = 189.322f;
constexpr float kThumbWidth = 172.8f, kThumbHeight = 97.47f;

// Attaches a child of the menu at a scene point: it goes with the menu when the menu is destroyed.
void AttachAt(BaseGameObj *child, BaseGameObj *parent, float x, float y) {
    child->SetPos(x, y);
    // The same scene point is converted into the parent's own coordinates, so the parent must
    // already be in place; the constructor therefore calls its own Setup before it adds children.
    const Vec2 local = parent->SceneToLocal(x, y);
    child->AttachToParent(parent, false, true, false, true, local.x, local.y);
}

AnimSprite *NewPicture(QuibScene *scene, BaseGameObj *parent, const std::wstring &image, float x, float y,
                       float w, float h) {
    auto *sprite = new AnimSprite(scene);
    scene->AddToRender(kGuiLayer, sprite);
    sprite->Setup(0, x, y, w, h);
    sprite->SetStaticImage(image);
    AttachAt(sprite, parent, x, y);
    return sprite;
}

bool IsLeftSingle(int button, int clickCount) {
    // A press reported with a click count of 2 is refused, so a double click doesn't act twice.
    return button == 0 && clickCount == 1;
}

} // namespace

// ---- buttons

StrategicGuideMenu::MenuBtn::MenuBtn(StrategicGuideMenu *owner, const std::wstring &normal,
                                     const std::wstring &hover)
    : AnimSprite(owner->mScene), mOwner(owner), mNormal(normal), mHover(hover) {}

void StrategicGuideMenu::MenuBtn::OnMouseEnter(BaseGameObj *) {
    SetStaticImage(mHover);
    PlaySfx("misc/cursor");
}

void StrategicGuideMenu::MenuBtn::OnMouseLeave(BaseGameObj *) {
    SetStaticImage(mNormal);
}

void StrategicGuideMenu::MenuBtn::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (!IsLeftSingle(button, clickCount)) return;
    PlaySfx("misc/click");
    // The button passes itself along, and the owner tells exit from contents by comparing
    // pointers.
    mOwner->OnButtonClick(this);
}

void StrategicGuideMenu::ExitBtn::OnMouseDown(BaseGameObj *obj, float x, float y, int button,
                                              int clickCount) {
    // Tested here as well as in MenuBtn, because otherwise a right click would switch the button
    // off without closing the menu.
    if (!IsLeftSingle(button, clickCount)) return;
    SetMouseEnabled(false);
    MenuBtn::OnMouseDown(obj, x, y, button, clickCount);
}

// ---- texts

StrategicGuideMenu::TextHyperLink::TextHyperLink(StrategicGuideMenu *owner, int targetPage)
    : TextML(owner->mScene), mOwner(owner), mTargetPage(targetPage) {}

void StrategicGuideMenu::TextHyperLink::OnMouseEnter(BaseGameObj *) {
    SetAdditive(true);
}

void StrategicGuideMenu::TextHyperLink::OnMouseLeave(BaseGameObj *) {
    SetAdditive(false);
}

void StrategicGuideMenu::TextHyperLink::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    // Ordinary steps, and contents entries that lead nowhere, carry the target -1.
    if (!IsLeftSingle(button, clickCount) || mTargetPage < 0) return;
    // ShowPage clears the current page, and this link is one of its objects, so nothing here may
    // touch the link after the call.
    mOwner->ShowPage(mTargetPage);
}

// ---- thumbnails

StrategicGuideMenu::SpriteWithDeletingRes::SpriteWithDeletingRes(QuibScene *scene, const std::wstring &source,
                                                                 float x, float y)
    : AnimSprite(scene), mHomeX(x), mHomeY(y) {
    // The guide file is outside input: only a plain name inside the screens folder is ever opened.
    if (IsGuidePictureName(source)) {
        mPicturePath = GuidePicturePath(source);
        mOwnedImage = ImageManager::LoadImageFileA(NarrowString(mPicturePath));
    } else {
        KLog::write("StrategicGuideMenu: picture \"%s\" is no file name of the screens folder",
                    NarrowString(source.substr(0, 64)).c_str());
    }
    // Without an image the sprite is still placed and still gets its catcher, so the page keeps
    // its layout.
    if (mOwnedImage) {
        mImage = mOwnedImage;
        // A count of 0 is raised to 1 to keep the divisions below valid. An image 800 wide with 4
        // columns gives cells 200 wide.
        const int columns = std::max(1, int(mImage->GetNumCols())),
                  rows = std::max(1, int(mImage->GetNumRows()));
        mCellWidth = float(mImage->GetWidth()) / float(columns);
        mCellHeight = float(mImage->GetHeight()) / float(rows);
        SetCell(0);
    }
    scene->AddToRender(kGuiLayer, this);
    Setup(0, x, y, kThumbWidth, kThumbHeight);
    SetMouseListener(this);
    SetMouseEnabled(true);

    // The catcher covers far more than the window and reports to this same listener. It stays deaf
    // to the mouse until the picture is enlarged, or it would swallow the clicks meant for the
    // page.
    auto *catcher = new BaseGameObj(scene);
    scene->AddToRender(kGuiLayer, catcher);
    catcher->Setup(0, 512, 384, 10240, 7680);
    catcher->SetMouseListener(this);
    catcher->SetMouseEnabled(false);
    mCatcher = catcher;
    SetTimer(0.01, 0);

    SetAlpha(0);
    FadeTo(255, 0.2f, 0);
}

StrategicGuideMenu::SpriteWithDeletingRes::~SpriteWithDeletingRes() {
    ReleasePicture();
}

void StrategicGuideMenu::SpriteWithDeletingRes::ReleasePicture() {
    // Runs from both OnRemoved and the destructor; the pointer is nulled after the delete, so the
    // second call does nothing.
    if (!mOwnedImage) return;
    // The sprite must let go of the image before it is deleted, but only if it still shows this
    // one.
    if (mImage == mOwnedImage) mImage = nullptr;
    delete mOwnedImage;
    mOwnedImage = nullptr;
}

void StrategicGuideMenu::SpriteWithDeletingRes::OnTimer(int timerId) {
    // The catcher must lie above every thumbnail of the page, those made after it included.
    if (timerId == 0)
        if (BaseGameObj *catcher = mCatcher.GetLive()) mScene->BringToFront(catcher);
}

void StrategicGuideMenu::SpriteWithDeletingRes::OnRemoved() {
    // ClearPage may have destroyed the catcher already, as it is also listed among the page
    // objects; hence the check for a live one.
    if (BaseGameObj *catcher = mCatcher.GetLive()) catcher->Destroy();
    ReleasePicture();
    AnimSprite::OnRemoved();
}

void StrategicGuideMenu::SpriteWithDeletingRes::OnMouseEnter(BaseGameObj *obj) {
    // Events of the catcher arrive here too, and only those of the thumbnail may change its
    // highlight.
    if (obj == this) SetAdditive(true);
}

void StrategicGuideMenu::SpriteWithDeletingRes::OnMouseLeave(BaseGameObj *obj) {
    if (obj == this) SetAdditive(false);
}

void StrategicGuideMenu::SpriteWithDeletingRes::OnMouseDown(BaseGameObj *obj, float, float, int button,
                                                            int clickCount) {
    if (!IsLeftSingle(button, clickCount)) return;
    BaseGameObj *catcher = mCatcher.GetLive();
    if (!catcher) return;
    if (obj == this) {
        // The picture rises above its neighbours first and the catcher then goes above the
        // picture, so the next click anywhere lands on the catcher.
        mScene->BringToFront(this);
        mScene->BringToFront(catcher);
        SetAdditive(false);
        SetMouseEnabled(false);
        catcher->SetMouseEnabled(true);
        SlideTo(0, 0.3f, 640, 384);
        // 640 by 361 keeps the proportions of the 172.8 by 97.47 thumbnail, about 1.77 to 1.
        SizeTo(0.3f, 0, 640, 361);
        mEnlarged = true;
    } else if (obj == catcher) {
        // The mouse goes back from the catcher to the thumbnail, so just one of the two listens at
        // a time.
        SetMouseEnabled(true);
        catcher->SetMouseEnabled(false);
        SlideTo(0, 0.3f, mHomeX, mHomeY);
        SizeTo(0.3f, 0, kThumbWidth, kThumbHeight);
        mEnlarged = false;
    }
}

// ---- arrows

void StrategicGuideMenu::PageListener::OnMouseEnter(BaseGameObj *obj) {
    obj->SetAdditive(true);
}

void StrategicGuideMenu::PageListener::OnMouseLeave(BaseGameObj *obj) {
    obj->SetAdditive(false);
}

void StrategicGuideMenu::PageListener::OnMouseDown(BaseGameObj *obj, float, float, int button,
                                                   int clickCount) {
    if (!IsLeftSingle(button, clickCount)) return;
    // One listener serves both arrows: the right one turns forward, and whatever else reports here
    // turns back.
    mOwner->TurnPage(obj == mOwner->mRightArrow.Get());
}

// ---- the book

StrategicGuideMenu::StrategicGuideMenu(HoGameScene *scene)
    : AnimSprite(scene), mGameScene(scene), mPageListener(this), mCurrentPage(L"SG_PAGE", 0) {
    SetGameSceneActive(scene, false);
    // Must come before ShowPage, which clamps to the page count and indexes the list built here.
    BuildPages();

    scene->SetInputLayer(kGuiLayer);
    scene->AddToRender(kGuiLayer, this);
    Setup(0, 640, 384, 1280, 768);
    SetStaticImage(L"IMAGE_Stgategy-Guide_sguide_f");

    auto *exit = new ExitBtn(this, L"IMAGE_Stgategy-Guide_journal1_f", L"IMAGE_Stgategy-Guide_journal2_f");
    // Only created here; its place, image, listener and caption are set in the loop over both
    // buttons below.
    mExitButton = exit;

    mLeftArrow = NewPicture(scene, this, L"IMAGE_Stgategy-Guide_left_f", 207, 680, 124, 126);
    mRightArrow = NewPicture(scene, this, L"IMAGE_Stgategy-Guide_right_f", 1068, 666, 128, 138);
    for (AnimSprite *arrow : {mLeftArrow.Get(), mRightArrow.Get()})
        arrow->SetMouseListener(&mPageListener);

    struct Light {
        const wchar_t *image;
        float x, y, w, h;
    };
    const Light lights[] = {
        {L"IMAGE_map_lamp2_lm2", 1130, 378, 300, 356}, {L"IMAGE_map_lamp3_lm2", 881, 681, 356, 174},
        {L"IMAGE_map_lamp4_lm2", 405, 680, 356, 176},  {L"IMAGE_map_lamp5_lm2", 881, 90, 356, 180},
        {L"IMAGE_map_lamp6_lm2", 405, 91, 356, 182},
    };
    for (const Light &l : lights) {
        auto *light = new SceneLightMap(scene);
        scene->AddToRender(kGuiLayer, light);
        light->Setup(0, l.x, l.y, l.w, l.h);
        light->SetStaticImage(l.image);
        AttachAt(light, this, l.x, l.y);
        light->SetPulse(255, 20, 1.3f, 0.5f);
    }

    mContentsPicture = NewPicture(scene, this, L"IMAGE_Stgategy-Guide_root_f", 67, 384, 134, 768);

    // Comes after the arrows and the contents picture exist, because it decides which of them the
    // opening page shows.
    ShowPage(mCurrentPage.value);

    auto *contents = new MenuBtn(this, L"IMAGE_Stgategy-Guide_map1_f", L"IMAGE_Stgategy-Guide_map2_f");
    mContentsButton = contents;
    struct Button {
        MenuBtn *button;
        float x;
        const wchar_t *image, *caption;
        float u;
    };
    for (const Button &b : {Button{contents, 721, L"IMAGE_Stgategy-Guide_map1_f", L"BTN_STRGUIDE", 0.0f},
                            Button{exit, 557, L"IMAGE_Stgategy-Guide_journal1_f", L"TT_EXIT", 0.1f}}) {
        scene->AddToRender(kGuiLayer, b.button);
        b.button->Setup(0, b.x, 736, 140, 32);
        b.button->SetStaticImage(b.image);
        b.button->SetMouseListener(b.button);
        AttachAt(b.button, this, b.x, 736);
        auto *caption = new Text(scene);
        scene->AddToRender(kGuiLayer, caption);
        caption->SetSize(10, 10);
        caption->mAlignment = 1;
        caption->SetFont(L"FONT_BaroccoInitial24", 16);
        caption->SetColor(255, 202, 105, 255);
        caption->SetLetterSpacing(3);
        caption->SetTextKey(b.caption);
        // The caption hangs on its button rather than on the menu, so its offsets are relative to
        // the button.
        caption->AttachToParent(b.button, false, true, false, true, b.u, -0.1f);
    }
    NewPicture(scene, this, L"IMAGE_Stgategy-Guide_spider_f", 638, 33, 206, 64);
    NewPicture(scene, this, L"IMAGE_Stgategy-Guide_exit1_f", 640, 737, 70, 62);

    SetAlpha(0);
    FadeTo(255, 0.2f, 0);
}

void StrategicGuideMenu::BuildPages() {
    mPages.clear();
    mChapterFirstPages.clear();
    const GuideChapter &contents = GetGuideContents();
    MenuPage first;
    first.title = contents.title;
    if (!contents.pages.empty()) first.steps = contents.pages.front().steps;
    // Pushed even when the guide failed to load, so the book has at least one page and the clamp
    // in ShowPage a valid range.
    mPages.push_back(first);
    for (const GuideChapter &chapter : GetGuideChapters()) {
        // Noted before the chapter's pages are added. Chapters of 2, 0 and 3 pages start at 1, 3
        // and 3, so an empty chapter leads to the next one's first page.
        mChapterFirstPages.push_back(int(mPages.size()));
        for (const GuidePage &page : chapter.pages) {
            MenuPage shown;
            shown.title = chapter.title;
            shown.steps = page.steps;
            for (const GuidePicture &picture : page.pictures)
                shown.pictures.push_back(picture.source);
            mPages.push_back(shown);
        }
    }
}

int StrategicGuideMenu::ChapterFirstPage(int chapter) const {
    // An entry without its chapter, or whose chapters to the end have no pages, leads nowhere.
    if (chapter < 0 || chapter >= int(mChapterFirstPages.size())) return -1;
    const int page = mChapterFirstPages[size_t(chapter)];
    // With chapters of 2, 3 and 0 pages the last one would start at 6, but the book ends at index
    // 5, so the result is -1.
    return page < GetPageCount() ? page : -1;
}

std::vector<BaseGameObj *> StrategicGuideMenu::GetPageObjects() const {
    std::vector<BaseGameObj *> live;
    for (const ObjHandle<BaseGameObj> &obj : mPageObjects)
        if (BaseGameObj *o = obj.GetLive()) live.push_back(o);
    return live;
}

void StrategicGuideMenu::ClearPage() {
    for (ObjHandle<BaseGameObj> &obj : mPageObjects)
        if (BaseGameObj *o = obj.GetLive()) o->Destroy();
    mPageObjects.clear();
    // The text and picture positions return to the top of the page; AddText and AddThumbnail move
    // them down as they add objects.
    mTextX = kTextX;
    mTextY = kTextY;
    mPictureX = kPictureX;
    mPictureY = kPictureY;
}

void StrategicGuideMenu::ShowPage(int page) {
    // A stored page is outside input (the profile, or a guide that has since changed): keep it in the book.
    page = std::clamp(page, 0, GetPageCount() - 1);
    // The clamped number is what gets stored: in a book of 6 pages, 9 becomes 5 and -2 becomes 0.
    mCurrentPage.Set(page);
    ClearPage();
    const MenuPage &shown = mPages[size_t(page)];

    auto *title = new TextML(mScene);
    mScene->AddToRender(kGuiLayer, title);
    title->Setup(0, 640.663f, page == 0 ? 222.0f : 90.0f, 529.09f, 10);
    title->SetFont(L"FONT_MINION24", 24);
    title->SetColor(128, 52, 38, 255);
    title->mAlignment = 1;
    title->SetLetterSpacing(1);
    title->SetText(shown.title);
    title->SetAlpha(0);
    title->FadeTo(255, 0.2f, 0);
    mPageObjects.push_back(title);

    // Thumbnails go first, because AddText reads how far down they reach to choose its column.
    for (const std::wstring &picture : shown.pictures)
        AddThumbnail(picture);
    for (size_t i = 0; i < shown.steps.size(); ++i)
        AddText(shown.steps[i], int(i), page);

    if (AnimSprite *contents = mContentsPicture.Get()) contents->SetVisible(page == 0);
    AnimSprite *left = mLeftArrow.Get(), *right = mRightArrow.Get();
    for (AnimSprite *arrow : {left, right}) {
        if (!arrow) continue;
        // Both arrows are restored before one is hidden, since the page left behind may have been
        // the first or the last.
        arrow->SetVisible(true);
        arrow->SetMouseEnabled(true);
    }
    AnimSprite *hidden = page == 0 ? left : page == GetPageCount() - 1 ? right : nullptr;
    if (hidden) {
        hidden->SetVisible(false);
        hidden->SetMouseEnabled(false);
        // An arrow hidden under the cursor may get no leave event, so its highlight is removed
        // here.
        hidden->SetAdditive(false);
    }

    if (page != 0) {
        auto *number = new Text(mScene);
        mScene->AddToRender(kGuiLayer, number);
        number->Setup(0, 644, 670, 135.654f, 36.618f);
        number->SetFont(L"FONT_MINION24", 22);
        number->SetColor(128, 52, 38, 255);
        number->mAlignment = 1;
        number->SetLetterSpacing(1);
        // The contents page has index 0 and no number, so the index is already the printed number,
        // starting at 1.
        number->SetText(FormatString(L"%d", page));
        number->SetAlpha(0);
        number->FadeTo(255, 0.2f, 0);
        mPageObjects.push_back(number);
    }
}

void StrategicGuideMenu::AddThumbnail(const std::wstring &source) {
    auto *thumb = new SpriteWithDeletingRes(mScene, source, mPictureX, mPictureY);
    mPageObjects.push_back(thumb);
    // The catcher is listed too, so ClearPage removes it along with its thumbnail.
    mPageObjects.push_back(thumb->GetCatcher());
    // Thumbnails are 97.47 high, so a step of 106 leaves a gap of about 8.5 between them.
    mPictureY += 106;
}

void StrategicGuideMenu::AddText(const std::wstring &step, int index, int page) {
    const bool contents = page == 0;
    // Entries are matched to chapters by order, not by name: the third entry opens the third
    // chapter.
    auto *text = new TextHyperLink(this, contents ? ChapterFirstPage(index) : -1);
    mScene->AddToRender(kGuiLayer, text);
    text->SetMouseEnabled(false);
    // Below the thumbnails the text takes the wide column; beside them the narrow one.
    const bool wide = mPictureY - kThumbHeight / 2 < mTextY;
    // With no thumbnails the limit is 189.322 - 48.735 = 140.587, above the first line at 150, so
    // the text is wide at once. One thumbnail moves it to 246.587, and steps stay narrow until
    // they pass that. With x as the centre, both columns begin at about 252.
    const float x = wide ? 644.484f : 555.054f, width = wide ? 784.665f : 605.805f;
    text->Setup(0, x, mTextY, width, 10);
    SetArial18Font(text);
    text->SetFontSize(17);
    text->mLineSpacing = 1.2f;
    text->mAlignment = 0;
    text->SetText(contents ? step : L"> " + step);
    if (contents) {
        text->SetMouseListener(text);
        text->SetMouseEnabled(text->GetTargetPage() >= 0);
        text->SetFontSize(20);
        text->mAlignment = 1;
        text->SetSize(400, 10);
        // The width is set first because the wrapped height depends on it.
        text->SetSize(400, text->GetWrappedHeight());
        // The 130 puts the first entry at 280, below the contents title at 222; mTextY itself
        // stays without the shift.
        text->SetPos(640, mTextY + 130);
    }
    // Measured after the final font size and width are set, so the next step starts 5 below the
    // wrapped lines of this one.
    mTextY += text->GetWrappedHeight() + 5;
    text->SetAlpha(0);
    text->FadeTo(255, 0.2f, 0);
    mPageObjects.push_back(text);
}

void StrategicGuideMenu::TurnPage(bool forward) {
    const int current = GetCurrentPage();
    // Turning past either end shows the same page again.
    ShowPage(forward ? std::min(current + 1, GetPageCount() - 1) : std::max(current - 1, 0));
}

void StrategicGuideMenu::OnButtonClick(BaseGameObj *button) {
    if (button != mExitButton.Get()) {
        ShowPage(0);
        return;
    }
    // A second exit click during the fade would otherwise start the closing again.
    if (mClosing) return;
    mClosing = true;
    ClearPage();
    FadeTo(0, 0.2f, 0);
    DestroyAfter(0.2);
    // The menu is due to go after 0.2 seconds, and the input layer returns to 0 only after 0.3,
    // when the menu's own time is over.
    mScene->SetInputLayerDelayed(0, 0.3);
    SetGameSceneActive(mGameScene, true);
}

} // namespace Mire
