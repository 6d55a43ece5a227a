/*
 * Runs the ferry's inside as a set of item puzzles that feed one another: pumping the water and
 * cooling the engine make the ticket puncher ready, the punched ticket frees the valve, and the
 * valve leads to the control panel. A click checks the held item, hides it and starts an
 * animation, movie, timer or cut-scene; the matching end method uses the item up, stores the
 * result and calls the Refresh methods. These rebuild catchers and pictures from the stored
 * variables, and Init calls them too. The nested Ferry class moves both the boat and the doll.
 */
#include "content/chapter2_3/Chapter2_FerryInside.h"

#include "content/MiniGameHelpers.h"
#include "content/chapter2_3/StoryShared.h"
#include "framework/MireProfile.h"
#include "gameui/CutSceneMonolog.h"
#include "gameui/HoMsg.h"
#include "gameui/InventoryPanel.h"
#include "gameui/Journal.h"
#include "gameui/MotionCatcher.h"
#include "hints/HintSystem.h"
#include "media/MireSfxTable.h"
#include "objects/MagicParticleEffect.h"
#include "objects/MovieObj.h"
#include "objects/SceneObjectRecord.h"
#include "objects/VertexAnimObj.h"
#include "objects/VertexAnimationManager.h"
#include "platform/KLog.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/HeavenClouds.h"
#include "scenes/InventoryPanelBase.h"

#include <cmath>

