/*
 * Draws the menu and journal buttons, lights them under the pointer and turns a click into a call
 * on the installed GameUi. The base class records hovering from the mouse events, and the next
 * update turns it into additive drawing. The menu button adds a second sprite shown on hover. The
 * journal button instead uses an overlay and two effects, driven by both the pointer and the
 * journal's note notifications. Companion objects are kept in handles and checked for being alive
 * before each use.
 */
#include "gameui/GhostItem.h"

#include "gameui/GameUi.h"
#include "gameui/HintPanelBtn.h"
#include "objects/MagicParticleEffect.h"
#include "objects/QuibScene.h"
#include "scenes/KeySceneBase.h"

namespace Mire {

namespace {

// The second press of a double click arrives with a count of 2 and is refused, so a double click
// opens a window once.
bool IsLeftSingleClick(int button, int clickCount) {
    return button == 0 && clickCount == 1;
}

// In a location or mini-game an item on the cursor blocks both HUD buttons.
bool ItemHeld(QuibScene *scene) {
    return !KeySceneBase::IsHandEmpty(dynamic_cast<HoGameScene *>(scene));
}

} // namespace

GhostItem::GhostItem(QuibScene *scene) : AnimSpriteExt(scene) {
    SetMouseListener(this);
}

// Hovering is dropped here because a disabled button may get no leave event, and the glow would
// stay on. Enabling does not restore it; the next move or enter event does.
void GhostItem::SetMouseEnabled(bool on) {
    AnimSpriteExt::SetMouseEnabled(on);
    if (!on) mHover = false;
}

// The additive state is rewritten at every update, so a value set elsewhere on this sprite lasts
// only while the hover glow is disabled.
void GhostItem::UpdateTweens(float ticks) {
    AnimSpriteExt::UpdateTweens(ticks);
    if (mHoverGlow) SetAdditive(mHover);
}

// A move counts as hovering too, which covers a pointer that was already over the button when the
// mouse was enabled again.
void GhostItem::OnMouseMove(BaseGameObj *, float, float) {
    mHover = true;
}

void GhostItem::OnMouseEnter(BaseGameObj *) {
    mHover = true;
}

void GhostItem::OnMouseLeave(BaseGameObj *) {
    mHover = false;
}

GameMenuBtn::GameMenuBtn(QuibScene *scene) : GhostItem(scene) {
    scene->AddToRender(4, this);
    SetStaticImage(L"IMAGE_GAMEUI_MENUBTN");
    Setup(0, 193, 739, 134, 58);
    SetMouseBlocking(true);
    auto *front = new AnimSprite(scene);
    scene->AddToRender(4, front);
    front->SetStaticImage(L"IMAGE_menubtnFront");
    front->Setup(0, 197, 754, 92, 28);
    front->SetVisible(false);
    mFront = front;
}

// GameUi::Get is null when another kind of factory is installed; the click then has no effect.
void GameMenuBtn::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (!IsLeftSingleClick(button, clickCount) || ItemHeld(mScene)) return;
    if (GameUi *ui = GameUi::Get()) ui->OpenPauseMenu(dynamic_cast<HoGameScene *>(mScene));
}

void GameMenuBtn::OnMouseEnter(BaseGameObj *obj) {
    GhostItem::OnMouseEnter(obj);
    if (AnimSprite *front = mFront.GetLive()) front->SetVisible(true);
}

void GameMenuBtn::OnMouseLeave(BaseGameObj *obj) {
    GhostItem::OnMouseLeave(obj);
    if (AnimSprite *front = mFront.GetLive()) front->SetVisible(false);
}

// The order matters: the front sprite is raised last so that it ends above the button.
void GameMenuBtn::BringToFront() {
    mScene->BringToFront(this);
    if (AnimSprite *front = mFront.GetLive()) mScene->BringToFront(front);
}

// Only y changes: 739 + 100 = 839. SlideIn returns to the position given in the constructor, so
// the three places must be changed together.
void GameMenuBtn::SlideOut() {
    SlideTo(0, 0.4f, 193, 839);
}

void GameMenuBtn::SlideIn() {
    SlideTo(0, 0.4f, 193, 739);
}

// The effect is created stopped and stays so until ShowNewNoteMarker plays it.
MagicParticleEffect *JournalBtn::NewEffect(const wchar_t *name) {
    auto *effect = new MagicParticleEffect(mScene, name);
    mScene->AddToRender(4, effect);
    effect->SetLoopMode(1);
    effect->Stop(true);
    effect->SetEmitterModes();
    return effect;
}

// The light, overlay and sparkle are added in the order that BringToFront repeats. The button's
// own glow is disabled because the overlay answers the pointer instead.
JournalBtn::JournalBtn(QuibScene *scene) : GhostItem(scene) {
    Journal::AddListener(this);
    scene->AddToRender(4, this);
    SetStaticImage(L"IMAGE_GAME_SCENE_JOURNAL");
    Setup(0, 164, 687, 220, 162);
    SetMouseBlocking(true);
    DisableHoverGlow();
    mLight = NewEffect(L"journal_light");
    auto *overlay = new AnimSprite(scene);
    scene->AddToRender(4, overlay);
    overlay->SetStaticImage(L"IMAGE_inventory_journa-induced_f");
    overlay->Setup(0, 205, 706, 138, 124);
    // The overlay is placed in scene coordinates, but attaching needs an offset in the button's
    // own. In scene units it lies 205 - 164 = 41 across and 706 - 687 = 19 down from the button.
    const Vec2 local = SceneToLocal(205, 706);
    overlay->AttachToParent(this, false, false, false, true, local.x, local.y);
    overlay->SetVisible(false);
    mOverlay = overlay;
    mSparkle = NewEffect(L"journal_par");
    // Notes may have become new before this button existed, so the marker is brought up to date
    // once. This must come last, as it uses the overlay and effect handles.
    OnNoteStatesChanged();
}

