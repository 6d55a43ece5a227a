/*
 * Runs a room of small puzzles whose progress lives in scene variables, with the album's result in
 * a game variable. Clicks check the held item and either advance a variable at once or start a
 * movie or animation through plays; the end events are passed back to plays, which runs the
 * callback that records the step. Refresh methods then redraw room and close-up from the
 * variables, so a variable must be written before its refresh is called. The book is the
 * exception: a live object built when its close-up opens and destroyed when it closes.
 */
#include "content/chapter2_3/Chapter3_MorganaChildroom.h"

#include "content/MiniGameHelpers.h"
#include "content/chapter2_3/StoryShared.h"
#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "gameui/InventoryPanel.h"
#include "gameui/Journal.h"
#include "gameui/MotionCatcher.h"
#include "hints/HintSystem.h"
#include "media/MireSfxTable.h"
#include "objects/Sprite.h"
#include "objects/VertexAnimObj.h"
#include "scenes/CloseUpLoaderBase.h"

namespace Mire {

namespace {

const char kTableCloseUp[] = "CH3-MorganaChildroom-TableCU";
const char kWallCloseUp[] = "CH3-MorganaChildroom-WallBricksCU";
const char kShelfCloseUp[] = "CH3-MorganaChildroom-CyclopediaCU";
const char kBookCloseUp[] = "CH3-MorganaChildroom-CyclopediaCUspider";
const char kLeaflet[] = "CATCHER_LEAFLET";
const char kSpiderAnim[] = "SPIDER_VAO";
const char kPencilMovie[] = "PENCIL_MOVIE";
const char kAlbumWay[] = "CATCHER_MINIGAME";
const char kAlbumClosed[] = "CH3-MorganaChildroom_close-mg-album-patch_f";
const char kAlbumSolved[] = "CH3-MorganaChildroom_without-pictures-mg-album-patch_f";
// Prefix for the book's object ids: adding "corner-left_f" gives
// "CH3-MorganaChildroom-CyclopediaCUspider_corner-left_f".
const std::string kPage = std::string(kBookCloseUp) + "_";

const wchar_t kTableState[] = L"tableState";
// Two spider figures share one item id, so each has its own variable: this one for the figure in
// the wall, the next for the one in the book.
const wchar_t kSpiderState[] = L"spiderState";
const wchar_t kSpiderTaken[] = L"spiderInTaken";

// The values are stored and also serve as the number of patches to hide, so their order and
// numbering must stay in step with kTablePatches.
enum Table { kLeafletUnread = 0, kLeafletRead = 1, kPaperLaid = 2, kSketchDrawn = 3 };
enum Task {
    kTaskFuse = 190,
    kTaskBookSpider = 191,
    kTaskPage = 192,
    kTaskLeaflet = 193,
    kTaskPaper = 194,
    kTaskPencil = 195,
    kTaskSketch = 196,
    kTaskWallSpider = 197
};
enum Note { kNoteSketch = 38, kNoteLeaflet = 39, kNoteAlbum = 44 };
enum Cursor { kCursorWork = 3, kCursorTake = 4 };
// Any value other than these two means the album was entered but not won. The second is also the
// default when the variable has never been written.
constexpr int kAlbumWon = 1;
constexpr int kAlbumNeverEntered = 2;

// Each table state hides the patches of those before it, in the room and in the close-up.
const char *const kTablePatches[] = {"leaflet_f", "without-paper-patch_f", "without-hatching_f"};

struct PageText {
    const wchar_t *key;
    int page;
    float x, y;
};
const PageText kBookTexts[] = {{L"TT_CH2_MORGANACHILDROOM_CYCLOPEDIA_BOOK_TEXT_1", 0, 836, 107},
                               {L"TT_CH2_MORGANACHILDROOM_CYCLOPEDIA_BOOK_TEXT_2", 1, 486, 107}};
constexpr int kPictureDepth = 3;
constexpr int kTextDepth = 4;

void SetCursorKind(HoGameScene *scene, const char *catcherId, int kind) {
    if (MotionCatcher *catcher = FindStepCatcher(scene, catcherId)) catcher->mCursorKind = kind;
}

} // namespace

Chapter3_MorganaChildroom::Chapter3_MorganaChildroom(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true) {}

BookTextImg *Chapter3_MorganaChildroom::GetBook() const {
    return book.GetLive();
}

int Chapter3_MorganaChildroom::GetTableState() const {
    return GetSceneVarIntIn(kTableState, 0, 0, kSketchDrawn);
}

void Chapter3_MorganaChildroom::Init() {
    PlayAmbientMusic(L"Res/Sounds/Music/firehouse_2floor.ogg", true);
    CreateParticleEffect(L"dust_micro_cup", 5, 1, 0);
    book = nullptr;
    RefreshTable(0, false);
    RefreshAlbum(0);
    RefreshCyclopedia();
    RefreshWallBricks(0, false);
}

// ---- refresh

void Chapter3_MorganaChildroom::RefreshTable(float seconds, bool withRemark) {
    if (withRemark) HoMsg::ShowText(L"BB_CH3_MORGANACHILDROOM_TABLECU_OPEN", 0);
    const int state = GetTableState();
    // Keeps the loop below inside kTablePatches: the highest state, 3, hides indexes 0 to 2.
    if (state < kLeafletUnread || state > kSketchDrawn) return;
    const bool open = OpenCloseUp(this, kTableCloseUp) != nullptr;
    // With the paper laid the state is 2, so the leaflet and without-paper patches are hidden and
    // the hatching one stays. The room is always updated, the close-up only if it is open.
    for (int hidden = 0; hidden < state; ++hidden) {
        HideStepObject(this, std::string("CH3-MorganaChildroom_") + kTablePatches[hidden], seconds);
        if (open)
            HideStepObject(this, std::string("CH3-MorganaChildroom-TableCU_") + kTablePatches[hidden],
                           seconds);
    }
    SetInPlay(this, "CATCHER_TABLECU", state != kSketchDrawn);
    if (!open) return;
    // The two middle states wait for an item to be used on the leaflet, hence the work cursor.
    SetCursorKind(this, kLeaflet, state == kLeafletRead || state == kPaperLaid ? kCursorWork : kCursorTake);
    SetInPlay(this, kLeaflet, state != kSketchDrawn);
}

void Chapter3_MorganaChildroom::RefreshAlbum(float seconds) {
    const int state = GetGameVarInt(L"CH3-MorganaChildroom-albumMG_GAME_STATE", kAlbumNeverEntered);
    if (state == kAlbumWon) {
        SetInPlay(this, kAlbumWay, false);
        ShowStepObject(this, kAlbumSolved, seconds);
        HideStepObject(this, kAlbumClosed, seconds);
        Journal::AddNote(kNoteAlbum, true);
        return;
    }
    SetInPlay(this, kAlbumWay, true);
    // Entered once, the album lies open with its pictures missing.
    if (state != kAlbumNeverEntered) HideStepObject(this, kAlbumClosed, seconds);
    HideStepObject(this, kAlbumSolved, seconds);
}

void Chapter3_MorganaChildroom::DestroyBook() {
    // Also fine with no live book: then only the handle is cleared.
    if (BookTextImg *open = book.GetLive()) open->Destroy();
    book = nullptr;
}

void Chapter3_MorganaChildroom::RefreshCyclopedia() {
    if (OpenCloseUp(this, kBookCloseUp)) {
        // The book is built afresh each time, so an earlier one has to go first or two would be in
        // the scene.
        DestroyBook();
        auto *cyclopedia = new BookTextImg(this, "Cyclopedia", this);
        book = cyclopedia;
        AddToRender(0, cyclopedia);
        const auto sprite = [this](const char *part) {
            return dynamic_cast<Sprite *>(FindStepObject(this, kPage + part));
        };
        cyclopedia->SetPageTurnButton(sprite("corner-left_f"), false);
        cyclopedia->SetPageTurnButton(sprite("corner-right_f"), true);
        for (const char *part : {"picture-from-page-1_f", "corner-right-unactive_f"})
            cyclopedia->AddImagePart(FindStepObject(this, kPage + part), 0, kPictureDepth);
        for (const char *part : {"picture-from-page-2_f", "corner-left-unactive_f"})
            cyclopedia->AddImagePart(FindStepObject(this, kPage + part), 1, kPictureDepth);
        // The figure belongs to the second page, index 1, so it comes and goes with that page.
        // OnBookPageChanged() relies on this when it treats any page but 0 as the figure's page
        // found.
        cyclopedia->AddImagePart(FindStepObject(this, "inv_CH3-FIGURE-1-SPIDER_o"), 1, kPictureDepth);
        for (const PageText &text : kBookTexts) {
            cyclopedia->AddTextPart(text.page, text.key, L"FONT_GEORGIA18", 20, text.x, text.y, 312, 0,
                                    kTextDepth);
            // Reaches the text just added as the last entry of mParts, so nothing may be added
            // between the two calls.
            if (BaseGameObj *written = cyclopedia->mParts.back().second.Get()) written->SetLayer(kTextDepth);
        }
        cyclopedia->Open();
    }
    // Outside the block above, so the hints are also settled on entry, when no book is open.
    if (Flag(kSpiderTaken)) {
        CompleteHintTask(this, kTaskPage);
        CompleteHintTask(this, kTaskBookSpider);
    }
}

void Chapter3_MorganaChildroom::RefreshWallBricks(float seconds, bool withRemark) {
    if (withRemark) HoMsg::ShowText(L"BB_CH3_MORGANACHILDROOM_WALLBRICKSCU_OPEN", 0);
    if (GetSceneVarInt(kSpiderState, 0) == 0) {
        SetInPlay(this, "CATCHER_WALLBRICKSCU", true);
        return;
    }
    SetInPlay(this, "CATCHER_WALLBRICKSCU", false);
    HideStepObject(this, "CH3-MorganaChildroom_figure-1-spider-patch_f", seconds);
    if (CloseUpLoaderBase *open = OpenCloseUp(this, kWallCloseUp)) {
        // Faded while the close-up is still the open one: marked closed, it answers no lookups.
        FadeStep(this, kSpiderAnim, 0, seconds);
        // Uses the same duration as the fade, so the close-up goes as the spider vanishes; on
        // entry both take 0 seconds.
        open->CloseAfter(seconds);
    }
}

// ---- catchers

void Chapter3_MorganaChildroom::OnCloseUpCatcherClick(const std::string &name, bool) {
    if (name == kLeaflet)
        ClickLeaflet();
    else if (name == "CATCHER_SPIDER")
        ClickSpider();
}

void Chapter3_MorganaChildroom::ClickLeaflet() {
    const std::wstring held = HeldItem(this);
    // One catcher serves all three steps and the stored state decides what a click means: read the
    // leaflet, lay the paper, then draw. Each successful click moves on by one state at most.
    switch (GetTableState()) {
    case kLeafletUnread:
        Journal::AddNote(kNoteLeaflet, true);
        CompleteHintTask(this, kTaskLeaflet);
        SetSceneVarInt(kTableState, kLeafletRead);
        RefreshTable(0.25f, false);
        break;
    case kLeafletRead:
        if (held == L"NOTHING") {
            HoMsg::ShowWrongItemRemark(L"BB_CH3_MORGANACHILDROOM_TABLE_CU_CLICK_NEED_PAPER", 0);
        } else if (held != L"CH3-TRACING-PAPER") {
            SayWrongItemRemark();
        } else {
            PlaySfx("CH3-MorganaChildroom/insert_paper");
            CompleteHintTask(this, kTaskPaper);
            if (InventoryPanelBase *panel = GetInventoryPanel()) panel->RemoveHeldItem();
            SetSceneVarInt(kTableState, kPaperLaid);
            RefreshTable(0.25f, false);
        }
        break;
    case kPaperLaid:
        if (held == L"NOTHING") {
            HoMsg::ShowWrongItemRemark(L"BB_CH3_MORGANACHILDROOM_TABLE_CU_CLICK_NEED_PENCIL", 0);
        } else if (held != L"CH3-PENCIL") {
            SayWrongItemRemark();
        } else {
            // The pencil is only hidden while the movie plays; SketchTraced() uses it up and
            // stores the new state. Until then the table still counts as having only the paper
            // laid.
            if (auto *panel = dynamic_cast<InventoryPanel *>(GetInventoryPanel())) panel->HideHeldItem(0.25f);
            PlaySfx("CH3-EntomologistHouse/wax_pencil");
            plays.PlayMovie(kPencilMovie, 0, [this] { SketchTraced(); });
        }
        break;
    default:
        break;
    }
}

void Chapter3_MorganaChildroom::ClickSpider() {
    // Once the spider is out, further clicks do nothing, so the figure cannot be given twice.
    if (GetSceneVarInt(kSpiderState, 0) != 0) return;
    const std::wstring held = HeldItem(this);
    if (held == L"NOTHING")
        return HoMsg::ShowWrongItemRemark(L"BB_CH3_MORGANACHILDROOM_WALLBRICKS_CU_CLICK", 0);
    if (held != L"CH3-PLIERS") return SayWrongItemRemark();
    PlaySfx("CH3-MorganaChildroom/spider_pliers");
    if (auto *panel = dynamic_cast<InventoryPanel *>(GetInventoryPanel())) panel->HideHeldItem(0.25f);
    if (!OpenCloseUp(this, kWallCloseUp)) return;
    // The spider comes out in front of the brick that hid it.
    SetLayerOf(this, kSpiderAnim, 4);
    SetLayerOf(this, "CH3-MorganaChildroom-WallBricksCU_spider-vao-patch_f", 3);
    plays.PlayVertexAnim(kSpiderAnim, 0, [this] { SpiderPulledOut(); });
}

// ---- ends of the drawing and of the spider

void Chapter3_MorganaChildroom::OnMovieEnd(MovieObj *movie) {
    plays.OnMovieEnd(movie);
}

void Chapter3_MorganaChildroom::OnVertexAnimEnd(VertexAnimObj *obj) {
    plays.OnVertexAnimEnd(obj);
}

void Chapter3_MorganaChildroom::SketchTraced() {
    plays.ReturnInput();
    HoMsg::ShowWrongItemRemark(L"BB_CH3_MORGANACHILDROOM_TABLECU_AFTER_DRAW", 0);
    if (HintSystem *hints = HintsOf(this))
        hints->OpenPathBothWays(L"CH3-ForestTrail", L"CH1-StreetBeforeStation");
    // A game variable rather than a scene one, because the trail in another scene depends on it;
    // kTableState below records the same step for this room.
    SetGameVarInt(StoryKeys::kSketchTraced, 1);
    Journal::AddNote(kNoteSketch, true);
    SetCursor(L"ANIM_CURSOR_ARROW", 28, 29);
    // The pencil is used up.
    UseUpOrGiveBack(this, true);
    SetSceneVarInt(kTableState, kSketchDrawn);
    // Needs the state stored just above, and comes before the close-up is closed so that its
    // patches are updated too.
    RefreshTable(0.25f, false);
    CompleteHintTask(this, kTaskPencil);
    CompleteHintTask(this, kTaskSketch);
    CloseCloseUpIfOpen(this, kTableCloseUp);
}

void Chapter3_MorganaChildroom::SpiderPulledOut() {
    // Stored first because RefreshWallBricks() reads it: with 0 still there it would put the
    // catcher back in play and leave the close-up open.
    SetSceneVarInt(kSpiderState, 1);
    // The pliers are used up.
    UseUpOrGiveBack(this, true);
    if (InventoryPanelBase *panel = GetInventoryPanel())
        panel->AddItem(L"CH3-FIGURE-1-SPIDER", 0, 0, 0, 0, false);
    CompleteHintTask(this, kTaskWallSpider);
    FadeStep(this, kSpiderAnim, 0, 0.25f);
    RefreshWallBricks(0.25f, false);
    // Input returns after the same quarter second that the fade and the closing of the close-up
    // take.
    plays.ReturnInput(0.25);
}

// ---- close-ups, items and the book

void Chapter3_MorganaChildroom::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId == kTableCloseUp)
        RefreshTable(0, true);
    else if (closeUpId == kWallCloseUp)
        RefreshWallBricks(0, true);
    else if (closeUpId == kBookCloseUp)
        RefreshCyclopedia();
    else if (closeUpId == kShelfCloseUp)
        HoMsg::ShowText(L"BB_CH3_MORGANACHILDROOM_CYCLOPEDIACU_OPEN", 0);
}

void Chapter3_MorganaChildroom::OnCloseUpClosed(const std::string &closeUpId) {
    // Leaves nothing of the book behind, so GetBook() gives null until the close-up is opened
    // again.
    if (closeUpId == kBookCloseUp) DestroyBook();
}

void Chapter3_MorganaChildroom::OnItemPickedUp(const std::wstring &itemId) {
    if (itemId == L"CH3-BICKFORD-FUSE") {
        CompleteHintTask(this, kTaskFuse);
    } else if (itemId == L"CH3-FIGURE-1-SPIDER") {
        CompleteHintTask(this, kTaskBookSpider);
        CompleteHintTask(this, kTaskPage);
        SetFlag(kSpiderTaken);
    }
}

void Chapter3_MorganaChildroom::OnBookPageChanged(BookTextImg *turned, int page) {
    // A page change from a book that has since been replaced is ignored.
    if (turned != book.Get()) return;
    // Turning to page 1 completes the page hint; turning back to page 0 without the figure reopens
    // it, since the player must find the page again. Once the figure is taken it stays complete.
    if (page != 0)
        CompleteHintTask(this, kTaskPage);
    else if (!Flag(kSpiderTaken))
        ReopenHintTask(this, kTaskPage);
}

} // namespace Mire
