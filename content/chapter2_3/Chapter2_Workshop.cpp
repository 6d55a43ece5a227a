/*
 * Leads from the folding table to the pump under the floor, with saved flags marking how far the
 * player has come. The handle unfolds the table, the unfolded table opens the way to its
 * mini-game, and the win, read on the next entry, opens the hatch. Init therefore takes the game's
 * result before it runs the two refreshes that depend on it. Santos's papers stand apart: a book
 * is built when their close-up opens and destroyed when it closes.
 */
#include "content/chapter2_3/Chapter2_Workshop.h"

#include "content/HostedMiniGame.h"
#include "content/MiniGameHelpers.h"
#include "framework/MireProfile.h"
#include "gameui/BookTextImg.h"
#include "gameui/HoMsg.h"
#include "gameui/Journal.h"
#include "hints/HintSystem.h"
#include "media/MireSfxTable.h"
#include "objects/MovieObj.h"
#include "objects/Sprite.h"
#include "objects/Text.h"
#include "objects/VertexAnimObj.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/InventoryPanelBase.h"

namespace Mire {

namespace {

const char kTableCloseUp[] = "CH2-Workshop-FoldingTableCU";
const char kPapersCloseUp[] = "CH2-Workshop-SantosPapersCU";
const char kTableGame[] = "CH2-Workshop-MG-table";
const char kTableGameWay[] = "CATCHER_MG_TABLE";
const char kPump[] = "inv_CH2-PUMP_o";
const char kPumpHatch[] = "PompaLuk_VAO";
const char *const kFlaps[] = {"DvercaRight01_VAO", "DvercaLeft01_VAO"};

enum Task { kTaskHandle = 113, kTaskSearch = 114, kTaskPump = 115 };
constexpr int kPapersNote = 17;
constexpr int kGameWon = 1;

// A text block with its page, position and width. Page 1 carries two blocks side by side: the
// first begins at x 634 and is 250 wide, so it ends at 884, short of the second at 907.
struct PageText {
    const wchar_t *key;
    int page;
    float x, y, width;
};
const PageText kPapersTexts[] = {{L"TT_CH2_WORKSHOP_SANTOSPAPERS_TEXT_1", 0, 907, 138, 236},
                                 {L"TT_CH2_WORKSHOP_SANTOSPAPERS_TEXT_2", 1, 634, 143, 250},
                                 {L"TT_CH2_WORKSHOP_SANTOSPAPERS_TEXT_3", 1, 907, 138, 236}};
constexpr int kBookDepth = 3;

} // namespace

Chapter2_Workshop::Chapter2_Workshop(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true) {}

BookTextImg *Chapter2_Workshop::GetBook() const {
    return book.GetLive();
}

void Chapter2_Workshop::Init() {
    PlayAmbientMusic(L"Res/Sounds/Music/ingeneer_laboratory.ogg", true);
    CreateParticleEffect(L"dust_micro_cup", 5, 1, 0);

    // Only the win has a consequence here; the other states are merely noted once.
    if (HostedMiniGame(kTableGame, kTableGameWay).TakeNewLogState() == kGameWon) {
        // The result is taken as new only once, so the win is copied into a flag that the
        // refreshes can read on every later entry.
        SetFlag(L"IS_MG_TABLE_WIN");
        if (HintSystem *hints = HintsOf(this)) hints->ReopenTask(kTaskPump);
    }
    book = nullptr;
    RefreshFoldingTable(false);
    RefreshFloorHatch();

    // The finished search is known from a game variable, not a scene flag; its way is closed again
    // on each entry.
    if (GetGameVarInt(L"CH2-Workshop-HO_complete_no_object_name", 0) != 0) {
        SetInPlay(this, "CATHCER_HO", false);
        CompleteHintTask(this, kTaskSearch);
    }
}

// ---- refresh

void Chapter2_Workshop::RefreshFoldingTable(bool withRemark) {
    if (withRemark) HoMsg::ShowText(L"BB_CH2_WORK_SHOP_TABLE_CU_OPEN", 0);
    SetInPlay(this, kTableGameWay, false);
    if (!Flag(L"IS_TABLE_OPEN")) return;
    HideStepObject(this, "CH2-Workshop_close-table_f", 0);
    SetInPlay(this, "CATCHER_TABLE_CU", false);
    if (!Flag(L"IS_MG_TABLE_WIN")) SetInPlay(this, kTableGameWay, true);
    if (CloseUpLoaderBase *open = OpenCloseUp(this, kTableCloseUp)) open->Close();
}

// May run twice after the win. The first run marks the hatch as played, starts the animations and
// returns with the pump still hidden. The pump hatch's end calls it again, and that run hides the
// flaps, holds the hatch at its last frame and shows the pump unless it was taken. Later entries
// go straight to the second part.
void Chapter2_Workshop::RefreshFloorHatch() {
    HideStepObject(this, kPump, 0);
    if (!Flag(L"IS_MG_TABLE_WIN")) return;
    SetInPlay(this, "CATHCER_SHUT", false);
    if (!Flag(L"HAS_VAO_PUMP_BEEN_PLAIED")) {
        // Marked before the hatch opens: without its animation the pump hatch's play ends at once and
        // refreshes the hatch again, which must then find it open.
        SetFlag(L"HAS_VAO_PUMP_BEEN_PLAIED");
        // The flaps are played by the scene itself and nobody waits for them; only the pump
        // hatch's animation decides when the pump appears.
        for (const char *flap : kFlaps)
            PlayVertexAnim(flap, 0);
        PlaySfx("CH2-Workshop/open_floor_door");
        plays.PlayVertexAnim(kPumpHatch, 0, [this] {
            SetInputLayer(0);
            RefreshFloorHatch();
        });
        return;
    }
    for (const char *flap : kFlaps)
        HideStepObject(this, flap, 0);
    ShowVertexAnimLastFrame(kPumpHatch, 0);
    if (!Flag(L"IS_PUMP_TAKEN")) ShowStepObject(this, kPump, 0);
}

// ---- the papers

void Chapter2_Workshop::DestroyBook() {
    if (BookTextImg *open = book.GetLive()) open->Destroy();
    book = nullptr;
}

void Chapter2_Workshop::OpenSantosPapers() {
    HoMsg::ShowText(L"BB_CH2_WORK_SHOP_BOOK_CU_OPEN", 0);
    DestroyBook();
    auto *papers = new BookTextImg(this, "SantosPapers", nullptr);
    AddToRender(0, papers);
    book = papers;
    // Gives null when the object is missing or is not a sprite.
    const auto sprite = [this](const char *id) { return dynamic_cast<Sprite *>(FindStepObject(this, id)); };
    papers->SetPageTurnButton(sprite("CH2-Workshop-SantosPapersCU_corner-left_f"), false);
    papers->SetPageTurnButton(sprite("CH2-Workshop-SantosPapersCU_corner-right_f"), true);
    papers->AddImagePart(FindStepObject(this, "CH2-Workshop-SantosPapersCU_pictures-first-page_f"), 0, kBookDepth);
    papers->AddImagePart(FindStepObject(this, "CH2-Workshop-SantosPapersCU_corner-right1_f"), 0, kBookDepth);
    papers->AddImagePart(FindStepObject(this, "CH2-Workshop-SantosPapersCU_corner-left1_f"), 1, kBookDepth);
    for (const PageText &text : kPapersTexts) {
        papers->AddTextPart(text.page, text.key, L"FONT_SEGOE_PRINT20", 19, text.x, text.y, text.width, 0,
                            kBookDepth);
        // Santos's hand runs left-aligned and closer than a printed page's.
        if (auto *written = dynamic_cast<TextML *>(papers->mParts.back().second.Get())) {
            written->mAlignment = 0;
            written->SetLetterSpacing(1.5f);
            written->mLineSpacing = 0.9f;
        }
    }
    papers->Open();
}

// ---- events

void Chapter2_Workshop::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId == kTableCloseUp)
        RefreshFoldingTable(true);
    else if (closeUpId == kPapersCloseUp)
        OpenSantosPapers();
}

