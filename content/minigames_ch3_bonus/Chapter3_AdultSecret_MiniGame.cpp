/*
 * Runs a three-page photo album puzzle from saved progress to solved game. Init hides the
 * pick-ups, restores the slots and branches on the stored game state. After that, each photo that
 * lands goes through OnPhotoArrived, which calls RefreshAlbum once the open page is complete.
 * RefreshAlbum then offers the corner for TurnPage or, on the last page, starts the movie.
 * OnMovieEnd uncovers the pick-ups and OnItemPickedUp starts the solve timer when both are taken.
 * The page number, counted from 0, steers all of this: photos 11 to 14 belong to page 0, 21 to 24
 * to page 1, 31 to 34 to page 2, and 41 to 43 are decoys.
 */
#include "content/minigames_ch3_bonus/Chapter3_AdultSecret_MiniGame.h"

#include "framework/MireProfile.h"
#include "media/MireSfxTable.h"
#include "objects/MovieObj.h"
#include "objects/SceneObjectRecord.h"

#include <string>

namespace Mire {

namespace {

constexpr int kStateInPlay = 0, kStateSolved = 1, kStateNotStarted = 2, kStateFinished = 4;
constexpr int kTimerSolve = 0, kTimerLeave = 2;
constexpr int kHintSolved = 297;
constexpr int kLastPage = 2;

const char kPrefix[] = "CH3-CaveEntrance-AdultSecretMG_";
const char kCornerPicture[] = "CH3-CaveEntrance-AdultSecretMG_corner-for-paper_f";
const char kMovie[] = "BOOK_TRIMM";
const char kBulb[] = "inv_CH3-BULB-INHIBITOR_o";
const char kFigure[] = "inv_CH3-FIGURE-1-SPIDER_o";
const wchar_t kBulbTaken[] = L"Is-BULB-INHIBITOR_taken";
const wchar_t kFigureTaken[] = L"Is-FIGURE-1-SPIDER_taken";

// Record names of what is taken away when a page is turned; the photos are faded separately by
// number.
struct PageParts {
    const char *paper, *corners, *text;
};
// Indexed by the zero-based page, so HidePage accepts 0 to 2 only and does no range check.
const PageParts kPages[3] = {
    {"CH3-CaveEntrance-AdultSecretMG_paper-1-for-photos_f",
     "CH3-CaveEntrance-AdultSecretMG_photo-1-corners-patch_f", "TEXT_1"},
    {"CH3-CaveEntrance-AdultSecretMG_paper-2-for-photos_f",
     "CH3-CaveEntrance-AdultSecretMG_photo-2-corners-patch_f", "TEXT_2"},
    {"CH3-CaveEntrance-AdultSecretMG_paper-3-for-photos_f",
     "CH3-CaveEntrance-AdultSecretMG_photo-3-corners-patch_f", "TEXT_3"},
};

// The angle each photo takes while carried or in a slot, by the part of its record name between
// "photo-" and "_a".
const struct {
    // Joined as prefix, "photo-", part and "_a", so "1-poison13" finds
    // "CH3-CaveEntrance-AdultSecretMG_photo-1-poison13_a". The spelling must match the record
    // exactly, or Init skips the row without a message.
    const char *part;
    float angle;
} kPlacedAngles[] = {
    {"1-inhibitor11", 29.11f},          {"1-tiny-spiders12", -16.26f},     {"1-poison13", -15.36f},
    {"1-pharmacist14", -15.53f},        {"2-entomologist21", -15.63f},     {"2-spiders22", 17.58f},
    {"2-dead-spider23", 117.86f},       {"2-deadman24", 28.89f},           {"3-wedding31", 43.69f},
    {"3-destroyer-machine32", -17.35f}, {"3-santos-killing33", 72.51f},    {"3-machine34", -1.69f},
    {"4-fake-butterfly41", 13.8f},      {"4-fake-strange-man42", -27.72f}, {"4-fake-window43", -1.99f},
};

bool HasPart(const std::string &text, const char *part) {
    return text.find(part) != std::string::npos;
}

} // namespace

Chapter3_AdultSecret_MiniGame::Chapter3_AdultSecret_MiniGame(QuibApp *app, const std::string &parentSceneId)
    : PhotoAlbumMiniGame(app, parentSceneId, 4, kCornerPicture, kHintSolved) {}

BaseGameObj *Chapter3_AdultSecret_MiniGame::CreateObject(const std::string &id,
                                                         const SceneObjectRecord &record) {
    // The first matching test wins. The corner patches, such as "photo-1-corners-patch", also
    // contain "photo-" and are kept out by name, so that they become plain pictures and not
    // movable photos.
    if (HasPart(id, "album")) return MakeSlot(id, record);
    if (HasPart(id, "photo-") && !HasPart(id, "corners")) return BindPhoto(id, record);
    if (HasPart(id, "button-reset_f")) {
        resetBtn = new ResetBtn(this, record);
        return resetBtn;
    }
    return PhotoAlbumMiniGame::CreateObject(id, record);
}

void Chapter3_AdultSecret_MiniGame::Init() {
    PhotoAlbumMiniGame::Init();
    PlayAmbientMusic(L"Res/Sounds/Music/cave_entrance.ogg", true);
    for (const auto &row : kPlacedAngles)
        if (auto *photo =
                dynamic_cast<MoveObj *>(FindObject(kPrefix + std::string("photo-") + row.part + "_a")))
            photo->placedAngle = row.angle;
    // Both pick-ups start hidden; ShowPickUps brings them back only for a finished album.
    HideObject(kBulb, 0);
    HideObject(kFigure, 0);
    if (TextML *caption = GetTipText()) caption->SetTextKey(L"CH3_AdultSecret_MiniGame");
    HideObject(kCornerPicture, 0);
    MakeCorner(683, 370);
    EnableSlotsOfPage();
    RefreshAlbum(0);

    switch (GetGameState()) {
    case kStateNotStarted:
        SetGameState(kStateInPlay);
        break;
    case kStateInPlay:
        RestoreProgress();
        break;
    case kStateSolved:
        // The game is already solved, so the album is shown with the input blocked and the scene
        // leaves after 0.2 seconds.
        SetInputLayer(1);
        RestoreProgress();
        SetTimer(kTimerLeave, 0.2);
        break;
    case kStateFinished:
        RestoreProgress();
        RefreshAlbum(0);
        // The page photos stay out of sight once the movie has been shown. Decoys, whose tens
        // digit is 4, keep their place.
        for (MoveObj *photo : photos)
            if (photo->Tens() < 4) {
                photo->SetAlpha(0);
                photo->SetMouseEnabled(false);
            }
        ShowCorner(false);
        break;
    default:
        break;
    }

    // Must follow the switch, because slotId is known only after the slots are restored. Photos
    // still at home (-1) stay upright; a photo in a slot gets its tilt, and one in its own slot
    // also gets that slot's layer.
    for (MoveObj *photo : photos) {
        if (photo->slotId == -1) continue;
        photo->SetRotation(photo->placedAngle);
        if (photo->slotId == photo->photoId) photo->SetLayer(OwnSlotLayer());
    }
}

void Chapter3_AdultSecret_MiniGame::RestoreProgress() {
    RestoreSlots();
    EnableSlotsOfPage();
    RefreshAlbum(0);
}

void Chapter3_AdultSecret_MiniGame::HidePage(int index, float seconds) {
    const PageParts &parts = kPages[index];
    for (const char *id : {parts.paper, parts.corners, parts.text})
        HideObject(id, seconds);
}

void Chapter3_AdultSecret_MiniGame::ShowPickUps() {
    // A pick-up taken on an earlier visit stays away: shown again it would give its item twice.
    if (!GetSceneVarBool(kBulbTaken, false)) ShowObject(kBulb, 0);
    if (!GetSceneVarBool(kFigureTaken, false)) ShowObject(kFigure, 0);
}

// Brings the picture in line with the page and the game state. It is called on load as well as
// after a move, so it must cope with a page reached directly and not only by turning.
void Chapter3_AdultSecret_MiniGame::RefreshAlbum(float seconds) {
    const bool complete = IsPageComplete();
    const int state = GetGameState();
    // A skipped or finished album passes as complete even if its slots are not filled correctly.
    if (!complete && !skipped && state != kStateFinished) {
        ShowCorner(false);
        HideObject(kCornerPicture, 0);
    } else {
        // A complete page is locked, so its photos can no longer be exchanged.
        for (MouseCatchObj *slot : slots)
            slot->SetMouseEnabled(false);
        if (page < kLastPage) {
            ShowCorner(true);
        } else {
            for (MoveObj *photo : photos)
                photo->SetMouseEnabled(false);
            if (resetBtn) resetBtn->SetMouseEnabled(false);
            if (state == kStateInPlay || skipped) {
                PlayMovie(kMovie, 0);
                SetInputLayer(1);
                // Stored when the movie starts, not when it ends: whoever leaves during the movie
                // finds the pick-ups on the next visit. The local state keeps its old value, and a
                // replay stores nothing here.
                if (!IsReplay()) SetGameState(kStateFinished);
            } else if (state == kStateFinished) {
                ShowPickUps();
                HidePage(kLastPage, 0);
            } else if (state == kStateSolved) {
                HideObject(kBulb, 0);
                HideObject(kFigure, 0);
            }
        }
    }

    // Each later page removes all earlier ones again. Page 2 hides papers 0 and 1 and fades photos
    // 11 to 24, which is what a restored album needs.
    switch (page) {
    case 0:
        if (complete) SetPhotosMouse(11, 14, false);
        break;
    case 1:
        HidePage(0, seconds);
        FadeAwayPhotos(11, 14, seconds);
        if (complete) SetPhotosMouse(21, 24, false);
        break;
    case 2:
        HidePage(0, seconds);
        HidePage(1, seconds);
        FadeAwayPhotos(11, 24, seconds);
        if (complete) SetPhotosMouse(31, 34, false);
        break;
    default:
        break;
    }
}

// The tilt is set at the lift, so a photo is carried at the angle it will have in a slot.
void Chapter3_AdultSecret_MiniGame::OnPhotoLifted(MoveObj *photo) {
    photo->SetRotation(photo->placedAngle);
}

void Chapter3_AdultSecret_MiniGame::OnPhotoArrived(MoveObj *photo) {
    // With photoFlying unset the photo has come back to its home place, so it gets its old layer
    // and stands upright. Otherwise it has landed in a slot.
    if (!photoFlying) {
        photo->SetLayer(photo->homeLayer);
        photo->SetRotation(0);
        SaveProgress();
        return;
    }
    PlaySfx("CH3-CaveEntrance/insert_photo");
    photoFlying = false;
    if (IsPageComplete()) RefreshAlbum(0);
    // Only a photo in the slot of its own number changes its layer; a wrong one or a decoy keeps
    // the layer it has.
    if (photo->slotId == photo->photoId) photo->SetLayer(OwnSlotLayer());
    SaveProgress();
}

void Chapter3_AdultSecret_MiniGame::TurnPage() {
    // The page must change first, since OpenTens and RefreshAlbum read it: going from 0 to 1 makes
    // 2 the open tens digit. On the last page the number stays.
    if (page < kLastPage) ++page;
    EnableSlotsOfPage();
    RefreshAlbum(0.34f);
    ShowCorner(false);
    SaveProgress();
    PlaySfx("CH3-CaveEntrance/page_turn");
}

void Chapter3_AdultSecret_MiniGame::Reset() {
    for (MoveObj *photo : photos) {
        // Photos of finished pages stay. On page 1 the limit is 2, so 11 to 14 are passed over
        // while 21 to 34 and the decoys go home.
        if (photo->Tens() < page + 1) continue;
        FadeLinear(photo, 255, 0.2f);
        photo->PutHome();
        photo->SetMouseEnabled(true);
        photo->slotId = -1;
        // A photo on the pointer goes home with the others instead of jumping back onto the pointer.
        if (bigObj->carried == photo) bigObj->carried = nullptr;
    }
    EmptyOpenPage();
    EnableSlotsOfPage();
    PlaySfx("CH3-CaveEntrance/reset_clasp");
    SaveProgress();
}

void Chapter3_AdultSecret_MiniGame::Skip() {
    PhotoAlbumMiniGame::Skip();
    // Set before RefreshAlbum, which then starts the movie without looking at the slots. The page
    // must be the last one by then too, or only the corner would appear.
    skipped = true;
    for (MoveObj *photo : photos) {
        if (photo->Tens() != 4) continue;
        FreeSlotOf(photo);
        photo->PutHome();
    }
    page = kLastPage;
    RefreshAlbum(0);
    bigObj->carried = nullptr;
    SaveProgress();
}

void Chapter3_AdultSecret_MiniGame::OnItemPickedUp(const std::wstring &itemId) {
    // The flags are scene variables, so the two items may be taken on different visits. The solve
    // timer starts only when both are set.
    if (itemId == L"CH3-BULB-INHIBITOR") SetSceneVarBool(kBulbTaken, true);
    if (itemId == L"CH3-FIGURE-1-SPIDER") SetSceneVarBool(kFigureTaken, true);
    if (GetSceneVarBool(kBulbTaken, false) && GetSceneVarBool(kFigureTaken, false)) SetTimer(kTimerSolve, 0);
}

void Chapter3_AdultSecret_MiniGame::OnMovieEnd(MovieObj *movie) {
    if (!movie || movie != FindMovieObj(kMovie)) return;
    // In a replay the input stays blocked and no pick-ups appear; the scene just leaves.
    if (IsReplay()) {
        SetTimer(kTimerLeave, 0.2);
        return;
    }
    // Undoes the input block that RefreshAlbum set when it started the movie.
    SetInputLayer(0);
    HideObject(kMovie, 0);
    ShowPickUps();
    HidePage(kLastPage, 0);
    for (MoveObj *photo : photos)
        if (photo->photoId < 40) {
            photo->SetAlpha(0);
            photo->SetMouseEnabled(false);
        }
}

} // namespace Mire
