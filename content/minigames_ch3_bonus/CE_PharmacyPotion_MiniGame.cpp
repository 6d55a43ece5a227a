/*
 * Runs a mixing puzzle in which a chosen ingredient is poured into a jar and judged against the
 * one before it. A click on an ingredient sets the shared selection; a click on the jar starts an
 * animation or carries a picture, and the end of either sets a timer that calls Judge. Judge
 * raises the level, empties the jar or releases the finished potion. The input layer is 1 from the
 * jar click until Judge returns it to 0, at once or after a delay. Init builds the pieces, then
 * restores the saved game state.
 */
#include "content/minigames_ch3_bonus/CE_PharmacyPotion_MiniGame.h"

#include "content/minigames_ch3_bonus/PharmacyPotionShared.h"
#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "objects/Easing.h"
#include "objects/SceneObjectRecord.h"
#include "objects/VertexAnimObj.h"
#include "platform/MireString.h"
#include "scenes/InventoryPanelBase.h"

namespace Mire {

namespace {

using Game = CE_PharmacyPotion_MiniGame;
using namespace PharmacyPotion;

constexpr int kStateInPlay = 0, kStateTaken = 1, kStateNotStarted = 2, kStateReady = 4;
// Scene timers.
constexpr int kTimerTaken = 0, kTimerLeave = 1, kTimerJudge = 2;

constexpr int kRestLayer = 17, kSubstanceLayer = 10, kCarriedPictureLayer = 1;
constexpr float kPathSpeed = 5.0f;
constexpr float kJarX = 607, kJarY = 276;

constexpr int kSyringe = 0, kHcl = 6;
constexpr int kTaskAfterPotion = 339;

// The name finds either the animation or the scene's picture, depending on the animated flag.
// reactsWith holds table indices of ingredients that must not come directly before this one, with
// -1 for an unused place. pourLayer matters only to animated rows; a carried picture uses
// kCarriedPictureLayer.
struct Ingredient {
    const char *name;
    bool animated;
    int pourLayer;
    int reactsWith[2];
};

// Row order is fixed: kSyringe, kHcl, the tubes, the two paths, reactsWith and the saved "Obj-"
// keys all use the row index. Reactions are read one way, from the later ingredient's row: Si
// lists 4, so Si right after Na reacts, while Na lists 7 and 10, so Na right after Si does not.
const Ingredient kIngredientTable[Game::kIngredients] = {
    {"Syringe", true, 3, {6, -1}},
    {"Si", true, 2, {4, 2}},
    {"Salvia", true, 10, {1, 9}},
    {"P", true, 3, {8, 11}},
    {"Na", true, 2, {7, 10}},
    {"Huperi", true, 10, {11, 0}},
    {"HCl", true, 3, {0, 7}},
    {"Cl", true, 3, {4, 6}},
    {"As", true, 10, {9, 3}},
    {"Hg", true, 3, {2, 8}},
    {"CE-Pharmacy-PotionMG_sera_f", false, 1, {4, 1}},
    {"CE-Pharmacy-PotionMG_mandragora_f", false, 1, {3, 5}},
};

// The three tubes of the rack: their hit boxes and the reflections on their glass.
struct Tube {
    int index;
    float x, y, width, height;
    const char *reflex;
};
const Tube kTubes[] = {{6, 222, 162, 50, 230, "CE-Pharmacy-PotionMG_acid-reflex_f"},
                       {7, 284, 154, 50, 210, "CE-Pharmacy-PotionMG_chlor-reflex_f"},
                       {9, 347, 145, 50, 200, "CE-Pharmacy-PotionMG_mercury-shadow_f"}};

const char kSyringePolygon[] = "-0.894, 0.581, 0.629, -0.712, 0.629, -0.352, -0.845, 0.696";

// Waypoints of the two carried pictures, rows 10 and 11. The last leg, to the point above the jar,
// is not listed here because StartPour adds it.
const std::vector<Vec2> kSeraPath = {{274, 256}, {364, 98}, {493, 31}, {639, 100}};
const std::vector<Vec2> kMandragoraPath = {{872, 160}, {746, 75}, {645, 41}, {583, 100}};

const char kAcidInKey[] = "isHclInserted";
const char kSyringeInKey[] = "isSyringeInserted";

bool SceneFlag(const char *key) {
    return GetSceneVarBool(WidenString(key), false);
}

// Scene variable that keeps an ingredient's enabled flag, such as "Obj-006" for index 6.
std::wstring EnabledKey(int index) {
    return FormatString(L"Obj-%03d", index);
}

} // namespace

// ---- SubstanceObj

Game::SubstanceObj::SubstanceObj(Game *owner, int ingredient)
    : BaseGameObj(owner), game(owner), index(ingredient) {
    const Ingredient &info = kIngredientTable[ingredient];
    animated = info.animated;
    pourLayer = info.pourLayer;
    if (animated) {
        animation = CreateStoppedVertexAnim(owner, WidenString(info.name));
        animation->SetName(info.name);
        animation->SetLayer(kRestLayer);
        Setup(kSubstanceLayer, animation->mX, animation->mY, animation->mWidth, animation->mHeight);
    } else if ((picture = owner->FindAnimSprite(info.name))) {
        Setup(kSubstanceLayer, picture->mX, picture->mY, picture->mWidth, picture->mHeight);
        picture->SetLayer(kRestLayer);
        // StartPour moves this object, not the picture, so the picture has to be attached to
        // travel along. The home position is kept because SetEnabled puts the object back there
        // after a pour. If the sprite isn't found, picture stays null and Look() returns null.
        picture->AttachToParent(this, false, true, false, false, 0, 0);
        homeX = mX;
        homeY = mY;
    }
    owner->AddToRender(0, this);
    SetMouseListener(this);
}

BaseGameObj *Game::SubstanceObj::Look() const {
    return animated ? static_cast<BaseGameObj *>(animation) : picture;
}

// End of a carried pour. The fade and the judge timer both take 0.3 seconds, so the picture has
// faded by the time the pour is judged.
void Game::SubstanceObj::OnMoveDone() {
    if (!picture) return;
    FadeLinear(picture, 0, 0.3f);
    picture->SetLayer(kRestLayer);
    game->SetTimer(kTimerJudge, 0.3);
}

void Game::SubstanceObj::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (!IsSingleLeftClick(button, clickCount)) return;
    // A second click on the same ingredient clears the selection; a click on another one replaces
    // it.
    game->selectedSubstance = game->selectedSubstance == this ? nullptr : this;
}