namespace Mire {

namespace {

const char kFerry[] = "CH2-FerryInside_FerryMTF_f";
const char kDoll[] = "CH2-FerryInside_doll-programmer-animation_f";
const char kPumpAnim[] = "POMPA_WATER_VAO";
const char kNetAnim[] = "SETKAKYKLA_VAO";
const char kTiltAnim[] = "LUK_1_VAO";
const char kKnifeAnim[] = "NOG_VAO";
const char kTicketAnim[] = "TICKET_VAO";
const char kIceMovie[] = "ICE_MOVIE";
const char kFinalMovie[] = "PROFIT_MOVIE";
const char kNetMovie[] = "NET_DOLL_MOVIE";
// The odd spelling is part of the name: catchers are found and compared by these exact strings,
// and the header gives panelGame the same one.
const char kPanelEntry[] = "CATHCER_MG_FERRY";
const char kMoorage[] = "CATHCER_TELEPORT_MOORAGE";
const char kLamp[] = "CH2-FerryInside_red-lamp-puncher_f";
// The search's end, as the search scene reports it.
const wchar_t kSearchDone[] = L"CH2-FerryInside-HO_complete_no_object_name";

const char kDollCloseUp[] = "CH2-FerryInside-DollCU";
const char kEngineCloseUp[] = "CH2-FerryInside-EnjineCU";
const char kPuncherCloseUp[] = "CH2-FerryInside-PuncherCU";
const char kPuncherLamp[] = "CH2-FerryInside-PuncherCU_red-lamp_f";
const char kSteam[] = "CH2-FerryInside/steam_loop";

// The doll's state runs 0 before the net is thrown, 1 net over the doll, 2 net cut, 3 blank ticket
// taken. OnMonologClosing, NetCut and the ticket click each move it on by one.
const wchar_t kDollState[] = L"dollState";
const wchar_t kNet[] = L"isNet";
const wchar_t kEngineCooled[] = L"isIceEnjine";
const wchar_t kTicketPunched[] = L"isTiket";
const wchar_t kValveDown[] = L"isValveDown";

// The strands of the net vanish as the knife reaches each marker of its animation.
const struct {
    int marker;
    const char *strand;
} kStrands[] = {{-200, "CH2-FerryInside-DollCU_net-first-patch_f"},
                {-205, "CH2-FerryInside-DollCU_net-second-patch_f"},
                {-210, "CH2-FerryInside-DollCU_net-third-patch_f"}};

// These are timer ids. OnTimer offers a timer to plays first and compares it with these only if
// plays does not claim it.
enum Event { kEventPumped = 0, kEventValvePulled = 1 };
enum Monolog { kFinalMonolog = 0, kNetMonolog = 1 };

constexpr float kItemFade = 0.25f;

void Remark(const wchar_t *key) {
    HoMsg::ShowText(key, 0);
}

int DollState() {
    return GetSceneVarIntIn(kDollState, 0, 0, 3);
}

// Ready for the ticket: the engine cooled and the water pumped out.
bool Ready() {
    return Flag(kEngineCooled) && GetGameVarBool(StoryKeys::kFerryPumpTaken);
}

// The red lamps blink once a second until the ferry is ready, then go out.
void Blink(BaseGameObj *lamp, bool on, float seconds) {
    if (!lamp) return;
    if (on) {
        lamp->OscillateAlpha(0, 255, 1.0f, 0.0f);
        return;
    }
    // The pulse is switched off before the fade, so that the two do not both drive the lamp's
    // alpha.
    lamp->mAlphaPulse.active = false;
    lamp->FadeTo(0, seconds, 0);
}


} // namespace

// ---- the swaying picture

Chapter2_FerryInside::Ferry::Ferry(QuibScene *scene, const std::string &id, const SceneObjectRecord &record)
    : AnimSprite(scene) {
    SetLayer(record.layer);
    SetName(id);
    SetStaticImageNarrow(record.image);
    SetPos(record.pos.x, record.pos.y);
    SetSize(record.size.x, record.size.y);
    SetRotation(record.rotateAngle);
    // The rest pose is read back after the setters have run. Update works each new pose out from
    // it and never from the last one, so the sway cannot drift.
    baseX = mX;
    baseY = mY;
    baseRotation = mRotation;
}

// Turns the remaining list into rates per second. Update applies a hundredth of a rate at each
// call, which counts on a hundred calls a second: over 3 seconds listY = 18 gives levelY = -6, or
// -0.06 a call, and reaches nothing after 300 calls. A time of nothing or less becomes 0.01, which
// removes the whole list in one call. Nothing clamps the list at zero; the change to kSwaying,
// made when the timer of the same length ends, takes it out of the pose.
void Chapter2_FerryInside::Ferry::StartLevelling(float seconds) {
    if (seconds <= 0) seconds = 0.01f;
    levelX = -listX / seconds;
    levelY = -listY / seconds;
    levelRotation = -listRotation / seconds;
    levelling = true;
}

void Chapter2_FerryInside::Ferry::Update(double t) {
    AnimSprite::Update(t);
    if (levelling) {
        listX += levelX * 0.01f;
        listY += levelY * 0.01f;
        listRotation += levelRotation * 0.01f;
    }
    if (mode == kListing || mode == kSwaying) {
        const double phase = swaySpeed * t;
        const float c = float(std::cos(phase)), s = float(std::sin(phase));
        // Since s * c is half the sine of the doubled phase, y swings twice while x swings once,
        // which draws the eight. With an amplitude of 10 it reaches 10 to either side but only 5
        // up and down.
        float x = baseX + swayAmplitude * c, y = baseY + swayAmplitude * s * c;
        float rotation = baseRotation + rotationAmplitude * c;
        // The list shifts the whole eight and is added in this mode alone. With the default values
        // and a base rotation of 0 the ferry turns between -1.5 and -0.5 instead of between -0.5
        // and 0.5.
        if (mode == kListing) {
            x += listX;
            y += listY;
            rotation += listRotation;
        }
        SetPos(x, y);
        SetRotation(rotation);
    }
    VertexAnimObj *animation = tilt.GetLive();
    const VertexAnimation *frames = animation ? animation->GetAnimation() : nullptr;
    // A picture without a tilt animation, such as the doll, is done here.
    if (!frames) return;
    const float last = float(frames->frameCount - 1);
    // The animation starts only from the end at which it rests, so a running one is not started
    // afresh. Past 0.3 it runs forwards from frame 0, past -0.3 it runs backwards from the last
    // frame, and between the two nothing starts. While the default list holds and the base
    // rotation is 0, the angle never gets above -0.5, so an animation at frame 0 stays there.
    if (mRotation > 0.3f && animation->mFrame == 0.0f) {
        animation->mReverse = false;
        animation->Play(0);
    } else if (mRotation < -0.3f && animation->mFrame == last) {
        animation->mReverse = true;
        animation->Play(last);
    }
}

// ---- the scene

Chapter2_FerryInside::Chapter2_FerryInside(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true) {}

CutSceneMonolog *Chapter2_FerryInside::GetMonolog() const {
    return monolog.GetLive();
}

// Two records of the scene become Ferry objects, and the rest go to the base class. The doll sways
// at once with its own smaller, slower swing, while the boat stays still until RefreshPump chooses
// its mode. Init relies on the ferry handle being filled here.
BaseGameObj *Chapter2_FerryInside::CreateObject(const std::string &id, const SceneObjectRecord &record) {
    if (id == kFerry) {
        auto *boat = new Ferry(this, id, record);
        ferry = boat;
        return boat;
    }
    if (id == kDoll) {
        auto *hanging = new Ferry(this, id, record);
        hanging->swaySpeed = 0.3f;
        hanging->swayAmplitude = 3.0f;
        hanging->rotationAmplitude = 0.8f;
        hanging->SetSwayMode(Ferry::kSwaying);
        doll = hanging;
        return hanging;
    }
    return HoGameScene::CreateObject(id, record);
}

void Chapter2_FerryInside::Init() {
    PlayAmbientMusic(L"Res/Sounds/Music/parom.ogg", true);
    // The first visit here opens the second round of the Santos house's search.
    if (GetGameVarInt(StoryKeys::kSantosSecondSearchOpen, 0) == 0) {
        SetGameVarInt(StoryKeys::kSantosSecondSearchOpen, 1);
        ReopenHintTask(this, 175);
    }
    Journal::AddNote(23, true);
    // The way to the moorage stays out of play until FinalCutSceneClosing enables it.
    SetInPlay(this, kMoorage, false);

    auto *clouds = new cHeavenClouds(this);
    clouds->SetBand(0, 50);
    clouds->SetupDefault(29);

    // What stands on the deck sways with the ferry.
    if (Ferry *boat = ferry.GetLive()) {
        // The objects are attached while the ferry is still in kStill at its rest pose, before
        // RefreshPump sets it moving, so the positions they keep are those of the resting scene.
        for (const char *id : {kLamp, "CH2-FerryInside_lever-top_f", "CH2-FerryInside_water-patch_f",
                               "CH2-FerryInside_pump-patch_f", kPumpAnim, "LIGHTS_VAO", kTiltAnim, kNetAnim})
            if (BaseGameObj *obj = FindStepObject(this, id)) AttachKeepingPosition(boat, obj);
        boat->SetTiltAnimation(dynamic_cast<VertexAnimObj *>(FindStepObject(this, kTiltAnim)));
    } else {
        FindStepObject(this, kFerry);
    }

    // On entry the stored state is put in place at once: no fades and no remarks.
    RefreshPump(0);
    RefreshNet(0);
    RefreshDoll(0, false);
    RefreshEngine(0, false);
    RefreshPuncher(0, false);

    if (GetGameVarInt(kSearchDone, 0) != 0) {
        SetInPlay(this, "CATHCER_HO", false);
        CompleteHintTask(this, 161);
    }

    // The panel solved: its closing cut-scene plays at every visit; any other state is only noted once.
    if (panelGame.State() == 1)
        StartFinalCutScene();
    else
        panelGame.TakeNewLogState();
}

void Chapter2_FerryInside::StartFinalCutScene() {
    // The movie covers the scene from above its layers.
    if (BaseGameObj *movie = FindStepObject(this, kFinalMovie)) {
        RemoveFromRender(movie);
        AddToRender(1, movie);
    }
    // This only opens the cut-scene's frame. OnMonologStarted plays the movie, and
    // OnMonologClosing does what follows from it.
    StartSilentCutScene(this, kFinalMonolog, monolog);
}

void Chapter2_FerryInside::HideHeldItem() {
    // The item is only faded from view here. Whether it is used up is settled by UseUpOrGiveBack
    // when the step ends.
    if (auto *panel = dynamic_cast<InventoryPanel *>(GetInventoryPanel())) panel->HideHeldItem(kItemFade);
}

// ---- refresh

void Chapter2_FerryInside::RefreshPump(float seconds) {
    Ferry *boat = ferry.GetLive();
    // Until the pumping is done the ferry lists, and the list starts from its full default values
    // at each visit.
    if (!GetGameVarBool(StoryKeys::kFerryPumpTaken)) {
        if (boat) boat->SetSwayMode(Ferry::kListing);
        return;
    }
    if (boat) boat->SetSwayMode(Ferry::kSwaying);
    SetInPlay(this, "CATHCER_CLICK_ON_PUMP", false);
    HideStepObject(this, "CH2-FerryInside_pump-patch_f", seconds);
    ShowVertexAnimLastFrame(kPumpAnim, 0);
}

void Chapter2_FerryInside::RefreshNet(float) {
    if (!Flag(kNet)) return;
    SetInPlay(this, "CATHCER_CLICK_ON_NET_DOLL", false);
    ShowVertexAnimLastFrame(kNetAnim, 0);
    HideStepObject(this, kDoll, 0);
}

void Chapter2_FerryInside::RefreshDoll(float seconds, bool withRemark) {
    if (withRemark) Remark(L"BB_CH2_FERRY_INSIDE_DOLL_CLOSEUP");
    const int state = DollState();
    if (state < 0 || state > 3) return;
    // The doll's close-up can be entered only between the throwing of the net and the taking of
    // the ticket.
    SetInPlay(this, "CATCHER_CU_DOLL", state == 1 || state == 2);
    if (!OpenCloseUp(this, kDollCloseUp)) return;
    if (state == 1) {
        // The ticket cannot be taken while the net is whole.
        SetInPlay(this, "CATHCER_TIKED", false);
    } else if (state == 2) {
        for (const auto &strand : kStrands)
            HideStepObject(this, strand.strand, seconds);
        SetInPlay(this, "CATHCER_KNIFE", false);
        SetInPlay(this, "CATHCER_TIKED", true);
    }
}

void Chapter2_FerryInside::RefreshEngine(float seconds, bool withRemark) {
    if (withRemark) Remark(L"BB_CH2_FERRY_INSIDE_ENJINE_CU_OPEN");
    const bool open = OpenCloseUp(this, kEngineCloseUp) != nullptr;
    if (!Flag(kEngineCooled)) {
        SetInPlay(this, "CATCHER_CU_ENJINE", true);
        if (open) HideStepObject(this, "CH2-FerryInside-EnjineCU_ice_f", 0);
        return;
    }
    SetInPlay(this, "CATCHER_CU_ENJINE", false);
    if (MagicParticleEffect_ext *smoke = FindMagicParticleEffect("SMOKE_MP"))
        smoke->Stop(true);
    else
        FindStepObject(this, "SMOKE_MP");
    if (!open) return;
    ShowStepObject(this, "CH2-FerryInside-EnjineCU_ice_f", seconds);
    HideStepObject(this, "CH2-FerryInside-EnjineCU_heat_lm2", seconds);
    HideStepObject(this, "CH2-FerryInside-EnjineCU_hot-enjine_f", seconds);
}

// Takes the puncher through its order: ticket, valve, panel. Before the ticket only the ticket
// catcher is on; with the ticket punched and the valve up only the valve is; with the valve down
// the panel's entry opens and the puncher's own close-up can no longer be entered. The lamps go by
// Ready, which is why PumpingDone and EngineCooled also call this.
void Chapter2_FerryInside::RefreshPuncher(float seconds, bool withRemark) {
    if (withRemark) Remark(L"BB_CH2_FERRY_INSIDE_TICKET_CU_OPEN");
    const bool punched = Flag(kTicketPunched), valveDown = Flag(kValveDown), ready = Ready();
    const bool open = OpenCloseUp(this, kPuncherCloseUp) != nullptr;

    Blink(FindStepObject(this, kLamp), !ready, seconds);
    if (open) {
        Blink(FindStepObject(this, kPuncherLamp), !ready, seconds);
        if (ready) HideStepObject(this, "CH2-FerryInside-PuncherCU_green-light-off_f", seconds);
    }

    if (!punched) {
        SetInPlay(this, kPanelEntry, false);
        if (open) {
            SetInPlay(this, "CATHCER_CLICK_VALVE", false);
            SetInPlay(this, "CATHCER_PUT_TIKET", true);
        }
        return;
    }
    if (valveDown) SetInPlay(this, "CATCHER_CU_TIKET", false);
    SetInPlay(this, kPanelEntry, valveDown);
    if (!open) return;
    if (CloseUpLoaderBase *closeUp = OpenCloseUp(this, kPuncherCloseUp))
        closeUp->ShowVertexAnimLastFrame(kTicketAnim, 0);
    if (valveDown) HideStepObject(this, "CH2-FerryInside-PuncherCU_lever-top_f", seconds);
    SetInPlay(this, "CATHCER_CLICK_VALVE", !valveDown);
    SetInPlay(this, "CATHCER_PUT_TIKET", false);
}

// ---- clicks

// An item in hand stays there whatever a catcher makes of it: used, refused or ignored.
void Chapter2_FerryInside::KeepHeldItem() {
    if (InventoryPanelBase *panel = GetInventoryPanel())
        if (HeldItem(this) != L"NOTHING") panel->MarkClickHandled();
}

void Chapter2_FerryInside::OnCatcherClick(const std::string &name, bool) {
    const std::wstring held = HeldItem(this);
    KeepHeldItem();
    if (name == "CATHCER_CLICK_ON_PUMP") {
        if (held != L"CH2-PUMP") return AnswerUnusedItem(this, L"BB_CH2_FERRY_INSIDE_WATER_PUMP_PUT");
        PlaySfx("CH2-FerryInside/pump_action");
        HideHeldItem();
        // The input is held by the timer below, for the water's run and a second more, while the ferry
        // rights itself; without the animation only the second remains.
        plays.PlayVertexAnim(kPumpAnim, 0, {});
        auto *pump = dynamic_cast<VertexAnimObj *>(FindQuietly(this, kPumpAnim));
        const float seconds = (pump ? pump->GetDuration() : 0.0f) + 1.0f;
        if (Ferry *boat = ferry.GetLive()) boat->StartLevelling(seconds);
        SetInputLayer(1);
        // An animation of 4 seconds gives a timer of 5. StartLevelling was given the same 5, so
        // the list runs out about when PumpingDone drops it.
        SetTimer(kEventPumped, seconds);
        HideStepObject(this, "CH2-FerryInside_pump-patch_f", 0.2f);
    } else if (name == "CATHCER_CLICK_ON_NET_DOLL") {
        if (held != L"CH2-NET") return AnswerUnusedItem(this, L"BB_CH2_FERRY_INSIDE_NET_DOLL");
        HideHeldItem();
        // The net's result is stored in OnMonologClosing, not here.
        StartSilentCutScene(this, kNetMonolog, monolog);
    }
}

void Chapter2_FerryInside::OnCloseUpCatcherClick(const std::string &name, bool) {
    const std::wstring held = HeldItem(this);
    KeepHeldItem();
    const bool empty = held == L"NOTHING";
    if (name == "CATHCER_KNIFE") {
        if (held != L"CH2-KNIFE") return AnswerUnusedItem(this, L"BB_CH2_FERRY_INSIDE_DOLL_CLOSEUP_KNIFE");
        HideHeldItem();
        // Nothing is stored at the click; NetCut moves the doll's state on when the animation
        // ends.
        plays.PlayVertexAnim(kKnifeAnim, 0, [this] { NetCut(); });
        PlaySfx("CH2-FerryInside/knife_net");
    } else if (name == "CATHCER_TIKED") {
        // The ticket is taken only with an empty hand; a click with an item held does nothing
        // more.
        if (!empty) return;
        if (InventoryPanelBase *panel = GetInventoryPanel()) panel->AddItem(L"CH2-BLANK-TICKET", 0, 0, 0, 0, false);
        CompleteHintTask(this, 164);
        // State 3 comes before the refresh, which then takes the doll's close-up out of play.
        SetSceneVarInt(kDollState, 3);
        RefreshDoll(0, false);
        SetInputLayer(1);
        SetInputLayerDelayed(0, 0.25);
        if (CloseUpLoaderBase *closeUp = OpenCloseUp(this, kDollCloseUp)) closeUp->Close();
    } else if (name == "CATHCER_CLICK_ICE") {
        if (held != L"CH2-ISE") return AnswerUnusedItem(this, L"BB_CH2_FERRY_INSIDE_ENJINE_CU_ICE");
        HideHeldItem();
        PlaySfx("CH2-FerryInside/drop_ice");
        plays.PlayMovie(kIceMovie, 0, [this] { EngineCooled(); });
    } else if (name == "CATHCER_PUT_TIKET") {
        // The tickets are sorted by kind and by Ready. The ferry ticket is punched when ready and
        // is too early otherwise; the blank one is too early as well while not ready, and gets the
        // error remark once ready. Anything else gets the general answer.
        if (held == L"CH2-FERRY-TICKET" && Ready()) {
            SetInputLayer(1);
            HideHeldItem();
            plays.PlayVertexAnim(kTicketAnim, 0, [this] { TicketPunched(); });
            PlaySfx("CH2-FerryInside/insert_ticket");
        } else if (held == L"CH2-FERRY-TICKET" || (held == L"CH2-BLANK-TICKET" && !Ready())) {
            Remark(L"BB_CH2_FERRY_INSIDE_TICKET_PASTE_BEFORE_TIME");
        } else if (held == L"CH2-BLANK-TICKET") {
            Remark(L"BB_CH2_FERRY_INSIDE_TICKET_ERROR");
        } else {
            AnswerUnusedItem(this, L"BB_CH2_FERRY_INSIDE_TICKET_PASTE");
        }
    } else if (name == "CATHCER_CLICK_VALVE") {
        if (!empty) return;
        PlaySfx("CH2-FerryInside/lever_action");
        CompleteHintTask(this, 168);
        SetInputLayer(1);
        SetTimer(kEventValvePulled, 0.5);
        // The flag is stored at once and the lever fades over the same half second as the timer.
        // This refresh also puts the panel's entry into play, which ValvePulled then clicks.
        SetFlag(kValveDown, true);
        RefreshPuncher(0.5f, false);
    }
}

// ---- ends of the steps

void Chapter2_FerryInside::PumpingDone() {
    UseUpOrGiveBack(this, true);
    // The variable goes before both refreshes: RefreshPump reads it to stop the listing, and
    // RefreshPuncher reads it through Ready.
    SetGameVarBool(StoryKeys::kFerryPumpTaken, true);
    RefreshPump(0);
    RefreshPuncher(0, false);
    CompleteHintTask(this, 165);
    SetInputLayer(0);
}

void Chapter2_FerryInside::NetCut() {
    // The other items here are used up with a plain true; for the knife the answer comes from
    // RecordKnifeUse.
    UseUpOrGiveBack(this, RecordKnifeUse(StoryKeys::kKnifeUsedOnFerry));
    CompleteHintTask(this, 163);
    SetInputLayer(0);
    SetSceneVarInt(kDollState, 2);
    // This hides the strands once more, so the net ends up gone even if a marker did not fire.
    RefreshDoll(0, false);
}

void Chapter2_FerryInside::TicketPunched() {
    UseUpOrGiveBack(this, true);
    SetInputLayer(0);
    SetFlag(kTicketPunched, true);
    RefreshPuncher(0, false);
    CompleteHintTask(this, 167);
}

void Chapter2_FerryInside::EngineCooled() {
    if (BaseGameObj *movie = FindQuietly(this, kIceMovie)) movie->FadeTo(0, 0.3f, 0);
    UseUpOrGiveBack(this, true);
    SetFlag(kEngineCooled, true);
    RefreshEngine(0.5f, false);
    RefreshPuncher(0, false);
    CompleteHintTask(this, 166);
    SetInputLayer(0);
    // The close-up is closed last, because RefreshEngine changes its picture only while it is
    // open. Closing also brings OnCloseUpClosed, which fades out the steam.
    if (CloseUpLoaderBase *closeUp = OpenCloseUp(this, kEngineCloseUp)) closeUp->Close();
}

void Chapter2_FerryInside::ValvePulled() {
    if (CloseUpLoaderBase *closeUp = OpenCloseUp(this, kPuncherCloseUp)) closeUp->Close();
    // Input is handed back before the simulated click that enters the panel.
    SetInputLayer(0);
    if (MotionCatcher *entry = FindStepCatcher(this, kPanelEntry)) MotionCatcher::SimulateClick(entry);
}

void Chapter2_FerryInside::OnTimer(int timerId) {
    if (plays.OnTimer(timerId)) return;
    if (timerId == kEventPumped)
        PumpingDone();
    else if (timerId == kEventValvePulled)
        ValvePulled();
}

void Chapter2_FerryInside::OnVertexAnimEnd(VertexAnimObj *obj) {
    plays.OnVertexAnimEnd(obj);
}

// Answers the markers that OnCloseUpOpened put on the knife's animation, and ignores other
// animations. Marker -205, for example, fades the second strand out over 0.2 seconds.
void Chapter2_FerryInside::OnVertexAnimMarkerShow(VertexAnimObj *obj, BaseGameObj *, int markerId, int) {
    CloseUpLoaderBase *closeUp = OpenCloseUp(this, kDollCloseUp);
    if (!closeUp || !obj || obj != closeUp->FindVertexAnimObj(kKnifeAnim)) return;
    for (const auto &strand : kStrands)
        if (strand.marker == markerId) closeUp->HideObject(strand.strand, 0.2f);
}

void Chapter2_FerryInside::OnMovieEnd(MovieObj *movie) {
    plays.OnMovieEnd(movie);
}

// ---- close-ups

void Chapter2_FerryInside::OnCloseUpOpened(const std::string &closeUpId) {
    CloseUpLoaderBase *closeUp = OpenCloseUp(this, closeUpId);
    if (closeUpId == kDollCloseUp) {
        // Opening a close-up is the one occasion on which the Refresh methods are asked for their
        // remark.
        RefreshDoll(0, true);
        PlaySfx("CH2-FerryInside/horror_2");
        if (VertexAnimObj *knife = closeUp ? closeUp->FindVertexAnimObj(kKnifeAnim) : nullptr) {
            for (const auto &strand : kStrands)
                knife->AddMarker(strand.marker);
            knife->SetMouseEnabled(false);
        } else {
            FindStepObject(this, kKnifeAnim);
        }
    } else if (closeUpId == kEngineCloseUp) {
        RefreshEngine(0, true);
        LoopSfx(kSteam, 5.0f);
    } else if (closeUpId == kPuncherCloseUp) {
        RefreshPuncher(0, true);
        SetMouseInput(this, kTicketAnim, false);
    }
}

void Chapter2_FerryInside::OnCloseUpClosed(const std::string &closeUpId) {
    if (closeUpId == kEngineCloseUp) FadeOutSfx(kSteam, 5.0f);
}

// ---- the cut-scenes

void Chapter2_FerryInside::OnMonologStarted(int id) {
    HoGameScene::OnMonologStarted(id);
    if (id != kFinalMonolog && id != kNetMonolog) return;
    if (id == kFinalMonolog)
        PlayAmbientMusic(L"Res/Sounds/Sfx/CH2-FerryInside/parominsidefin.ogg", true);
    else
        PlaySfx("CH2-FerryInside/net_doll");
    // The movie's end closes the frame; a frame the player skipped first is left alone.
    plays.PlayMovie(id == kFinalMonolog ? kFinalMovie : kNetMovie, 0, [this] { EndCutScene(monolog); }, false);
}

// The results are stored here and not in the movie's callback, so they also follow when the player
// skips the frame. The net sets two variables: isNet governs the doll in the scene, and dollState
// governs its close-up.
void Chapter2_FerryInside::OnMonologClosing(int id) {
    if (id == kNetMonolog) {
        ReleaseMovie(this, kNetMovie, 0.5f);
        SetFlag(kNet, true);
        RefreshNet(0);
        UseUpOrGiveBack(this, true);
        CompleteHintTask(this, 162);
        SetSceneVarInt(kDollState, 1);
        RefreshDoll(0, false);
    } else if (id == kFinalMonolog) {
        FinalCutSceneClosing();
    }
}

void Chapter2_FerryInside::FinalCutSceneClosing() {
    ReleaseMovie(this, kFinalMovie, 0.5f);
    SetGameVarInt(L"FERRY_IS_WORKING", 1);
    MotionCatcher *moorage = FindStepCatcher(this, kMoorage);
    // Without the way on the scene stays in view, so that the player is not left before an empty screen.
    if (!moorage) return;
    // The scene is hidden only once the catcher is known to exist. The catcher has been out of
    // play since Init, so it is enabled before the simulated click.
    HideSceneLayer = true;
    moorage->Enable();
    MotionCatcher::SimulateClick(moorage);
}

} // namespace Mire
