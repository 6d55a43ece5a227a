/*
 * Carries an album's photos between their home places and its numbered slots: one click lifts a
 * photo, the full-scene area moves it with the pointer, a second click drops it. The pairing is
 * held from both sides, the slot's heldPhotoId and the photo's slotId, with -1 for none, and the
 * two have to change together. A drop or a trip home raises the input layer to 1, and the end of
 * the move sets it back to 0 before the album's own OnPhotoArrived decides what follows. Slots and
 * photos must be made from their records before RestoreSlots can pair them from the saved
 * variables.
 */
#include "content/minigames_ch3_bonus/PhotoAlbumMiniGame.h"

#include "framework/MireProfile.h"
#include "objects/SceneObjectRecord.h"
#include "platform/KLog.h"
#include "platform/MireString.h"

namespace Mire {

namespace {

constexpr int kStateSolved = 1;
constexpr int kTimerSolve = 0, kTimerLeave = 2;
constexpr int kReplaySlot = 3;
// Lower layers lie in front: slots on 3 cover the carried photo on 4 and the placed ones on 5. A
// click with a photo held over an enabled slot therefore meets the slot first, and elsewhere the
// photo itself.
constexpr int kSlotLayer = 3;
constexpr float kPhotoSpeed = 15;
constexpr float kCornerFade = 0.2f;

} // namespace

// ---- MoveObj

PhotoAlbumMiniGame::MoveObj::MoveObj(PhotoAlbumMiniGame *owner) : MiniGamePiece(owner), game(owner) {}

void PhotoAlbumMiniGame::MoveObj::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (IsSingleLeftClick(button, clickCount)) game->OnPhotoClicked(this);
}

// Ends a flight into a slot as well as one home, and undoes the input layer that OnSlotClicked or
// SendHome raised. After a skip the arrival is only saved, so OnPhotoArrived does not run for
// photos still moving then.
void PhotoAlbumMiniGame::MoveObj::OnMoveDone() {
    game->SetInputLayer(0);
    if (game->skipped) {
        game->SaveProgress();
        return;
    }
    game->OnPhotoArrived(this);
}

void PhotoAlbumMiniGame::MoveObj::OnMouseEnter(BaseGameObj *) {
    ShowWorkCursor(mScene);
}

void PhotoAlbumMiniGame::MoveObj::OnMouseLeave(BaseGameObj *) {
    ShowArrowCursor(mScene);
}

void PhotoAlbumMiniGame::MoveObj::PutHome() {
    SetPos(homeX, homeY);
    SetLayer(homeLayer);
}

// ---- StateObj

PhotoAlbumMiniGame::StateObj::StateObj(PhotoAlbumMiniGame *owner) : MiniGamePiece(owner), game(owner) {}

// A box picture answers every button and every click count.
void PhotoAlbumMiniGame::StateObj::OnMouseDown(BaseGameObj *, float, float, int, int) {
    // Without a photo behind it the picture ignores the click. Otherwise picture and photo change
    // places: the photo becomes visible at the picture's position and takes the mouse, while the
    // picture turns invisible and gives the mouse up, so the two never show together.
    if (!photo) return;
    game->bigObj->carried = photo;
    photo->SetLayer(kCarriedLayer);
    photo->SetAlpha(255);
    photo->SetMouseEnabled(true);
    SetMouseEnabled(false);
    SetAlpha(0);
    photo->SetPos(mX, mY);
}

void PhotoAlbumMiniGame::StateObj::OnMouseEnter(BaseGameObj *) {
    ShowWorkCursor(mScene);
}

void PhotoAlbumMiniGame::StateObj::OnMouseLeave(BaseGameObj *) {
    ShowArrowCursor(mScene);
}

// ---- MouseCatchObj

PhotoAlbumMiniGame::MouseCatchObj::MouseCatchObj(PhotoAlbumMiniGame *owner, const SceneObjectRecord &record,
                                                 int number)
    : BaseGameObj(owner), game(owner), slotId(number) {
    Setup(kSlotLayer, record.pos.x, record.pos.y, 100, 100);
    owner->AddToRender(0, this);
    SetMouseListener(this);
    SetMouseBlocking(true);
}

void PhotoAlbumMiniGame::MouseCatchObj::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (IsSingleLeftClick(button, clickCount)) game->OnSlotClicked(this);
}

