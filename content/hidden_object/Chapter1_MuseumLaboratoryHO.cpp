/*
 * Runs the museum laboratory search, keeping its progress in scene variables and deriving pictures
 * and click areas from them. A click writes its variable first. The upper and lower doors are then
 * refreshed at once, the sink plays its own animation, and the valve and jar wait until
 * OnScriptedAnimEnd calls RefreshValveJar. The full jar is carried by a HoToolCover: CreateObject
 * hands it the sprite, and OnTimer steps it back home. Init runs both refresh methods, so a scene
 * entered again shows the stored progress.
 */
#include "content/hidden_object/Chapter1_MuseumLaboratoryHO.h"

#include "content/hidden_object/HoToolCover.h"
#include "framework/MireProfile.h"
#include "gameui/HiddenContainer.h"
#include "gameui/HoMsg.h"
#include "gameui/MotionCatcher.h"
#include "media/MireSfxTable.h"
#include "objects/AnimSprite.h"
#include "objects/Easing.h"
#include "objects/VertexAnimObj.h"
#include "platform/MireRandom.h"

namespace Mire {

namespace {

const char kMantis[] = "inv_MANTIS_o";
const char kJar[] = "CH1-Museum-Laboratory-HO_jar_f";
const char kFullJar[] = "CH1-Museum-Laboratory-HO_jar-full_f";
const char kJarShadow[] = "CH1-Museum-Laboratory-HO_jar_s";
const char kJarHole[] = "CH1-Museum-Laboratory-HO_dirkajar_f";
const char kValveClosed[] = "CH1-Museum-Laboratory-HO_ventel1_f";
const char kValveOpen[] = "CH1-Museum-Laboratory-HO_ventel2_f";

const wchar_t kValveJarState[] = L"VENTILBANKA_STATE";
const wchar_t kUpperOpen[] = L"IS_UPBOARD_OPENED";
const wchar_t kLowerOpen[] = L"IS_DOWNBOARD_OPENED";
const wchar_t kSinkOpen[] = L"IS_MOIKA_OPENED";

// The number under which the full jar is registered with the cover. OnCatcherClick compares
// GetToolMode with it to tell whether the jar is in hand.
constexpr int kJarTool = 1;

// State 0 is a shut valve with an empty jar, 1 a full jar ready to be taken, 2 a jar that has been
// poured out. Within this class it only moves forward: CATCHER_VENTIL stores 1 and
// CATCHER_BANKA_USE stores 2.
int ValveJarState() {
    return GetSceneVarIntIn(kValveJarState, 0, 0, 2);
}

} // namespace

Chapter1_MuseumLaboratoryHO::Chapter1_MuseumLaboratoryHO(QuibApp *app, const std::string &parentSceneId)
    : HidenSceneBase(app, parentSceneId) {
    // The cover must exist before the scene's objects are created, because CreateObject registers
    // the full jar with it.
    jarCover = new HoToolCover(this);
}

// Gives null once the cover is no longer live, so callers test the result before using it.
HoToolCover *Chapter1_MuseumLaboratoryHO::GetJarCover() const {
    return dynamic_cast<HoToolCover *>(jarCover.GetLive());
}

BaseGameObj *Chapter1_MuseumLaboratoryHO::CreateObject(const std::string &id,
                                                       const SceneObjectRecord &record) {
    // Only the full jar needs special treatment: the cover carries an AnimSprite, so the jar is
    // built as one here instead of by the base class.
    if (id != kFullJar) return HidenSceneBase::CreateObject(id, record);
    auto *jar = new AnimSprite(this);
    jar->Setup(record.layer, record.pos.x, record.pos.y, record.size.x, record.size.y);
    jar->SetStaticImageNarrow(record.image);
    // Ties the sprite to its tool number and to the catcher that picks it up. Without a cover the
    // jar is still created, but nothing can carry it.
    if (HoToolCover *cover = GetJarCover()) cover->SetTool(kJarTool, jar, "CATCHER_BANKA_TAKE");
    return jar;
}

void Chapter1_MuseumLaboratoryHO::Init() {
    HidenSceneBase::Init();
    PlayAmbientMusic(L"Res/Sounds/Music/CH1-Museum-Laboratory_amb.ogg", true);
    CreateParticleEffectAt(L"dust_micro_cup", 640, 384, 5, 1, 0);
    // The first effect comes after 10 to 15: a draw of 0 gives 10 and a draw of 2147483647 gives
    // 15. OnTimer then sets timer 6 again after each run.
    SetTimer(6, 10 + 5 * double(NextRandom()) / 2147483647.0);

    // One row per shelf: its name, the catcher that opens it, the objects held inside, and the
    // pictures for the open and closed state. The sink row has no pictures because its door is the
    // MOIKA_VAO animation.
    struct Shelf {
        const wchar_t *name;
        const char *catcher;
        std::vector<const char *> inside, openPictures, closedPictures;
    };
    const Shelf shelves[] = {
        {L"Museum_Lab_UpShelf",
         "CATCHER_UPDOOR_OPEN",
         {"CH1-Museum-Laboratory-HO_dragonfly1_1", "CH1-Museum-Laboratory-HO_postcard_o",
          "CH1-Museum-Laboratory-HO_eye_o", "CH1-Museum-Laboratory-HO_mole_o"},
         {"CH1-Museum-Laboratory-HO_zap6_z", "CH1-Museum-Laboratory-HO_top-right-open_f",
          "CH1-Museum-Laboratory-HO_top-left-open_f"},
         {"CH1-Museum-Laboratory-HO_top-right-close_f", "CH1-Museum-Laboratory-HO_top-left-close_f"}},
        {L"Museum_Lab_DownShelf",
         "CATCHER_DOWNDOOR_OPEN",
         {"CH1-Museum-Laboratory-HO_oldknife_o"},
         {"CH1-Museum-Laboratory-HO_right-low-open_f", "CH1-Museum-Laboratory-HO_left-low-open_f"},
         {"CH1-Museum-Laboratory-HO_right-low-close_f", "CH1-Museum-Laboratory-HO_left-low-close_f"}},
        {L"Museum_Lab_MoikaShelf", "CATCHER_MOIKA_OPEN", {"CH1-Museum-Laboratory-HO_spring_o"}, {}, {}},
    };
    for (const Shelf &shelf : shelves) {
        // Turns ids into objects and drops those the scene does not have, so the container
        // receives no null pointers.
        const auto objects = [this](const std::vector<const char *> &ids) {
            std::vector<BaseGameObj *> found;
            for (const char *id : ids)
                if (BaseGameObj *obj = FindObject(id)) found.push_back(obj);
            return found;
        };
        new HiddenObjectContainer(this, shelf.name, FindCatcher(shelf.catcher), nullptr, nullptr, nullptr,
                                  objects(shelf.inside), {}, objects(shelf.openPictures),
                                  objects(shelf.closedPictures));
    }

    // Both run with a duration of 0, so stored progress appears at once instead of fading in on
    // entry.
    RefreshDoors(0);
    RefreshValveJar(0);

    // Pairs each dragonfly object with its picture. For "2" the ids end in dragonfly2_1 and
    // dragonfly2_f.
    for (const char *number : {"1", "2", "3"}) {
        const std::string base = std::string("CH1-Museum-Laboratory-HO_dragonfly") + number;
        AttachInPlace(FindObject(base + "_1"), FindObject(base + "_f"), true);
    }
}

void Chapter1_MuseumLaboratoryHO::PickUpJar() {
    if (HoToolCover *cover = GetJarCover()) cover->PickUpTool(kJarTool);
}

void Chapter1_MuseumLaboratoryHO::OnCatcherClick(const std::string &name, bool) {
    HoToolCover *cover = GetJarCover();
    // True only with a live cover that carries the jar, so the branch that relies on it can use
    // cover without another null test.
    const bool carried = cover && cover->GetCarriedTool() && cover->GetToolMode() == kJarTool;
    if (name == "CATCHER_VENTIL") {
        // The state is stored before the animation plays, but the picture still shows state 0.
        // RefreshValveJar catches up when BOTTLE1_VAO ends.
        SetSceneVarInt(kValveJarState, 1);
        PlaySfx("Chapter1_Laboratory/get_solvent");
        PlayEffect("WATER_STRUI_CLOSUP");
        PlayScriptedAnim("BOTTLE1_VAO");
    } else if (name == "CATCHER_BANKA_TAKE") {
        // One tool at a time: a click while something is already carried must not start a second
        // pick-up.
        if (cover && cover->GetCarriedTool()) return;
        PickUpJar();
        // The pouring catcher joins GUI layer 1 while the jar is in hand, so that it can take the
        // click of the carried jar. Pouring or returning the jar puts it back on layer 0.
        MoveToGuiLayer("CATCHER_BANKA_USE", 1);
        HideObject(kJarShadow, 0);
    } else if (name == "CATCHER_BANKA_USE") {
        if (!carried) {
            HoMsg::ShowText(L"BB_C1_LABORATORYHO_MANTIS_CLICK", 0);
            return;
        }
        SetObjectInContainer(kMantis, false);
        SetCursor(L"ANIM_CURSOR_ARROW", 28, 29);
        SetSceneVarInt(kValveJarState, 2);
        // The poured jar is gone: the cover must not send it home over the running animation.
        cover->ReleaseTool();
        PlaySfx("Chapter1_Laboratory/pour_solvent");
        // Both jar pictures vanish at once, as BOTTLE2_VAO shows the jar from here on. The mantis
        // becomes clickable only when that animation ends and RefreshValveJar runs.
        for (const char *id : {kJar, kFullJar})
            if (BaseGameObj *obj = FindObject(id)) obj->SetAlpha(0);
        MoveToGuiLayer("CATCHER_BANKA_USE", 0);
        PlayScriptedAnim("BOTTLE2_VAO");
    } else if (name == "CATCHER_UPDOOR_OPEN") {
        SetSceneFlag(kUpperOpen, true);
        PlaySfx("Chapter1_Laboratory/open_drawer");
        RefreshDoors(0);
    } else if (name == "CATCHER_DOWNDOOR_OPEN") {
        PlaySfx("Chapter1_Laboratory/open_drawer");
        SetSceneFlag(kLowerOpen, true);
        RefreshDoors(0);
    } else if (name == "CATCHER_MOIKA_OPEN") {
        PlaySfx("Chapter1_Laboratory/low_drawer_open");
        SetSceneFlag(kSinkOpen, true);
        // The door moves by animation here, so RefreshDoors is not called. It shows the last frame
        // when the scene is entered again.
        if (FindVertexAnimObj("MOIKA_VAO")) PlayVertexAnim("MOIKA_VAO", 0);
        SetObjectInContainer("CH1-Museum-Laboratory-HO_spring_o", false);
    }
}

void Chapter1_MuseumLaboratoryHO::OnScriptedAnimEnd(const std::string &id) {
    VertexAnimObj *obj = FindVertexAnimObj(id);
    if (id == "BOTTLE1_VAO") {
        // Input comes back at 0.26, just after the 0.25 crossfade from the empty to the full jar
        // has finished.
        ReturnInputLayer(0.26);
        StopEffect("WATER_STRUI_CLOSUP");
        if (obj) obj->FadeTo(0, 0.55f, 0);
        RefreshValveJar(0.25f);
    } else if (id == "BOTTLE2_VAO") {
        ReturnInputLayer(0.26);
        if (obj) obj->FadeTo(0, 0.25f, 0);
        PlayEffect("KISLOTA");
        // The remaining pictures take 5.0 to fade alongside the KISLOTA effect, while input
        // returns after 0.26. RefreshValveJar enables the mantis immediately, so the player need
        // not wait for the fade.
        RefreshValveJar(5.0f);
    }
}

void Chapter1_MuseumLaboratoryHO::OnTimer(int timerId) {
    HidenSceneBase::OnTimer(timerId);
    HoToolCover *cover = GetJarCover();
    switch (timerId) {
    // Timers 0 to 2 step the jar home through the cover. Only timer 2 reports that the flight has
    // begun, and how long it takes.
    case 0:
    case 1:
        if (cover) cover->ReturnStep(timerId, 6);
        break;
    case 2: {
        float travel = 0;
        if (!cover || !cover->ReturnStep(2, 6, &travel)) break;
        // The same travel value delays both timer 3 and the return of input, so the jar cannot be
        // taken again while it is still flying.
        SetTimer(3, travel);
        SetCursor(L"ANIM_CURSOR_ARROW", 28, 29);
        MoveToGuiLayer("CATCHER_BANKA_USE", 0);
        ReturnInputLayer(travel);
        break;
    }
    case 3:
        // A poured jar must not become available again, so the catcher is enabled only in states 0
        // and 1.
        if (ValveJarState() < 2) EnableCatcher("CATCHER_BANKA_TAKE");
        break;
    case 6:
        PlayEffect("SHSHSHSH1_CLOSUP");
        SetTimer(6, 10 + RandomFloat(5));
        break;
    default:
        break;
    }
}

// Doors switch without a fade, so the duration is ignored. An opened door loses its catcher and
// cannot be opened twice.
void Chapter1_MuseumLaboratoryHO::RefreshDoors(float) {
    if (GetSceneFlag(kUpperOpen))
        DisableCatcher("CATCHER_UPDOOR_OPEN");
    else
        EnableCatcher("CATCHER_UPDOOR_OPEN");
    if (GetSceneFlag(kLowerOpen))
        DisableCatcher("CATCHER_DOWNDOOR_OPEN");
    else
        EnableCatcher("CATCHER_DOWNDOOR_OPEN");
    // Must stay last: without the sink animation the method ends here, after both cupboard doors
    // have been handled.
    if (!FindVertexAnimObj("MOIKA_VAO")) return;
    if (GetSceneFlag(kSinkOpen))
        ShowVertexAnimLastFrame("MOIKA_VAO", 0);
    else
        ShowVertexAnimFirstFrame("MOIKA_VAO", 0);
}

// Sets every picture for the current state instead of only the differences, so it works both after
// an animation and on entry. The duration affects only the fades; catchers and the mantis mouse
// switch at once.
void Chapter1_MuseumLaboratoryHO::RefreshValveJar(float seconds) {
    const auto fade = [this, seconds](const char *id, int alpha) {
        if (BaseGameObj *obj = FindObject(id)) obj->FadeTo(alpha, seconds, 0);
    };
    const auto mantisMouse = [this](bool on) {
        if (BaseGameObj *mantis = FindObject(kMantis)) mantis->SetMouseEnabled(on);
    };
    switch (ValveJarState()) {
    case 0:
        fade(kValveClosed, 255);
        fade(kValveOpen, 0);
        fade(kJar, 255);
        fade(kFullJar, 0);
        mantisMouse(false);
        EnableCatcher("CATCHER_VENTIL");
        DisableCatcher("CATCHER_BANKA_TAKE");
        break;
    case 1:
        DisableCatcher("CATCHER_VENTIL");
        fade(kValveClosed, 0);
        fade(kValveOpen, 255);
        fade(kJar, 0);
        fade(kFullJar, 255);
        fade(kJarHole, 0);
        mantisMouse(false);
        EnableCatcher("CATCHER_BANKA_TAKE");
        break;
    default:
        // The valve stays shut for good: turning it again would refill the poured jar and lock the mantis.
        DisableCatcher("CATCHER_VENTIL");
        fade(kValveClosed, 0);
        fade(kValveOpen, 255);
        fade(kJar, 0);
        fade(kFullJar, 0);
        fade(kJarShadow, 0);
        fade(kJarHole, 255);
        mantisMouse(true);
        DisableCatcher("CATCHER_BANKA_TAKE");
        DisableCatcher("CATCHER_BANKA_USE");
        break;
    }
}

bool Chapter1_MuseumLaboratoryHO::OnHintRequested(bool *showFlight, Vec2 *target) {
    const bool found = HidenSceneBase::OnHintRequested(showFlight, target);
    const int state = ValveJarState();
    MotionCatcher *door = FindCatcher("CATCHER_UPDOOR_OPEN");
    const bool doorInPlay = door && !door->IsDisabled();
    // Each row names an object, a condition and where to point instead. In state 0 only the first
    // mantis row applies, in state 1 only the second, and in state 2 neither. The four objects
    // behind the upper door share one point while its catcher is enabled.
    RedirectHint(target, {
                             {kMantis, state == 0, 281.41f, 319},
                             {kMantis, state == 1, 307.76f, 422, true, 496, 279},
                             {"CH1-Museum-Laboratory-HO_eye_o", doorInPlay, 888.47f, 101},
                             {"CH1-Museum-Laboratory-HO_dragonfly1_1", doorInPlay, 888.47f, 101},
                             {"CH1-Museum-Laboratory-HO_mole_o", doorInPlay, 888.47f, 101},
                             {"CH1-Museum-Laboratory-HO_postcard_o", doorInPlay, 888.47f, 101},
                         });
    return found;
}

} // namespace Mire