void Game::SubstanceObj::OnMouseEnter(BaseGameObj *) {
    ShowWorkCursor(mScene);
    if (BaseGameObj *look = Look()) look->SetAdditive(true);
}

void Game::SubstanceObj::OnMouseLeave(BaseGameObj *) {
    ShowArrowCursor(mScene);
    if (BaseGameObj *look = Look()) look->SetAdditive(false);
}

// ---- BottleObj

Game::BottleObj::BottleObj(Game *owner) : BaseGameObj(owner), game(owner) {
    owner->AddToRender(0, this);
    Setup(10, kJarX, kJarY, 310, 260);
    SetMouseListener(this);
}

void Game::BottleObj::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    SubstanceObj *selected = game->selectedSubstance;
    if (!IsSingleLeftClick(button, clickCount) || !selected) return;
    game->SetInputLayer(1);
    game->StartPour(selected);
    // The poured ingredient joins the contents before it is judged, since StartPour only leads to
    // a timer and doesn't call Judge itself. CanFollow counts on finding it as the last entry.
    contents.push_back(selected);
}

void Game::BottleObj::OnMouseEnter(BaseGameObj *) {
    if (!game->selectedSubstance) return;
    for (BaseGameObj *part : {back, front})
        if (part) part->SetAdditive(true);
    ShowWorkCursor(mScene);
}

void Game::BottleObj::OnMouseLeave(BaseGameObj *) {
    // Cleared without testing the selection, because Judge may have dropped it while the pointer
    // was still over the jar.
    for (BaseGameObj *part : {back, front})
        if (part) part->SetAdditive(false);
    ShowArrowCursor(mScene);
}

// ---- TakeObj

Game::TakeObj::TakeObj(Game *owner) : AnimSprite(owner), game(owner) {
    SetMouseListener(this);
    SetMouseBlocking(true);
    SetActive(false);
}

void Game::TakeObj::SetActive(bool on) {
    active = on;
    SetMouseEnabled(on);
}

void Game::TakeObj::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (!IsSingleLeftClick(button, clickCount) || !active) return;
    game->SetInputLayer(1);
    // Switched off before the item is added, so that one potion can't be taken twice.
    SetActive(false);
    if (InventoryPanelBase *panel = game->GetInventoryPanel()) panel->AddItem(kPotionPickUp, 0, 0, 0, 0, false);
    CompleteHintTask(game, kTaskPotion);
    BottleObj *jar = game->jar;
    for (BaseGameObj *layer : jar->layers)
        FadeLinear(layer, 0, 0.7f);
    FadeLinear(jar->back, 0, 0.7f);
    FadeLinear(jar->front, 0, 0.7f);
    FadeLinear(this, 0, 0.7f);
    game->SetTimer(kTimerTaken, 0);
}