void PhotoAlbumMiniGame::MouseCatchObj::OnMouseEnter(BaseGameObj *) {
    const bool carrying = game->bigObj->carried != nullptr;
    const bool empty = heldPhotoId == -1;
    // Equal values mean that a click would do something: carrying over an empty slot (true, true)
    // drops, and empty-handed over a full one (false, false) lifts. In the two mixed cases the
    // cursor stays as it is.
    if (carrying == empty) ShowWorkCursor(mScene);
}

void PhotoAlbumMiniGame::MouseCatchObj::OnMouseLeave(BaseGameObj *) {
    ShowArrowCursor(mScene);
}

// ---- BigObj

PhotoAlbumMiniGame::BigObj::BigObj(PhotoAlbumMiniGame *owner) : BaseGameObj(owner) {
    // Centred on x 640 with a width of 1280, the area spans 0 to 1280. It must not block the
    // mouse, or the slots and photos behind it would get no clicks.
    Setup(0, 640, 300, 1280, 645);
    owner->AddToRender(0, this);
    SetMouseListener(this);
    SetMouseBlocking(false);
}

void PhotoAlbumMiniGame::BigObj::OnMouseMove(BaseGameObj *, float x, float y) {
    if (carried) carried->SetPos(x, y);
}

// ---- CornerCatcher

PhotoAlbumMiniGame::CornerCatcher::CornerCatcher(PhotoAlbumMiniGame *owner, float x, float y)
    : BaseGameObj(owner), game(owner) {
    Setup(1, x, y, 300, 320);
    owner->AddToRender(0, this);
    SetMouseListener(this);
    SetMouseBlocking(true);
}

void PhotoAlbumMiniGame::CornerCatcher::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (IsSingleLeftClick(button, clickCount)) game->TurnPage();
}

void PhotoAlbumMiniGame::CornerCatcher::OnMouseEnter(BaseGameObj *) {
    ShowWorkCursor(mScene);
    game->ShowObject(game->cornerPictureId, kCornerFade);
}

void PhotoAlbumMiniGame::CornerCatcher::OnMouseLeave(BaseGameObj *) {
    ShowArrowCursor(mScene);
    game->HideObject(game->cornerPictureId, kCornerFade);
}

// ---- ResetBtn

PhotoAlbumMiniGame::ResetBtn::ResetBtn(PhotoAlbumMiniGame *game, const SceneObjectRecord &record)
    : MiniGameResetButton(game, record, [game] { game->Reset(); }) {}

// ---- PhotoAlbumMiniGame

PhotoAlbumMiniGame::PhotoAlbumMiniGame(QuibApp *app, const std::string &parentSceneId, int perPage,
                                       std::string cornerPicture, int solvedTask)
    : MiniGameSceneBase(app, parentSceneId, true), cornerPictureId(std::move(cornerPicture)),
      photosPerPage(perPage), solvedHintTask(solvedTask) {
    // The photos exist before any record is read, so that a record can look its photo up by
    // number. They are not yet in the scene; bound notes for each index whether BindPhoto has put
    // it there.
    bigObj = new BigObj(this);
    for (int i = 0; i < kPhotoCount; ++i)
        photos.push_back(new MoveObj(this));
    bound.assign(photos.size(), false);
}

PhotoAlbumMiniGame::~PhotoAlbumMiniGame() {
    // A photo joins the scene (which ends it) when its record binds it; one that the scene file lacks
    // never does and is ours to end.
    for (size_t i = 0; i < photos.size(); ++i)
        if (!bound[i]) delete photos[i];
}

// With four photos to a page, for example, 23 gives tens 2 and units 3, so index (2 - 1) * 4 + 2 =
// 6. Units above the page size are refused because they would run into the next page: 25 would
// give 8, the index of 31. Number 44 gives 15, one past the last photo, and so -1.
int PhotoAlbumMiniGame::IndexOfNumber(int number) const {
    const int tens = number / 10, units = number % 10;
    if (tens < 1 || units < 1 || units > photosPerPage) return -1;
    const int index = (tens - 1) * photosPerPage + (units - 1);
    return index < kPhotoCount ? index : -1;
}

int PhotoAlbumMiniGame::PhotoNumberOf(const std::string &id) const {
    // The helper's result is one below the number written in the name, hence the + 1 here and in
    // MakeSlot.
    const int number = GetTwoDigitIndexFromName(id) + 1;
    return IndexOfNumber(number) >= 0 ? number : 0;
}