void Chapter2_Workshop::OnCloseUpClosed(const std::string &closeUpId) {
    if (closeUpId != kPapersCloseUp) return;
    Journal::AddNote(kPapersNote, true);
    DestroyBook();
}

void Chapter2_Workshop::OnItemPickedUp(const std::wstring &itemId) {
    if (itemId != L"CH2-PUMP") return;
    // RefreshFloorHatch reads this flag; without it the pump would lie in the hatch again on the
    // next entry.
    SetFlag(L"IS_PUMP_TAKEN");
    CompleteHintTask(this, kTaskPump);
}

void Chapter2_Workshop::OnCatcherClick(const std::string &name, bool) {
    if (name == "CATHCER_SHUT") HoMsg::ShowWrongItemRemark(L"BB_CE_MUSEUM_SHUT", 0);
}

void Chapter2_Workshop::OnCloseUpCatcherClick(const std::string &name, bool) {
    if (name != "CATHCER_TABLE_CLOSED") return;
    // The handle must be in hand; anything else gets a remark and changes nothing.
    if (HeldItem(this) != L"CH2-HANDLE-WITH-WHEEL") {
        AnswerUnusedItem(this, L"BB_CH2_WORK_SHOP_CLOSED_TABLE_CLICK");
        return;
    }
    PlaySfx("CH2-Workshop/lever_insert");
    if (InventoryPanelBase *panel = GetInventoryPanel()) panel->RemoveHeldItem();
    CompleteHintTask(this, kTaskHandle);
    SetCursor(L"ANIM_CURSOR_ARROW", 28, 29);
    // Set before the movie because the refresh at its end reads it: an unset flag would make that
    // refresh return early, leaving the close-up open and the game out of reach.
    SetFlag(L"IS_TABLE_OPEN");
    // The table unfolds with the scene shut; its end closes the close-up (at once without the movie).
    plays.PlayMovie("MEHANIZM_MOVIE", 0, [this] {
        SetInputLayer(0);
        RefreshFoldingTable(false);
    });
}

void Chapter2_Workshop::OnMovieEnd(MovieObj *movie) {
    plays.OnMovieEnd(movie);
}

void Chapter2_Workshop::OnVertexAnimEnd(VertexAnimObj *obj) {
    plays.OnVertexAnimEnd(obj);
}

} // namespace Mire