void Game::TakeObj::OnMouseEnter(BaseGameObj *) {
    SetAdditive(true);
    // The jar is null until Init creates it, hence the test.
    if (BaseGameObj *back = game->jar ? game->jar->back : nullptr) back->SetAdditive(true);
    mScene->SetCursor(L"ANIM_CURSOR_TAKE", 28, 29);
}

void Game::TakeObj::OnMouseLeave(BaseGameObj *) {
    SetAdditive(false);
    if (BaseGameObj *back = game->jar ? game->jar->back : nullptr) back->SetAdditive(false);
    ShowArrowCursor(mScene);
}

// ---- ApplyObj

Game::ApplyObj::ApplyObj(Game *owner) : MiniGameApplyObj(owner, true), game(owner) {
    SetSize(1280, 660);
    StartTest();
}

// Runs from the constructor as well as after each item, so a player who returns with both items in
// place and the recipe read starts at once. Without the recipe this object stays and play doesn't
// begin.
void Game::ApplyObj::StartTest() {
    if (!SceneFlag(kAcidInKey) || !SceneFlag(kSyringeInKey)) return;
    if (!GetGameVarBool(kRecipeRead)) {
        HoMsg::ShowWrongItemRemark(kRecipeMissing, 0);
        return;
    }
    Destroy();
    game->SetGameState(kStateInPlay);
    game->SetResetActive(true);
}

void Game::ApplyObj::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (!IsSingleLeftClick(button, clickCount)) return;
    bool acid = false;
    if (!BringsAnItem(game, SceneFlag(kAcidInKey) && SceneFlag(kSyringeInKey), acid)) return;
    CompleteHintTask(game, acid ? kTaskAcid : kTaskSyringe);
    SetGameVarBool(acid ? kAcidAdded : kSyringeAdded, true);
    game->GetInventoryPanel()->RemoveHeldItem();
    // Must be set before StartTest below, which reads both flags again to decide whether play can
    // begin.
    SetSceneVarBool(WidenString(acid ? kAcidInKey : kSyringeInKey), true);
    game->SetEnabled(game->GetSubstance(acid ? kHcl : kSyringe), true, 0.5f);
    StartTest();
}

// ---- the scene

Game::CE_PharmacyPotion_MiniGame(QuibApp *app, const std::string &parentSceneId)
    : MiniGameSceneBase(app, parentSceneId, true) {}

BaseGameObj *Game::CreateObject(const std::string &id, const SceneObjectRecord &record) {
    if (id.find("_jar-front_f") != std::string::npos) {
        auto *take = new TakeObj(this);
        AddObjectFromDesc(take, record);
        takeObj = take;
        return take;
    }
    if (id.find("_reset_f") != std::string::npos) {
        auto *button = new MiniGameBlinkButton(this, [this](MiniGameActionObj *) { ResetJar(); });
        button->SetGlowOnHover(true);
        button->ApplyRecord(record);
        resetButton = button;
        return button;
    }
    // Every other record is built by its kind: a picture stays a plain picture, and a way out (a catcher
    // has no picture) stays a way out rather than a picture that asks for an image no record names.
    return MiniGameSceneBase::CreateObject(id, record);
}

Game::SubstanceObj *Game::GetSubstance(int index) const {
    return index >= 0 && index < int(substances.size()) ? substances[size_t(index)] : nullptr;
}

void Game::SetResetActive(bool on) {
    if (MiniGameBlinkButton *button = resetButton.GetLive()) button->SetActive(on);
}