PhotoAlbumMiniGame::MoveObj *PhotoAlbumMiniGame::FindPhoto(int number) const {
    const int index = IndexOfNumber(number);
    return index >= 0 ? photos[size_t(index)] : nullptr;
}

std::nullptr_t PhotoAlbumMiniGame::RefuseRecord(const std::string &id) const {
    // Two digits past the fifteen photos would index beyond them, and a second record of a number would
    // put one photo into the scene twice: the record stays a plain picture.
    KLog::write("%s: the record \"%s\" names no photo", GetSceneId().c_str(), id.c_str());
    return nullptr;
}

PhotoAlbumMiniGame::MoveObj *PhotoAlbumMiniGame::BindPhoto(const std::string &id,
                                                           const SceneObjectRecord &record) {
    const int number = PhotoNumberOf(id);
    const int index = IndexOfNumber(number);
    MoveObj *photo = index >= 0 && !bound[size_t(index)] ? photos[size_t(index)] : nullptr;
    if (!photo) return RefuseRecord(id);
    // The number is set only here. A photo without a record keeps 0 and so stays outside number
    // ranges that start at 11.
    photo->photoId = number;
    photo->SetPos(record.pos.x, record.pos.y);
    photo->SetSize(record.size.x, record.size.y);
    photo->SetLayer(record.layer);
    photo->SetImageNarrow(record.image);
    AddToRender(0, photo);
    bound[size_t(index)] = true;
    photo->homeX = record.pos.x;
    photo->homeY = record.pos.y;
    photo->homeLayer = record.layer;
    return photo;
}

PhotoAlbumMiniGame::MouseCatchObj *PhotoAlbumMiniGame::MakeSlot(const std::string &id,
                                                                const SceneObjectRecord &record) {
    // A name that yields a negative number gives slot 0, whose tens digit 0 belongs to no photo
    // number.
    auto *slot = new MouseCatchObj(this, record, std::max(0, GetTwoDigitIndexFromName(id) + 1));
    slots.push_back(slot);
    return slot;
}

void PhotoAlbumMiniGame::MakeCorner(float x, float y) {
    corner = new CornerCatcher(this, x, y);
}

bool PhotoAlbumMiniGame::IsReplay() const {
    return Profile::GetInstance()->GetSaveSlot() == kReplaySlot;
}

// The variables are keyed by the photo's index, not its number: with four to a page, CurPos-6
// holds the slot of photo 23, or -1 when it stands in none.
void PhotoAlbumMiniGame::SaveProgress() {
    SetSceneVarInt(L"PROCESS_STATE", page);
    for (size_t i = 0; i < photos.size(); ++i)
        SetSceneVarInt(FormatString(L"CurPos-%d", int(i)), photos[i]->slotId);
}

void PhotoAlbumMiniGame::EnableSlotsOfPage() {
    const int tens = OpenTens();
    // Slot 23 belongs to tens 2, as 23 / 10 is 2. The test for tens >= 0 turns every slot off
    // while no page is open.
    for (MouseCatchObj *slot : slots)
        slot->SetMouseEnabled(tens >= 0 && slot->slotId / 10 == tens);
}

bool PhotoAlbumMiniGame::IsPageComplete() const {
    const int tens = OpenTens();
    if (tens < 0) return false;
    // Each slot of the page must hold the photo of its own number; an empty slot (-1) or a decoy
    // fails the comparison.
    for (const MouseCatchObj *slot : slots)
        if (slot->slotId / 10 == tens && slot->heldPhotoId != slot->slotId) return false;
    return true;
}

void PhotoAlbumMiniGame::ShowCorner(bool on) {
    if (corner) corner->SetMouseEnabled(on);
}

// Clears the slots' side only. The photos keep their slotId, so whoever empties a page also has to
// deal with the photos that stood there.
void PhotoAlbumMiniGame::EmptyOpenPage() {
    const int tens = OpenTens();
    for (MouseCatchObj *slot : slots)
        if (slot->slotId / 10 == tens) slot->heldPhotoId = -1;
    ShowCorner(false);
    HideObject(cornerPictureId, 0);
}

