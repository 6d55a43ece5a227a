/*
 * Runs the museum storeroom search, where a drawer, a curtain, a card slot and a net must be dealt
 * with before their objects can be found. Clicks and finds set scene flags, and RefreshObjects
 * derives pictures, mouse response and catchers from those flags. Tweezers and handle share one
 * HoToolCover: CreateObject registers them, OnCatcherClick picks them up or uses them, and OnTimer
 * brings an unused one home. The card takes a longer path, because its animation must end before
 * OnScriptedAnimEnd collects it.
 */
#include "content/hidden_object/Chapter1_MuseumstoreroomHO.h"

#include "content/hidden_object/HoToolCover.h"
#include "gameui/HoMsg.h"
#include "media/MireSfxTable.h"
#include "objects/AnimSprite.h"
#include "objects/SceneObjectRecord.h"
#include "objects/VertexAnimObj.h"

#include <utility>

namespace Mire {

namespace {

const char kTweezers[] = "Chapter1-Museumstoreroom-HO_tweezers_a";
const char kHandle[] = "Chapter1-Museumstoreroom-HO_handle_a";
const char kCard[] = "Chapter1-Museumstoreroom-HO_playcard_o";
const char kScoopnet[] = "Chapter1-Museumstoreroom-HO_scoopnet_o";
const char kScorpion[] = "Chapter1-Museumstoreroom-HO_scorpio_o";
const char kCaterpillar[] = "Chapter1-Museumstoreroom-HO_caterpillar_o";
const char kHoneycomb[] = "Chapter1-Museumstoreroom-HO_honeycomb_o";
const char kOiler[] = "Chapter1-Museumstoreroom-HO_olier_o";
const char kCardAnim[] = "KARTA_VAO";

// Flags for both steps and finds. RefreshObjects needs the two kinds apart: the drawer may be open
// while the scorpion is still there, or open with the scorpion gone.
const wchar_t kBoxOpen[] = L"IS_BOX_OPEN";
const wchar_t kCurtainRemoved[] = L"IS_ZANAVESKA_REMOVED";
const wchar_t kCardTaken[] = L"IS_PLAYCARD_TAKEN";
const wchar_t kNetMade[] = L"IS_SCOOPNET_COLLECTED";
const wchar_t kNetTaken[] = L"IS_SCOOPNET_TAKEN";
const wchar_t kScorpionTaken[] = L"IS_SCOORPIO_TAKEN";
const wchar_t kCaterpillarTaken[] = L"IS_CATERPILLAR_TAKEN";
const wchar_t kHoneyTaken[] = L"IS_HONEY_TAKEN";
const wchar_t kOilerTaken[] = L"IS_OILER_TAKEN";

const wchar_t kUseSomething[] = L"bb_here_i_can_use_something";
const wchar_t kTrySomethingElse[] = L"bb_you_must_try_something_else";

// Tool numbers as the cover reports them through GetToolMode and ReturnStep. OnCatcherClick treats
// 0 as no tool in hand.
constexpr int kTweezersTool = 1;
constexpr int kHandleTool = 2;
constexpr float kToolSpeed = 10;

} // namespace

Chapter1_MuseumstoreroomHO::Chapter1_MuseumstoreroomHO(QuibApp *app, const std::string &parentSceneId)
    : HidenSceneBase(app, parentSceneId) {
    // Created in the constructor so that CreateObject can register the tools as the scene builds
    // them.
    toolCover = new HoToolCover(this);
}

HoToolCover *Chapter1_MuseumstoreroomHO::GetToolCover() const {
    return dynamic_cast<HoToolCover *>(toolCover.GetLive());
}

// Builds the two tools as sprites for the cover and notes two facts needed later: the layer of the
// tweezers and the position of the card. Everything except the tools still comes from the base
// class.
BaseGameObj *Chapter1_MuseumstoreroomHO::CreateObject(const std::string &id, const SceneObjectRecord &record) {
    const bool tweezers = id == kTweezers;
    if (tweezers || id == kHandle) {
        // A tool takes no mouse blocking: its catcher lies over it.
        auto *tool = new AnimSprite(this);
        tool->Setup(record.layer, record.pos.x, record.pos.y, record.size.x, record.size.y);
        tool->SetStaticImageNarrow(record.image);
        if (HoToolCover *cover = GetToolCover())
            cover->SetTool(tweezers ? kTweezersTool : kHandleTool, tool,
                           tweezers ? "CATCHER_TWEEZERS" : "CATCHER_HANDLE");
        // Kept because the tweezers leave this layer when carried; timer 3 puts them back on it
        // after they have flown home.
        if (tweezers) tweezersLayer = record.layer;
        return tool;
    }
    // The position is reused by OnScriptedAnimEnd as the place of the simulated click. Creation
    // itself falls through to the base class.
    if (id == kCard) {
        cardX = record.pos.x;
        cardY = record.pos.y;
    }
    return HidenSceneBase::CreateObject(id, record);
}

void Chapter1_MuseumstoreroomHO::Init() {
    HidenSceneBase::Init();
    StartAmbience(L"Res/Sounds/Music/CH1-MuseumStoreRoom_amb.ogg", false);
    // The slot and the net take the click of a carried tool, which puts input on GUI layer 1.
    MoveToGuiLayer("CATCHER_PLAYCARD", 1);
    MoveToGuiLayer("CATCHER_SETKA", 1);
    // Each pair joins a handle member with an animation name, so one loop starts both webs and
    // stores them where RefreshObjects can find them.
    for (auto [web, name] : {std::pair{&firstWeb, L"Museumstoreroom-web-01"},
                             std::pair{&secondWeb, L"Museumstoreroom-web-02"}}) {
        VertexAnimObj *obj = StartSceneAnimation(name, nullptr);
        obj->mLooped = true;
        *web = obj;
    }
    // Comes after the webs have started: if the curtain was already removed, this call hides them
    // again.
    RefreshObjects();
}

void Chapter1_MuseumstoreroomHO::OnCatcherClick(const std::string &name, bool) {
    HoToolCover *cover = GetToolCover();
    const bool handEmpty = !cover || !cover->GetCarriedTool();
    // Without a cover the mode is 0, so a mode equal to a tool number also proves that cover is
    // not null in the branches below.
    const int mode = cover ? cover->GetToolMode() : 0;
    if (name == "CATCHER_BOX") {
        PlaySfx("Chapter1_MuseumStoreRoom/open_drawer_archive");
        SetSceneFlag(kBoxOpen, true);
        SetObjectInContainer(kScorpion, false);
        RefreshObjects();
    } else if (name == "CATCHER_ZANAVESKA") {
        PlaySfx("Chapter1_MuseumStoreRoom/blind_open");
        SetSceneFlag(kCurtainRemoved, true);
        RefreshObjects();
    } else if (name == "CATCHER_TWEEZERS" || name == "CATCHER_HANDLE") {
        // A second tool cannot be picked up while one is in hand.
        if (handEmpty && cover) cover->PickUpTool(name == "CATCHER_TWEEZERS" ? kTweezersTool : kHandleTool);
    } else if (name == "CATCHER_PLAYCARD_MSG" || name == "CATCHER_SETKA_MSG") {
        HoMsg::ShowText(kUseSomething, 0);
    } else if (name == "CATCHER_PLAYCARD") {
        // The slot accepts only mode 1. The handle, mode 2, gets the remark to try something else,
        // and mode 0 gets the same remark as the message catchers.
        if (mode == kTweezersTool) {
            if (AnimSprite *tweezers = cover->GetCarriedTool()) tweezers->SetAlpha(0);
            cover->ReleaseTool();
            PlaySfx("Chapter1_MuseumStoreRoom/card_eject");
            // The flag is set now, but RefreshObjects waits for the end of the animation. The card
            // picture is hidden by hand because KARTA_VAO shows the card meanwhile.
            SetSceneFlag(kCardTaken, true);
            if (BaseGameObj *card = FindObject(kCard)) card->SetAlpha(0);
            // Input stays on GUI layer 1 until the card has come out.
            PlayScriptedAnim(kCardAnim);
        } else {
            HoMsg::ShowText(mode == 0 ? kUseSomething : kTrySomethingElse, 0);
        }
    } else if (name == "CATCHER_SETKA") {
        if (mode == kHandleTool) {
            if (AnimSprite *handle = cover->GetCarriedTool()) handle->SetAlpha(0);
            cover->ReleaseTool();
            // No animation follows here, unlike with the card, so input returns at once.
            ReturnInputLayer();
            // Must precede RefreshObjects, which reads the flag to swap net and handle for the
            // finished scoop net.
            SetSceneFlag(kNetMade, true);
            PlaySfx("Chapter1_MuseumStoreRoom/make_catcher");
            RefreshObjects();
            SetObjectInContainer(kScoopnet, false);
        } else {
            HoMsg::ShowText(mode == 0 ? kUseSomething : kTrySomethingElse, 0);
        }
    }
}

void Chapter1_MuseumstoreroomHO::OnScriptedAnimEnd(const std::string &id) {
    // Only the card animation has a follow-up; the end of any other scripted animation is ignored.
    if (id != kCardAnim) return;
    if (VertexAnimObj *anim = FindVertexAnimObj(kCardAnim)) anim->FadeTo(0, 0.25f, 0);
    ReturnInputLayer();
    RefreshObjects();
    // The card out of its slot is collected as if the player had clicked it.
    if (BaseGameObj *card = FindObject(kCard)) myListener.OnMouseDown(card, cardX, cardY, 0, 1);
}

// Records finds so that a later RefreshObjects does not bring the object back. The caterpillar,
// honeycomb and oiler also refresh at once, which hides the caterpillar's second picture or
// switches off the mouse of the other two.
void Chapter1_MuseumstoreroomHO::OnHiddenObjectFound(BaseGameObj *obj) {
    const std::string id = GetObjectId(obj);
    if (id == kScoopnet) {
        SetSceneFlag(kNetTaken, true);
    } else if (id == kScorpion) {
        SetSceneFlag(kScorpionTaken, true);
    } else if (id == kCaterpillar) {
        SetSceneFlag(kCaterpillarTaken, true);
        RefreshObjects();
    } else if (id == kHoneycomb) {
        SetSceneFlag(kHoneyTaken, true);
        RefreshObjects();
    } else if (id == kOiler) {
        SetSceneFlag(kOilerTaken, true);
        RefreshObjects();
    }
}

void Chapter1_MuseumstoreroomHO::OnTimer(int timerId) {
    HidenSceneBase::OnTimer(timerId);
    HoToolCover *cover = GetToolCover();
    switch (timerId) {
    case 0:
    case 1:
        if (cover) cover->ReturnStep(timerId, kToolSpeed);
        break;
    case 2: {
        float travel = 0;
        int mode = 0;
        // ReturnStep reports through mode which tool is flying. The number is needed below to
        // choose the timer that enables the right catcher again.
        if (!cover || !cover->ReturnStep(2, kToolSpeed, &travel, &mode)) break;
        // Tweezers lead to timer 3 and any other mode to timer 4, each after the travel time, so a
        // tool can be taken again only once it is home.
        SetTimer(mode == kTweezersTool ? 3 : 4, travel);
        ReturnInputLayer();
        break;
    }
    case 3:
        EnableCatcher("CATCHER_TWEEZERS");
        if (AnimSprite *tweezers = FindAnimSprite(kTweezers)) tweezers->SetLayer(tweezersLayer);
        break;
    case 4:
        // The handle keeps the front layer it was carried on.
        EnableCatcher("CATCHER_HANDLE");
        break;
    default:
        break;
    }
}

bool Chapter1_MuseumstoreroomHO::OnHintRequested(bool *showFlight, Vec2 *target) {
    const bool found = HidenSceneBase::OnHintRequested(showFlight, target);
    // The card row always applies, while the scoop net row applies only until the net is made.
    // Each gives two points, since a tool has to be brought to the place where it is used.
    RedirectHint(target, {
                             {kCard, true, 612.71f, 510, true, 889.41f, 496},
                             {kScoopnet, !GetSceneFlag(kNetMade), 1030.59f, 566, true, 207.06f, 351},
                         });
    return found;
}

// Rebuilds the scene from its flags and may be called at any time after a flag changes. The flags
// must be written first, or the old state is drawn again.
void Chapter1_MuseumstoreroomHO::RefreshObjects() {
    const auto show = [this](const char *id, bool shown) {
        if (BaseGameObj *obj = FindObject(id)) obj->SetAlpha(shown ? 255 : 0);
    };
    const auto mouse = [this](const char *id, bool on) {
        if (BaseGameObj *obj = FindObject(id)) obj->SetMouseEnabled(on);
    };
    const auto inPlay = [this](const char *id, bool on) {
        if (on)
            EnableCatcher(id);
        else
            DisableCatcher(id);
    };

    const bool boxOpen = GetSceneFlag(kBoxOpen);
    show("Chapter1-Museumstoreroom-HO_chest_f", boxOpen);
    show("Chapter1-Museumstoreroom-HO_scorpiozap_z", boxOpen);
    // The scorpion is visible and clickable only between opening the drawer and finding it. Drawer
    // open and scorpion taken gives false, so both alpha and mouse go off.
    const bool scorpionOut = boxOpen && !GetSceneFlag(kScorpionTaken);
    show(kScorpion, scorpionOut);
    mouse(kScorpion, scorpionOut);
    inPlay("CATCHER_BOX", !boxOpen);

    // True once the curtain has been removed, not while it hangs.
    const bool curtainDown = GetSceneFlag(kCurtainRemoved);
    show("Chapter1-Museumstoreroom-HO_zanaveska_f", !curtainDown);
    if (curtainDown) {
        // Finds are checked here too, so an object already taken stays unclickable when the
        // curtain flag is applied again.
        mouse(kHoneycomb, !GetSceneFlag(kHoneyTaken));
        mouse(kOiler, !GetSceneFlag(kOilerTaken));
        SetObjectInContainer(kHoneycomb, false);
        SetObjectInContainer(kOiler, false);
        // The handles may be empty or the webs already gone, so each one is tested before use.
        for (VertexAnimObj *web : {firstWeb.GetLive(), secondWeb.GetLive()})
            if (web) web->SetAlpha(0);
    } else {
        mouse(kHoneycomb, false);
        mouse(kOiler, false);
    }
    inPlay("CATCHER_ZANAVESKA", !curtainDown);

    const bool netMade = GetSceneFlag(kNetMade);
    // The net can be worked on only after the curtain is gone and until the scoop net exists. Its
    // message catcher follows the same rule.
    inPlay("CATCHER_SETKA", curtainDown && !netMade);
    inPlay("CATCHER_SETKA_MSG", curtainDown && !netMade);

    // There is no opposite branch: before the card is taken, this method leaves the tweezers and
    // their catchers as they are.
    if (GetSceneFlag(kCardTaken)) {
        for (const char *id : {"CATCHER_TWEEZERS", "CATCHER_PLAYCARD", "CATCHER_PLAYCARD_MSG"})
            inPlay(id, false);
        // The tweezers were used up on the card: a later visit must not show them again.
        show(kTweezers, false);
    }

    show("Chapter1-Museumstoreroom-HO_setka_f", !netMade);
    show(kHandle, !netMade);
    // The scoop net follows the same rule as the scorpion: made but not yet taken.
    const bool netOut = netMade && !GetSceneFlag(kNetTaken);
    show(kScoopnet, netOut);
    mouse(kScoopnet, netOut);
    inPlay("CATCHER_HANDLE", !netMade);

    if (GetSceneFlag(kCaterpillarTaken)) show("Chapter1-Museumstoreroom-HO_caterpillar_f", false);
}

} // namespace Mire