void Game::Init() {
    MiniGameSceneBase::Init();
    if (TextML *caption = GetTipText()) caption->SetTextKey(kCaption);

    for (int i = 0; i < kIngredients; ++i)
        substances.push_back(new SubstanceObj(this, i));
    substances[kSyringe]->SetHitPolygon(kSyringePolygon);
    for (const Tube &tube : kTubes) {
        SubstanceObj *substance = substances[size_t(tube.index)];
        // Replaces the hit box the constructor took from the animation with the tube's own.
        substance->Setup(kRestLayer, tube.x, tube.y, tube.width, tube.height);
        substance->reflex = FindObject(tube.reflex);
    }
    substances[10]->path = kSeraPath;
    substances[11]->path = kMandragoraPath;

    jar = new BottleObj(this);
    for (int k = 1; k <= kJarLayers; ++k)
        jar->layers[size_t(k - 1)] = FindObject(FormatString(kJarLayerFormat, k));
    jar->back = FindObject(kJarBack);
    jar->front = FindObject(kJarFront);
    // Needs the jar and its layers, which are assigned just above.
    SetLevel(0, 0);

    // A separate pass, because a row may point to a later one: row 0 names 6. The -1 entries give
    // null from GetSubstance and are dropped.
    for (int i = 0; i < kIngredients; ++i)
        for (int other : kIngredientTable[i].reactsWith)
            if (SubstanceObj *partner = GetSubstance(other)) substances[size_t(i)]->reactsWith.push_back(partner);
    SetAllEnabled(true, 0);

    switch (GetGameState()) {
    case kStateNotStarted:
        SetResetActive(false);
        // SetAllEnabled has just brought every ingredient to full alpha, so hiding the items not
        // yet inserted has to come after it.
        if (VertexAnimObj *acid = substances[kHcl]->animation) acid->SetAlpha(SceneFlag(kAcidInKey) ? 255 : 0);
        if (VertexAnimObj *syringe = substances[kSyringe]->animation)
            syringe->SetAlpha(SceneFlag(kSyringeInKey) ? 255 : 0);
        applyObj = new ApplyObj(this);
        // Writes a full starting set of flags and level 0, which a later visit in play will load.
        Save();
        break;
    case kStateInPlay:
        SetResetActive(true);
        Load();
        break;
    case kStateReady:
        SetResetActive(false);
        if (TakeObj *take = takeObj.GetLive()) take->SetActive(true);
        SetLevel(0, 0);
        break;
    case kStateTaken:
        SetInputLayer(1);
        Load();
        SetTimer(kTimerLeave, 0.2);
        break;
    default:
        break;
    }
}

void Game::StartPour(SubstanceObj *substance) {
    if (substance->animated) {
        if (VertexAnimObj *animation = substance->animation) {
            animation->SetLayer(substance->pourLayer);
            animation->Play(0);
            // Without its animation the pour ends at once.
            if (!animation->IsPlaying()) OnVertexAnimEnd(animation);
        }
    } else if (substance->picture) {
        substance->picture->SetLayer(kCarriedPictureLayer);
        bool first = true;
        // Only the first leg passes true. With an empty path that falls to the final leg, which
        // ends 100 above the jar's y, at (607, 176).
        for (const Vec2 &point : substance->path) {
            substance->MoveTo(kPathSpeed, first, point.x, point.y);
            first = false;
        }
        substance->MoveTo(kPathSpeed, first, kJarX, kJarY - 100);
    } else {
        SetTimer(kTimerJudge, 0.3);
    }
    // Poured once, a tube's reflection stays away for the rest of the visit.
    FadeLinear(substance->reflex, 0, 0.5f);
}

void Game::OnVertexAnimEnd(VertexAnimObj *obj) {
    for (SubstanceObj *substance : substances)
        if (substance->animation && substance->animation == obj) {
            obj->SetLayer(kRestLayer);
            SetTimer(kTimerJudge, 0.3);
            return;
        }
}

// Switching an animated ingredient off stops its clicks but leaves its look alone; switching it on
// rewinds and fades it in. A picture returns home either way and fades in or out.
void Game::SetEnabled(SubstanceObj *substance, bool on, float seconds) {
    if (!substance) return;
    substance->enabled = on;
    substance->SetMouseEnabled(on);
    if (substance->animated) {
        if (!on || !substance->animation) return;
        substance->animation->Stop(true);
        FadeLinear(substance->animation, 255, seconds);
        return;
    }
    substance->SetPos(substance->homeX, substance->homeY);
    FadeLinear(substance->picture, on ? 255 : 0, seconds);
}

void Game::SetAllEnabled(bool on, float seconds) {
    for (SubstanceObj *substance : substances)
        SetEnabled(substance, on, seconds);
}

void Game::SetLevel(int level, float seconds) {
    jar->level = level;
    jar->SetMouseEnabled(true);
    // One more layer shows for every two levels: level 0 shows the first, level 5 gives 5 / 2 = 2
    // and shows three, level 9 shows five.
    for (int k = 1; k <= kJarLayers; ++k)
        FadeLinear(jar->layers[size_t(k - 1)], k - 1 <= level / 2 ? 255 : 0, seconds);
    FadeLinear(jar->back, 255, seconds);
    FadeLinear(jar->front, 255, seconds);
}

void Game::CloseIngredients() {
    for (SubstanceObj *substance : substances)
        substance->SetMouseEnabled(false);
    jar->SetMouseEnabled(false);
}

