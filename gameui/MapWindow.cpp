/*
 * Builds the world map over a scene: a button for each open location, the roads between open
 * places, a TV preview and the lamps, tabs and exit button. Whether a place is open is kept in
 * game variables, so story code can change it through the state functions with no window present,
 * and the constructor reads the result. Hovering a button fades its picture in on the TV, and
 * clicking it starts the travel to that scene. Closing goes through timer 0, whose handler fades
 * the pieces and schedules the window's destruction, either directly on exit or through a zero
 * timer when the journal takes over.
 */
#include "gameui/MapWindow.h"

#include "framework/MireProfile.h"
#include "framework/MireResourceManager.h"
#include "gameui/GameUi.h"
#include "gameui/HintPanelBtn.h"
#include "gameui/JournalWindow.h"
#include "media/MireSfxTable.h"
#include "objects/LightMap.h"
#include "objects/QuibScene.h"
#include "scenes/HoGameScene.h"
#include "scenes/SceneManager.h"
#include "scenes/XmlScene.h"

#include <algorithm>
#include <map>

namespace Mire {

namespace {

// Scene coordinates, handed to Setup unchanged. The backdrop's own 640, 384 with size 1280 by 768
// shows that x and y mark the centre, not a corner.
struct MapRect {
    float x, y, width, height;
};

using LocationTable = std::map<std::wstring, MapRect>;

// The keys are scene ids and must match them letter for letter, since the lookup is case-sensitive
// and the ids mix "CH1-", "Ch1-", "ch1-" and "Chapter1-". The keys also serve as the list that
// CloseChapter1And2Locations walks, so a new row without the "CH3-" prefix is closed there too.
const LocationTable &MainStoryTable() {
    static const LocationTable table = {
        {L"Chapter1-roadfork", {802, 334, 104, 110}},
        {L"CH1-Ferry", {742, 382, 68, 66}},
        {L"CH1-MuseumStoreRoom", {762, 99, 82, 86}},
        {L"CH1-Museum-Laboratory", {663, 111, 90, 84}},
        {L"Chapter1-museum-roof", {610, 206, 108, 74}},
        {L"CH1-Museum", {710, 170, 70, 84}},
        {L"ch1-museum-street", {680, 256, 106, 116}},
        {L"Ch1-square", {710, 327, 56, 50}},
        {L"CH1-InsideTrainStation", {604, 328, 90, 52}},
        {L"CH1-Platform", {538, 345, 70, 48}},
        {L"CH1-StreetBeforeStation", {558, 411, 66, 44}},
        {L"CH1-Compartment", {568, 495, 102, 76}},
        {L"CH2-FerryInside", {704, 452, 80, 98}},
        {L"CH2-Workshop", {1005, 355, 148, 50}},
        {L"CH2-MorganaRoom", {999, 434, 136, 76}},
        {L"CH2-SantosHouse", {880, 359, 148, 96}},
        {L"CH2-PrintingOffice", {1031, 264, 116, 70}},
        {L"CH2-EditorialOffice", {922, 304, 174, 54}},
        {L"CH2-PharmacySecondFloor", {896, 207, 106, 68}},
        {L"CH2-Cellar", {823, 161, 68, 96}},
        {L"CH2-Pharmacy", {828, 250, 84, 100}},
        {L"CH3-MorganaDevice", {395, 658, 136, 96}},
        {L"CH3-UndergroudLake", {351, 573, 158, 86}},
        {L"CH3-CaveEntrance", {354, 484, 90, 96}},
        {L"CH3-Radiostation", {544, 598, 132, 92}},
        {L"CH3-Mountains", {454, 499, 88, 120}},
        {L"CH3-ForestTrail", {455, 406, 160, 68}},
        {L"CH3-MorganaChildroom", {919, 587, 112, 56}},
        {L"CH3-Garage", {975, 500, 134, 56}},
        {L"CH3-EntomologistHouse", {735, 549, 172, 74}},
        {L"CH3-ParentsHouse", {837, 576, 76, 108}},
        {L"CH3-Firedepot", {910, 458, 86, 70}},
        {L"CH3-Seafront", {847, 500, 72, 54}},
        {L"CH3-Pier", {787, 464, 90, 48}},
    };
    return table;
}

// Besides giving positions, membership here helps choose the table: in a slot other than 0 and 1,
// a current scene found in this table selects this one.
const LocationTable &BonusTable() {
    static const LocationTable table = {
        {L"CE-MuseumRoof", {519, 438, 54, 54}},
        {L"CE-Museum", {577, 320, 66, 56}},
        {L"CE-Museum-street-scene", {700, 351, 148, 118}},
        {L"CE-Pharmacy", {742, 195, 94, 124}},
        {L"CE-Square", {838, 275, 146, 84}},
        {L"CE-InsideCave-scene", {946, 222, 96, 78}},
        {L"CE-CaveEntrance", {910, 389, 108, 138}},
        {L"CE-ToyStore", {825, 444, 130, 92}},
        {L"CE-Watchmasters-workshop-scene", {993, 450, 124, 78}},
        {L"CE-QuatskirtCity-Scene", {909, 501, 66, 108}},
        {L"CE-MotherRoom", {829, 562, 178, 92}},
        {L"CE-ParentsHouse", {910, 588, 122, 110}},
        {L"CE-MorganaRoom", {828, 654, 80, 68}},
    };
    return table;
}

// A connecting path, drawn only while the locations at both ends are open.
struct Road {
    const wchar_t *first, *second;
    const char *picture;
    MapRect rect;
};

// The constructor refers to entries 4 and 5 by index for the museum block, so inserting or
// reordering rows above them would apply that rule to the wrong roads. New roads belong at the
// end.
const Road kRoads[] = {
    {L"Ch1-square", L"CH1-InsideTrainStation", "IMAGE_map_way-to-square_f", {666, 327, 64, 18}},
    {L"CH1-StreetBeforeStation",
     L"CH3-EntomologistHouse",
     "IMAGE_CH1-StreetBeforeStation_hz",
     {593, 471, 136, 166}},
    {L"CE-InsideCave-scene", L"CE-CaveEntrance", "IMAGE_way-to-CE-InsideCave_f", {929, 287, 38, 104}},
    {L"CE-Museum", L"CE-MuseumRoof", "IMAGE_CE-WayMuseumRoofToMuseum_f", {537, 379, 72, 74}},
    {L"CE-Museum", L"CE-Museum-street-scene", "IMAGE_way-to-CE-Museum_f", {622, 343, 44, 28}},
    {L"CE-MuseumRoof", L"CE-Museum-street-scene", "IMAGE_CE-WayMuseumRoofToStreet_f", {577, 410, 120, 46}},
};

const wchar_t *const kTrainStation[] = {
    L"CH1-Compartment",     L"CH1-InsideTrainStation", L"CH1-Museum-Laboratory",
    L"CH1-MuseumStoreRoom", L"ch1-museum-street",      L"CH1-Museum",
    L"CH1-Platform",        L"Chapter1-museum-roof",   L"CH1-StreetBeforeStation"};

// The bonus table's places except CE-InsideCave-scene. Ten of them are also in
// kInsideCaveLocations, which is why each group remembers its states under a suffix of its own.
const std::vector<std::wstring> kMuseumLocations = {L"CE-MuseumRoof",
                                                    L"CE-Museum",
                                                    L"CE-Museum-street-scene",
                                                    L"CE-Pharmacy",
                                                    L"CE-Square",
                                                    L"CE-CaveEntrance",
                                                    L"CE-ToyStore",
                                                    L"CE-Watchmasters-workshop-scene",
                                                    L"CE-QuatskirtCity-Scene",
                                                    L"CE-MotherRoom",
                                                    L"CE-ParentsHouse",
                                                    L"CE-MorganaRoom"};

// The bonus table's places except CE-MuseumRoof and CE-Museum.
const std::vector<std::wstring> kInsideCaveLocations = {L"CE-Museum-street-scene",
                                                        L"CE-Pharmacy",
                                                        L"CE-Square",
                                                        L"CE-InsideCave-scene",
                                                        L"CE-CaveEntrance",
                                                        L"CE-ToyStore",
                                                        L"CE-Watchmasters-workshop-scene",
                                                        L"CE-QuatskirtCity-Scene",
                                                        L"CE-MotherRoom",
                                                        L"CE-ParentsHouse",
                                                        L"CE-MorganaRoom"};

// For example "CH1-Ferry" gives "CH1-Ferry_MAP_STATE". The key format ties together opening,
// closing and reading a state, so changing it would orphan the states already stored.
std::wstring StateKey(const std::wstring &sceneId) {
    return sceneId + L"_MAP_STATE";
}

// Closing remembers the open states under "<id><suffix>" (overwriting what an earlier close remembered);
// reopening opens only the locations remembered open.
void SetGroupAvailable(const std::vector<std::wstring> &group, const std::wstring &suffix, bool available) {
    for (const std::wstring &id : group) {
        if (available) {
            // The remembered flag is left as it was, so reopening twice opens the same places
            // again, even one closed on its own in between.
            if (GetGameVarBool(id + suffix)) Map::OpenLocation(id);
        } else {
            // The state must be read before CloseLocation clears it. With overlapping groups the
            // second close remembers shared places as closed: after the museum group and then the
            // cave group are closed, reopening the cave group leaves CE-Square shut, and reopening
            // the museum group restores it if it was open at first.
            SetGameVarBool(id + suffix, Map::GetLocationState(id));
            Map::CloseLocation(id);
        }
    }
}

// Each wide character is cut to one char, which is correct for plain ASCII ids such as "CH1-Ferry"
// and loses anything beyond that.
std::string Narrow(const std::wstring &text) {
    return std::string(text.begin(), text.end());
}

// Takes scene coordinates and converts them to the map's local ones for the attachment, so the map
// must have had its own Setup before this is called. A child placed with inheritColor false does
// not follow the map's fade and has to be faded separately.
void PlaceChild(BaseGameObj *child, Map *map, const MapRect &rect, bool inheritColor) {
    child->Setup(0, rect.x, rect.y, rect.width, rect.height);
    const Vec2 local = map->SceneToLocal(rect.x, rect.y);
    child->AttachToParent(map, false, true, inheritColor, true, local.x, local.y);
}

constexpr float kCloseSeconds = 0.3f;
constexpr float kTvFadeSeconds = 0.3f;
constexpr float kTravelDelay = 0.35f;

} // namespace

// ---- map states -----------------------------------------------------------------------------------------

void Map::OpenLocation(const std::wstring &sceneId) {
    SetGameVarInt(StateKey(sceneId), 1);
}
void Map::CloseLocation(const std::wstring &sceneId) {
    SetGameVarInt(StateKey(sceneId), 0);
}
bool Map::GetLocationState(const std::wstring &sceneId) {
    return GetGameVarInt(StateKey(sceneId), 0) != 0;
}

// Unlike the group switches below, this remembers nothing; each place has to be opened again by
// its own OpenLocation call.
void Map::CloseTrainStationLocations() {
    for (const wchar_t *id : kTrainStation)
        CloseLocation(id);
}

void Map::CloseChapter1And2Locations() {
    for (const auto &[id, rect] : MainStoryTable())
        if (id.rfind(L"CH3-", 0) != 0) CloseLocation(id);
}

void Map::SetMuseumLocationsAvailable(bool available) {
    SetGroupAvailable(kMuseumLocations, L"Museum_Locations_Bloker", available);
}

void Map::SetInsideCaveLocationsAvailable(bool available) {
    SetGroupAvailable(kInsideCaveLocations, L"InsideCave_Locations_Bloker", available);
}

// ---- the window -----------------------------------------------------------------------------------------

Map::Map(HoGameScene *scene, int guiLayer, float fadeSeconds)
    : AnimSprite(scene), mHoScene(scene), mFadeSeconds(fadeSeconds) {
    // Has to come before BuildLocationButtons, which looks pictures up only among those already
    // loaded and skips a location whose pictures are not there.
    if (ResourceManager *resources = ResourcesOf(scene)) resources->LoadGroup(L"map");
    scene->AddToRender(guiLayer, this);
    SetStaticImageNarrow("IMAGE_map_back");
    Setup(0, 640, 384, 1280, 768);
    // Timer 1 hides the scene layer once the fade-in time has passed; hiding it sooner would show
    // nothing behind a map that is still half transparent.
    SetTimer(mFadeSeconds, 1);

    BuildLocationButtons();

    auto *frame = new AnimSprite(scene);
    scene->AddToRender(guiLayer, frame);
    frame->SetStaticImageNarrow("IMAGE_map_tv_f");
    PlaceChild(frame, this, {277, 186, 506, 372}, true);
    auto *tv = new AnimSprite(scene);
    scene->AddToRender(guiLayer, tv);
    PlaceChild(tv, this, {355, 193, 292, 248}, false);
    // The TV starts invisible and keeps its own alpha, so it appears on hover and not with the
    // map's fade-in.
    tv->SetAlpha(0);
    mTvPicture = tv;

    AddBookLamps(this, guiLayer, "IMAGE_map_lamp", mLights);
    auto *noise = new SceneLightMap(scene);
    scene->AddToRender(guiLayer, noise);
    noise->SetStaticImageNarrow("IMAGE_map_pomehi_lm");
    noise->SetFlicker(255, 20, false);
    PlaceChild(noise, this, {374, 172, 326, 290}, false);
    // AddBookLamps fills slots 0 to 5; the flickering noise takes slot 6 so that the closing fade
    // treats it as a seventh lamp.
    mLights[6] = noise;

    mMapTab = new JournalAndMapBtn(scene, guiLayer, this, 721, 735, 140, 32, "IMAGE_journal_map1_f",
                                   "IMAGE_journal_map2_f", L"TT_MAP");
    mJournalTab = new JournalAndMapBtn(scene, guiLayer, this, 557, 735, 140, 32, "IMAGE_journal_journal1_f",
                                       "IMAGE_journal_journal2_f", L"TT_JOURNAL");
    mExitBtn = new JournalAndMapBtn(scene, guiLayer, this, 640, 736, 70, 64, "IMAGE_journal_exit1_f",
                                    "IMAGE_journal_exit2_f", L"");
    for (JournalAndMapBtn *button : {mMapTab.Get(), mJournalTab.Get(), mExitBtn.Get()})
        PlaceChild(button, this, {button->mX, button->mY, button->mWidth, button->mHeight}, true);
    mMapTab->SetCurrentTab();

    SetAlpha(0);
    FadeTo(255, mFadeSeconds, 0);
    // From here on the field holds the closing time. The opening timer and fade above have already
    // used the caller's value, so this must stay after them.
    mFadeSeconds = kCloseSeconds;

    const bool museumBlocked = GetGameVarBool(L"IsMusemLocationsBlockState");
    for (size_t i = 0; i < std::size(kRoads); ++i) {
        const Road &road = kRoads[i];
        // Roads 4 and 5 are alternatives to the museum street: from the museum normally, from the
        // roof while the museum is blocked.
        if (i == 4 && museumBlocked) continue;
        if (i == 5 && !museumBlocked) continue;
        if (!GetLocationState(road.first) || !GetLocationState(road.second)) continue;
        auto *sprite = new AnimSprite(scene);
        scene->AddToRender(guiLayer, sprite);
        sprite->SetStaticImageNarrow(road.picture);
        sprite->SetName(road.picture);
        PlaceChild(sprite, this, road.rect, true);
    }
}

void Map::BuildLocationButtons() {
    const Profile *profile = Profile::GetInstance();
    const std::wstring current = GetGameVarString(L"CURRENT_KEY_SCENE_LOCATION_NAME", L"");
    // The main story's slot shows its table, the bonus chapter's and the others the bonus chapter's; a slot
    // that plays the places of either (the placeholder halls' own) shows the main story's in its places.
    const int slot = profile ? profile->GetSaveSlot() : 0;
    // Slot 0, also assumed when there is no profile, uses the main table and slot 1 the bonus
    // table. In slot 2, a current scene of "CH1-Ferry" selects the main table, while "CE-Square",
    // an empty name or one found in neither table selects the bonus table.
    const bool mainStory =
        slot == 0 || (slot != 1 && MainStoryTable().count(current) != 0 && BonusTable().count(current) == 0);
    const LocationTable &table = mainStory ? MainStoryTable() : BonusTable();
    ResourceManager *resources = ResourcesOf(mScene);
    SceneManager *manager = SceneManager::Get();
    if (!manager) return;
    std::vector<std::wstring> ids = manager->GetRegisteredIds();
    // Sorting makes the order in which buttons are created independent of the order in which
    // scenes were registered.
    std::sort(ids.begin(), ids.end());
    for (const std::wstring &id : ids) {
        const std::wstring buttonImage = L"IMAGE_" + id + L"-loc";
        // A registered scene counts as a map location only if both its button picture and its TV
        // picture are loaded.
        if (!resources || !resources->GetImageIfLoaded(buttonImage).Get() ||
            !resources->GetImageIfLoaded(L"IMAGE_" + id + L"-tv").Get())
            continue;
        if (!GetLocationState(id)) continue;
        const auto it = table.find(id);
        // An open location missing from the chosen table still gets a button, with an all-zero
        // rectangle.
        const MapRect rect = it == table.end() ? MapRect{0, 0, 0, 0} : it->second;
        auto *button =
            new LocationBtn(this, id, mGuiLayer, buttonImage, rect.x, rect.y, rect.width, rect.height);
        button->mInheritAlphaOnly = true;
        const Vec2 local = SceneToLocal(rect.x, rect.y);
        button->AttachToParent(this, false, true, false, true, local.x, local.y);
        if (id == current) button->SetCurrent();
    }
}

void Map::ShowTvPicture(const std::wstring &sceneId) {
    std::wstring picture = L"IMAGE_" + sceneId + L"-tv";
    // Once TRAIN_GONE is set, the street before the station shows its second picture,
    // "IMAGE_CH1-StreetBeforeStation-tv2".
    if (picture == L"IMAGE_CH1-StreetBeforeStation-tv" && GetGameVarInt(L"TRAIN_GONE", 0) != 0)
        picture += L"2";
    if (AnimSprite *tv = mTvPicture.Get()) {
        tv->SetStaticImage(picture);
        tv->FadeTo(255, kTvFadeSeconds, 0);
    }
}

void Map::HideTvPicture() {
    if (AnimSprite *tv = mTvPicture.Get()) tv->FadeTo(0, kTvFadeSeconds, 0);
}

void Map::GoToLocation(const std::wstring &sceneId) {
    StopAmbientMusic();
    // Input moves to layer 3 for the length of the travel delay, and the black cover is taken out
    // and added again to bring it to that same layer.
    mHoScene->SetInputLayer(3);
    if (AnimSprite *cover = mHoScene->GetBlackCover()) {
        mHoScene->RemoveFromRender(cover);
        mHoScene->AddToRender(3, cover);
    }
    SceneManager::GoToScene(Narrow(sceneId), kTravelDelay);
}

void Map::OnTabClicked(JournalAndMapBtn *button) {
    if (button == mExitBtn.Get() || button == mJournalTab.Get()) {
        PlaySfx("misc/journal_close_1");
        // Both ways out are disabled at once, so a second click during the fade cannot start
        // another close or open a second journal.
        mExitBtn->SetMouseEnabled(false);
        mJournalTab->SetMouseEnabled(false);
    }
    if (button == mExitBtn.Get()) {
        // Called directly instead of through a timer, so the fade starts now; input returns to
        // layer 0 only when that fade has run its 0.3 seconds.
        OnTimer(0);
        mHoScene->SetInputLayerDelayed(0, mFadeSeconds);
        SetGameSceneActive(mHoScene, true);
    } else if (button == mJournalTab.Get()) {
        // Zero makes the map vanish without a fade, matching the zero fade time passed to the
        // journal. It must be set before timer 0 fires, because the handler reads it.
        mFadeSeconds = 0;
        if (GameUi *ui = GameUi::Get()) ui->OpenJournal(mHoScene, mGuiLayer, 0);
        SetTimer(0, 0);
        // Input is parked one layer above the GUI layer and scheduled to come back with zero
        // delay, ready for the journal opened on that layer.
        mHoScene->SetInputLayer(mGuiLayer + 1);
        mHoScene->SetInputLayerDelayed(mGuiLayer, 0);
    }
}

void Map::OnTimer(int timerId) {
    if (timerId == 0) {
        FadeOutBookLamps(mLights, 7, mFadeSeconds);
        HideTvPicture();
        // Repeats the TV fade with the window's own closing time, since HideTvPicture uses a fixed
        // 0.3 seconds and the map may be closing in zero.
        if (AnimSprite *tv = mTvPicture.Get()) tv->FadeTo(0, mFadeSeconds, 0);
        FadeTo(0, mFadeSeconds, 0);
        DestroyAfter(mFadeSeconds);
        // Restored at the start of the close, so the scene is already drawn underneath while the
        // map fades out.
        mScene->HideSceneLayer = false;
    } else if (timerId == 1) {
        mScene->HideSceneLayer = true;
    }
}

// ---- location buttons -----------------------------------------------------------------------------------

Map::LocationBtn::LocationBtn(Map *map, const std::wstring &sceneId, int guiLayer,
                              const std::wstring &imageId, float x, float y, float width, float height)
    : AnimSprite(map->mScene), mMap(map), mSceneId(sceneId) {
    mScene->AddToRender(guiLayer, this);
    SetStaticImage(imageId);
    Setup(0, x, y, width, height);
    // The button listens to itself, so the handlers below can ignore the object passed in.
    SetMouseListener(this);
    SetMouseEnabled(true);
    SetMouseBlocking(true);
}

// Greys out the place the player is in and takes its mouse input away, so it cannot be chosen as a
// destination.
void Map::LocationBtn::SetCurrent() {
    SetColor(120, 120, 120, 255);
    SetMouseEnabled(false);
}

void Map::LocationBtn::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    // Only a first click of button 0 counts; the second press of a double click has a clickCount
    // of 2 and does not request the travel again.
    if (button == 0 && clickCount == 1) mMap->GoToLocation(mSceneId);
}

void Map::LocationBtn::OnMouseEnter(BaseGameObj *) {
    mMap->ShowTvPicture(mSceneId);
    SetAdditive(true);
}

void Map::LocationBtn::OnMouseLeave(BaseGameObj *) {
    mMap->HideTvPicture();
    SetAdditive(false);
}

} // namespace Mire
