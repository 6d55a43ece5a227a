/*
 * Runs a four-page album whose photos wait in a box. While the game is not started, ApplyObj waits
 * for the missing face piece; catchers then open the box and the album, in either order. A photo
 * is a pair of objects, the movable photo and its copy lying in the box, and the code shows one of
 * the two at a time. Landed photos go through OnPhotoArrived to RefreshAlbum, which offers the
 * corner or, on page 4, plays the cover animation. Its end frees the seal, and picking that up
 * starts the solve timer.
 */
#include "content/minigames_ch3_bonus/Chapter3_Album_MiniGame.h"

#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "media/MireSfxTable.h"
#include "objects/SceneObjectRecord.h"
#include "scenes/InventoryPanelBase.h"

namespace Mire {

namespace {

constexpr int kStateInPlay = 0, kStateSolved = 1, kStateNotStarted = 2, kStateFinished = 4;
constexpr int kTimerSolve = 0, kTimerLeave = 2;
constexpr int kHintFace = 298, kHintSolved = 299;
// Pages count from 1 here, so the tens digit of a photo is its page: photo 42 belongs to page 4.
// The decoys use 5, which is above every page number.
constexpr int kLastPage = 4;
constexpr int kHomeLayer = 28;
constexpr int kDecoyTens = 5;
constexpr float kOpenSeconds = 0.34f;

const char kCornerPicture[] = "CH3-MorganaChildroom-albumMG_corner-for-all-pages_f";
const char kFacePatch[] = "CH3-MorganaChildroom-albumMG_morgana-mother-face-patch_f";
const char kBoxCover[] = "CH3-MorganaChildroom-albumMG_box-cover-close_f";
const char kClosedAlbum[] = "CH3-MorganaChildroom-albumMG_close-album_f";
const char kBoxCatcher[] = "CATHCER_CLICK_BOX";
const char kAlbumCatcher[] = "CATHCER_CLICK_ALBUM";
const char kButtonPressed[] = "CH3-MorganaChildroom-albumMG_button-pressed_f";
const char kButtonLight[] = "CH3-MorganaChildroom-albumMG_button-light_f";
const char kCover[] = "OPENCOVER_VAO";
const char kSeal[] = "inv_CH3-SEAL_o";
const wchar_t kBoxOpen[] = L"IS_BOX_OPEN";
const wchar_t kAlbumOpen[] = L"IS_ALBUM_OPEN";
const char kTurnPageSfx[] = "CH3-MorganaChildroom/turn_page";

// The pictures of pages 1 to 3 and their texts; page 4 has no picture of its own.
const char *const kPagePictures[3] = {"CH3-MorganaChildroom-albumMG_album-first-page_f",
                                      "CH3-MorganaChildroom-albumMG_album-second-page_f",
                                      "CH3-MorganaChildroom-albumMG_album-third-page_f"};
const char *const kPageTexts[3] = {"TEXT_1", "TEXT_2", "TEXT_3"};

bool HasPart(const std::string &text, const char *part) {
    return text.find(part) != std::string::npos;
}

} // namespace

// ---- ApplyObj

Chapter3_Album_MiniGame::ApplyObj::ApplyObj(Chapter3_Album_MiniGame *owner)
    : MiniGameApplyObj(owner, true), game(owner) {}

// Takes the face piece from the player's hand and starts the game; any other click only shows a
// remark.
void Chapter3_Album_MiniGame::ApplyObj::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (!IsSingleLeftClick(button, clickCount)) return;
    InventoryPanelBase *panel = game->GetInventoryPanel();
    // Without a panel the hand counts as empty, so the panel is certain to exist in the first
    // branch, where it is used unchecked.
    const std::wstring held = panel ? panel->GetHeldItemId() : std::wstring(L"NOTHING");
    if (held == L"CH3-MORGANA-MOTHER-FACE") {
        panel->RemoveHeldItem();
        PlaySfx("CH3-MorganaChildroom/insert_wood");
        CompleteHintTask(game, kHintFace);
        // The patch covers the album only until the face is in place, so it fades out here.
        FadeLinear(game->FindObject(kFacePatch), 0, kOpenSeconds);
        game->SetGameState(kStateInPlay);
        // The object has done its work. Init creates it again only while the stored state is still
        // not started.
        Destroy();
    } else if (held == L"NOTHING") {
        HoMsg::ShowWrongItemRemark(L"bb_there_is_an_item_missing_here", 0);
    } else {
        HoMsg::ShowText(L"bb_you_must_try_something_else", 0);
    }
}

