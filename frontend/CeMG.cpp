/*
 * Shows a grid of nine mini-game pictures and turns a click on one into a game scene started from
 * a freshly emptied save slot. The index in a tile's table row is the only link between its
 * picture, its scene identifier and the variables seeded for it, so both tables and the switch in
 * SeedVariables have to agree on it. A click prepares and saves the slot first and only then
 * starts the fade out of the menu. The profile stays in slot 3 afterwards.
 */
#include "frontend/CeMG.h"

#include "framework/MireProfile.h"
#include "framework/QuibApp.h"
#include "objects/LightMap.h"
#include "objects/QuibScene.h"
#include "objects/ShadowSceneWidget.h"
#include "platform/MireString.h"

#include <iterator>

namespace Mire {

namespace {

// The index refers to kScenes, not to the row: the first row, at the top left, has index 3 and so
// starts "CH3-CaveEntrance-AdultSecretMG".
struct Tile {
    const wchar_t *picture;
    float x, y;
    int index;
};

// In the order the tiles are made.
const Tile kTiles[] = {
    {L"IMAGE_MenuMiniGame_CH3-CaveEntrance-AdultSecretMG_f", 428, 229, 3},
    {L"IMAGE_MenuMiniGame_CH1-Roadfork-MG-drugstore_f", 643, 228, 0},
    {L"IMAGE_MenuMiniGame_CH3-ParentsHouse-KeyMG_f", 858, 229, 6},
    {L"IMAGE_MenuMiniGame_CH1-sguare-Minigame-kassa_f", 428, 383, 1},
    {L"IMAGE_MenuMiniGame_CH3-UndergroudLake-MG_f", 643, 382, 8},
    {L"IMAGE_MenuMiniGame_CH3-MorganaChildroom-albumMG_f", 858, 383, 4},
    {L"IMAGE_MenuMiniGame_CH3-MorganaDevice-MG_f", 428, 537, 5},
    {L"IMAGE_MenuMiniGame_CH3-Seafront-ButterfliesMG_f", 643, 538, 7},
    {L"IMAGE_MenuMiniGame_CH1-Square-MG-sydoky_f", 860, 536, 2},
};

// By index.
const char *const kScenes[] = {
    "CH1-Roadfork-MG-drugstore",      "CH1-sguare-Minigame-kassa",    "CH1-Square-MG-sydoky",
    "CH3-CaveEntrance-AdultSecretMG", "CH3-MorganaChildroom-albumMG", "CH3-MorganaDevice-MG",
    "CH3-ParentsHouse-KeyMG",         "CH3-Seafront-ButterfliesMG",   "CH3-UndergroudLake-MG",
};

// The key is built from the scene identifier, for example "CH1-Roadfork-MG-drugstore_GAME_STATE".
void SetGameState(const std::string &scene) {
    SetGameVarInt(WidenString(scene) + L"_GAME_STATE", 0);
}

// The scope goes first because the flag's own call names no scene.
void SetFlagIn(const std::string &scope, const std::wstring &name) {
    SetSceneVarScope(scope);
    SetSceneVarBool(name, true);
}

// What each mini-game needs beyond "CURENT_SCENE" to start in its playable state, in the order written.
void SeedVariables(int index, const std::string &scene) {
    // Indices 3, 4, 6 and 8 need nothing but the game state and share the default branch. An index
    // added to the tables lands there too, so a mini-game with further needs must get its own
    // case.
    switch (index) {
    case 0:
        SetGameVarInt(L"isDrugStoreDoorCrossInserted", 1);
        SetGameState(scene);
        break;
    case 1:
        SetGameVarInt(L"CH1_SAPPER_TICKET_PLACED", 1);
        SetGameState(scene);
        break;
    case 2:
        SetGameState(scene);
        SetFlagIn(scene, L"CH2-BLANK-TICKET");
        SetGameVarInt(L"CH2_SUDOKU_BLANK_TICKET_PLACED", 1);
        SetFlagIn(scene, L"CH2-LEVER-MG");
        SetGameVarInt(L"CH2_SUDOKU_LEVER_PLACED", 1);
        break;
    case 5:
        SetGameState(scene);
        SetFlagIn(scene, L"IS_MORGANADEVICE_MINIGAME_SPIDER_INSERTED");
        SetFlagIn(scene, L"IS_MORGANADEVICE_MINIGAME_INHIBITOR_INSERTED");
        break;
    case 7:
        SetGameState(scene);
        SetFlagIn(scene, L"IS_TAKE_PINK_BATERBLY");
        SetFlagIn(scene, L"IS_TAKE_BLUE_BATERBLY");
        break;
    default:
        SetGameState(scene);
        break;
    }
}

} // namespace

// With nine entries, 8 is the last valid index; -1 or 9 gives the empty string, which
// PrepareReplaySlot takes as a refusal.
std::string CeMG::SceneOfIndex(int index) {
    return index >= 0 && index < int(std::size(kScenes)) ? kScenes[index] : std::string();
}

CeMG::CeMG(QuibScene *scene, int guiLayer) : CeContentDlgBase(scene, guiLayer) {
    AddImageSprite(L"IMAGE_MenuWallpampers_background_f", 640, 384, 1280, 768);
    new ExitBtn(this);
    // The vector follows the table's order, so tiles[0] carries index 3; use GetIndex to find a
    // certain mini-game.
    for (const Tile &tile : kTiles)
        tiles.push_back(new MgBtn(this, scene, tile.index, tile.picture, tile.x, tile.y, 184, 114));
    rightLight =
        AddLightMap(L"IMAGE_MenuWallpampers_right-light_lm2", 1135, 626, 290, 246, 155, 20, 1.3f, 0.5f);
    leftLight = AddLightMap(L"IMAGE_MenuWallpampers_left-light_lm2", 280, 577, 358, 358, 155, 20, 1.3f, 0.5f);
}

void CeMG::OnClose() {
    DimLights(rightLight, leftLight);
}

bool CeMG::PrepareReplaySlot(int index) {
    const std::string scene = SceneOfIndex(index);
    if (scene.empty()) return false;
    // The order matters: the reset works on the current profile, so it must follow the switch to
    // slot 3, and the variables must follow the reset or they would be lost.
    SwitchSaveSlot(3);
    ResetCurrentProfile();
    SetGameVarString(L"CURENT_SCENE", WidenString(scene));
    SeedVariables(index, scene);
    // The sandbox is complete on disk before the scene changes.
    Profile::GetInstance()->Save();
    return true;
}

// A refused index returns before the fade and leaves the menu usable. The screen is needed for its
// scene and must not be null.
void CeMG::StartMiniGameReplay(int index, CeMG *screen) {
    if (!PrepareReplaySlot(index)) return;

    QuibScene *menuScene = screen->mScene;
    if (QuibApp *app = menuScene->GetApp()) {
        app->SetAppScreenState(2);
        app->SetScreenFadeFlag(true);
    }
    menuScene->SetInputLayer(3);
    new ShadowSceneWidget(FadeToBlack, menuScene, nullptr, 600, 100);
}

// ---- MgBtn ----

CeMG::MgBtn::MgBtn(CeMG *owner, QuibScene *scene, int tileIndex, const std::wstring &pictureId, float x,
                   float y, float width, float height)
    : AnimSprite(scene), screen(owner), index(tileIndex) {
    owner->AddButton(this, this, pictureId, x, y, width, height, false);
}

void CeMG::MgBtn::OnMouseEnter(BaseGameObj *) {
    mAdditiveBlend = true;
}

void CeMG::MgBtn::OnMouseLeave(BaseGameObj *) {
    mAdditiveBlend = false;
}

// Only a left press with a click count of 1 starts a replay; other presses are dropped before the
// slot is touched.
void CeMG::MgBtn::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (button != 0 || clickCount != 1) return;
    mAdditiveBlend = false;
    StartMiniGameReplay(index, screen);
}

} // namespace Mire
