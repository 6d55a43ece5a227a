/*
 * Runs two independent tool puzzles that follow the same chain: a drop hides the tool and starts
 * an animation, the end of the animation sets a scene flag, and a refresh releases the locked
 * object. The blowtorch's chain has a side branch in which an animation marker starts a flame and
 * a timer puts it out. Init makes the tools and registers the marker first, then refreshes both
 * puzzles from the stored flags.
 */
#include "content/hidden_object/Chapter2_Workshop_HO.h"

#include "framework/MireProfile.h"
#include "media/MireSfxTable.h"
#include "objects/VertexAnimObj.h"
#include "scenes/DreamInteractiveObjExt.h"

namespace Mire {

namespace {

const char kWrenchCatcher[] = "CATHCER_WRENCH_APP";
const char kGasjetCatcher[] = "CATHCER_GASJET_APP";
const char kSpannerAnim[] = "SPANNERBOLTI_VAO";
const char kGasjetAnim[] = "GASJETOWL_VAO";
const char kFlame[] = "GORELKA_VAR2_MP";
// The blowtorch's animation shows this marker when the flame comes out; the flame burns 0.4 s.
constexpr int kFlameMarker = -200;
constexpr int kFlameOutEvent = 0;
constexpr double kFlameSeconds = 0.4;

const char kHammer[] = "inv_CH2-HAMMER_o";
const char kOwl[] = "CH2-Workshop-HO_owl_o";
const char kOpenSpider[] = "CH2-Workshop-HO_open-spider_f";

const wchar_t kSpiderOpen[] = L"isOpenSpider";
const wchar_t kHammerTaken[] = L"isTakeHammer";
const wchar_t kOwlFreed[] = L"isDefOwl";
const wchar_t kOwlTaken[] = L"isOwlTake";

// An empty handle is ignored, so a refresh can run when the tool's object doesn't exist.
void HidePiece(const ObjHandle<DreamInteractiveObj> &piece) {
    if (DreamInteractiveObj *obj = piece.GetLive()) obj->Hide(0);
}

} // namespace

void Chapter2_Workshop_HO::Init() {
    HidenSceneBase::Init();
    StartAmbience(L"Res/Sounds/Music/ingeneer_laboratory.ogg", true);
    spanner = MakeCarriedPiece("CH2-Workshop-HO_spanner_a", kWrenchCatcher, this);
    blowtorch = MakeCarriedPiece("CH2-Workshop-HO_blowtorch_a", kGasjetCatcher, this);
    // The marker has to be registered before the animation plays, and with the same number that
    // OnDropped passes and OnScriptedAnimMarker tests.
    if (VertexAnimObj *anim = FindVertexAnimObj(kGasjetAnim)) anim->AddMarker(kFlameMarker);
    RefreshSpider(0);
    RefreshOwl(0);
}

void Chapter2_Workshop_HO::RefreshSpider(float seconds) {
    if (!GetSceneFlag(kSpiderOpen)) {
        HideObject(kHammer, seconds);
        HideObject(kOpenSpider, seconds);
        return;
    }
    DisableCatcher(kWrenchCatcher);
    HidePiece(spanner);
    // Jumping to the last frame gives the finished pose without playing the animation, which Init
    // needs when the box was opened earlier.
    ShowVertexAnimLastFrame(kSpannerAnim, 0);
    ShowObject(kOpenSpider, seconds);
    // A hammer that was already found stays out of sight, though the opened box is still drawn.
    if (!GetSceneFlag(kHammerTaken)) ShowObject(kHammer, seconds);
    SetObjectInContainer(kHammer, false);
}

void Chapter2_Workshop_HO::RefreshOwl(float seconds) {
    if (!GetSceneFlag(kOwlFreed)) {
        HideObject(kOwl, seconds);
        return;
    }
    ShowVertexAnimLastFrame(kGasjetAnim, 0);
    // Hiding has to follow the jump to the last frame, or the animation's picture would stay on
    // screen. The spanner's picture, by contrast, is kept.
    HideObject(kGasjetAnim, 0);
    DisableCatcher(kGasjetCatcher);
    HidePiece(blowtorch);
    if (!GetSceneFlag(kOwlTaken)) ShowObject(kOwl, seconds);
    SetObjectInContainer(kOwl, false);
}

void Chapter2_Workshop_HO::OnDropped(DreamInteractiveObj *obj) {
    if (obj == spanner.GetLive()) {
        obj->Hide(0);
        PlaySfx("CH2-Workshop/screw_bolt");
        PlayScriptedAnim(kSpannerAnim);
    } else if (obj == blowtorch.GetLive()) {
        obj->Hide(0);
        PlaySfx("CH2-Workshop/blowtorch");
        PlayScriptedAnim(kGasjetAnim, 0, kFlameMarker);
    }
}

void Chapter2_Workshop_HO::OnScriptedAnimMarker(const std::string &id, int markerId) {
    if (id != kGasjetAnim || markerId != kFlameMarker) return;
    PlayEffect(kFlame);
    // The flame's length is set by this timer and not by the animation: OnTimer stops the effect
    // 0.4 s after the marker.
    SetTimer(kFlameOutEvent, kFlameSeconds);
}

void Chapter2_Workshop_HO::OnTimer(int timerId) {
    // The base sees every timer first, so its own events keep working beside the flame's.
    HidenSceneBase::OnTimer(timerId);
    if (timerId == kFlameOutEvent) StopEffect(kFlame);
}

void Chapter2_Workshop_HO::OnScriptedAnimEnd(const std::string &id) {
    if (id == kSpannerAnim) {
        ReturnInputLayer();
        // The flag is set only now, not at the drop. If the animation never ends, the next Init
        // finds the box closed and offers the spanner again.
        SetSceneFlag(kSpiderOpen, true);
        RefreshSpider(0.5f);
    } else if (id == kGasjetAnim) {
        ReturnInputLayer();
        SetSceneFlag(kOwlFreed, true);
        RefreshOwl(0);
    }
}

void Chapter2_Workshop_HO::OnCatcherClick(const std::string &name, bool success) {
    // After the base has handled the click, the remark tells the player that a tool is needed. The
    // refreshes disable these catchers once their tool has worked.
    HidenSceneBase::OnCatcherClick(name, success);
    if (name == kWrenchCatcher || name == kGasjetCatcher) SayNoPieceRemark();
}

// Records the finds so that the refreshes, which would otherwise show a released object again,
// leave it hidden.
void Chapter2_Workshop_HO::OnHiddenObjectFound(BaseGameObj *obj) {
    const std::string id = GetObjectId(obj);
    if (id == kHammer)
        SetSceneFlag(kHammerTaken, true);
    else if (id == kOwl)
        SetSceneFlag(kOwlTaken, true);
}

bool Chapter2_Workshop_HO::OnHintRequested(bool *showFlight, Vec2 *target) {
    const bool found = HidenSceneBase::OnHintRequested(showFlight, target);
    // Until its tool has worked, a locked object's hint shows the tool's target and flies to the tool.
    const BaseGameObj *wrench = FindObject(kWrenchCatcher), *gasjet = FindObject(kGasjetCatcher);
    const DreamInteractiveObj *spannerPiece = spanner.GetLive(), *blowtorchPiece = blowtorch.GetLive();
    // Both positions are read from live objects, so if either is missing the row is skipped and
    // the base's hint stands.
    if (wrench && spannerPiece)
        RedirectHint(target, {{kHammer, !GetSceneFlag(kSpiderOpen), wrench->mX, wrench->mY, true,
                               spannerPiece->mX, spannerPiece->mY}});
    if (gasjet && blowtorchPiece)
        RedirectHint(target, {{kOwl, !GetSceneFlag(kOwlFreed), gasjet->mX, gasjet->mY, true,
                               blowtorchPiece->mX, blowtorchPiece->mY}});
    return found;
}

} // namespace Mire
