// The scene registry: the 100 coded scene ids with their classes, parents and kinds, the constructors
// the content libraries bind to them, and the registration of those bindings with the scene manager.
#include "scenes/SceneRegistry.h"

#include "scenes/HoGameScene.h"
#include "scenes/SceneDefault.h"
#include "scenes/SceneManager.h"

#include <map>
#include <utility>

namespace Mire {

namespace {

// The map lives inside the function so that it is constructed on the first call. A content library
// may bind its classes from a static initialiser in another source file, where the order of
// initialisation against a map at namespace scope would not be fixed.
std::map<std::string, SceneClassConstructor> &SceneClasses() {
    static std::map<std::string, SceneClassConstructor> classes;
    return classes;
}

// Null means that nothing is installed. The Run functions and SceneAfterEnd test their pointer
// before the call, so the registry works without content. A setter simply overwrites the pointer:
// two libraries that set the same hook do not chain, the later one wins.
SceneBuildHook gSceneBuildHook = nullptr;
SceneReadyHook gSceneReadyHook = nullptr;
SceneEndHook gSceneEndHook = nullptr;
// Written only by Construct; SceneIdInConstruction hands out a reference to it.
std::string gIdInConstruction;

// Constructs the class with the id of its scene known for the time of the constructor.
HoGameScene *Construct(SceneClassConstructor constructor, QuibApp *app, const std::string &id,
                       const std::string &parentId) {
    // The previous id is saved and put back, not just cleared, so constructions can nest. If the
    // constructor of "CH1-Museum" built "CH1-MuseumStoreRoom" through here, the inner call would
    // save "CH1-Museum", publish its own id and then restore "CH1-Museum" for the rest of the
    // outer constructor. The outermost call restores the empty string.
    const std::string outer = std::exchange(gIdInConstruction, id);
    // The id has to be set before this call: the class is given only the application and the
    // parent id, so no argument tells its constructor which scene it is building.
    HoGameScene *scene = constructor(app, parentId);
    gIdInConstruction = outer;
    return scene;
}

} // namespace

// Built once on the first call and never changed afterwards, so references to the table and
// pointers to its rows stay valid. Ids and parent ids are compared character for character, case
// included: "Ch1-square" and "ch1-museum-street" are spelled unlike "CH1-Museum", and a parent id
// written in another case would not match its row.
const std::vector<RegisteredScene> &RegisteredScenes() {
    static const std::vector<RegisteredScene> scenes = {
        {"CH1-Compartment", "Chapter1_Compartment", "SCENE_NONE", kSceneLocation},
        {"CH1-StreetBeforeStation", "Chapter1_StreetBeforeStation", "CH1-Compartment", kSceneLocation},
        {"CH1-Platform", "Chapter1_Platform", "CH1-StreetBeforeStation", kSceneLocation},
        {"CH1-InsideTrainStation", "Chapter1_InsideTrainStation", "CH1-Platform", kSceneLocation},
        {"CH1-MuseumStoreRoom", "Chapter1_MuseumStoreRoom", "CH1-Museum", kSceneLocation},
        {"Chapter1-museum-roof", "Chapter1_museumRoof", "ch1-museum-street", kSceneLocation},
        {"CH1-Museum-Laboratory", "Chapter1_MuseumLaboratory", "CH1-Museum", kSceneLocation},
        {"CH1-Ferry", "Chapter1_Ferry", "Ch1-square", kSceneLocation},
        {"CH1-Museum", "Chapter1_Museum", "ch1-museum-street", kSceneLocation},
        {"ch1-museum-street", "Chapter1_MuseumStreet", "Ch1-square", kSceneLocation},
        {"Ch1-square", "Chapter1_Square", "CH1-InsideTrainStation", kSceneLocation},
        {"Chapter1-roadfork", "Chapter1_Roadfork", "CH1-Ferry", kSceneLocation},
        {"Ch1-square-webstreet", "Chapter1_WebStreet", "Ch1-square", kSceneLocation},
        {"CH2-Pharmacy", "Chapter2_Pharmacy", "Chapter1-roadfork", kSceneLocation},
        {"CH2-EditorialOffice", "Chapter2_EditorialOffice", "Chapter1-roadfork", kSceneLocation},
        {"CH2-MorganaRoom", "Chapter2_MorganaRoom", "CH2-SantosHouse", kSceneLocation},
        {"CH2-PharmacySecondFloor", "Chapter2_PharmacySecondFloor", "CH2-Pharmacy", kSceneLocation},
        {"CH2-PrintingOffice", "Chapter2_PrintingOffice", "CH2-EditorialOffice", kSceneLocation},
        {"CH2-SantosHouse", "Chapter2_SantosHouse", "Chapter1-roadfork", kSceneLocation},
        {"CH2-FerryInside", "Chapter2_FerryInside", "CH1-Ferry", kSceneLocation},
        {"CH2-Workshop", "Chapter2_Workshop", "CH2-SantosHouse", kSceneLocation},
        {"CH3-Pier", "Chapter3_Pier", "SCENE_NONE", kSceneLocation},
        {"CH2-Cellar", "Chapter2_Cellar", "CH2-Pharmacy", kSceneLocation},
        {"CH3-CaveEntrance", "Chapter3_CaveEntrance", "CH3-ForestTrail", kSceneLocation},
        {"CH3-Seafront", "Chapter3_Seafront", "CH3-Pier", kSceneLocation},
        {"CH3-MorganaChildroom", "Chapter3_MorganaChildroom", "CH3-ParentsHouse", kSceneLocation},
        {"CH3-Firedepot", "Chapter3_Firedepot", "CH3-Seafront", kSceneLocation},
        {"CH3-Garage", "Chapter3_Garage", "CH3-Firedepot", kSceneLocation},
        {"CH3-ParentsHouse", "Chapter3_ParentsHouse", "CH3-Seafront", kSceneLocation},
        {"CH3-EntomologistHouse", "Chapter3_EntomologistHouse", "CH3-Seafront", kSceneLocation},
        {"CH3-ForestTrail", "Chapter3_ForestTrail", "CH1-StreetBeforeStation", kSceneLocation},
        {"CH3-Cab", "Chapter3_Cab", "CH1-StreetBeforeStation", kSceneLocation},
        {"CH3-Mountains", "Chapter3_Mountains", "CH3-ForestTrail", kSceneLocation},
        {"CH3-Radiostation", "Chapter3_Radiostation", "CH3-Mountains", kSceneLocation},
        {"CH3-MorganaDevice", "Chapter3_MorganaDevice", "CH3-UndergroudLake", kSceneLocation},
        {"CH3-UndergroudLake", "Chapter3_UndergroudLake", "CH3-CaveEntrance", kSceneLocation},
        {"CE-MorganaRoom", "CE_MorganaRoom", "SCENE_NONE", kSceneLocation},
        {"CE-ParentsHouse", "CE_ParentsHouse", "CE-MorganaRoom", kSceneLocation},
        {"CE-MotherRoom", "CE_MotherRoom", "CE-ParentsHouse", kSceneLocation},
        {"CE-QuatskirtCity-Scene", "CE_QuatskirtCity", "CE-ParentsHouse", kSceneLocation},
        {"CE-Pharmacy", "CE_Pharmacy", "CE-Square", kSceneLocation},
        {"CE-MuseumRoof", "CE_MuseumRoof", "CE-Museum", kSceneLocation},
        {"CE-Museum-street-scene", "CE_MuseumStreet", "CE-Square", kSceneLocation},
        {"CE-CaveEntrance", "CE_CaveEntrance", "CE-QuatskirtCity-Scene", kSceneLocation},
        {"CE-Square", "CE_Square", "CE-InsideCave-scene", kSceneLocation},
        {"CE-Museum", "CE_Museum", "CE-Museum-street-scene", kSceneLocation},
        {"CE-ToyStore", "CE_ToyStore", "CE-QuatskirtCity-Scene", kSceneLocation},
        {"CE-InsideCave-scene", "CE_InsideCave", "SCENE_NONE", kSceneLocation},
        {"CE-Watchmasters-workshop-scene", "CE_WatchmastersWorkshop", "CE-QuatskirtCity-Scene",
         kSceneLocation},
        {"CH1-InsideTrainStation-Minigame-boxes", "BoxesMiniGame", "CH1-InsideTrainStation", kSceneMiniGame},
        {"CH1-InsideTrainStation-MG-clok", "ClocksMiniGame", "CH1-InsideTrainStation", kSceneMiniGame},
        {"CH1-sguare-Minigame-kassa", "SapperMiniGame", "Ch1-square", kSceneMiniGame},
        {"CH1-Museum-minigame-myzei", "MuseumMiniGame", "CH1-Museum", kSceneMiniGame},
        {"CH1-laboratory-Minigame-vehicle", "Chapter1_MuseumLaboratory_MiniGame", "CH1-Museum-Laboratory",
         kSceneMiniGame},
        {"CH1-Roadfork-MG-drugstore", "Chapter1_Roadfork_MiniGame", "Chapter1-roadfork", kSceneMiniGame},
        {"CH1-Square-MG-sydoky", "Chapter1_Sudoku_MiniGame", "Ch1-square", kSceneMiniGame},
        {"CH1-Roadfork-MG-house-Santosa", "Chapter1_RoadforkSantosHouse_MiniGame", "Chapter1-roadfork",
         kSceneMiniGame},
        {"CH2-Morgana-room-mg-shkatulka", "Chapter2_Skatylka_MiniGame", "CH2-MorganaRoom", kSceneMiniGame},
        {"CH2-Pharmacy-MG-drugstore", "Chapter2_Drugstore_MiniGame", "CH2-Pharmacy", kSceneMiniGame},
        {"CH2-Workshop-MG-table", "Chapter2_Workshop_MiniGame", "CH2-Workshop", kSceneMiniGame},
        {"CH2-MGferry", "Chapter2_Ferry_MiniGame", "CH2-FerryInside", kSceneMiniGame},
        {"CH2-Editorial-Office-Minigame-typography", "Chapter2_Editorial_MiniGame", "CH2-EditorialOffice",
         kSceneMiniGame},
        {"CH2-SantosHouse-MGMorgana-door", "Chapter2_SantosHouseMorganaDoor_MiniGame", "CH2-SantosHouse",
         kSceneMiniGame},
        {"CH2-Printing-Office-MG-newspaper", "Chapter2_Newspaper_MiniGame", "CH2-PrintingOffice",
         kSceneMiniGame},
        {"CH2-Morgana-room-mg", "Chapter2_MorganaRoom_MiniGame", "CH2-MorganaRoom", kSceneMiniGame},
        {"CH2-Zuma-MG", "Chapter2_Zuma_MiniGame", "CH2-SantosHouse", kSceneMiniGame},
        {"CH3-Seafront-ButterfliesMG", "Chapter3_Seafront_Butterflies_MiniGame", "CH3-Seafront",
         kSceneMiniGame},
        {"CH3-MorganaChildroom-albumMG", "Chapter3_Album_MiniGame", "CH3-MorganaChildroom", kSceneMiniGame},
        {"CH3-Radiostation-MorseCodeMG", "Chapter3_Radiostation_MorseCode_MiniGame", "CH3-Radiostation",
         kSceneMiniGame},
        {"CH3-ParentsHouse-KeyMG", "Chapter3_ParentsHouse_Key_MiniGame", "CH3-ParentsHouse", kSceneMiniGame},
        {"CH3-CaveEntrance-AdultSecretMG", "Chapter3_AdultSecret_MiniGame", "CH3-CaveEntrance",
         kSceneMiniGame},
        {"CH3-UndergroudLake-MG", "Chapter3_UndergroudLake_MiniGame", "CH3-UndergroudLake", kSceneMiniGame},
        {"CH3-MorganaDevice-MG", "Chapter3_MorganaDevice_MiniGame", "CH3-MorganaDevice", kSceneMiniGame},
        {"CE-MuseumStreet-SodaMachineMG", "CE_SodaMachine_MiniGame", "CE-Museum-street-scene",
         kSceneMiniGame},
        {"CE-MuseumRoof-ElevatorMG", "CE_MuseumRoof_Elevator_MiniGame", "CE-MuseumRoof", kSceneMiniGame},
        {"CE-InsideCave-ConveyorMG", "CE_InsideCaveConveyor_MiniGame", "CE-InsideCave-scene", kSceneMiniGame},
        {"CE-ToyStore-PawSpiderMG", "CE_ToyStore_PawSpider_MiniGame", "CE-ToyStore", kSceneMiniGame},
        {"CE-WatchmasterWorkshopMG", "CE_WatchmasterWorkshop_MiniGame", "CE-Watchmasters-workshop-scene",
         kSceneMiniGame},
        {"CE-Pharmacy-PotionMG", "CE_PharmacyPotion_MiniGame", "CE-Pharmacy", kSceneMiniGame},
        {"CE-InsideCave-ZamokMG", "CE_InsideCave_Zamok_MiniGame", "CE-InsideCave-scene", kSceneMiniGame},
        {"CE-Chemestry-MG", "CE_Chemestry_MG", "CE-Pharmacy", kSceneMiniGame},
        {"CH1-Compartment-ho", "Chapter1_CompartmentHO", "CH1-Compartment", kSceneHiddenObject},
        {"CH1-Museum-Laboratory-HO", "Chapter1_MuseumLaboratoryHO", "CH1-Museum-Laboratory",
         kSceneHiddenObject},
        {"CH1-Museumstoreroom-ho", "Chapter1_MuseumstoreroomHO", "CH1-MuseumStoreRoom", kSceneHiddenObject},
        {"CH1-StreetBeforeStation-HO", "Chapter1_StreetBeforeStationHO", "CH1-StreetBeforeStation",
         kSceneHiddenObject},
        {"CH2-PharmacySecondFloor-ChairHO", "Chapter2_PharmacySecondFlorHO", "CH2-PharmacySecondFloor",
         kSceneHiddenObject},
        {"CH2-PharmacySecondFloor-LockerHO", "Chapter2_PharmacySecondFloorLockerHO",
         "CH2-PharmacySecondFloor", kSceneHiddenObject},
        {"CH2-Pharmacy-HOdouble", "Chapter2_PharmacyHO", "CH2-Pharmacy", kSceneHiddenObject},
        {"CH2-SantosHouse-TableHOdouble", "Chapter2_SantosHouseHO", "CH2-SantosHouse", kSceneHiddenObject},
        {"CH2-FerryInside-HO", "Chapter2_FerryInsideHO", "CH2-FerryInside", kSceneHiddenObject},
        {"CH2-Workshop-HO", "Chapter2_Workshop_HO", "CH2-Workshop", kSceneHiddenObject},
        {"CH3-Pier-HOdouble", "Chapter3_PierHO", "CH3-Pier", kSceneHiddenObject},
        {"CH3-Garage-CarHOdouble", "Chapter3_Garage_CarHO", "CH3-Garage", kSceneHiddenObject},
        {"CH3-EntomologistHouse-HOdouble", "Chapter3_EntomologistHouseHO", "CH3-EntomologistHouse",
         kSceneHiddenObject},
        {"CH3-Radiostation-HOdouble", "Chapter3_RadiostationHO", "CH3-Radiostation", kSceneHiddenObject},
        {"CE-Pharmacy-HO", "CE_PharmacyHO", "CE-Pharmacy", kSceneHiddenObject},
        {"CE-MorganaRoom-HO", "CE_MorganaRoomHO", "CE-MorganaRoom", kSceneHiddenObject},
        {"CE-WatchmakerWorkshop-HO", "CE_WatchmakerWorkshop_HO", "CE-Watchmasters-workshop-scene",
         kSceneHiddenObject},
        {"CE-InsideCave-HO", "CE_InsideCaveHO", "CE-InsideCave-scene", kSceneHiddenObject},
        {"CE-ToyStore-HO", "CE_ToyStoreHO", "CE-ToyStore", kSceneHiddenObject},
        // Registered a second time with the same class and kind.
        {"CH3-EntomologistHouse", "Chapter3_EntomologistHouse", "CH3-Seafront", kSceneLocation},
        {"CH3-EntomologistHouse-HOdouble", "Chapter3_EntomologistHouseHO", "CH3-EntomologistHouse",
         kSceneHiddenObject},
    };
    return scenes;
}

// A linear scan that compares the text of the ids. For the two ids listed twice it returns the
// first row. Both rows must be kept equal, because RegisterAllScenes goes through both while this
// function sees only the first.
const RegisteredScene *FindRegisteredScene(const std::string &id) {
    for (const RegisteredScene &scene : RegisteredScenes())
        if (id == scene.id) return &scene;
    return nullptr;
}

// Only the map changes here. RegisterAllScenes copies the constructor pointer into the factory it
// gives the scene manager, so a class bound after that has no factory until RegisterAllScenes runs
// again, and rebinding an id leaves a factory already made with the old constructor.
void RegisterSceneClass(const std::string &id, SceneClassConstructor constructor) {
    SceneClasses()[id] = constructor;
}

// Uses find and not operator[], which would insert a null constructor for an unknown id. The
// second loop of RegisterAllScenes walks the whole map and would turn such an entry into a factory
// that calls a null pointer.
SceneClassConstructor FindSceneClass(const std::string &id) {
    const auto it = SceneClasses().find(id);
    return it == SceneClasses().end() ? nullptr : it->second;
}

// Factories already registered hold their own copy of the constructor and are not touched; only
// later look-ups and a later RegisterAllScenes find nothing. gIdInConstruction is left alone
// because Construct restores it itself.
void ClearSceneClasses() {
    SceneClasses().clear();
    gSceneBuildHook = nullptr;
    gSceneReadyHook = nullptr;
    gSceneEndHook = nullptr;
}

void SetSceneBuildHook(SceneBuildHook hook) {
    gSceneBuildHook = hook;
}

void RunSceneBuildHook(const std::string &id) {
    if (gSceneBuildHook) gSceneBuildHook(id);
}

void SetSceneReadyHook(SceneReadyHook hook) {
    gSceneReadyHook = hook;
}

// A scene that could not be built arrives as null and is not passed on, so a hook may use the
// pointer without testing it.
void RunSceneReadyHook(HoGameScene *scene) {
    if (gSceneReadyHook && scene) gSceneReadyHook(scene);
}

void SetSceneEndHook(SceneEndHook hook) {
    gSceneEndHook = hook;
}

// An empty answer from the hook counts the same as having no hook. With sceneId "CH2-MGferry" and
// wayBack "CH2-FerryInside", a hook returning "" yields "CH2-FerryInside", and one returning
// "CH1-Ferry" yields "CH1-Ferry". The hook's id is not checked against the registry.
std::string SceneAfterEnd(const std::string &sceneId, const std::string &wayBack) {
    const std::string elsewhere = gSceneEndHook ? gSceneEndHook(sceneId) : std::string();
    return elsewhere.empty() ? wayBack : elsewhere;
}

// The reference is to the live global, so its value changes as soon as the constructor returns. A
// scene class that needs its id later has to copy the string during construction.
const std::string &SceneIdInConstruction() {
    return gIdInConstruction;
}

SCENE_DEFAULT::SCENE_DEFAULT(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true) {}

// Turns the bindings into factories in two passes: first the table's rows that have a class, with
// their fixed parent and kind, then the bound ids the table does not list. Since the manager's
// constructor calls this, classes must be bound before the manager is constructed to be picked up.
void SceneManager::RegisterAllScenes() {
    for (const RegisteredScene &entry : RegisteredScenes()) {
        // An id whose content class is not linked in keeps the generic scene of its folder.
        SceneClassConstructor constructor = FindSceneClass(entry.id);
        if (!constructor) continue;
        // The factory runs after this loop is over, so it captures its own copies of the strings
        // and the flag; a captured reference to these locals would dangle.
        const std::string id = entry.id, parent = entry.parentId;
        const bool hiddenObject = entry.kind == kSceneHiddenObject;
        RegisterScene(
            id,
            [constructor, id, parent, hiddenObject](QuibApp *app) -> HoGameScene * {
                HoGameScene *scene = Construct(constructor, app, id, parent);
                if (scene && hiddenObject) {
                    // The lists are made on each build and not once at registration, because
                    // BuildHiddenObjectLists reads the iteration variable: a scene played twice
                    // would otherwise keep the lists of the iteration that held at registration.
                    // They are set after the constructor has returned, so the scene class cannot
                    // rely on them while it is being constructed.
                    const HiddenObjectLists lists = BuildHiddenObjectLists(id);
                    scene->SetHiddenObjectLists(lists.findable, lists.firstIteration);
                }
                return scene;
            },
            entry.kind);
    }
    // A class bound to an id outside the story (a scene of the placeholder tree) is a location of its own.
    for (const auto &[id, constructor] : SceneClasses()) {
        // Ids from the table were handled above. Without this test they would be registered again
        // as locations without a parent, so mini-games would lose their kind and hidden-object
        // scenes their lists as well.
        if (FindRegisteredScene(id)) continue;
        SceneClassConstructor make = constructor;
        // make and id are captured as copies, so the factory does not depend on the map entry,
        // which ClearSceneClasses destroys. A scene built this way gets no object lists, whatever
        // its id looks like.
        RegisterScene(
            id, [make, id](QuibApp *app) { return Construct(make, app, id, "SCENE_NONE"); }, kSceneLocation);
    }
}

} // namespace Mire