// The last entry is the ingredient being judged, which its own row doesn't list, so the one before
// it decides. With fewer than two entries there is nothing to react with.
bool Game::CanFollow(const SubstanceObj *substance) const {
    const std::vector<SubstanceObj *> &contents = jar->contents;
    if (contents.size() < 2) return true;
    for (const SubstanceObj *before : {contents[contents.size() - 1], contents[contents.size() - 2]})
        for (const SubstanceObj *partner : substance->reactsWith)
            if (partner == before) return false;
    return true;
}

void Game::Judge() {
    SubstanceObj *poured = selectedSubstance;
    // Every accepted pour raised the level by one, also on the visits before this one: the level, not
    // the jar's remembered contents (its last two only), counts the pours.
    const int pours = jar->level + 1;
    // Tested before CanFollow, so the tenth pour completes the potion whatever preceded it. At
    // level 9, pours is 10; the level itself stays 9.
    if (pours >= kPoursToComplete) {
        SetInputLayer(0);
        SetGameState(kStateReady);
        SetResetActive(false);
        if (TakeObj *take = takeObj.GetLive()) take->SetActive(true);
        // The jar too: from here on a click over it goes to the potion.
        CloseIngredients();
    } else if (poured && CanFollow(poured)) {
        SetInputLayer(0);
        SetLevel(jar->level + 1, 0.5f);
        // An accepted ingredient can't be poured again until the jar is emptied.
        SetEnabled(poured, false, 0);
    } else {
        jar->contents.clear();
        SetLevel(0, 1.0f);
        // Save leaves these keys untouched when the contents are empty, so the old ingredients
        // must be erased here.
        SetSceneVarInt(L"bottleLastAdd", -1);
        SetSceneVarInt(L"bottleLastAdd1", -1);
        SetInputLayer(1);
        SetAllEnabled(true, 1.0f);
        SetInputLayerDelayed(0, 1.0);
    }
    selectedSubstance = nullptr;
    Save();
}

void Game::ResetJar() {
    SetInputLayerDelayed(0, 1.0);
    jar->contents.clear();
    SetLevel(0, 1.0f);
    SetSceneVarInt(L"bottleLastAdd", -1);
    SetSceneVarInt(L"bottleLastAdd1", -1);
    SetAllEnabled(true, 1.0f);
    Save();
}

void Game::Save() {
    for (SubstanceObj *substance : substances)
        SetSceneVarBool(EnabledKey(substance->index), substance->enabled);
    SetSceneVarInt(L"bottleState", jar->level);
    const std::vector<SubstanceObj *> &contents = jar->contents;
    if (!contents.empty()) SetSceneVarInt(L"bottleLastAdd", contents.back()->index);
    if (contents.size() >= 2) SetSceneVarInt(L"bottleLastAdd1", contents[contents.size() - 2]->index);
}

void Game::Load() {
    // A missing flag falls back to the current value, which Init has set to true.
    for (SubstanceObj *substance : substances)
        SetEnabled(substance, GetSceneVarBool(EnabledKey(substance->index), substance->enabled), 0);
    jar->contents.clear();
    SetLevel(GetSceneVarIntIn(L"bottleState", 0, 0, kPoursToComplete - 1), 0);
    // The older ingredient is read first, so the contents keep their pouring order for CanFollow.
    for (const wchar_t *key : {L"bottleLastAdd1", L"bottleLastAdd"})
        if (SubstanceObj *substance = GetSubstance(GetSceneVarInt(key, -1))) jar->contents.push_back(substance);
}

void Game::OnTimer(int timerId) {
    MiniGameSceneBase::OnTimer(timerId);
    switch (timerId) {
    case kTimerTaken:
        SetGameState(kStateTaken);
        CompleteHintTask(this, kTaskAfterPotion);
        SetTimer(kTimerLeave, 3.0);
        break;
    case kTimerLeave:
        LeaveThroughBackCatcher(this);
        break;
    case kTimerJudge:
        Judge();
        break;
    default:
        break;
    }
}

void Game::Skip() {
    MiniGameSceneBase::Skip();
    SetGameState(kStateReady);
    SetInputLayer(1);
    // 12 / 2 = 6 passes the test for all six layers, one more than nine pours show.
    SetLevel(12, 1.0f);
    if (TakeObj *take = takeObj.GetLive()) take->SetActive(true);
    for (SubstanceObj *substance : substances)
        substance->SetMouseEnabled(false);
    SetInputLayerDelayed(0, 1.0);
}

} // namespace Mire