// ---- Chapter3_Album_MiniGame

Chapter3_Album_MiniGame::Chapter3_Album_MiniGame(QuibApp *app, const std::string &parentSceneId)
    : PhotoAlbumMiniGame(app, parentSceneId, 3, kCornerPicture, kHintSolved) {}

BaseGameObj *Chapter3_Album_MiniGame::CreateObject(const std::string &id, const SceneObjectRecord &record) {
    // The scene's own prefix already contains "album", so a test for that word alone would turn
    // every record into a slot.
    if (HasPart(id, "picture-album-")) return MakeSlot(id, record);
    if (HasPart(id, "in-box") && HasPart(id, "_a")) {
        MoveObj *photo = BindPhoto(id, record);
        // Photos get one common home layer in place of the one BindPhoto left them with.
        if (photo) photo->homeLayer = kHomeLayer;
        return photo;
    }
    if (HasPart(id, "in-box") && HasPart(id, "_o")) {
        // A copy is tied to the photo with the same number, so the photo's "_a" record has to be
        // created before the "_o" record; otherwise the copy is refused.
        MoveObj *photo = FindPhoto(PhotoNumberOf(id));
        if (!photo) return RefuseRecord(id);
        auto *copy = new StateObj(this);
        copy->photoNumber = PhotoNumberOf(id);
        copy->photo = photo;
        // Linked both ways: the copy knows its photo, and the photo can show or hide its copy.
        photo->boxCopy = copy;
        copy->Setup(record.layer, record.pos.x, record.pos.y, record.size.x, record.size.y);
        copy->SetImageNarrow(record.image);
        AddToRender(0, copy);
        return copy;
    }
    if (HasPart(id, "button-not-pressed")) {
        resetBtn = new ResetBtn(this, record);
        return resetBtn;
    }
    return PhotoAlbumMiniGame::CreateObject(id, record);
}

void Chapter3_Album_MiniGame::Init() {
    PhotoAlbumMiniGame::Init();
    PlayAmbientMusic(L"Res/Sounds/Music/firehouse_2floor.ogg", true);
    if (TextML *caption = GetTipText()) caption->SetTextKey(L"CH3_Album_MiniGame");
    // Nothing can be reset while the box is closed; opening it turns the button on.
    if (resetBtn && !GetSceneVarBool(kBoxOpen, false)) resetBtn->SetMouseEnabled(false);
    HideObject(kButtonLight, 0);
    HideObject(kCornerPicture, 0);
    // The seal cannot be taken yet. The end of the cover animation or a finished state enables it.
    if (BaseGameObj *seal = FindObject(kSeal)) seal->SetMouseEnabled(false);
    if (BaseGameObj *face = FindObject(kFacePatch)) face->SetAlpha(0);
    if (resetBtn) {
        resetBtn->pressedPicture = FindObject(kButtonPressed);
        resetBtn->lightPicture = FindObject(kButtonLight);
        if (BaseGameObj *light = resetBtn->lightPicture.Get()) light->SetAlpha(0);
        resetBtn->SetHitPolygon("-0.712, -0.653, 0.000, -0.956, 0.692, -0.684, 0.825, 0.298, 0.177, 0.638, "
                                "-0.599, 0.391");
    }
    MakeCorner(683, 342);
    // A photo's home is the spot of its copy in the box, so a returning photo ends exactly where
    // the copy reappears. This must come before RestoreProgress, which moves photos into their
    // slots. A photo without a copy keeps its own home.
    for (MoveObj *photo : photos) {
        if (!photo->boxCopy) continue;
        photo->homeX = photo->boxCopy->mX;
        photo->homeY = photo->boxCopy->mY;
        photo->PutHome();
    }
    EnableSlotsOfPage();
    RefreshAlbum(0);

    switch (GetGameState()) {
    case kStateNotStarted:
        RestoreProgress();
        // Undoes the zero alpha set above, since the patch is visible only until the face is put
        // in.
        if (BaseGameObj *face = FindObject(kFacePatch)) face->SetAlpha(255);
        applyObj = new ApplyObj(this);
        SaveProgress();
        break;
    case kStateInPlay:
        RestoreProgress();
        break;
    case kStateSolved:
        // Already solved: the album is shown with the input blocked and the scene leaves after 0.2
        // seconds.
        SetInputLayer(1);
        RestoreProgress();
        SetTimer(kTimerLeave, 0.2);
        break;
    case kStateFinished:
        RestoreProgress();
        RefreshAlbum(0);
        break;
    default:
        break;
    }
}