JournalBtn::~JournalBtn() {
    Journal::RemoveListener(this);
}

// Stops the notifications as soon as the button leaves the scene, without waiting for its
// deletion; the destructor then repeats the call.
void JournalBtn::OnRemoved() {
    Journal::RemoveListener(this);
}

void JournalBtn::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (!IsLeftSingleClick(button, clickCount) || ItemHeld(mScene)) return;
    // With no notes added there is nothing to open, so the input layer and the scene are left
    // alone.
    if (Journal::GetAddedNotesCount() == 0) return;
    mScene->SetInputLayer(1);
    auto *scene = dynamic_cast<HoGameScene *>(mScene);
    if (GameUi *ui = GameUi::Get()) ui->OpenJournal(scene, 1, 0.3f);
    SetGameSceneActive(scene, false);
}

// While the marker is on, the overlay is already visible, so hovering is shown by additive drawing
// instead. OnMouseLeave undoes whichever of the two applies to the current marker state.
void JournalBtn::OnMouseEnter(BaseGameObj *obj) {
    GhostItem::OnMouseEnter(obj);
    AnimSprite *overlay = mOverlay.GetLive();
    if (!overlay) return;
    if (mMarker)
        overlay->SetAdditive(true);
    else
        overlay->SetVisible(true);
}

void JournalBtn::OnMouseLeave(BaseGameObj *obj) {
    GhostItem::OnMouseLeave(obj);
    AnimSprite *overlay = mOverlay.GetLive();
    if (!overlay) return;
    if (mMarker)
        overlay->SetAdditive(false);
    else
        overlay->SetVisible(false);
}

// One new note is enough to show the marker. An empty list, or one with no new note, falls through
// and hides it.
void JournalBtn::OnNoteStatesChanged() {
    for (int note : Journal::GetAddedNotes())
        if (Journal::GetNoteState(note) == Journal::kNoteNew) {
            ShowNewNoteMarker();
            return;
        }
    HideNewNoteMarker();
}

void JournalBtn::OnNoteAdded() {
    if (!Journal::IsNoteAnimationEnabled()) return;
    auto *letter = new AnimSprite(mScene);
    mScene->AddToRender(4, letter);
    letter->Setup(0, 227, 544, 310, 274);
    letter->SetAnimation(L"ANIM_journal_letter_fall", true);
    // The length is read after SetAnimation because it belongs to that animation. The sprite
    // removes itself when it ends, so no handle is kept.
    letter->DestroyAfter(letter->GetAnimationLength());
}

// The early return keeps repeated notifications from starting effects that already play.
void JournalBtn::ShowNewNoteMarker() {
    if (mMarker) return;
    if (AnimSprite *overlay = mOverlay.GetLive()) overlay->SetVisible(true);
    if (MagicParticleEffect *light = mLight.GetLive()) light->Play();
    if (MagicParticleEffect *sparkle = mSparkle.GetLive()) sparkle->Play();
    mMarker = true;
}

// Without a marker the overlay belongs to the hover handling, and the early return leaves it
// alone. Otherwise the additive state is cleared too, since hovering may have set it.
void JournalBtn::HideNewNoteMarker() {
    if (!mMarker) return;
    if (AnimSprite *overlay = mOverlay.GetLive()) {
        overlay->SetVisible(false);
        overlay->SetAdditive(false);
    }
    if (MagicParticleEffect *light = mLight.GetLive()) light->Stop(true);
    if (MagicParticleEffect *sparkle = mSparkle.GetLive()) sparkle->Stop(true);
    mMarker = false;
}

// Changes visibility only, not playing, so the marker state survives a slide out and back.
void JournalBtn::SetEffectsVisible(bool visible) {
    if (MagicParticleEffect *light = mLight.GetLive()) light->SetVisible(visible);
    if (MagicParticleEffect *sparkle = mSparkle.GetLive()) sparkle->SetVisible(visible);
}

void JournalBtn::OnTimer(int timerId) {
    if (timerId == 0) SetEffectsVisible(true);
}

void JournalBtn::BringToFront() {
    mScene->BringToFront(this);
    if (MagicParticleEffect *light = mLight.GetLive()) mScene->BringToFront(light);
    if (AnimSprite *overlay = mOverlay.GetLive()) mScene->BringToFront(overlay);
    if (MagicParticleEffect *sparkle = mSparkle.GetLive()) mScene->BringToFront(sparkle);
}

// The overlay is attached to the button, but the effects are separate objects and are hidden for
// the slide.
void JournalBtn::SlideOut() {
    SlideTo(0, 0.4f, 164, 787);
    SetEffectsVisible(false);
}

void JournalBtn::SlideIn() {
    SlideTo(0, 0.4f, 164, 687);
    // Timer 0 makes the effects visible again in OnTimer, not at the start of the slide.
    SetTimer(1.0, 0);
}

} // namespace Mire
