// The scene graph as the game starts it: the exit point of every path and the paths open from the
// beginning. Scenes and catchers open and close paths as the story goes on; every playable scene
// writes these again when it is built.
#include "hints/HintSystem.h"

namespace Mire {

namespace {

// One exit of a scene: where in the picture of one scene to point when the way leads on to
// another. The rows are plain constant data; BuildTransitionPoints turns them into game variables,
// and FindPath later reads those variables, not this table.
struct ExitRow {
    // The scene the player stands in when this point is shown, so x and y are measured in its
    // picture. It becomes a std::wstring at the call and must not be null.
    const wchar_t *from;
    // The next scene on the way, not the final goal. For a goal several scenes off, FindPath asks
    // for the exit to the first scene of the route, so a row is needed for neighbouring scenes
    // only.
    const wchar_t *to;
    // Two ways out may share a point: from Ch1-square the rows to Ch1-square-webstreet and to
    // CH1-Ferry both hold (1048.5, 417.363), so the hint looks the same whichever way the search
    // took.
    float x, y;
    // False where the way back has a point of its own. Such a pair takes two rows:
    // CH3-EntomologistHouse to CH1-StreetBeforeStation points at (764, 355) and the opposite way
    // at (894, 618). Setting true in either row would write (640, 670) for the other direction,
    // and the later of the two rows would decide which point stays.
    bool bothWays; // the way back starts at the back point
};

// A row here only places an exit; whether the way can be walked is decided by the path variables.
// A path opened without an exit point still counts in the search, but GetTransitionPoint then
// answers (0, 0), so a new path needs a row here as well. Scene ids differ in case and spelling
// from one to the next (Ch1-square, ch1-museum-street, CH1-sguare-Minigame-kassa) and have to be
// copied exactly, because the search builds its keys from the registered ids.
const ExitRow kExits[] = {
    {L"CH1-Compartment", L"CH1-StreetBeforeStation", 1107.0f, 378.563f, true},
    {L"CH1-StreetBeforeStation", L"CH1-Platform", 893.219f, 300.606f, true},
    {L"CH1-Platform", L"CH1-InsideTrainStation", 967.572f, 472.0f, true},
    {L"CH1-InsideTrainStation", L"Ch1-square", 627.294f, 422.863f, true},
    {L"CH1-InsideTrainStation", L"CH1-InsideTrainStation-Minigame-boxes", 187.563f, 417.08f, true},
    {L"CH1-InsideTrainStation", L"CH1-InsideTrainStation-MG-clok", 623.5f, 181.363f, true},
    {L"Ch1-square", L"ch1-museum-street", 160.484f, 470.598f, true},
    {L"Ch1-square", L"Ch1-square-webstreet", 1048.5f, 417.363f, true},
    {L"Ch1-square", L"CH1-Ferry", 1048.5f, 417.363f, true},
    {L"Ch1-square", L"CH1-sguare-Minigame-kassa", 736.0f, 483.363f, true},
    {L"Ch1-square", L"CH1-Square-MG-sydoky", 736.0f, 483.363f, true},
    {L"ch1-museum-street", L"CH1-Museum", 652.0f, 525.5f, true},
    {L"ch1-museum-street", L"Chapter1-museum-roof", 391.104f, 525.563f, true},
    {L"CH1-Museum", L"CH1-Museum-Laboratory", 276.8f, 310.147f, true},
    {L"CH1-Museum", L"CH1-MuseumStoreRoom", 1041.8f, 281.147f, true},
    {L"CH1-Museum", L"CH1-Museum-minigame-myzei", 1041.8f, 281.147f, true},
    {L"CH1-Museum-Laboratory", L"CH1-laboratory-Minigame-vehicle", 327.5f, 335.5f, true},
    {L"Ch1-square-webstreet", L"CH1-Ferry", 668.5f, 402.0f, true},
    {L"CH1-Ferry", L"Chapter1-roadfork", 1137.154f, 338.365f, true},
    {L"CH1-Ferry", L"CH2-FerryInside", 587.0f, 387.0f, true},
    {L"CH2-FerryInside", L"CH2-MGferry", 358.0f, 323.0f, true},
    {L"Chapter1-roadfork", L"CH2-Pharmacy", 833.0f, 406.0f, true},
    {L"Chapter1-roadfork", L"CH2-EditorialOffice", 600.0f, 403.0f, true},
    {L"Chapter1-roadfork", L"CH2-SantosHouse", 344.0f, 408.0f, true},
    {L"Chapter1-roadfork", L"CH1-Roadfork-MG-drugstore", 719.0f, 408.0f, true},
    {L"Chapter1-roadfork", L"CH1-Roadfork-MG-house-Santosa", 349.0f, 407.0f, true},
    {L"CH2-Pharmacy", L"CH2-Pharmacy-MG-drugstore", 1005.0f, 150.0f, true},
    {L"CH2-Pharmacy", L"CH2-PharmacySecondFloor", 1005.0f, 150.0f, true},
    {L"CH2-Pharmacy", L"CH2-Cellar", 1029.0f, 578.0f, true},
    {L"CH2-EditorialOffice", L"CH2-PrintingOffice", 402.0f, 344.0f, true},
    {L"CH2-EditorialOffice", L"CH2-Editorial-Office-Minigame-typography", 402.0f, 344.0f, true},
    {L"CH2-PrintingOffice", L"CH2-Printing-Office-MG-newspaper", 1084.0f, 462.0f, true},
    {L"CH2-SantosHouse", L"CH2-Zuma-MG", 620.0f, 291.0f, true},
    {L"CH2-SantosHouse", L"CH2-MorganaRoom", 620.0f, 291.0f, true},
    {L"CH2-SantosHouse", L"CH2-Workshop", 1035.0f, 343.0f, true},
    {L"CH2-Workshop", L"CH2-Workshop-MG-table", 549.0f, 472.0f, true},
    {L"CH2-MorganaRoom", L"CH2-Morgana-room-mg-shkatulka", 626.0f, 463.0f, true},
    {L"CH2-MorganaRoom", L"CH2-Morgana-room-mg", 202.0f, 238.0f, true},
    {L"CH3-Pier", L"CH3-Seafront", 882.0f, 396.0f, true},
    {L"CH3-Seafront", L"CH3-ParentsHouse", 453.0f, 439.0f, true},
    {L"CH3-Seafront", L"CH3-Seafront-ButterfliesMG", 797.0f, 416.0f, true},
    {L"CH3-Seafront", L"CH3-EntomologistHouse", 791.0f, 422.0f, true},
    {L"CH3-Seafront", L"CH3-Firedepot", 1047.0f, 468.0f, true},
    {L"CH3-ParentsHouse", L"CH3-ParentsHouse-KeyMG", 887.0f, 49.0f, true},
    {L"CH3-ParentsHouse", L"CH3-MorganaChildroom", 909.0f, 55.0f, true},
    {L"CH3-MorganaChildroom", L"CH3-MorganaChildroom-albumMG", 346.0f, 425.0f, true},
    {L"CH3-EntomologistHouse", L"CH1-StreetBeforeStation", 764.0f, 355.0f, false},
    {L"CH1-StreetBeforeStation", L"CH3-EntomologistHouse", 894.0f, 618.0f, false},
    {L"CH3-Firedepot", L"CH3-Garage", 302.0f, 336.0f, true},
    {L"CH1-StreetBeforeStation", L"CH3-Cab", 246.0f, 141.0f, true},
    {L"CH1-StreetBeforeStation", L"CH3-ForestTrail", 315.0f, 309.0f, true},
    {L"CH3-ForestTrail", L"CH3-Mountains", 356.0f, 447.0f, true},
    {L"CH3-ForestTrail", L"CH3-CaveEntrance", 973.0f, 316.0f, true},
    {L"CH3-MorganaDevice", L"CH3-MorganaDevice-MG", 1052.0f, 323.0f, true},
    {L"CH3-UndergroudLake", L"CH3-UndergroudLake-MG", 465.0f, 292.0f, true},
    {L"CH3-UndergroudLake", L"CH3-MorganaDevice", 465.0f, 292.0f, true},
    {L"CH3-CaveEntrance", L"CH3-UndergroudLake", 834.0f, 365.0f, true},
    {L"CH3-CaveEntrance", L"CH3-CaveEntrance-AdultSecretMG", 1075.0f, 269.0f, true},
    {L"CH3-Mountains", L"CH3-Radiostation", 819.0f, 381.0f, true},
    {L"CH3-Radiostation", L"CH3-Radiostation-MorseCodeMG", 804.0f, 306.0f, true},
    {L"CE-MorganaRoom", L"CE-ParentsHouse", 793.0f, 307.0f, true},
    {L"CE-ParentsHouse", L"CE-MotherRoom", 323.0f, 294.0f, true},
    {L"CE-ParentsHouse", L"CE-QuatskirtCity-Scene", 633.0f, 313.0f, true},
    {L"CE-QuatskirtCity-Scene", L"CE-ToyStore", 256.0f, 422.0f, true},
    {L"CE-QuatskirtCity-Scene", L"CE-Watchmasters-workshop-scene", 1017.0f, 303.0f, true},
    {L"CE-QuatskirtCity-Scene", L"CE-CaveEntrance", 722.0f, 243.0f, true},
    {L"CE-CaveEntrance", L"CE-InsideCave-scene", 834.0f, 364.0f, false},
    {L"CE-InsideCave-scene", L"CE-CaveEntrance", 270.0f, 344.0f, false},
    {L"CE-InsideCave-scene", L"CE-Square", 737.0f, 103.0f, true},
    {L"CE-InsideCave-scene", L"CE-InsideCave-ConveyorMG", 242.0f, 518.0f, true},
    {L"CE-InsideCave-scene", L"CE-InsideCave-ZamokMG", 272.0f, 351.0f, true},
    {L"CE-Square", L"CE-Pharmacy", 777.0f, 499.0f, true},
    {L"CE-Square", L"CE-Museum-street-scene", 1081.0f, 396.0f, true},
    {L"CE-Pharmacy", L"CE-Chemestry-MG", 614.0f, 376.0f, true},
    {L"CE-Museum-street-scene", L"CE-Museum", 665.0f, 436.0f, true},
    {L"CE-Museum-street-scene", L"CE-MuseumStreet-SodaMachineMG", 336.0f, 488.0f, true},
    {L"CE-Museum", L"CE-MuseumRoof", 268.0f, 287.0f, true},
    {L"CE-MuseumRoof", L"CE-Museum-street-scene", 738.0f, 378.0f, false},
    {L"CE-Museum-street-scene", L"CE-MuseumRoof", 408.0f, 433.0f, false},
    {L"CE-MuseumRoof", L"CE-MuseumRoof-ElevatorMG", 738.0f, 378.0f, true},
    {L"CE-ToyStore", L"CE-ToyStore-PawSpiderMG", 610.0f, 374.0f, true},
    {L"CE-Watchmasters-workshop-scene", L"CE-WatchmasterWorkshopMG", 916.0f, 305.0f, true},
};

// One path to open, without a point. Direction counts: CH1-StreetBeforeStation leads to
// CH1-Compartment from the beginning, while no row leads out of CH1-Compartment. Until something
// else opens a way out, a search that starts there reaches no other scene.
struct PathRow {
    // The first part of the key HINT_GRAPH|from|to. Swapping the two ids names a different
    // variable, the path in the opposite direction.
    const wchar_t *from;
    // The search tries registered scene ids as the next step, so a path is followed only if this
    // is spelled exactly like one of them.
    const wchar_t *to;
    // True is short for two rows with the ids swapped. The station and its clock mini-game
    // (CH1-InsideTrainStation-MG-clok) are written as two one-way rows and Chapter1-roadfork with
    // CH1-Roadfork-MG-drugstore as one row with true; the effect is of the same kind, one variable
    // for each direction.
    bool bothWays;
};

// As the game has always opened them: the square's entry names "h1-square-webstreet", which matches no
// scene (the square's own script opens and closes its way to the web street), and the way from the
// museum mini-game back to the museum comes twice. Saved profiles hold these keys.
const PathRow kInitialPaths[] = {
    {L"CH1-StreetBeforeStation", L"CH1-Compartment", false},
    {L"CH1-StreetBeforeStation", L"CH1-Platform", false},
    {L"CH1-Platform", L"CH1-StreetBeforeStation", false},
    {L"CH1-InsideTrainStation", L"CH1-Platform", false},
    {L"CH1-InsideTrainStation", L"CH1-InsideTrainStation-MG-clok", false},
    {L"CH1-InsideTrainStation-MG-clok", L"CH1-InsideTrainStation", false},
    {L"CH1-InsideTrainStation", L"CH1-InsideTrainStation-Minigame-boxes", false},
    {L"CH1-InsideTrainStation-Minigame-boxes", L"CH1-InsideTrainStation", false},
    {L"Ch1-square", L"CH1-InsideTrainStation", false},
    {L"ch1-museum-street", L"Ch1-square", false},
    {L"Ch1-square", L"h1-square-webstreet", false},
    {L"Ch1-square-webstreet", L"Ch1-square", false},
    {L"CH1-Ferry", L"Ch1-square", false},
    {L"Ch1-square", L"CH1-sguare-Minigame-kassa", false},
    {L"CH1-sguare-Minigame-kassa", L"Ch1-square", false},
    {L"Ch1-square", L"CH1-Square-MG-sydoky", false},
    {L"CH1-Square-MG-sydoky", L"Ch1-square", false},
    {L"Chapter1-museum-roof", L"ch1-museum-street", false},
    {L"ch1-museum-street", L"CH1-Museum", false},
    {L"CH1-Museum", L"ch1-museum-street", false},
    {L"CH1-Museum", L"CH1-Museum-minigame-myzei", false},
    {L"CH1-Museum-minigame-myzei", L"CH1-Museum", false},
    {L"CH1-Museum-Laboratory", L"CH1-Museum", false},
    {L"CH1-MuseumStoreRoom", L"CH1-Museum", false},
    {L"CH1-Museum-minigame-myzei", L"CH1-Museum", false},
    {L"CH1-Museum-Laboratory", L"CH1-laboratory-Minigame-vehicle", false},
    {L"CH1-laboratory-Minigame-vehicle", L"CH1-Museum-Laboratory", false},
    {L"CH1-Ferry", L"Chapter1-roadfork", false},
    {L"Chapter1-roadfork", L"CH1-Ferry", false},
    {L"CH2-FerryInside", L"CH1-Ferry", false},
    {L"CH2-MGferry", L"CH2-FerryInside", false},
    {L"CH2-Pharmacy", L"Chapter1-roadfork", false},
    {L"CH2-EditorialOffice", L"Chapter1-roadfork", false},
    {L"CH2-SantosHouse", L"Chapter1-roadfork", false},
    {L"Chapter1-roadfork", L"CH1-Roadfork-MG-drugstore", true},
    {L"Chapter1-roadfork", L"CH1-Roadfork-MG-house-Santosa", true},
    {L"CH2-Pharmacy", L"CH2-Pharmacy-MG-drugstore", true},
    {L"CH2-PharmacySecondFloor", L"CH2-Pharmacy", false},
    {L"CH2-Cellar", L"CH2-Pharmacy", false},
    {L"CH2-PrintingOffice", L"CH2-EditorialOffice", false},
    {L"CH2-EditorialOffice", L"CH2-Editorial-Office-Minigame-typography", true},
    {L"CH2-PrintingOffice", L"CH2-Printing-Office-MG-newspaper", true},
    {L"CH2-SantosHouse", L"CH2-Zuma-MG", true},
    {L"CH2-MorganaRoom", L"CH2-SantosHouse", false},
    {L"CH2-Workshop", L"CH2-SantosHouse", false},
    {L"CH2-Workshop-MG-table", L"CH2-Workshop", false},
    {L"CH2-MorganaRoom", L"CH2-Morgana-room-mg-shkatulka", true},
    {L"CH2-Morgana-room-mg", L"CH2-MorganaRoom", false},
    {L"CH3-Pier", L"CH3-Seafront", true},
    {L"CH3-ParentsHouse", L"CH3-Seafront", false},
    {L"CH3-Seafront-ButterfliesMG", L"CH3-Seafront", false},
    {L"CH3-EntomologistHouse", L"CH3-Seafront", false},
    {L"CH3-Firedepot", L"CH3-Seafront", false},
    {L"CH3-ParentsHouse-KeyMG", L"CH3-ParentsHouse", false},
    {L"CH3-MorganaChildroom", L"CH3-ParentsHouse", false},
    {L"CH3-MorganaChildroom", L"CH3-MorganaChildroom-albumMG", true},
    {L"CH3-Garage", L"CH3-Firedepot", false},
    {L"CH3-Cab", L"CH1-StreetBeforeStation", false},
    {L"CH3-ForestTrail", L"CH1-StreetBeforeStation", false},
    {L"CH3-ForestTrail", L"CH3-Mountains", true},
    {L"CH3-ForestTrail", L"CH3-CaveEntrance", true},
    {L"CH3-MorganaDevice", L"CH3-MorganaDevice-MG", true},
    {L"CH3-UndergroudLake", L"CH3-UndergroudLake-MG", true},
    {L"CH3-MorganaDevice", L"CH3-UndergroudLake", false},
    {L"CH3-UndergroudLake", L"CH3-CaveEntrance", false},
    {L"CH3-CaveEntrance-AdultSecretMG", L"CH3-CaveEntrance", false},
    {L"CH3-Radiostation", L"CH3-Mountains", false},
    {L"CH3-Radiostation", L"CH3-Radiostation-MorseCodeMG", true},
    {L"CE-ParentsHouse", L"CE-MorganaRoom", false},
    {L"CE-MotherRoom", L"CE-ParentsHouse", false},
    {L"CE-QuatskirtCity-Scene", L"CE-ParentsHouse", false},
    {L"CE-ToyStore", L"CE-QuatskirtCity-Scene", false},
    {L"CE-Watchmasters-workshop-scene", L"CE-QuatskirtCity-Scene", false},
    {L"CE-QuatskirtCity-Scene", L"CE-CaveEntrance", true},
    {L"CE-Square", L"CE-InsideCave-scene", false},
    {L"CE-InsideCave-ConveyorMG", L"CE-InsideCave-scene", false},
    {L"CE-InsideCave-scene", L"CE-InsideCave-ZamokMG", true},
    {L"CE-Pharmacy", L"CE-Square", false},
    {L"CE-Museum-street-scene", L"CE-Square", true},
    {L"CE-Pharmacy", L"CE-Chemestry-MG", true},
    {L"CE-Museum-street-scene", L"CE-MuseumStreet-SodaMachineMG", true},
    {L"CE-MuseumRoof", L"CE-Museum", false},
    {L"CE-MuseumRoof", L"CE-MuseumRoof-ElevatorMG", true},
    {L"CE-ToyStore", L"CE-ToyStore-PawSpiderMG", true},
    {L"CE-WatchmasterWorkshopMG", L"CE-Watchmasters-workshop-scene", false},
};

} // namespace

// Writes two floats for each direction of a row. The first row stores X 1107 and Y 378.563 under
// CH1-Compartment|CH1-StreetBeforeStation, and 640 and 670 under the two ids swapped. Running it
// again stores the same values, and no listener is told, since the setters only write variables.
void HintSystem::BuildTransitionPoints() {
    // Rows are applied from top to bottom and a later write to the same key replaces the earlier
    // one, so a new row should not repeat a direction that a both-ways row already covers.
    for (const ExitRow &row : kExits) {
        // The point of the row is used for from to to in both branches; the branches differ only
        // in whether the opposite direction is written too. A one-way row leaves the opposite
        // direction's variables untouched.
        if (row.bothWays)
            SetTransitionPointBothWays(row.from, row.to, row.x, row.y);
        else
            SetTransitionPoint(row.from, row.to, row.x, row.y);
    }
}

// Opens the listed paths and closes none. Run again in the middle of a game, it opens a listed
// path that was closed in the meantime, while an unlisted path that the story opened stays open. A
// path that must stay shut after a rebuild therefore has to be closed again after this call. The
// exit points live under other keys, so this and BuildTransitionPoints can run in either order
// with the same stored result.
void HintSystem::OpenInitialPaths() {
    // The current state of a path is not looked at first: every row stores 1 and tells the graph
    // listeners, even when the path was open already. A listener therefore has to cope with
    // repeated OnPathOpened calls for the same pair.
    for (const PathRow &row : kInitialPaths) {
        // A both-ways row reaches the listeners as two separate calls, first from to to and then
        // to to from, so a listener can treat every call as one directed path.
        if (row.bothWays)
            OpenPathBothWays(row.from, row.to);
        else
            OpenPath(row.from, row.to);
    }
}

} // namespace Mire