// Rebuilds the scene from its variables: first the two covers, then the slots, then which half of
// each photo pair is visible.
void Chapter3_Album_MiniGame::RestoreProgress() {
    if (GetSceneVarBool(kAlbumOpen, false)) {
        HideObject(kClosedAlbum, 0);
        DisableCatcher(kAlbumCatcher);
    }
    if (GetSceneVarBool(kBoxOpen, false)) {
        HideObject(kBoxCover, 0);
        DisableCatcher(kBoxCatcher);
    } else {
        // While the box is closed its contents must be neither visible nor clickable.
        for (MoveObj *photo : photos)
            if (photo->boxCopy) {
                photo->boxCopy->SetAlpha(0);
                photo->boxCopy->SetMouseEnabled(false);
            }
    }
    RestoreSlots();
    // Needs the slots restored first, as it reads slotId. A photo in no slot (-1) is made
    // invisible and its copy stands for it; a photo in a slot is shown and its copy is hidden.
    // Without this the same photo could be seen twice.
    for (MoveObj *photo : photos) {
        if (photo->slotId == -1) {
            photo->SetAlpha(0);
        } else if (photo->boxCopy) {
            photo->boxCopy->SetMouseEnabled(false);
            photo->boxCopy->SetAlpha(0);
        }
    }
    EnableSlotsOfPage();
    RefreshAlbum(0);
}

void Chapter3_Album_MiniGame::OnCatcherClick(const std::string &name, bool) {
    // Each catcher works once: it is disabled as soon as its cover opens, and the scene variable
    // keeps the cover open on later visits.
    if (name == kBoxCatcher) {
        HideObject(kBoxCover, kOpenSeconds);
        DisableCatcher(kBoxCatcher);
        SetSceneVarBool(kBoxOpen, true);
        if (resetBtn) resetBtn->SetMouseEnabled(true);
        for (MoveObj *photo : photos)
            if (photo->boxCopy) {
                FadeLinear(photo->boxCopy, 255, kOpenSeconds);
                photo->boxCopy->SetMouseEnabled(true);
            }
    } else if (name == kAlbumCatcher) {
        HideObject(kClosedAlbum, kOpenSeconds);
        DisableCatcher(kAlbumCatcher);
        // Opening the album makes page 1 the open one. It is set before the slots are enabled and
        // the progress is saved, so that both use the new page.
        page = 1;
        EnableSlotsOfPage();
        SetSceneVarBool(kAlbumOpen, true);
        SaveProgress();
    }
}

// Removes what lies before the open page. On page 3 the loop runs for 0 and 1, hiding two pictures
// and texts, and the photo range is 11 to 23. Page 4 gives three pictures and photos 11 to 33, and
// the bound of 3 keeps the index inside the arrays.
void Chapter3_Album_MiniGame::TakeAwayEarlierPages(float seconds) {
    for (int i = 0; i + 1 < page && i < 3; ++i) {
        HideObject(kPagePictures[i], seconds);
        HideObject(kPageTexts[i], seconds);
    }
    FadeAwayPhotos(11, (page - 1) * 10 + 3, seconds);
}