void PhotoAlbumMiniGame::RestoreSlots() {
    page = GetSceneVarInt(L"PROCESS_STATE", 0);
    for (size_t i = 0; i < photos.size(); ++i) {
        MoveObj *photo = photos[i];
        photo->slotId = GetSceneVarInt(FormatString(L"CurPos-%d", int(i)), -1);
        // -1 is also the default for a variable never saved, so in a new game all photos stay
        // where their records put them.
        if (photo->slotId == -1) continue;
        for (MouseCatchObj *slot : slots) {
            if (slot->slotId != photo->slotId) continue;
            photo->SetPos(slot->mX, slot->mY);
            slot->heldPhotoId = photo->photoId;
            photo->SetLayer(kInSlotLayer);
        }
    }
}

void PhotoAlbumMiniGame::FreeSlotOf(MoveObj *photo) {
    if (photo->slotId == -1) return;
    // Only a slot that still holds this photo is emptied: the skip may already have given the slot to
    // its own photo before it sends the decoy that stood there home.
    for (MouseCatchObj *slot : slots)
        if (slot->slotId == photo->slotId) {
            if (slot->heldPhotoId == photo->photoId) slot->heldPhotoId = -1;
            break;
        }
    photo->slotId = -1;
}

// The photo should have left its slot already, since slotId is not touched here and is saved as it
// stands. Input layer 1 lasts until OnMoveDone, which the move has to reach.
void PhotoAlbumMiniGame::SendHome(MoveObj *photo) {
    bigObj->carried = nullptr;
    SetInputLayer(1);
    photo->MoveTo(kPhotoSpeed, true, photo->homeX, photo->homeY);
    SaveProgress();
}

void PhotoAlbumMiniGame::FadeAwayPhotos(int from, int to, float seconds) {
    for (MoveObj *photo : photos)
        if (photo->photoId >= from && photo->photoId <= to) {
            FadeLinear(photo, 0, seconds);
            photo->SetMouseEnabled(false);
        }
}

void PhotoAlbumMiniGame::SetPhotosMouse(int from, int to, bool on) {
    for (MoveObj *photo : photos)
        if (photo->photoId >= from && photo->photoId <= to) photo->SetMouseEnabled(on);
}

void PhotoAlbumMiniGame::OnPhotoClicked(MoveObj *photo) {
    if (bigObj->carried) {
        SendHome(photo);
        return;
    }
    if (photo->slotId == -1 && !TakesPhotoFromOutsideSlot(photo)) {
        SaveProgress();
        return;
    }
    bigObj->carried = photo;
    photo->SetLayer(kCarriedLayer);
    // Called before FreeSlotOf, so an album's override can still read from slotId which slot the
    // photo is leaving.
    OnPhotoLifted(photo);
    FreeSlotOf(photo);
    SaveProgress();
}

void PhotoAlbumMiniGame::OnSlotClicked(MouseCatchObj *slot) {
    MoveObj *carried = bigObj->carried;
    // The slot is claimed when the flight starts, not when it ends, so the save below already
    // records the photo in its new slot even if the scene is left during the flight.
    if (carried && slot->heldPhotoId == -1) {
        carried->MoveTo(kPhotoSpeed, true, slot->mX, slot->mY);
        photoFlying = true;
        SetInputLayer(1);
        slot->heldPhotoId = carried->photoId;
        carried->slotId = slot->slotId;
        carried->SetLayer(kInSlotLayer);
        bigObj->carried = nullptr;
    } else if (!carried && slot->heldPhotoId != -1) {
        MoveObj *photo = FindPhoto(slot->heldPhotoId);
        if (!photo) return;
        bigObj->carried = photo;
        photo->SetLayer(kCarriedLayer);
        photo->slotId = -1;
        // Both sides are cleared directly, as the slot is known here and needs no search through
        // FreeSlotOf. A click with a photo held over a full slot matches no branch and only saves
        // the unchanged state.
        slot->heldPhotoId = -1;
    } else if (!carried) {
        return;
    }
    SaveProgress();
}

void PhotoAlbumMiniGame::OnTimer(int timerId) {
    MiniGameSceneBase::OnTimer(timerId);
    // The solved state is set and saved before the leave timer starts, so leaving during the wait
    // loses nothing.
    if (timerId == kTimerSolve) {
        CompleteHintTask(this, solvedHintTask);
        SetGameState(kStateSolved);
        SaveProgress();
        SetTimer(kTimerLeave, 1.5);
    } else if (timerId == kTimerLeave) {
        LeaveThroughBackCatcher(this);
    }
}

} // namespace Mire
