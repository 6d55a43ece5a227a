/*
 * Runs a search whose two passes share one scene but use different props. Init picks the pass,
 * makes its carried pieces, puts the other pass's props away and lets the Refresh methods draw the
 * picture from the scene flags. A click on the crane or a dropped piece writes its flag at once
 * and plays a scripted animation; when that ends, OnScriptedAnimEnd calls the Refresh method that
 * reads the flag. Init reads the same flags, so a step interrupted in mid-animation shows as done
 * on the next entry. The Refresh methods run on both paths and so hold no sounds or other one-time
 * effects.
 */
#include "content/hidden_object/Chapter2_PharmacyHO.h"

#include "framework/MireProfile.h"
#include "gameui/HiddenContainer.h"
#include "media/MireSfxTable.h"
#include "objects/LightMap.h"
#include "scenes/DreamInteractiveObjExt.h"

#include <utility>

namespace Mire {

namespace {

// Must stay above the names built from it: constants in one source file are initialised in order
// of definition, and the strings below are joined from P at program start.
const std::string P = "CH2-Pharmacy-HOdouble_";
const std::string kDuck = P + "duck-ho1_o";
const std::string kNut = P + "nut-ho1_o";
const std::string kFork = P + "fork-ho1_o";
const std::string kGlassCutter = P + "glass-cutter-ho1_a";
const std::string kGlassPatch = P + "glass-cover-hole-patch-ho1_z";
const std::string kCrystal = P + "krystall-ho2_o";
const std::string kHeart = P + "mechanical-heart-ho2_o";
const std::string kHeartLight = P + "mechanical-heart-light-ho2_lm";
const std::string kCheese = P + "cheese_a";
const std::string kCheeseShadow = P + "cheese_s";
const std::string kCheeseOnCell = P + "cheese-on-cell-ho2_f";
const std::string kRedFlask = P + "red-bulb-ho2_a";
const std::string kPinkFlask = P + "pink-bulb-ho2_a";

const wchar_t kPassVariable[] = L"PharmacyHoIteration";
const wchar_t kCanTakeDuck[] = L"canTakeDuck";
const wchar_t kCanTakeNut[] = L"canTakeNut";
const wchar_t kRedPoured[] = L"redColbaPoured";
const wchar_t kPinkPoured[] = L"pinkColbaPoured";
// Written by RefreshPotions, not by a drop. While the second flask is still pouring, the two flags
// above are both true and this one is still false.
const wchar_t kBothPoured[] = L"pinkredColbaPoured";
const wchar_t kCanTakeHeart[] = L"canTakeHeart";
const wchar_t kHeartTaken[] = L"heartTaken";

// Seconds handed to ReturnInputLayer when a scripted animation ends, equal to the 0.25 fade of the
// duck, nut and heart; the potions take 0.5.
constexpr double kInputBack = 0.25;

} // namespace

Chapter2_PharmacyHO::Chapter2_PharmacyHO(QuibApp *app, const std::string &parentSceneId)
    : HidenSceneBase(app, parentSceneId) {}

// Only the exact value 2 selects the second pass. A variable that was not set reads as 0 and gives
// the first pass, and so does 1.
bool Chapter2_PharmacyHO::IsSecondPass() {
    return GetGameVarInt(kPassVariable, 0) == 2;
}

// The handle is typed for the base object, hence the cast. The result is null before MakeCupboard
// has run, so callers must test it.
HiddenObjConteiner2 *Chapter2_PharmacyHO::GetCupboard() const {
    return dynamic_cast<HiddenObjConteiner2 *>(cupboard.GetLive());
}

// The order matters: the setup makes the carried pieces and the Refresh methods then hide those
// already used. With canTakeNut set on entry, RefreshNut hides the cutter that SetupFirstPass has
// just made; run the other way round it would find an empty handle and leave the cutter on screen.
void Chapter2_PharmacyHO::Init() {
    HidenSceneBase::Init();
    StartAmbience(L"Res/Sounds/Music/apteka.ogg", true);
    heartLight = dynamic_cast<SceneLightMap *>(FindObject(kHeartLight));
    if (!IsSecondPass()) {
        SetupFirstPass(this);
        RefreshDuck(0);
        RefreshNut(0);
    } else {
        SetupSecondPass(this);
        RefreshPotions(0);
        RefreshHeart(0);
    }
}

// Both setups call this, so the door has the same DOORSTATE variable and click zone in either
// pass. The door sprite is optional; the container is made without it too.
void Chapter2_PharmacyHO::MakeCupboard() {
    auto *box = new HiddenObjConteiner2(this, L"DOORSTATE", FindCatcher("CATHCER_DOOR_CLOSE"), nullptr, false);
    cupboard = box;
    if (BaseGameObj *door = FindObject(P + "ambry-door-close-ho1_f")) box->AddObjectWithState(door, true, false, true, false);
}

// Makes the glass cutter only. The cheese and flask handles stay empty in this pass, which
// OnDropped and the Refresh methods have to allow for.
void Chapter2_PharmacyHO::SetupFirstPass(Chapter2_PharmacyHO *scene) {
    scene->MakeCupboard();
    scene->glassCutter = scene->MakeCarriedPiece(kGlassCutter, "CATHCER_CELLULE", scene);
    for (const std::string &id : {kCrystal, kHeartLight, P + "red-liquid-ho2_f", P + "pink-liquid-ho2_f", kCheeseOnCell})
        scene->HideObject(id, 0);
    scene->DisableCatcher("CATHCER_JAR");
    scene->DisableCatcher("CATHCER_CAGE_MOUSE");
}

// The counterpart for the second pass: here the glass cutter's handle stays empty, its sprite is
// hidden, and the zones of the glass cover and the crane are switched off.
void Chapter2_PharmacyHO::SetupSecondPass(Chapter2_PharmacyHO *scene) {
    scene->cheese = scene->MakeCarriedPiece(kCheese, "CATHCER_CAGE_MOUSE", scene);
    scene->MakeCupboard();
    scene->redFlask = scene->MakeCarriedPiece(kRedFlask, "CATHCER_JAR", scene);
    scene->pinkFlask = scene->MakeCarriedPiece(kPinkFlask, "CATHCER_JAR", scene);
    scene->DisableCatcher("CATHCER_CELLULE");
    scene->DisableCatcher("CATHCER_CRANE");
    scene->HideObject(kGlassCutter, 0);
    scene->HideObject(kGlassPatch, 0);
}

// The first three zones want a carried piece, so a bare click earns a remark. The door gets its
// sound and its fork in the first pass only; in the second this method does nothing for it.
void Chapter2_PharmacyHO::OnCatcherClick(const std::string &name, bool) {
    if (name == "CATHCER_CELLULE" || name == "CATHCER_JAR" || name == "CATHCER_CAGE_MOUSE") {
        SayNoPieceRemark();
    } else if (name == "CATHCER_CRANE") {
        PlaySfx("CH2-Pharmacy/pour_water");
        // Set before the animation starts, but the duck itself appears only when DUCK_VAO ends and
        // RefreshDuck reads the flag.
        SetSceneFlag(kCanTakeDuck, true);
        PlayEffect("PARTICLE_WATER1");
        PlayEffect("PARTICLE_WATER2");
        PlayScriptedAnim("DUCK_VAO");
    } else if (name == "CATHCER_DOOR_CLOSE" && !IsSecondPass()) {
        // The cupboard opens itself once this returns.
        PlaySfx("CH2-Pharmacy/open_wood_drawer");
        SetObjectInContainer(kFork, false);
    }
}

// The null check also guards the comparisons below: a piece the current pass did not make has a
// null live pointer. In the second pass a null obj would equal the missing cutter and set
// canTakeNut.
void Chapter2_PharmacyHO::OnDropped(DreamInteractiveObj *obj) {
    if (!obj) return;
    if (obj == glassCutter.GetLive()) {
        PlaySfx("CH2-Pharmacy/glass_cut");
        SetSceneFlag(kCanTakeNut, true);
        obj->Hide(0.25f);
        PlayScriptedAnim("STEKLOREZ_VAO");
    } else if (obj == redFlask.GetLive() || obj == pinkFlask.GetLive()) {
        const bool red = obj == redFlask.GetLive();
        SetSceneFlag(red ? kRedPoured : kPinkPoured, true);
        // The flask's own flag is already written, so the other one tells the first pour from the
        // second. Pink poured first finds red unset and starts timer 0 at 0.75 s; red dropped
        // later finds pink set and starts timer 1 at 0.4 s.
        const bool otherPoured = GetSceneFlag(red ? kPinkPoured : kRedPoured);
        if (!otherPoured)
            SetTimer(0, red ? 0.5 : 0.75);
        else
            SetTimer(1, red ? 0.4 : 0.5);
        obj->Hide(0.25f);
        PlayScriptedAnim(red ? "REDPROBIRKA_VAO" : "PROBIRKA_VAO");
    } else if (obj == cheese.GetLive()) {
        PlaySfx("CH2-Pharmacy/hang_cheese");
        SetSceneFlag(kCanTakeHeart, true);
        obj->Hide(0.25f);
        ShowObject(kCheeseOnCell, 0.25f);
        PlayScriptedAnim("KRISA_VAO");
    }
}

// Timer 0 belongs to the first flask and fills the jar; timer 1 belongs to the second and starts
// the crystal's effect. Both run inside the pouring animation's step, while RefreshPotions settles
// the final picture.
void Chapter2_PharmacyHO::OnTimer(int timerId) {
    HidenSceneBase::OnTimer(timerId);
    if (timerId == 0) {
        if (FindVertexAnimObj("LIQUID_VAO")) PlayVertexAnim("LIQUID_VAO", 0);
        PlaySfx("CH2-Pharmacy/liquid_1");
    } else if (timerId == 1) {
        PlaySfx("CH2-Pharmacy/liquid_2");
        PlayEffect("PARTICLE_KRISTAL");
    }
}

// The cutter and flask animations are faded out here. DUCK_VAO is not, and KRISA_VAO is kept on
// its last frame by RefreshHeart. The lookup may give null, so each fade tests it.
void Chapter2_PharmacyHO::OnScriptedAnimEnd(const std::string &id) {
    VertexAnimObj *anim = FindVertexAnimObj(id);
    if (id == "DUCK_VAO") {
        ReturnInputLayer(kInputBack);
        RefreshDuck(0.25f);
        StopEffect("PARTICLE_WATER1");
        StopEffect("PARTICLE_WATER2");
    } else if (id == "STEKLOREZ_VAO") {
        if (anim) anim->FadeTo(0, 0.25f, 0);
        ReturnInputLayer(kInputBack);
        RefreshNut(0.25f);
    } else if (id == "REDPROBIRKA_VAO" || id == "PROBIRKA_VAO") {
        if (anim) anim->FadeTo(0, 0.25f, 0);
        ReturnInputLayer(kInputBack);
        RefreshPotions(0.5f);
    } else if (id == "KRISA_VAO") {
        RefreshHeart(0.25f);
        ReturnInputLayer(kInputBack);
    }
}

// The heart is the one find that changes the scene further: its light has to go out, and the flag
// keeps it out on later entries.
void Chapter2_PharmacyHO::OnHiddenObjectFound(BaseGameObj *obj) {
    if (GetObjectId(obj) != kHeart) return;
    SetSceneFlag(kHeartTaken, true);
    RefreshHeart(0.25f);
}

// Works in both directions. Until the water has run, the duck counts as inside a container and the
// crane can be clicked; afterwards both are reversed.
void Chapter2_PharmacyHO::RefreshDuck(float seconds) {
    const bool up = GetSceneFlag(kCanTakeDuck);
    SetObjectInContainer(kDuck, !up);
    if (up) {
        DisableCatcher("CATHCER_CRANE");
        ShowObject(kDuck, seconds);
        ShowObject(P + "duck-water-patch_f", seconds);
    } else {
        EnableCatcher("CATHCER_CRANE");
        HideObject(kDuck, seconds);
        HideObject(P + "duck-water-patch_f", seconds);
    }
}

void Chapter2_PharmacyHO::RefreshNut(float seconds) {
    if (GetSceneFlag(kCanTakeNut)) {
        DisableCatcher("CATHCER_CELLULE");
        HideObject(kGlassPatch, seconds);
        SetObjectInContainer(kNut, false);
        // After a drop the cutter is already fading; this call matters on entry, when Init has
        // made it afresh although the glass is cut.
        if (auto *cutter = dynamic_cast<DreamInteractiveObj *>(glassCutter.GetLive())) cutter->Hide(seconds);
    } else {
        EnableCatcher("CATHCER_CELLULE");
        SetObjectInContainer(kNut, true);
        ShowObject(kGlassPatch, seconds);
    }
}

// Handles none, one or both flasks poured. With one, that flask is gone, the liquid stands on its
// last frame and the crystal stays locked; with both, the crystal is free, the jar takes no more
// clicks and the liquid fades.
void Chapter2_PharmacyHO::RefreshPotions(float seconds) {
    const bool red = GetSceneFlag(kRedPoured), pink = GetSceneFlag(kPinkPoured);
    for (const auto &[poured, flask] : {std::pair{red, &redFlask}, std::pair{pink, &pinkFlask}})
        if (auto *piece = dynamic_cast<DreamInteractiveObj *>(flask->GetLive()); poured && piece) piece->Hide(seconds);
    // The crystal is shown or hidden once below: hiding it first and showing it in the same step would
    // leave it without mouse input, as the scene applies its mouse list changes only at the next update.
    if (red != pink && FindVertexAnimObj("LIQUID_VAO")) ShowVertexAnimLastFrame("LIQUID_VAO", 0);
    if (red && pink) {
        // Kept as a flag of its own because the hint reads it to learn that the crystal is really
        // out.
        SetSceneFlag(kBothPoured, true);
        SetObjectInContainer(kCrystal, false);
        ShowObject(kCrystal, 0);
        DisableCatcher("CATHCER_JAR");
        if (VertexAnimObj *liquid = FindVertexAnimObj("LIQUID_VAO")) liquid->FadeTo(0, seconds, 0);
    } else {
        HideObject(kCrystal, 0);
        SetObjectInContainer(kCrystal, true);
    }
}

// Three states: heart locked with its light off, heart free with the light on, and heart taken
// with the light off again. The light may be missing, so every use of it is tested.
void Chapter2_PharmacyHO::RefreshHeart(float seconds) {
    auto *light = dynamic_cast<SceneLightMap *>(heartLight.GetLive());
    if (GetSceneFlag(kCanTakeHeart)) {
        DisableCatcher("CATHCER_CAGE_MOUSE");
        if (FindVertexAnimObj("KRISA_VAO")) ShowVertexAnimLastFrame("KRISA_VAO", 0);
        if (auto *piece = dynamic_cast<DreamInteractiveObj *>(cheese.GetLive())) piece->Hide(seconds);
        HideObject(kCheese, seconds);
        HideObject(kCheeseShadow, seconds);
        if (GetSceneFlag(kHeartTaken)) {
            if (light) {
                light->Pause();
                light->FadeTo(0, seconds, 0);
            }
        } else {
            // Undoes the mouse lock that the other branch set on entry; freeing the heart from its
            // container alone would leave that lock in place.
            if (BaseGameObj *heart = FindObject(kHeart)) heart->SetMouseEnabled(true);
            SetObjectInContainer(kHeart, false);
            if (light) {
                light->Resume();
                light->FadeTo(255, seconds, 0);
            }
        }
    } else {
        if (BaseGameObj *heart = FindObject(kHeart)) heart->SetMouseEnabled(false);
        SetObjectInContainer(kHeart, true);
        HideObject(kCheeseOnCell, seconds);
        if (light) {
            light->Pause();
            light->FadeTo(0, seconds, 0);
        }
        EnableCatcher("CATHCER_CAGE_MOUSE");
    }
}

// The base picks the object first, then RedirectHint moves the target to the step that object
// still needs. The base's result is returned unchanged.
bool Chapter2_PharmacyHO::OnHintRequested(bool *showFlight, Vec2 *target) {
    const bool found = HidenSceneBase::OnHintRequested(showFlight, target);
    const auto at = [this](const std::string &id) {
        BaseGameObj *obj = FindObject(id);
        return obj ? Vec2{obj->mX, obj->mY} : Vec2{0, 0};
    };
    HiddenObjConteiner2 *box = GetCupboard();
    // A missing cupboard counts as shut, which sends the hint to the door.
    const bool open = box && box->IsOpen();
    const Vec2 door = at("CATHCER_DOOR_CLOSE");
    if (!IsSecondPass()) {
        const bool duckUp = GetSceneFlag(kCanTakeDuck), nutFree = GetSceneFlag(kCanTakeNut);
        const Vec2 duck = at(kDuck), crane = at("CATHCER_CRANE"), fork = at(kFork), nut = at(kNut),
                   cover = at("CATHCER_CELLULE"), cutter = at(kGlassCutter);
        // Each object has a pair of rows with opposite conditions, so one of them applies. A fork
        // behind the shut door points at the door; a nut still under glass points at the cover,
        // with the cutter as second point.
        RedirectHint(target, {
                                 {kDuck.c_str(), duckUp, duck.x, duck.y},
                                 {kDuck.c_str(), !duckUp, crane.x, crane.y},
                                 {kFork.c_str(), open, fork.x, fork.y},
                                 {kFork.c_str(), !open, door.x, door.y},
                                 {kNut.c_str(), nutFree, nut.x, nut.y},
                                 {kNut.c_str(), !nutFree, cover.x, cover.y, true, cutter.x, cutter.y},
                             });
    } else {
        const bool heartFree = GetSceneFlag(kCanTakeHeart), both = GetSceneFlag(kBothPoured);
        const bool red = GetSceneFlag(kRedPoured), pink = GetSceneFlag(kPinkPoured);
        const Vec2 heart = at(kHeart), cheesePoint = at(kCheese), cage = at("CATHCER_CAGE_MOUSE"),
                   crystal = at(kCrystal), jar = at("CATHCER_JAR"), redPoint = at(kRedFlask),
                   pinkPoint = at(kPinkFlask);
        // For the crystal, red is asked for before pink: with nothing or only pink poured the row
        // names the red flask, with only red poured the pink one. The last row covers the time
        // between the second drop and RefreshPotions, when pinkredColbaPoured is still false.
        RedirectHint(target, {
                                 {kHeart.c_str(), heartFree, heart.x, heart.y},
                                 {kHeart.c_str(), !heartFree && open, cheesePoint.x, cheesePoint.y, true, cage.x,
                                  cage.y},
                                 {kHeart.c_str(), !heartFree && !open, door.x, door.y},
                                 {kCrystal.c_str(), both, crystal.x, crystal.y},
                                 {kCrystal.c_str(), !red, jar.x, jar.y, true, redPoint.x, redPoint.y},
                                 {kCrystal.c_str(), red && !pink, jar.x, jar.y, true, pinkPoint.x, pinkPoint.y},
                                 {kCrystal.c_str(), red && pink, crystal.x, crystal.y},
                             });
    }
    return found;
}

} // namespace Mire