// Redraws the album for the open page. A skip gets no exemption from the completeness test here,
// which is why Skip fills the slots before it calls this.
void Chapter3_Album_MiniGame::RefreshAlbum(float seconds) {
    const bool complete = IsPageComplete();
    const int state = GetGameState();
    if (!complete) {
        ShowCorner(false);
        HideObject(kCornerPicture, 0);
    } else {
        for (MouseCatchObj *slot : slots)
            slot->SetMouseEnabled(false);
        if (page < kLastPage) {
            ShowCorner(true);
        } else {
            for (MoveObj *photo : photos) {
                photo->SetMouseEnabled(false);
                if (photo->boxCopy) photo->boxCopy->SetMouseEnabled(false);
            }
            // The finished album has no further use for the reset button, so it goes together with
            // its pressed and lit pictures.
            if (resetBtn) {
                resetBtn->SetMouseEnabled(false);
                resetBtn->SetAlpha(0);
                if (BaseGameObj *pressed = resetBtn->pressedPicture.Get()) pressed->SetAlpha(0);
                if (BaseGameObj *light = resetBtn->lightPicture.Get()) light->SetAlpha(0);
            }
            // The album has just been completed or skipped, so the cover animation plays. Outside
            // a replay the finished state is stored at once, and a later visit takes the other
            // branch and shows only the last frame.
            if (state == kStateInPlay || skipped) {
                PlayVertexAnim(kCover, 0);
                PlaySfx("CH3-MorganaChildroom/medal_move");
                if (IsReplay()) {
                    SetInputLayer(1);
                    SetTimer(kTimerLeave, 0.2);
                } else {
                    SetGameState(kStateFinished);
                }
                // Skip has already faded the pages, texts and photos itself, so the page clean-up
                // below is left out.
                if (skipped) return;
            } else {
                ShowVertexAnimLastFrame(kCover, 0);
                // In the finished state the seal may still be waiting and is made clickable; in
                // the solved state it has been taken and is hidden.
                if (BaseGameObj *seal = FindObject(kSeal); seal && state == kStateFinished)
                    seal->SetMouseEnabled(true);
                if (state == kStateSolved) HideObject(kSeal, 0);
            }
        }
    }

    // A page below 1 means the album is not open yet, and nothing is taken away.
    if (page == 1) {
        if (complete) SetPhotosMouse(11, 13, false);
    } else if (page >= 2 && page <= kLastPage) {
        TakeAwayEarlierPages(seconds);
        if (complete && page < kLastPage) SetPhotosMouse(page * 10 + 1, page * 10 + 3, false);
        PlaySfx(kTurnPageSfx);
    }
}

void Chapter3_Album_MiniGame::OnPhotoArrived(MoveObj *photo) {
    // Not flying means the photo has returned home. The pair changes places: the photo vanishes
    // and its copy lies in the box again, ready to be clicked.
    if (!photoFlying) {
        photo->SetLayer(photo->homeLayer);
        photo->SetAlpha(0);
        photo->SetMouseEnabled(false);
        if (photo->boxCopy) {
            photo->boxCopy->SetMouseEnabled(true);
            photo->boxCopy->SetAlpha(255);
        }
        SaveProgress();
        return;
    }
    photoFlying = false;
    if (IsPageComplete()) RefreshAlbum(0);
    SaveProgress();
}

void Chapter3_Album_MiniGame::TurnPage() {
    // A closed album has no page to turn, and the last page stays at 4.
    if (page >= 1 && page < kLastPage) ++page;
    EnableSlotsOfPage();
    RefreshAlbum(kOpenSeconds);
    ShowCorner(false);
    SaveProgress();
}

void Chapter3_Album_MiniGame::Reset() {
    for (MoveObj *photo : photos) {
        // Finished pages are kept. On page 2, photos 11 to 13 stay in place, while those of pages
        // 2 to 4 and the decoys go back.
        if (photo->Tens() < page) continue;
        FadeLinear(photo, 0, 0.2f);
        if (photo->boxCopy) {
            FadeLinear(photo->boxCopy, 255, 0.2f);
            photo->boxCopy->SetMouseEnabled(true);
        }
        photo->PutHome();
        // The mouse goes to the copy in the box, so the invisible photo must not catch clicks.
        photo->SetMouseEnabled(false);
        photo->slotId = -1;
        // A photo on the pointer goes back into the box with the others.
        if (bigObj->carried == photo) bigObj->carried = nullptr;
    }
    EmptyOpenPage();
    EnableSlotsOfPage();
    SaveProgress();
}

// Fills the album as if the player had solved it and then lets RefreshAlbum play the ending. The
// finished pages are not shown one by one.
void Chapter3_Album_MiniGame::Skip() {
    PhotoAlbumMiniGame::Skip();
    skipped = true;
    if (resetBtn) resetBtn->keepOut = true;
    for (MoveObj *photo : photos) {
        if (photo->boxCopy) {
            // Decoys end up lying in the box, visible but dead; the copies of the real photos
            // vanish because those photos now belong to the album.
            photo->boxCopy->SetAlpha(photo->Tens() == kDecoyTens ? 255 : 0);
            photo->boxCopy->SetMouseEnabled(false);
        }
        if (photo->Tens() == kDecoyTens) {
            FreeSlotOf(photo);
            photo->PutHome();
            photo->SetAlpha(0);
        }
        for (MouseCatchObj *slot : slots) {
            // A photo goes to the slot with its own number, 42 to slot 42. Decoys are left out.
            if (photo->Tens() == kDecoyTens || photo->photoId != slot->slotId) continue;
            // Slot and photo each record the other, so both sides are set to keep them in
            // agreement.
            slot->heldPhotoId = photo->photoId;
            photo->slotId = slot->slotId;
            // Only the photos of page 4 are seen sliding in; those of earlier pages fade out,
            // since their pages are gone by then.
            if (photo->Tens() == kLastPage) {
                photo->SlideTo(0, kOpenSeconds, slot->mX, slot->mY);
                photo->SetAlpha(255);
                photo->SetLayer(kCarriedLayer);
            } else {
                FadeLinear(photo, 0, kOpenSeconds);
            }
        }
        photo->SetMouseEnabled(false);
    }
    for (MouseCatchObj *slot : slots)
        slot->SetMouseEnabled(false);
    for (const char *id : kPagePictures)
        HideObject(id, kOpenSeconds);
    for (const char *id : kPageTexts)
        HideObject(id, kOpenSeconds);
    HideObject(kClosedAlbum, kOpenSeconds);
    HideObject(kBoxCover, kOpenSeconds);
    DisableCatcher(kAlbumCatcher);
    DisableCatcher(kBoxCatcher);
    // Stored so that RestoreProgress does not bring the two covers back on the next visit.
    SetSceneVarBool(kAlbumOpen, true);
    SetSceneVarBool(kBoxOpen, true);
    // RefreshAlbum must already find page 4 open with its slots filled, or it would offer a corner
    // or do nothing instead of playing the cover animation.
    page = kLastPage;
    RefreshAlbum(0);
    bigObj->carried = nullptr;
    SaveProgress();
}

// The item's id is not compared: any pick-up in this scene starts the solve timer, with no delay.
void Chapter3_Album_MiniGame::OnItemPickedUp(const std::wstring &) {
    SetTimer(kTimerSolve, 0);
}

// Only now can the seal be taken, so it cannot be clicked while the cover is still moving.
void Chapter3_Album_MiniGame::OnVertexAnimEnd(VertexAnimObj *) {
    if (BaseGameObj *seal = FindObject(kSeal)) seal->SetMouseEnabled(true);
    SetInputLayer(0);
}

} // namespace Mire
