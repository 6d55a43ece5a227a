// The hint task table: every task the hint button can point at. Scenes report progress by these
// numbers, so a number stays attached to its task for good.
#include "hints/HintSystem.h"
#include "hints/HintTask.h"

#include <memory>

namespace Mire {

namespace {

// Where to point while one particular close-up of the task's scene is open. The point belongs to
// the close-up's view, so it is separate from the row's scene point: task 3 points at (588.104,
// 484.563) in the compartment, but at (639.8, 384) once Chapter1-Compartment-keyCU is open.
// FindHint chooses between them by the close-up id it is given. While a close-up is open for which
// the task has no entry, the task is passed over even if it is active, so a step carried out in a
// close-up needs an entry for it.
struct CloseUpPoint {
    // Narrow text, unlike the scene id, because HintTask keys its close-up points by std::string
    // and FindHint narrows the requested id before looking it up. The comparison is exact, and the
    // id cannot be derived from the scene id: CH2-Pharmacy has
    // CH2-PharmacyFirstFloor-ShelfPaperCU, CE-QuatskirtCity-Scene has CE-OutskirtCity-ChiselCU,
    // and one id ends in Cu instead of CU. Copy it from the close-up itself. An empty string would
    // not do as a real id, since FindHint takes an empty id to mean that no close-up is open.
    const char *id;
    // Zero in an unused entry, but zero is not what marks it as unused: BuildTaskTable looks at
    // the id alone. A point at (0, 0) with an id would be recorded like any other. Tasks that
    // share a close-up can still have different points in it: in CH1-Compartment-CUbar tasks 11
    // and 12 point at (920.5, 318.5) and task 13, which follows them, at (936, 399).
    float x, y;
};

// One task as plain data. Rows are filled by position, so the order of the fields here is the
// order of the values in every row, and a field inserted in the middle would shift all values
// after it. Empty braces set a whole array to null ids or zeros, which is what marks its entries
// as unused. Scene stands before name here, while the HintTask constructor takes name before
// scene. Nothing in a row changes at run time: progress is kept in game variables under the task's
// number.
struct TaskRow {
    // The identity of the task in three places: the key of the record in the hint system, the
    // number inside the saved variable HINT_OBJ_<number>, and the value other rows list in after.
    // It also sets priority, since FindHint goes through the tasks in ascending number order. Two
    // rows with the same number would leave only the later one, because AddTask replaces the
    // record. Use neither 0, which means an empty entry in after, nor -1, which GetLastHintNumber
    // returns when nothing was found. The numbers have gaps: 103 and 339 have no row.
    int number;
    // Must equal the id the scene passes to FindHint, letter for letter, and the registered scene
    // id as well, because FindPath compares its nodes with it when the player is somewhere else.
    // Mini-games are scenes of their own with their own tasks: 28 and 29 belong to
    // CH1-InsideTrainStation-Minigame-boxes, although tasks 24 to 27 and 30 to 34 around them
    // belong to CH1-InsideTrainStation. A task under the wrong scene id would be hinted in that
    // other scene, or as a way towards it.
    const wchar_t *scene;
    // A label that the record stores and hands back through GetName; neither the hint search nor
    // the saved state uses it. It does not identify a task: 101 and 102 share
    // C1_ROADFORK_OPEN_BOX, 22 and 23 share UNLOCK BALUN, and CH2_EDITORIAL_MG_PLAY stands on 153,
    // 154 and 159 in three different scenes. Look tasks up by number. The pointer must not be
    // null, because a std::wstring is built from it.
    const wchar_t *name;
    // At most one inventory item per row. The task is active only while the panel reports the item
    // as complete, and this is asked anew at every request, so a task can turn inactive again when
    // the item is no longer there. That is why the step after using an item usually names the
    // earlier task and not the item: task 4 needs COMPARTMENTKEY, and task 5 needs no item but
    // waits for 4. The same item may serve several tasks, as PILOCHKA does for 24, 39 and 92.
    // Write an empty string for none, not a null pointer.
    const wchar_t *item; // empty: none
    // The point in the scene itself, shown when no close-up is open. For a step inside a close-up
    // this is where the player opens it, so tasks of one close-up share it: 11, 12 and 13 all hold
    // (942.269, 68.023). It is not used when the hint is asked for from another scene. If task 28
    // is the only active one and the player stands in CH1-InsideTrainStation with the way to the
    // boxes mini-game open, the answer is the exit at (187.563, 417.08), not the task's own (512,
    // 541).
    float x, y;
    // Two entries serve a step where one close-up leads to another, so that the hint works at both
    // levels. Task 25 points at (672.5, 386.847) in CH1-InsideTrainStation-CUcassa and at (828,
    // 476) in CH1-InsideTrainStation-CUcassajournal. Both ids of a row should differ, since the
    // record keeps one point per id and the second would replace the first. A task with no entry,
    // such as 9, is hinted only while no close-up is open. A third entry does not compile until
    // the array is made larger.
    CloseUpPoint closeUps[2]; // unused entries have a null id
    // Numbers of the tasks that must all be done first; their order has no meaning, as they end up
    // in a set. They may belong to another scene: task 30 in the station waits for 29 in the boxes
    // mini-game, and 205 at the cave waits for 213 in the Morse code mini-game. Every number must
    // have a row, because a missing record keeps the waiting task inactive, and tasks must not
    // wait for each other in a circle. Task 80 fills all six entries with 74 to 79, so there is
    // not always a 0 at the end.
    int after[6];             // unused entries are 0
    // True keeps a task out of the hints until ReopenTask stores 0 for it; until then it also
    // counts as done for the tasks that wait for it. Task 403 lists 401 and 402, but 402 is done
    // by default, so at first only 401 holds it back. Once 402 has been reopened, 403 waits for
    // both. The flag matters only while the player has no stored state for the task, so changing
    // it here has no effect on a profile that has already saved one.
    bool doneByDefault;
};

// Tasks 105 to 423 have no measured target yet: each of them (and each of its close-up points) points
// at the centre of the 1280 x 768 scene space until its picture's coordinates are known. Only the point
// is a stand-in; scene, items, prerequisites and close-ups are final.
constexpr float kCx = 640.0f;
// Half of 768, as kCx is half of 1280. Changing the pair moves every row that names it, scene
// points and close-up points alike. Rows that write 384.0f as a literal keep their own value: task
// 29, for example, points at (512, 384), which is not this centre. Replace both names in a row
// when its measured point is known, and do so separately for the scene point and for each close-up
// point, because they are measured in different views.
constexpr float kCy = 384.0f;

// Rows are grouped by scene for reading; their order does not matter, since the records are sorted
// by number. Tasks 188 and 189 stand before 105 here but are tried after it. A low number does not
// mean an early step either. In CH2-Pharmacy, task 119 waits for 128, which waits for 127, then
// 126, then 125, so the search meets 119 first, finds it inactive and goes on until it comes to
// 125. Use after to put steps in order, and the number only to choose between tasks that are
// active together.
const TaskRow kTasks[] = {
    // CH1-Compartment
    {1, L"CH1-Compartment", L"C1_COMPARTMENT_DROPKEY", L"", 711.0f, 445.0f, {}, {}, false},
    {2, L"CH1-Compartment", L"C1_COMPARTMENT_FINISHHIDDEN", L"", 385.8f, 358.147f, {}, {}, false},
    {3, L"CH1-Compartment", L"C1_COMPARTMENT_TAKEKEY", L"POINTER", 588.104f, 484.563f, {{"Chapter1-Compartment-keyCU", 639.8f, 384.0f}}, {}, false},
    {4, L"CH1-Compartment", L"C1_COMPARTMENT_INSERTKEY", L"COMPARTMENTKEY", 169.604f, 328.5f, {{"CH1-Compartment-cudoor", 364.8f, 408.084f}}, {}, false},
    {5, L"CH1-Compartment", L"C1_COMPARTMENT_OPENDOOR", L"", 169.604f, 328.5f, {{"CH1-Compartment-cudoor", 364.8f, 408.084f}}, {4}, false},
    {6, L"CH1-Compartment", L"C1_COMPARTMENT_TAKEGLOVE", L"", 877.0f, 351.5f, {{"CH1-Compartment-CUbag", 852.0f, 275.0f}}, {5}, false},
    {7, L"CH1-Compartment", L"C1_COMPARTMENT_TAKEBEDSHEET", L"", 631.0f, 110.0f, {}, {}, false},
    {8, L"CH1-Compartment", L"C1_COMPARTMENT_REMOVEWEB", L"GLOVE", 1139.729f, 386.163f, {{"CH1-Compartment-CUwindow", 851.3f, 350.916f}}, {}, false},
    {9, L"CH1-Compartment", L"C1_COMPARTMENT_USEBEDSHEET", L"BEDSHEET", 656.227f, 85.5f, {}, {}, false},
    {10, L"CH1-Compartment", L"C1_COMPARTMENT_USEBEDSHEETWINDOW", L"", 798.547f, 280.483f, {}, {8, 9}, false},
    {11, L"CH1-Compartment", L"C1_COMPARTMENT_USE_TRAIN1", L"TRAINONE", 942.269f, 68.023f, {{"CH1-Compartment-CUbar", 920.5f, 318.5f}}, {}, false},
    {12, L"CH1-Compartment", L"C1_COMPARTMENT_USE_TRAIN2", L"TRAINTWO", 942.269f, 68.023f, {{"CH1-Compartment-CUbar", 920.5f, 318.5f}}, {}, false},
    {13, L"CH1-Compartment", L"C1_COMPARTMENT_TAKE_JUICE", L"", 942.269f, 68.023f, {{"CH1-Compartment-CUbar", 936.0f, 399.0f}}, {11, 12}, false},
    // CH1-StreetBeforeStation
    {14, L"CH1-StreetBeforeStation", L"C1_STREET_BEFORE_STATION_SPEAK_WITH_MACHINIST", L"", 232.471f, 138.716f, {{"ch1-street-before-station-CUdoor", 509.177f, 259.0f}}, {}, false},
    {15, L"CH1-StreetBeforeStation", L"C1_STREET_BEFORE_STATION_TAKEPILOCHKA", L"", 835.378f, 492.216f, {{"Chapter1-StreetBeforeStation-pilochkaCU", 745.0f, 434.0f}}, {}, false},
    {16, L"CH1-StreetBeforeStation", L"C1_STREET_BEFORE_STATION_TAKESEEDS", L"PLATE", 1013.025f, 405.716f, {{"Chapter1-StreetBeforeStation-sunflowerCU", 916.941f, 362.5f}}, {}, false},
    {17, L"CH1-StreetBeforeStation", L"C1_STREET_BEFORE_STATION_TAKELEVER", L"", 232.471f, 138.716f, {{"ch1-street-before-station-CUdoor", 267.0f, 403.0f}}, {}, false},
    {18, L"CH1-StreetBeforeStation", L"FLAME WEB", L"CH3-FLAMETHOWER", 371.0f, 502.0f, {}, {}, false},
    {19, L"CH1-StreetBeforeStation", L"HO", L"", 587.0f, 371.0f, {}, {}, true},
    // CH1-Platform
    {20, L"CH1-Platform", L"C1_PLATFORM_TAKEKEY", L"", 640.941f, 551.5f, {{"ch1-platform-hatCU", 599.0f, 606.0f}}, {}, false},
    {21, L"CH1-Platform", L"C1_PLATFORM_TAKEGEAR", L"", 1109.0f, 563.0f, {}, {}, false},
    {22, L"CH1-Platform", L"UNLOCK BALUN", L"CH3-WHENCH", 456.0f, 504.0f, {{"Chapter1-Platform-baloonCU", 548.0f, 326.0f}}, {}, false},
    {23, L"CH1-Platform", L"UNLOCK BALUN", L"", 456.0f, 504.0f, {{"Chapter1-Platform-baloonCU", 467.0f, 451.0f}}, {22}, false},
    // CH1-InsideTrainStation
    {24, L"CH1-InsideTrainStation", L"C1_INSIDE_STATION_USE_PILOCHKA", L"PILOCHKA", 1009.604f, 434.063f, {{"CH1-InsideTrainStation-CUcassa", 600.5f, 469.847f}}, {}, false},
    {25, L"CH1-InsideTrainStation", L"C1_INSIDE_STATION_TAKE_COIN", L"", 1009.604f, 434.063f, {{"CH1-InsideTrainStation-CUcassa", 672.5f, 386.847f}, {"CH1-InsideTrainStation-CUcassajournal", 828.0f, 476.0f}}, {24}, false},
    {26, L"CH1-InsideTrainStation", L"C1_INSIDE_STATION_USE_COIN", L"COIN", 791.792f, 447.0f, {{"CH1-InsideTrainStation-candyCU", 789.294f, 318.916f}}, {}, false},
    {27, L"CH1-InsideTrainStation", L"C1_INSIDE_STATION_TAKE_BAG", L"", 791.792f, 447.0f, {{"CH1-InsideTrainStation-candyCU", 804.0f, 438.0f}}, {26}, false},
    // CH1-InsideTrainStation-Minigame-boxes
    {28, L"CH1-InsideTrainStation-Minigame-boxes", L"C1_INSIDE_STATION_USE_BAG", L"POUCH", 512.0f, 541.0f, {}, {}, false},
    {29, L"CH1-InsideTrainStation-Minigame-boxes", L"C1_INSIDE_STATION_FINISH_MINIGAME", L"", 512.0f, 384.0f, {}, {28}, false},
    // CH1-InsideTrainStation
    {30, L"CH1-InsideTrainStation", L"C1_INSIDE_STATION_USE_KEY", L"PLATFORMKEY", 214.0f, 422.0f, {{"CH1-InsideTrainStation-CUshelf", 426.142f, 357.958f}}, {29}, false},
    {31, L"CH1-InsideTrainStation", L"C1_INSIDE_STATION_OPEN_SHELF", L"", 214.0f, 422.0f, {{"CH1-InsideTrainStation-CUshelf", 426.142f, 357.958f}}, {30}, false},
    {32, L"CH1-InsideTrainStation", L"C1_INSIDE_STATION_TAKE_ARROW", L"", 214.0f, 422.0f, {{"CH1-InsideTrainStation-CUshelf", 469.0f, 347.0f}}, {31}, false},
    {33, L"CH1-InsideTrainStation", L"C1_INSIDE_STATION_INSERT_LEVER", L"LEVER", 444.604f, 471.063f, {{"Chapter1-InsideTrainStation-richagCU", 452.0f, 421.916f}}, {}, false},
    {34, L"CH1-InsideTrainStation", L"C1_INSIDE_STATION_USE_LEVER", L"", 444.604f, 471.063f, {{"Chapter1-InsideTrainStation-richagCU", 422.3f, 437.416f}}, {33}, false},
    // CH1-InsideTrainStation-MG-clok
    {35, L"CH1-InsideTrainStation-MG-clok", L"C1_INSIDE_STATION_INSERT_GEAR", L"PLATFORMGEAR", 653.0f, 265.0f, {}, {}, false},
    {36, L"CH1-InsideTrainStation-MG-clok", L"C1_INSIDE_STATION_INSERT_ARROW", L"ARROW", 653.0f, 265.0f, {}, {}, false},
    {37, L"CH1-InsideTrainStation-MG-clok", L"C1_INSIDE_STATION_FINISH_CLOCKMINIGAME", L"", 512.0f, 384.0f, {}, {36, 35}, false},
    // Ch1-square
    {38, L"Ch1-square", L"C1_SQUARE_FOLLOW_MORGANA", L"", 1048.5f, 417.363f, {}, {}, false},
    {39, L"Ch1-square", L"C1_SQUARE_TAKE_MOSS", L"PILOCHKA", 901.943f, 499.475f, {{"Chapter1-square-pointerCU", 625.0f, 315.0f}}, {}, false},
    {40, L"Ch1-square", L"C1_SQUARE_USE_SUGAR", L"LUMPSUGAR", 515.335f, 515.566f, {{"ch1-square-antsCU", 542.0f, 366.0f}}, {}, false},
    {41, L"Ch1-square", L"C1_SQUARE_TAKE_ANTACID", L"", 515.335f, 515.566f, {{"ch1-square-antsCU", 585.0f, 357.0f}}, {40}, false},
    // CH1-sguare-Minigame-kassa
    {42, L"CH1-sguare-Minigame-kassa", L"C1_SQUARE_INSERT_TICKET", L"TICKET", 966.0f, 451.0f, {}, {}, false},
    {43, L"CH1-sguare-Minigame-kassa", L"C1_SQUARE_FINISH_MINIGAME", L"", 966.0f, 451.0f, {}, {42}, false},
    // ch1-museum-street
    {44, L"ch1-museum-street", L"C1_MUSEUM_STREET_TAKE_ANT", L"", 392.104f, 525.563f, {{"ch1-museum-street-CUdoor", 672.792f, 257.874f}, {"ch1-museum-street-CUinsideCUdoor", 576.0f, 428.0f}}, {}, false},
    {45, L"ch1-museum-street", L"C1_MUSEUM_STREET_TAKE_FLIES", L"TAPE", 600.335f, 641.566f, {{"ch1-museum-street-CUpool", 630.659f, 356.347f}}, {}, false},
    {46, L"ch1-museum-street", L"C1_MUSEUM_STREET_TAKE_SPIDER", L"", 887.604f, 608.75f, {{"ch1-museum-street-benchCU", 610.0f, 372.0f}}, {}, false},
    {47, L"ch1-museum-street", L"C1_MUSEUM_STREET_USE_SEEDS", L"PLATEWITHSEEDS", 887.604f, 608.75f, {{"ch1-museum-street-benchCU", 633.411f, 455.0f}}, {}, false},
    {48, L"ch1-museum-street", L"C1_MUSEUM_STREET_TAKE_FEATHER", L"", 887.604f, 608.75f, {{"ch1-museum-street-benchCU", 731.0f, 538.0f}}, {47}, false},
    {49, L"ch1-museum-street", L"C1_MUSEUM_STREET_USE_TICKET", L"TICKETFULL", 392.104f, 525.563f, {{"ch1-museum-street-CUdoor", 620.0f, 512.847f}}, {}, false},
    {50, L"ch1-museum-street", L"C1_MUSEUM_STREET_PULL_LEVER", L"", 392.104f, 525.563f, {{"ch1-museum-street-CUdoor", 706.5f, 488.347f}}, {49}, false},
    // Ch1-square
    {51, L"Ch1-square", L"C1_MUSEUM_STREET_DROP_WIRE", L"", 160.484f, 470.598f, {}, {}, false},
    {52, L"Ch1-square", L"C1_MUSEUM_STREET_USE_ISOLENT", L"ISOLENTA", 220.484f, 548.598f, {{"CH1-square-wireCU", 401.484f, 378.598f}}, {51}, false},
    // CH1-Museum
    {53, L"CH1-Museum", L"C1_MUSEUM_SPEAK_WITH_JACKOB", L"", 441.104f, 345.063f, {}, {}, false},
    {54, L"CH1-Museum", L"C1_MUSEUM_TAKE_TAPE", L"", 733.0f, 505.0f, {}, {}, false},
    {55, L"CH1-Museum", L"C1_MUSEUM_GIVE_WEB", L"WEB", 441.104f, 345.063f, {{"CH1-Museum-JacobCU", 476.0f, 342.0f}}, {}, false},
    {56, L"CH1-Museum", L"C1_MUSEUM_GIVE_SPIDER", L"MECHSPIDER", 441.104f, 345.063f, {{"CH1-Museum-JacobCU", 476.0f, 342.0f}}, {}, false},
    {57, L"CH1-Museum", L"C1_MUSEUM_TAKE_NOTE", L"", 441.104f, 345.063f, {{"CH1-Museum-JacobCU", 433.0f, 463.0f}}, {56}, false},
    {58, L"CH1-Museum", L"C1_MUSEUM_TAKE_KEY", L"", 441.104f, 345.063f, {{"CH1-Museum-JacobCU", 462.0f, 406.0f}}, {57}, false},
    {59, L"CH1-Museum", L"C1_MUSEUM_USE_KEY", L"LABKEY", 276.104f, 310.063f, {{"CH1-Museum-LabdoorCU", 428.659f, 282.847f}}, {}, false},
    {60, L"CH1-Museum", L"C1_MUSEUM_OPENDOOR", L"", 276.104f, 310.063f, {{"CH1-Museum-LabdoorCU", 428.659f, 282.847f}}, {59}, false},
    {61, L"CH1-Museum", L"C1_MUSEUM_READ_LETTER", L"", 614.104f, 297.063f, {{"CH1-Museum-ButterflysCU", 320.94f, 377.0f}}, {68}, true},
    // CH1-Museum-minigame-myzei
    {62, L"CH1-Museum-minigame-myzei", L"C1_MUSEUM_USE_ANT", L"ANT", 293.0f, 564.0f, {}, {}, false},
    {63, L"CH1-Museum-minigame-myzei", L"C1_MUSEUM_USE_SPIDER", L"SPIDER", 639.0f, 567.0f, {}, {}, false},
    {64, L"CH1-Museum-minigame-myzei", L"C1_MUSEUM_USE_MANTIS", L"MANTIS", 990.0f, 557.0f, {}, {}, false},
    {65, L"CH1-Museum-minigame-myzei", L"C1_MUSEUM_FINISH_MINIGAME", L"", 512.0f, 384.0f, {}, {62, 63, 64}, false},
    // CH1-Museum
    {66, L"CH1-Museum", L"C1_MUSEUM_OPEN_CAGE_FOR_LAMP", L"", 614.104f, 297.063f, {{"CH1-Museum-ButterflysCU", 565.5f, 464.5f}}, {}, false},
    {67, L"CH1-Museum", L"C1_MUSEUM_INSERT_LAMP", L"BULB", 614.104f, 297.063f, {{"CH1-Museum-ButterflysCU", 682.5f, 225.0f}}, {66}, false},
    {68, L"CH1-Museum", L"C1_MUSEUM_CLOSE_CAGE_AFTER_LAMP", L"", 614.104f, 297.063f, {{"CH1-Museum-ButterflysCU", 292.0f, 228.0f}}, {67}, false},
    {69, L"CH1-Museum", L"C1_MUSEUM_PLAY_COUNTERS", L"", 614.104f, 297.063f, {{"CH1-Museum-ButterflysCU", 284.3f, 286.0f}}, {61, 68}, false},
    {70, L"CH1-Museum", L"C1_MUSEUM_OPEN_CAGE", L"", 614.104f, 297.063f, {{"CH1-Museum-ButterflysCU", 565.5f, 464.5f}}, {69}, false},
    {71, L"CH1-Museum", L"C1_MUSEUM_TAKE_POLLEN", L"", 614.104f, 297.063f, {{"CH1-Museum-ButterflysCU", 564.0f, 389.0f}}, {70}, false},
    // CH1-Museum-Laboratory
    {72, L"CH1-Museum-Laboratory", L"C1_MUSEUM_LAB_FINISH_HO", L"", 968.294f, 278.5f, {}, {}, false},
    {73, L"CH1-Museum-Laboratory", L"C1_MUSEUM_LAB_TAKE_GROMOOTVOD", L"", 784.0f, 462.0f, {}, {}, false},
    // CH1-laboratory-Minigame-vehicle
    {74, L"CH1-laboratory-Minigame-vehicle", L"C1_MUSEUM_LAB_INSERT_ANTACID", L"ANTACID", 1046.0f, 458.0f, {}, {}, false},
    {75, L"CH1-laboratory-Minigame-vehicle", L"C1_MUSEUM_LAB_INSERT_POLLEN", L"DUST", 647.0f, 573.0f, {}, {}, false},
    {76, L"CH1-laboratory-Minigame-vehicle", L"C1_MUSEUM_LAB_INSERT_MOSS", L"MOSS", 820.0f, 502.0f, {}, {}, false},
    {77, L"CH1-laboratory-Minigame-vehicle", L"C1_MUSEUM_LAB_INSERT_JUICE", L"BOTTLE", 357.0f, 507.0f, {}, {}, false},
    {78, L"CH1-laboratory-Minigame-vehicle", L"C1_MUSEUM_LAB_INSERT_FEATHER", L"FEATHER", 1033.0f, 533.0f, {}, {}, false},
    {79, L"CH1-laboratory-Minigame-vehicle", L"C1_MUSEUM_LAB_INSERT_LEIDENJAR", L"LEJDENJAR", 420.0f, 310.0f, {}, {}, false},
    {80, L"CH1-laboratory-Minigame-vehicle", L"C1_MUSEUM_LAB_FINISH_MINIGAME", L"", 512.0f, 462.0f, {}, {74, 75, 76, 77, 78, 79}, false},
    {81, L"CH1-laboratory-Minigame-vehicle", L"C1_MUSEUM_LAB_TAKE_FULLJAR", L"", 420.0f, 310.0f, {}, {80}, false},
    // CH1-MuseumStoreRoom
    {82, L"CH1-MuseumStoreRoom", L"C1_MUSEUM_STORE_TAKE_PLATE", L"", 912.0f, 584.0f, {}, {}, false},
    {83, L"CH1-MuseumStoreRoom", L"C1_MUSEUM_STORE_TAKE_LAMP", L"GLOVE", 804.42f, 404.779f, {{"Chapter1-Museumstoreroom-lampCU", 789.5f, 337.0f}}, {}, false},
    {84, L"CH1-MuseumStoreRoom", L"C1_MUSEUM_STORE_OPEN_BOX", L"", 420.42f, 549.779f, {{"Chapter1-Museumstoreroom-lboxCU", 452.0f, 319.0f}}, {}, false},
    {85, L"CH1-MuseumStoreRoom", L"C1_MUSEUM_STORE_TAKE_TICKET", L"", 420.42f, 549.779f, {{"Chapter1-Museumstoreroom-lboxCU", 439.0f, 381.0f}}, {84}, false},
    {86, L"CH1-MuseumStoreRoom", L"C1_MUSEUM_STORE_TAKE_TRAIN", L"", 420.42f, 549.779f, {{"Chapter1-Museumstoreroom-lboxCU", 361.0f, 429.0f}}, {84}, false},
    {87, L"CH1-MuseumStoreRoom", L"C1_MUSEUM_STORE_FINISH_HO", L"", 1091.594f, 435.01f, {}, {}, false},
    // Chapter1-museum-roof
    {88, L"Chapter1-museum-roof", L"C1_MUSEUM_ROOF_INSERT_JAR", L"LEJDENJAREMPTY", 789.148f, 273.0f, {{"Chapter1-museum-roof-SpiderCU", 716.845f, 521.084f}}, {}, false},
    {89, L"Chapter1-museum-roof", L"C1_MUSEUM_ROOF_INSERT_GROMOOTVOD", L"LIGHTNINGROD", 789.148f, 273.0f, {{"Chapter1-museum-roof-SpiderCU", 705.768f, 272.442f}}, {}, false},
    {90, L"Chapter1-museum-roof", L"C1_MUSEUM_ROOF_TAKE_JAR", L"", 858.0f, 643.0f, {}, {88, 89}, false},
    {91, L"Chapter1-museum-roof", L"C1_MUSEUM_ROOF_TAKE_TRAIN", L"", 551.248f, 604.095f, {{"ch1-museumroof-trainCU", 525.0f, 324.0f}}, {88, 89}, false},
    // Ch1-square-webstreet
    {92, L"Ch1-square-webstreet", L"C1_WEBSTREET_USE_PILOCHKA", L"PILOCHKA", 1020.5f, 205.0f, {{"Ch1-square-webstreet-CUkokon", 899.0f, 295.0f}}, {}, false},
    {93, L"Ch1-square-webstreet", L"C1_WEBSTREET_TAKE_ISOLENTA", L"", 1020.5f, 205.0f, {{"Ch1-square-webstreet-CUkokon", 866.0f, 356.0f}}, {92}, false},
    {94, L"Ch1-square-webstreet", L"C1_WEBSTREET_TAKE_WEB", L"", 1020.5f, 205.0f, {{"Ch1-square-webstreet-CUkokon", 841.0f, 351.0f}}, {92}, false},
    {95, L"Ch1-square-webstreet", L"C1_WEBSTREET_TAKE_SPIDER", L"TAPEFLIES", 668.5f, 402.5f, {}, {55}, false},
    {96, L"Ch1-square-webstreet", L"C1_WEBSTREET_USE_ACID", L"JAKOBACID", 668.5f, 402.5f, {}, {}, false},
    // CH1-Ferry
    {97, L"CH1-Ferry", L"C1_FERRY_TAKECROSS", L"", 882.42f, 341.779f, {{"chapter1-ferry-CUstend", 845.0f, 230.0f}}, {}, false},
    {98, L"CH1-Ferry", L"C1_FERRY_PUT_VALVE", L"FERRYLEVER", 417.0f, 495.0f, {{"chapter1-ferry-CUmehanisnprichalivaniya", 387.0f, 418.0f}}, {}, false},
    {99, L"CH1-Ferry", L"C1_FERRY_CLICK_VALVE", L"", 417.0f, 495.0f, {{"chapter1-ferry-CUmehanisnprichalivaniya", 387.0f, 418.0f}}, {98}, false},
    // Chapter1-roadfork
    {100, L"Chapter1-roadfork", L"C1_ROADFORK_SPEAK_WITH_BABEL", L"", 768.63f, 427.847f, {}, {}, false},
    {101, L"Chapter1-roadfork", L"C1_ROADFORK_OPEN_BOX", L"CH2-CROWBAR", 188.0f, 579.0f, {{"Chapter1-roadfork-lemonCU", 812.0f, 398.0f}}, {}, false},
    {102, L"Chapter1-roadfork", L"C1_ROADFORK_OPEN_BOX", L"", 188.0f, 579.0f, {{"Chapter1-roadfork-lemonCU", 811.0f, 412.0f}}, {101}, false},
    {104, L"Chapter1-roadfork", L"C1_ROADFORK_ENTER_CODE", L"", 981.0f, 412.0f, {{"ch1-roadfork-mailboxCU", 831.0f, 344.0f}}, {}, true},
    {188, L"Chapter1-roadfork", L"C2_ROADFORK_PUT_CARD", L"CARD", kCx, kCy, {{"ch1-roadfork-CUdoor", kCx, kCy}}, {}, false},
    {189, L"Chapter1-roadfork", L"Click on valve", L"", kCx, kCy, {{"ch1-roadfork-CUdoor", kCx, kCy}}, {188}, false},
    // CH2-Cellar
    {105, L"CH2-Cellar", L"Use FLASHLIGHT", L"CH2-FLASHLIGHT", kCx, kCy, {}, {}, false},
    {106, L"CH2-Cellar", L"Turn light on", L"", kCx, kCy, {}, {105}, false},
    {107, L"CH2-Cellar", L"Look on the corpse", L"", kCx, kCy, {{"CH2-Cellar-CorpseCU", kCx, kCy}}, {106}, false},
    {108, L"CH2-Cellar", L"Crash ice", L"CH2-PICK", kCx, kCy, {{"CH2-Cellar-IseCU", kCx, kCy}}, {106}, false},
    {109, L"CH2-Cellar", L"Take ice", L"", kCx, kCy, {{"CH2-Cellar-IseCU", kCx, kCy}}, {108}, false},
    {110, L"CH2-Cellar", L"Take bottle", L"", kCx, kCy, {{"CH2-Cellar-BottleCU", kCx, kCy}}, {111, 112}, false},
    {111, L"CH2-Cellar", L"Move left bottle", L"", kCx, kCy, {{"CH2-Cellar-BottleCU", kCx, kCy}}, {106}, false},
    {112, L"CH2-Cellar", L"Move right bottle", L"", kCx, kCy, {{"CH2-Cellar-BottleCU", kCx, kCy}}, {106}, false},
    // CH2-Workshop
    {113, L"CH2-Workshop", L"Add lever", L"CH2-HANDLE-WITH-WHEEL", kCx, kCy, {{"CH2-Workshop-FoldingTableCU", kCx, kCy}}, {}, false},
    {114, L"CH2-Workshop", L"C2_WORKSHOP_HO", L"", kCx, kCy, {}, {}, false},
    {115, L"CH2-Workshop", L"C2_WORKSHOP_PUMP", L"", kCx, kCy, {}, {}, true},
    // CH2-MorganaRoom
    {160, L"CH2-MorganaRoom", L"C1_MORGANA_ROOM_CRACK_MIRROR", L"CH2-HAMMER", kCx, kCy, {{"CH2-MorganaRoom-GlassCU", kCx, kCy}}, {}, false},
    // CH2-FerryInside
    {161, L"CH2-FerryInside", L"C1_FERRY_INSIDE_HO", L"", kCx, kCy, {}, {}, false},
    {162, L"CH2-FerryInside", L"C1_FERRY_INSIDE_DOLL_NET", L"CH2-NET", kCx, kCy, {}, {}, false},
    {163, L"CH2-FerryInside", L"C1_FERRY_INSIDE_DOLL_KNIFE", L"CH2-KNIFE", kCx, kCy, {{"CH2-FerryInside-DollCU", kCx, kCy}}, {162}, false},
    {164, L"CH2-FerryInside", L"C1_FERRY_INSIDE_TAKE_TIKET", L"", kCx, kCy, {{"CH2-FerryInside-DollCU", kCx, kCy}}, {163}, false},
    {165, L"CH2-FerryInside", L"C1_FERRY_INSIDE_PUMP", L"CH2-PUMP", kCx, kCy, {}, {}, false},
    {166, L"CH2-FerryInside", L"C1_FERRY_INSIDE_ICE", L"CH2-ISE", kCx, kCy, {{"CH2-FerryInside-EnjineCU", kCx, kCy}}, {}, false},
    {167, L"CH2-FerryInside", L"C1_FERRY_INSIDE_TIKET", L"CH2-FERRY-TICKET", kCx, kCy, {{"CH2-FerryInside-PuncherCU", kCx, kCy}}, {166, 165}, false},
    {168, L"CH2-FerryInside", L"C1_FERRY_INSIDE_CLICK_VALVE", L"", kCx, kCy, {{"CH2-FerryInside-PuncherCU", kCx, kCy}}, {167}, false},
    // CH2-PharmacySecondFloor
    {169, L"CH2-PharmacySecondFloor", L"C1_PHARMACY_SECOND_FLOOR_HO_LEFT", L"", kCx, kCy, {}, {}, false},
    {170, L"CH2-PharmacySecondFloor", L"C1_PHARMACY_SECOND_FLOOR_CUT_WEB", L"CH2-KNIFE", kCx, kCy, {}, {}, false},
    {171, L"CH2-PharmacySecondFloor", L"C1_PHARMACY_SECOND_FLOOR_TAKE_SPIDER", L"", kCx, kCy, {{"CH2-PharmacySecondFloor-CocoonCU", kCx, kCy}}, {170}, false},
    {172, L"CH2-PharmacySecondFloor", L"C1_PHARMACY_SECOND_FLOOR_PUT_SNAKE", L"CH2-SNAKE-IMAGE", kCx, kCy, {{"CH2-PharmacySecondFloor-LockerCU", kCx, kCy}}, {}, false},
    {173, L"CH2-PharmacySecondFloor", L"C1_PHARMACY_SECOND_FLOOR_HO_RIGHT", L"", kCx, kCy, {}, {172}, false},
    // CH2-SantosHouse
    {174, L"CH2-SantosHouse", L"C2_SANTOS_HAUSE_HO_1", L"", kCx, kCy, {}, {}, false},
    {175, L"CH2-SantosHouse", L"C2_SANTOS_HAUSE_HO_2", L"", kCx, kCy, {}, {}, true},
    {176, L"CH2-SantosHouse", L"C2_SANTOS_HAUSE_SCREWDRIVER", L"", kCx, kCy, {{"CH2-SantosHouse-CorpseSantosCU", kCx, kCy}}, {}, false},
    {177, L"CH2-SantosHouse", L"C2_SANTOS_HAUSE_VIEW_FPOTO_LEFT", L"", kCx, kCy, {{"CH2-SantosHouse-TableCU", kCx, kCy}, {"CH2-SantosHouse-TableCUphotoWedding", kCx, kCy}}, {}, false},
    {178, L"CH2-SantosHouse", L"C2_SANTOS_HAUSE_VIEW_FPOTO_RIGHT", L"", kCx, kCy, {{"CH2-SantosHouse-TableCU", kCx, kCy}, {"CH2-SantosHouse-TableCUphotoSantos", kCx, kCy}}, {}, false},
    {179, L"CH2-SantosHouse", L"C2_SANTOS_HAUSE_VIEW_LEVER", L"", kCx, kCy, {{"CH2-SantosHouse-TableCU", kCx, kCy}}, {}, false},
    {180, L"CH2-SantosHouse", L"C2_SANTOS_HAUSE_DOOR_VALVE", L"CH2-WORKSHOP-KEY", kCx, kCy, {{"CH2-SantosHouse-DoorCU", kCx, kCy}}, {}, false},
    // CH2-Pharmacy-MG-drugstore
    {181, L"CH2-Pharmacy-MG-drugstore", L"Use Tablet", L"CH2-METAL-TABLET", kCx, kCy, {}, {}, false},
    {182, L"CH2-Pharmacy-MG-drugstore", L"Is game win", L"", kCx, kCy, {}, {181}, false},
    // CH2-Morgana-room-mg-shkatulka
    {183, L"CH2-Morgana-room-mg-shkatulka", L"Use Inv Item", L"CH2-PART-OF-SPIDER", kCx, kCy, {}, {}, false},
    {184, L"CH2-Morgana-room-mg-shkatulka", L"Is game win", L"", kCx, kCy, {}, {183}, false},
    // CH2-Pharmacy
    {116, L"CH2-Pharmacy", L"C2_PHARMACY_HO_1", L"", kCx, kCy, {}, {}, false},
    {117, L"CH2-Pharmacy", L"C2_PHARMACY_HO_2", L"", kCx, kCy, {}, {}, true},
    {118, L"CH2-Pharmacy", L"C2_PHARMACY_TAKE_CUP", L"", kCx, kCy, {}, {}, false},
    {119, L"CH2-Pharmacy", L"C2_PHARMACY_TAKE_KEY", L"", kCx, kCy, {{"CH2-PharmacyFirstFloor-ShelfPaperCU", kCx, kCy}}, {128}, false},
    {120, L"CH2-Pharmacy", L"C2_PHARMACY_TABLEDRUGS_CLICK_NOTE", L"", kCx, kCy, {{"CH2-PharmacyFirstFloor-TableDrugsCU", kCx, kCy}}, {}, false},
    {121, L"CH2-Pharmacy", L"C2_PHARMACY_TABLEDRUGS_ADD_LEMON_JUICE", L"CH2-LEMON-JUICE", kCx, kCy, {{"CH2-PharmacyFirstFloor-TableDrugsCU", kCx, kCy}}, {120}, false},
    {122, L"CH2-Pharmacy", L"C2_PHARMACY_TABLEDRUGS_TAKE_NOTE", L"", kCx, kCy, {{"CH2-PharmacyFirstFloor-TableDrugsCU", kCx, kCy}}, {121}, false},
    {123, L"CH2-Pharmacy", L"C2_PHARMACY_TABLEDRUGS_OPEN_CELLAR", L"", kCx, kCy, {}, {124}, false},
    {124, L"CH2-Pharmacy", L"C2_PHARMACY_TABLEDRUGS_TAKE_CROWBAR", L"", kCx, kCy, {}, {}, false},
    {125, L"CH2-Pharmacy", L"C2_PHARMACY_SHELFPAPER_CLICK_FOLDER", L"", kCx, kCy, {{"CH2-PharmacyFirstFloor-ShelfPaperCU", kCx, kCy}}, {}, false},
    {126, L"CH2-Pharmacy", L"C2_PHARMACY_SHELFPAPER_FOLDER_READ_LETTER", L"", kCx, kCy, {{"CH2-PharmacyFirstFloor-ShelfPaperCU", kCx, kCy}, {"CH2-Pharmacy-ShelfPaperCUletter", kCx, kCy}}, {125}, false},
    {127, L"CH2-Pharmacy", L"C2_PHARMACY_SHELFPAPER_FOLDER_READ_NOTE", L"", kCx, kCy, {{"CH2-PharmacyFirstFloor-ShelfPaperCU", kCx, kCy}, {"CH2-Pharmacy-ShelfPaperCUnote", kCx, kCy}}, {126}, false},
    {128, L"CH2-Pharmacy", L"C2_PHARMACY_SHELFPAPER_FOLDER_READ_SUMMONS", L"", kCx, kCy, {{"CH2-PharmacyFirstFloor-ShelfPaperCU", kCx, kCy}, {"CH2-Pharmacy-ShelfPaperCUsummons", kCx, kCy}}, {127}, false},
    // CH2-EditorialOffice
    {129, L"CH2-EditorialOffice", L"C2_EDITORIALOFFICE_TAKE_KNIFE", L"", kCx, kCy, {}, {}, false},
    {130, L"CH2-EditorialOffice", L"C2_EDITORIALOFFICE_TABLE_ADD_CLIP", L"CH2-CLIP", kCx, kCy, {{"CH2-EditorialOffice-TableCU", kCx, kCy}}, {}, false},
    {131, L"CH2-EditorialOffice", L"C2_EDITORIALOFFICE_TABLE_TAKE_PAPERROLL", L"", kCx, kCy, {{"CH2-EditorialOffice-TableCU", kCx, kCy}}, {130}, false},
    {132, L"CH2-EditorialOffice", L"C2_EDITORIALOFFICE_TABLE_READ_DOSSIER", L"", kCx, kCy, {{"CH2-EditorialOffice-TableCU", kCx, kCy}, {"CH2-EditorialOffice-TableCUnotes", kCx, kCy}}, {131}, false},
    {133, L"CH2-EditorialOffice", L"C2_EDITORIALOFFICE_LEMONSQUEEZER_ADD_CUP", L"CH2-CUP", kCx, kCy, {{"CH2-EditorialOffice-LemonSqueezerCU", kCx, kCy}}, {}, false},
    {134, L"CH2-EditorialOffice", L"C2_EDITORIALOFFICE_LEMONSQUEEZER_ADD_LEMON", L"CH2-LEMON", kCx, kCy, {{"CH2-EditorialOffice-LemonSqueezerCU", kCx, kCy}}, {}, false},
    {135, L"CH2-EditorialOffice", L"C2_EDITORIALOFFICE_LEMONSQUEEZER_LEVER_CLICK", L"", kCx, kCy, {{"CH2-EditorialOffice-LemonSqueezerCU", kCx, kCy}}, {134, 133}, false},
    {136, L"CH2-EditorialOffice", L"C2_EDITORIALOFFICE_LEMONSQUEEZER_TAKE_LEMON_JUICE", L"", kCx, kCy, {{"CH2-EditorialOffice-LemonSqueezerCU", kCx, kCy}}, {133, 134, 135}, false},
    // CH2-PrintingOffice
    {137, L"CH2-PrintingOffice", L"C2_PRINTINGOFFICE_CORPSE_OPEN_LEFT_KEY", L"", kCx, kCy, {{"CH2-PrintingOffice-CorpseCU", kCx, kCy}}, {}, false},
    {138, L"CH2-PrintingOffice", L"C2_PRINTINGOFFICE_CORPSE_OPEN_RIGHT_KEY", L"", kCx, kCy, {{"CH2-PrintingOffice-CorpseCU", kCx, kCy}}, {137}, false},
    {139, L"CH2-PrintingOffice", L"C2_PRINTINGOFFICE_CORPSE_READ_DOSSIER", L"", kCx, kCy, {{"CH2-PrintingOffice-CorpseCU", kCx, kCy}, {"CH2-PrintingOffice-CorpseCUnote", kCx, kCy}}, {138}, false},
    {140, L"CH2-PrintingOffice", L"C2_PRINTINGOFFICE_CORPSE_TAKE_FLASHLIGHT", L"", kCx, kCy, {{"CH2-PrintingOffice-CorpseCU", kCx, kCy}}, {139}, false},
    {141, L"CH2-PrintingOffice", L"C2_PRINTINGOFFICE_NEWSSTAND_PAPER_CLICK", L"", kCx, kCy, {{"CH2-PrintingOffice-NewspaperStandCU", kCx, kCy}}, {}, false},
    {142, L"CH2-PrintingOffice", L"C2_PRINTINGOFFICE_NEWSSTAND_ADD_SCREWDRIVER", L"CH2-SCREWDRIVER", kCx, kCy, {{"CH2-PrintingOffice-NewspaperStandCU", kCx, kCy}}, {141}, false},
    {143, L"CH2-PrintingOffice", L"C2_PRINTINGOFFICE_NEWSSTAND_TAKE_SNAKEIMAGE", L"", kCx, kCy, {{"CH2-PrintingOffice-NewspaperStandCU", kCx, kCy}}, {142}, false},
    // CH1-Roadfork-MG-drugstore
    {150, L"CH1-Roadfork-MG-drugstore", L"CH1_RODFORK_MG_PUT_CROSS", L"CROSS", kCx, kCy, {}, {}, false},
    {151, L"CH1-Roadfork-MG-drugstore", L"CH1_RODFORK_MG_PUT_CROSS", L"", kCx, kCy, {}, {150}, false},
    // CH2-Editorial-Office-Minigame-typography
    {152, L"CH2-Editorial-Office-Minigame-typography", L"CH2_EDITORIAL_MG_PUT_BALL", L"CH2-RED-GLOB", kCx, kCy, {}, {}, false},
    {153, L"CH2-Editorial-Office-Minigame-typography", L"CH2_EDITORIAL_MG_PLAY", L"", kCx, kCy, {}, {152}, false},
    // CH2-MGferry
    {154, L"CH2-MGferry", L"CH2_EDITORIAL_MG_PLAY", L"", kCx, kCy, {}, {}, false},
    // CH2-Printing-Office-MG-newspaper
    {155, L"CH2-Printing-Office-MG-newspaper", L"CH2_NEWSPAPER_MG_PUT_INC", L"CH2-INK", kCx, kCy, {}, {}, false},
    {156, L"CH2-Printing-Office-MG-newspaper", L"CH2_NEWSPAPER_MG_PUT_ROLL", L"CH2-PAPER-ROLL", kCx, kCy, {}, {}, false},
    {157, L"CH2-Printing-Office-MG-newspaper", L"CH2_NEWSPAPER_MG_PUT_BUTTON", L"CH2-BUTTON", kCx, kCy, {}, {}, false},
    {158, L"CH2-Printing-Office-MG-newspaper", L"CH2_NEWSPAPER_MG_CUT_NUMBER", L"CH2-KNIFE", kCx, kCy, {}, {155, 156, 157}, false},
    // CH2-Zuma-MG
    {144, L"CH2-Zuma-MG", L"CH2_SANTOSHOUSE_MG_PUT_SPIDER", L"CH2-SPIDER-KEY", kCx, kCy, {}, {}, false},
    {145, L"CH2-Zuma-MG", L"CH2_SANTOSHOUSE_MG_COMPLETE", L"", kCx, kCy, {}, {144}, false},
    // CH2-Morgana-room-mg
    {146, L"CH2-Morgana-room-mg", L"CH2_MORGANAROOM_MG_PUT_FACE", L"CH2-MORGANA-PICTURE", kCx, kCy, {}, {}, false},
    {147, L"CH2-Morgana-room-mg", L"CH2_MORGANAROOM_MG_TAKE_HANDLE", L"", kCx, kCy, {}, {146}, false},
    // CH1-Roadfork-MG-house-Santosa
    {148, L"CH1-Roadfork-MG-house-Santosa", L"CH2_ROADFORK_SANTOS_HOUSE_MG_PUT_615NUMBER", L"CH2-615-NUMBER", kCx, kCy, {}, {}, false},
    {149, L"CH1-Roadfork-MG-house-Santosa", L"CH2_ROADFORK_SANTOS_HOUSE_MG_COMPLETE", L"", kCx, kCy, {}, {148}, false},
    // CH2-Workshop-MG-table
    {159, L"CH2-Workshop-MG-table", L"CH2_EDITORIAL_MG_PLAY", L"", kCx, kCy, {}, {}, false},
    // CH1-Square-MG-sydoky
    {185, L"CH1-Square-MG-sydoky", L"C2_SQUARE_SUDOKU_MG_PLACE_ITEM", L"CH2-BLANK-TICKET", kCx, kCy, {}, {}, false},
    {186, L"CH1-Square-MG-sydoky", L"C2_SQUARE_SUDOKU_MG_PLACE_LEVER", L"CH2-LEVER-MG", kCx, kCy, {}, {}, false},
    {187, L"CH1-Square-MG-sydoky", L"C2_SQUARE_SUDOKU_MG_TAKE_ITEM", L"", kCx, kCy, {}, {185, 186}, false},
    // CH3-MorganaChildroom
    {190, L"CH3-MorganaChildroom", L"C3_MORGANACHILDROOM_BICKFORD_FUSE_TAKE", L"", kCx, kCy, {}, {}, false},
    {191, L"CH3-MorganaChildroom", L"C3_MORGANACHILDROOM_BOOKCU_SPIDER_IN_BOOK_TAKEN", L"", kCx, kCy, {{"CH3-MorganaChildroom-CyclopediaCU", kCx, kCy}, {"CH3-MorganaChildroom-CyclopediaCUspider", kCx, kCy}}, {192}, false},
    {192, L"CH3-MorganaChildroom", L"C3_MORGANACHILDROOM_BOOKCU_BOOK_PAGE_CLICK", L"", kCx, kCy, {{"CH3-MorganaChildroom-CyclopediaCU", kCx, kCy}, {"CH3-MorganaChildroom-CyclopediaCUspider", kCx, kCy}}, {}, false},
    {193, L"CH3-MorganaChildroom", L"C3_MORGANACHILDROOM_TABLECU_LEAFLET_CLICK", L"", kCx, kCy, {{"CH3-MorganaChildroom-TableCU", kCx, kCy}}, {}, false},
    {194, L"CH3-MorganaChildroom", L"C3_MORGANACHILDROOM_TABLECU_PLACE_PAPER", L"CH3-TRACING-PAPER", kCx, kCy, {{"CH3-MorganaChildroom-TableCU", kCx, kCy}}, {193}, false},
    {195, L"CH3-MorganaChildroom", L"C3_MORGANACHILDROOM_TABLECU_PLACE_PENCIL", L"CH3-PENCIL", kCx, kCy, {{"CH3-MorganaChildroom-TableCU", kCx, kCy}}, {194}, false},
    {196, L"CH3-MorganaChildroom", L"C3_MORGANACHILDROOM_TABLECU_SKETCH_TAKE", L"", kCx, kCy, {{"CH3-MorganaChildroom-TableCU", kCx, kCy}}, {195}, false},
    {197, L"CH3-MorganaChildroom", L"C3_MORGANACHILDROOM_WALLBRICKSCU_SPIDER_TAKEN", L"CH3-PLIERS", kCx, kCy, {{"CH3-MorganaChildroom-WallBricksCU", kCx, kCy}}, {}, false},
    // CH3-Firedepot
    {198, L"CH3-Firedepot", L"C3_FIREDEPOT_LOCKERCU_USE_PLIERS", L"CH3-PLIERS", kCx, kCy, {{"CH3-Firedepot-LockerCU", kCx, kCy}}, {}, false},
    {199, L"CH3-Firedepot", L"C3_FIREDEPOT_LOCKERCU_EMPTYBUCKET_TAKE", L"", kCx, kCy, {{"CH3-Firedepot-LockerCU", kCx, kCy}}, {198}, false},
    {200, L"CH3-Firedepot", L"C3_FIREDEPOT_LOCKERCU_DYNAMITE_TAKE", L"", kCx, kCy, {{"CH3-Firedepot-LockerCU", kCx, kCy}}, {198}, false},
    {201, L"CH3-Firedepot", L"C3_FIREDEPOT_DOORCU_USE_SPRING", L"CH3-SPRING", kCx, kCy, {{"CH3-Firedepot-DoorCU", kCx, kCy}}, {}, false},
    {202, L"CH3-Firedepot", L"C3_FIREDEPOT_TABLECU_TAKE_BLOWTORCH", L"", kCx, kCy, {{"CH3-Firedepot-TableCU", kCx, kCy}}, {}, false},
    {203, L"CH3-Firedepot", L"C3_FIREDEPOT_TABLECU_HINT_READED", L"", kCx, kCy, {{"CH3-Firedepot-TableCU", kCx, kCy}, {"CH3-Firedepot-TableCUhintPaper", kCx, kCy}}, {202}, false},
    // CH3-CaveEntrance
    {204, L"CH3-CaveEntrance", L"C3_CAVEENTRANCE_SPIDER_CLICK", L"", kCx, kCy, {}, {}, false},
    {205, L"CH3-CaveEntrance", L"C3_CAVEENTRANCE_SPIDER_ADD_POLLENBANK", L"CH3-POLLEN-BANK", kCx, kCy, {}, {204, 213}, false},
    {206, L"CH3-CaveEntrance", L"C3_CAVEENTRANCE_KEY_IN_TREE_USE_SLINGSHOT", L"CH3-SLINGSHOT", kCx, kCy, {}, {}, false},
    {207, L"CH3-CaveEntrance", L"C3_CAVEENTRANCE_KEY_IN_GROUNDCU_TAKE_KEY", L"", kCx, kCy, {{"CH3-CaveEntrance-KeyCU", kCx, kCy}}, {206}, false},
    {208, L"CH3-CaveEntrance", L"C3_CAVEENTRANCE_FACE_IN_TREECU_TAKE_FACE", L"CH3-AWL", kCx, kCy, {{"CH3-CaveEntrance-TreeCU", kCx, kCy}}, {}, false},
    {209, L"CH3-CaveEntrance", L"C3_CAVEENTRANCE_ENTRYCU_USE_KEY", L"CH3-SEAL", kCx, kCy, {{"CH3-CaveEntrance-EntryCU", kCx, kCy}}, {205}, false},
    {210, L"CH3-CaveEntrance", L"C3_CAVEENTRANCE_CACHECU_LEVER_ADD_LEVER", L"CH3-NICHE-HANDLE", kCx, kCy, {{"CH3-CaveEntrance-CacheCU", kCx, kCy}}, {}, false},
    {211, L"CH3-CaveEntrance", L"C3_CAVEENTRANCE_CACHECU_LEVER_LEVER_CLICK", L"", kCx, kCy, {{"CH3-CaveEntrance-CacheCU", kCx, kCy}}, {210}, false},
    // CH3-Radiostation-MorseCodeMG
    {212, L"CH3-Radiostation-MorseCodeMG", L"C3_RADIOSTATION_MORSECODEMG_PUT_BUTTON", L"CH3-DOT-BUTTON", kCx, kCy, {}, {}, false},
    {213, L"CH3-Radiostation-MorseCodeMG", L"C3_RADIOSTATION_MORSECODEMG_COMPLETE", L"", kCx, kCy, {}, {212}, false},
    // CH3-UndergroudLake-MG
    {214, L"CH3-UndergroudLake-MG", L"C2_CH3_UNDERGROUDLAKE_MG_PUT_CRISTALL", L"CH3-GEM", kCx, kCy, {}, {}, false},
    {215, L"CH3-UndergroudLake-MG", L"C2_CH3_UNDERGROUDLAKE_MG_PLAY", L"", kCx, kCy, {}, {214}, false},
    // CH3-ParentsHouse
    {216, L"CH3-ParentsHouse", L"CH3_PARENT_HAUSE_UNLOCK_TUBE", L"CH3-WHENCH", kCx, kCy, {{"CH3-ParentsHouse-TubeCU", kCx, kCy}}, {}, false},
    {217, L"CH3-ParentsHouse", L"CH3_PARENT_HAUSE_TAKE_TUBE", L"", kCx, kCy, {{"CH3-ParentsHouse-TubeCU", kCx, kCy}}, {216}, false},
    {218, L"CH3-ParentsHouse", L"CH3_PARENT_HAUSE_UNLOCK_SPRING", L"CH3-SCISSORS", kCx, kCy, {{"CH3-ParentsHouse-ChairCU", kCx, kCy}}, {}, false},
    {219, L"CH3-ParentsHouse", L"CH3_PARENT_HAUSE_TAKE_SPRING", L"", kCx, kCy, {{"CH3-ParentsHouse-ChairCU", kCx, kCy}}, {218}, false},
    {220, L"CH3-ParentsHouse", L"CH3_PARENT_HAUSE_APP_BOARD", L"CH3-BOARD", kCx, kCy, {}, {}, false},
    {221, L"CH3-ParentsHouse", L"CH3_PARENT_HAUSE_APP_WATER", L"CH3-WACKET-BUCKET", kCx, kCy, {}, {220}, false},
    {222, L"CH3-ParentsHouse", L"CH3_PARENT_HAUSE_TAKE_INJECTOR", L"", kCx, kCy, {{"CH3-ParentsHouse-TheAshesCU", kCx, kCy}}, {221}, false},
    {223, L"CH3-ParentsHouse", L"CH3_PARENT_HAUSE_TAKE_KEYS", L"", kCx, kCy, {{"CH3-ParentsHouse-TheAshesCU", kCx, kCy}}, {221}, false},
    // CH3-Mountains
    {224, L"CH3-Mountains", L"APP BATTARY", L"CH3-BATTERY", kCx, kCy, {{"CH3-Mountains-JackhammerCU", kCx, kCy}}, {}, false},
    {225, L"CH3-Mountains", L"CLOSE BATTARY DOOR", L"", kCx, kCy, {{"CH3-Mountains-JackhammerCU", kCx, kCy}}, {224}, false},
    {226, L"CH3-Mountains", L"TAKE JACKHAMMER", L"", kCx, kCy, {{"CH3-Mountains-JackhammerCU", kCx, kCy}}, {225}, false},
    {227, L"CH3-Mountains", L"OPEN CASE", L"", kCx, kCy, {{"CH3-Mountains-EntomologistCorpseCU", kCx, kCy}}, {}, false},
    {228, L"CH3-Mountains", L"TAKE BATTOM", L"", kCx, kCy, {{"CH3-Mountains-EntomologistCorpseCU", kCx, kCy}}, {227}, false},
    {229, L"CH3-Mountains", L"TAKE SLIGHOT", L"", kCx, kCy, {{"CH3-Mountains-EntomologistCorpseCU", kCx, kCy}}, {227}, false},
    {230, L"CH3-Mountains", L"TAKE NOTE", L"", kCx, kCy, {{"CH3-Mountains-EntomologistCorpseCU", kCx, kCy}, {"CH3-Mountains-EntomologistCorpseCUnote", kCx, kCy}}, {229, 228}, false},
    {231, L"CH3-Mountains", L"PUT ROPE", L"CH3-ROPE", kCx, kCy, {{"CH3-Mountains-PitCU", kCx, kCy}}, {}, false},
    {232, L"CH3-Mountains", L"PUT MAGNET", L"CH3-MAGNET", kCx, kCy, {{"CH3-Mountains-PitCU", kCx, kCy}}, {231}, false},
    {233, L"CH3-Mountains", L"PUT TAKE_SPIDER", L"", kCx, kCy, {{"CH3-Mountains-PitCU", kCx, kCy}}, {232}, false},
    {234, L"CH3-Mountains", L"APP OIL", L"CH3-FULL-OILER", kCx, kCy, {{"CH3-Mountains-RadiostationDoorCU", kCx, kCy}}, {}, false},
    {235, L"CH3-Mountains", L"PUT KEY", L"CH3-RADIO-TOWER-KEY", kCx, kCy, {{"CH3-Mountains-RadiostationDoorCU", kCx, kCy}}, {234}, false},
    {236, L"CH3-Mountains", L"CLICK KEY", L"", kCx, kCy, {{"CH3-Mountains-RadiostationDoorCU", kCx, kCy}}, {235}, false},
    {237, L"CH3-Mountains", L"TAKE EMPTY OIL", L"", kCx, kCy, {}, {}, false},
    // CH3-Garage
    {238, L"CH3-Garage", L"Add empty-oiler", L"CH3-EMPTY-OILER", kCx, kCy, {{"CH3-Garage-OilTankCU", kCx, kCy}}, {}, false},
    {239, L"CH3-Garage", L"Push_lever", L"", kCx, kCy, {{"CH3-Garage-OilTankCU", kCx, kCy}}, {238}, false},
    {240, L"CH3-Garage", L"Take full-oiler", L"", kCx, kCy, {{"CH3-Garage-OilTankCU", kCx, kCy}}, {239}, false},
    {241, L"CH3-Garage", L"Take pliers", L"", kCx, kCy, {}, {}, false},
    {242, L"CH3-Garage", L"Take board", L"", kCx, kCy, {}, {}, false},
    {243, L"CH3-Garage", L"Take whench", L"", kCx, kCy, {{"CH3-Garage-TableCU", kCx, kCy}}, {}, false},
    {244, L"CH3-Garage", L"Add balloon_hydrogen", L"CH3-BALLOON-HYDROGEN", kCx, kCy, {{"CH3-Garage-TableCU", kCx, kCy}}, {}, false},
    {245, L"CH3-Garage", L"Add pipe", L"CH3-PIPE", kCx, kCy, {{"CH3-Garage-TableCU", kCx, kCy}}, {}, false},
    {246, L"CH3-Garage", L"Add fuel-hose", L"CH3-FUEL-HOSE", kCx, kCy, {{"CH3-Garage-TableCU", kCx, kCy}}, {}, false},
    {247, L"CH3-Garage", L"Add igniter", L"CH3-IGNITER", kCx, kCy, {{"CH3-Garage-TableCU", kCx, kCy}}, {}, false},
    {248, L"CH3-Garage", L"Take flamethower", L"", kCx, kCy, {{"CH3-Garage-TableCU", kCx, kCy}}, {247, 246, 245, 244}, false},
    {249, L"CH3-Garage", L"First pass car HO", L"", kCx, kCy, {}, {}, false},
    {250, L"CH3-Garage", L"Second pass car HO", L"", kCx, kCy, {}, {}, true},
    // CH3-Seafront
    {251, L"CH3-Seafront", L"Add bobber", L"CH3-BOBBER", kCx, kCy, {{"CH3-Seafront-FIreStationDoorCU", kCx, kCy}}, {}, false},
    {252, L"CH3-Seafront", L"Take butterfly", L"", kCx, kCy, {{"CH3-Seafront-FireManCU", kCx, kCy}}, {}, true},
    {253, L"CH3-Seafront", L"Take spatula", L"", kCx, kCy, {{"CH3-Seafront-BarrowCU", kCx, kCy}}, {}, false},
    {254, L"CH3-Seafront", L"Take scissors", L"", kCx, kCy, {{"CH3-Seafront-BarrowCU", kCx, kCy}}, {}, false},
    // CH3-Seafront-ButterfliesMG
    {255, L"CH3-Seafront-ButterfliesMG", L"Put baterfly blue", L"CH3-FIGURE-1-BUTTERFLY", kCx, kCy, {}, {}, false},
    {256, L"CH3-Seafront-ButterfliesMG", L"Put baterfly pink", L"CH3-FIGURE-2-BUTTERFLY", kCx, kCy, {}, {}, false},
    {257, L"CH3-Seafront-ButterfliesMG", L"PLAY", L"", kCx, kCy, {}, {255, 256}, false},
    // CH3-Cab
    {258, L"CH3-Cab", L"Take shovel", L"", kCx, kCy, {}, {}, false},
    // CH3-Pier
    {267, L"CH3-Pier", L"HO 1", L"", kCx, kCy, {}, {}, false},
    {268, L"CH3-Pier", L"HO 2", L"", kCx, kCy, {}, {271}, false},
    {269, L"CH3-Pier", L"Cut net", L"CH3-SCISSORS", kCx, kCy, {{"CH3-Pier-FishingTackleCU", kCx, kCy}}, {}, false},
    {270, L"CH3-Pier", L"Take bobber", L"", kCx, kCy, {{"CH3-Pier-FishingTackleCU", kCx, kCy}}, {269}, false},
    {271, L"CH3-Pier", L"Take water", L"CH3-EMPTY-BUCKET", kCx, kCy, {{"CH3-Pier-FishingTackleCU", kCx, kCy}}, {}, false},
    {272, L"CH3-Pier", L"Put note", L"CH3-SKETCH", kCx, kCy, {{"CH3-Pier-MapCU", kCx, kCy}}, {}, true},
    // CH3-EntomologistHouse
    {273, L"CH3-EntomologistHouse", L"Set picture click", L"", kCx, kCy, {}, {}, false},
    {274, L"CH3-EntomologistHouse", L"Set use spatel", L"CH3-SPATULA", kCx, kCy, {{"CH3-EntomologistHouse-SecretPassageCU", kCx, kCy}}, {273}, false},
    {275, L"CH3-EntomologistHouse", L"Set use dynamit", L"CH3-DYNAMITE", kCx, kCy, {{"CH3-EntomologistHouse-SecretPassageCU", kCx, kCy}}, {274}, false},
    {276, L"CH3-EntomologistHouse", L"Set use bigford", L"CH3-BICKFORD-FUSE", kCx, kCy, {{"CH3-EntomologistHouse-SecretPassageCU", kCx, kCy}}, {275}, false},
    {277, L"CH3-EntomologistHouse", L"Set use gas lamp on dynamit", L"CH3-BLOWTORCH", kCx, kCy, {{"CH3-EntomologistHouse-SecretPassageCU", kCx, kCy}}, {276}, false},
    {278, L"CH3-EntomologistHouse", L"App gas lamp", L"CH3-BLOWTORCH", kCx, kCy, {{"CH3-EntomologistHouse-LockerCU", kCx, kCy}}, {}, false},
    {279, L"CH3-EntomologistHouse", L"Take spider", L"", kCx, kCy, {{"CH3-EntomologistHouse-LockerCU", kCx, kCy}}, {278}, false},
    {280, L"CH3-EntomologistHouse", L"Take note", L"", kCx, kCy, {{"CH3-EntomologistHouse-LockerCU", kCx, kCy}, {"CH3-EntomologistHouse-LockerCUnotes", kCx, kCy}}, {281}, false},
    {281, L"CH3-EntomologistHouse", L"Book read", L"", kCx, kCy, {{"CH3-EntomologistHouse-LockerCU", kCx, kCy}, {"CH3-EntomologistHouse-LockerCUnotes", kCx, kCy}}, {278}, false},
    {282, L"CH3-EntomologistHouse", L"HO 1", L"", kCx, kCy, {}, {}, false},
    {283, L"CH3-EntomologistHouse", L"HO 2", L"", kCx, kCy, {}, {}, true},
    {284, L"CH3-EntomologistHouse", L"Morse code", L"", kCx, kCy, {{"CH3-EntomologistHouse-MorseCodeCU", kCx, kCy}}, {}, false},
    // CH3-ForestTrail
    {285, L"CH3-ForestTrail", L"App shovel", L"CH3-SPADE", kCx, kCy, {{"CH3-ForestTrail-KnollCU", kCx, kCy}}, {}, false},
    {286, L"CH3-ForestTrail", L"Take spider", L"", kCx, kCy, {{"CH3-ForestTrail-KnollCU", kCx, kCy}}, {285}, false},
    {287, L"CH3-ForestTrail", L"Take pollen", L"CH3-EMPTY-JAR", kCx, kCy, {{"CH3-ForestTrail-FlowersCU", kCx, kCy}}, {}, false},
    // CH3-Radiostation
    {259, L"CH3-Radiostation", L"Take battery", L"", kCx, kCy, {}, {}, false},
    {260, L"CH3-Radiostation", L"Take piece_glass", L"", kCx, kCy, {{"CH3-Radiostation-RadioCU", kCx, kCy}}, {}, false},
    {261, L"CH3-Radiostation", L"Take spider", L"", kCx, kCy, {{"CH3-Radiostation-RadioCU", kCx, kCy}}, {}, true},
    {262, L"CH3-Radiostation", L"Add handle", L"CH3-RADIO-HANDLE", kCx, kCy, {{"CH3-Radiostation-RadioCU", kCx, kCy}}, {}, false},
    {263, L"CH3-Radiostation", L"Push_handle", L"", kCx, kCy, {{"CH3-Radiostation-RadioCU", kCx, kCy}}, {262}, false},
    {264, L"CH3-Radiostation", L"Chose right button", L"", kCx, kCy, {{"CH3-Radiostation-RadioCU", kCx, kCy}}, {263}, false},
    {265, L"CH3-Radiostation", L"HO 1 iteration", L"", kCx, kCy, {}, {}, false},
    {266, L"CH3-Radiostation", L"HO 2 iteration", L"", kCx, kCy, {}, {}, true},
    // CH3-ParentsHouse-KeyMG
    {288, L"CH3-ParentsHouse-KeyMG", L"Put keys", L"CH3-BUNCH-OF-KEYS", kCx, kCy, {}, {}, false},
    {289, L"CH3-ParentsHouse-KeyMG", L"Play", L"", kCx, kCy, {}, {288}, false},
    // CH3-MorganaDevice
    {290, L"CH3-MorganaDevice", L"Take handle", L"", kCx, kCy, {}, {}, false},
    {291, L"CH3-MorganaDevice", L"Speek with morgana", L"", kCx, kCy, {}, {}, false},
    // CH3-UndergroudLake
    {292, L"CH3-UndergroudLake", L"Take valve", L"", kCx, kCy, {}, {}, false},
    {293, L"CH3-UndergroudLake", L"App jackhammer", L"CH3-JACKHAMMER", kCx, kCy, {{"CH3-UndergroudLake-GemCU", kCx, kCy}}, {}, false},
    {294, L"CH3-UndergroudLake", L"Take diamond", L"", kCx, kCy, {{"CH3-UndergroudLake-GemCU", kCx, kCy}}, {293}, false},
    {295, L"CH3-UndergroudLake", L"app glass", L"CH3-PIECE-GLASS", kCx, kCy, {{"CH3-UndergroudLake-CocoonCU", kCx, kCy}}, {}, false},
    {296, L"CH3-UndergroudLake", L"Take spider", L"", kCx, kCy, {{"CH3-UndergroudLake-SisterCU", kCx, kCy}}, {295}, false},
    // CH3-CaveEntrance-AdultSecretMG
    {297, L"CH3-CaveEntrance-AdultSecretMG", L"MG win", L"", kCx, kCy, {}, {211}, false},
    // CH3-MorganaChildroom-albumMG
    {298, L"CH3-MorganaChildroom-albumMG", L"ADD CH3-MORGANA-MOTHER-FACE", L"CH3-MORGANA-MOTHER-FACE", kCx, kCy, {}, {}, false},
    {299, L"CH3-MorganaChildroom-albumMG", L"CH3_ALBUM_MG_WIN", L"", kCx, kCy, {}, {298}, false},
    // CH3-MorganaDevice-MG
    {300, L"CH3-MorganaDevice-MG", L"CH3_MORGANADEVICE_MG_ADD_SPIDERS", L"CH3-FIGURE-1-SPIDER", kCx, kCy, {}, {}, false},
    {301, L"CH3-MorganaDevice-MG", L"CH3_MORGANADEVICE_MG_ADD_INHIBITOR", L"CH3-BULB-INHIBITOR", kCx, kCy, {}, {300}, false},
    {302, L"CH3-MorganaDevice-MG", L"CH3_MORGANADEVICE_MG_COMPLETE", L"", kCx, kCy, {}, {300, 301}, false},
    // CE-ToyStore-PawSpiderMG
    {303, L"CE-ToyStore-PawSpiderMG", L"Mg put paw", L"CE-PROTOTYPE-PAW", kCx, kCy, {}, {}, false},
    {304, L"CE-ToyStore-PawSpiderMG", L"Put clock", L"CE-CLOCKWORK", kCx, kCy, {}, {}, false},
    {305, L"CE-ToyStore-PawSpiderMG", L"Play", L"", kCx, kCy, {}, {303, 304}, false},
    // CE-MuseumStreet-SodaMachineMG
    {306, L"CE-MuseumStreet-SodaMachineMG", L"ADD-COIN", L"CE-COIN", kCx, kCy, {}, {}, false},
    {307, L"CE-MuseumStreet-SodaMachineMG", L"SODAMACHINE_MG_WIN", L"", kCx, kCy, {}, {306}, false},
    // CE-MuseumRoof
    {348, L"CE-MuseumRoof", L"ADD_WIRE", L"CE-WIRE", kCx, kCy, {{"CE-MuseumRoof-TableCU", kCx, kCy}}, {}, false},
    {349, L"CE-MuseumRoof", L"TAKE_BATTERY", L"", kCx, kCy, {{"CE-MuseumRoof-TableCU", kCx, kCy}}, {348}, false},
    {350, L"CE-MuseumRoof", L"CALL_HELPER", L"CE-HELP", kCx, kCy, {}, {}, false},
    // CE-MorganaRoom
    {351, L"CE-MorganaRoom", L"TAKE_MAT", L"", kCx, kCy, {{"CE-MorganaRoom-BrokenTerrariumCU", kCx, kCy}}, {358}, false},
    {352, L"CE-MorganaRoom", L"ADD_CUBE", L"CE-CUBE", kCx, kCy, {{"CE-MorganaRoom-ChestCU", kCx, kCy}}, {}, false},
    {353, L"CE-MorganaRoom", L"MORGANAROOM_HO", L"", kCx, kCy, {}, {352}, false},
    {354, L"CE-MorganaRoom", L"ADD_SPIDER_BUTT", L"CE-SPIDER-BUTT", kCx, kCy, {{"CE-MorganaRoom-CasketCU", kCx, kCy}}, {}, false},
    {355, L"CE-MorganaRoom", L"TAKE_MASCOT", L"", kCx, kCy, {{"CE-MorganaRoom-CasketCU", kCx, kCy}}, {354}, false},
    {356, L"CE-MorganaRoom", L"TAKE_CUBE", L"", kCx, kCy, {{"CE-MorganaRoom-NoteChild", kCx, kCy}}, {}, false},
    {357, L"CE-MorganaRoom", L"WINDOW_CLICK", L"", kCx, kCy, {}, {}, false},
    {358, L"CE-MorganaRoom", L"TAKE_STONE", L"", kCx, kCy, {{"CE-MorganaRoom-BrokenTerrariumCU", kCx, kCy}}, {357}, false},
    {359, L"CE-MorganaRoom", L"OPEN_SLAB", L"", kCx, kCy, {{"CE-MorganaRoom-DoorToHallCU", kCx, kCy}}, {357}, false},
    {360, L"CE-MorganaRoom", L"OPEN_SPRING", L"CE-TWEEZERS", kCx, kCy, {{"CE-MorganaRoom-DoorToHallCU", kCx, kCy}}, {359}, false},
    {361, L"CE-MorganaRoom", L"CUT_PILLOW", L"CE-SPLINTER", kCx, kCy, {{"CE-Morgana-room-PillowsCU", kCx, kCy}}, {}, false},
    {362, L"CE-MorganaRoom", L"TAKE_HANDLE", L"", kCx, kCy, {{"CE-Morgana-room-PillowsCU", kCx, kCy}}, {361}, false},
    // CE-Pharmacy
    {363, L"CE-Pharmacy", L"ADD_WEIGHT", L"CE-WEIGHT", kCx, kCy, {{"CE-Pharmacy-TwoInOneCU", kCx, kCy}}, {}, false},
    {364, L"CE-Pharmacy", L"TAKE_COIN", L"", kCx, kCy, {{"CE-Pharmacy-TwoInOneCU", kCx, kCy}}, {363}, false},
    {365, L"CE-Pharmacy", L"ADD_SYRINGE", L"CE-SYRINGE", kCx, kCy, {{"CE-Pharmacy-TwoInOneCU", kCx, kCy}}, {}, false},
    {366, L"CE-Pharmacy", L"BOOK_CLICK", L"", kCx, kCy, {{"CE-Pharmacy-BookCU", kCx, kCy}}, {}, false},
    {367, L"CE-Pharmacy", L"TAKE_TICKET", L"", kCx, kCy, {{"CE-Pharmacy-BookCU", kCx, kCy}}, {366}, false},
    {368, L"CE-Pharmacy", L"PHARMACY_HO", L"", kCx, kCy, {}, {}, true},
    {369, L"CE-Pharmacy", L"CALL_HELPER", L"CE-HELP", kCx, kCy, {}, {}, false},
    {370, L"CE-Pharmacy", L"TAKE_NOTE", L"", kCx, kCy, {{"CE-Pharmacy-BookCU", kCx, kCy}}, {366}, false},
    {371, L"CE-Pharmacy", L"TAKE_CHAIN", L"", kCx, kCy, {}, {369}, false},
    // CE-InsideCave-ConveyorMG
    {308, L"CE-InsideCave-ConveyorMG", L"CE_INSIDECAVE_CONVEYOR_MG_COMPLETE", L"", kCx, kCy, {}, {}, false},
    // CE-MotherRoom
    {309, L"CE-MotherRoom", L"CE_MOTHERROOM_TABLECU_TAKE_KEYS", L"", kCx, kCy, {{"CE-MotherRoom-TableCacheCU", kCx, kCy}}, {317}, false},
    {310, L"CE-MotherRoom", L"CE_MOTHERROOM_TABLECU_READ_HINT", L"", kCx, kCy, {{"CE-MotherRoom-TableCacheCU", kCx, kCy}, {"CE-MotherRoom-TableCacheCUdiagnosis", kCx, kCy}}, {}, false},
    {311, L"CE-MotherRoom", L"CE_MOTHERROOM_TABLECU_CLICK_BUTTON_1", L"", kCx, kCy, {{"CE-MotherRoom-TableCacheCU", kCx, kCy}}, {313}, false},
    {312, L"CE-MotherRoom", L"CE_MOTHERROOM_TABLECU_CLICK_BUTTON_2", L"", kCx, kCy, {{"CE-MotherRoom-TableCacheCU", kCx, kCy}}, {315}, false},
    {313, L"CE-MotherRoom", L"CE_MOTHERROOM_TABLECU_CLICK_BUTTON_3", L"", kCx, kCy, {{"CE-MotherRoom-TableCacheCU", kCx, kCy}}, {316}, false},
    {314, L"CE-MotherRoom", L"CE_MOTHERROOM_TABLECU_CLICK_BUTTON_4", L"", kCx, kCy, {{"CE-MotherRoom-TableCacheCU", kCx, kCy}}, {321}, false},
    {315, L"CE-MotherRoom", L"CE_MOTHERROOM_TABLECU_CLICK_BUTTON_5", L"", kCx, kCy, {{"CE-MotherRoom-TableCacheCU", kCx, kCy}}, {314}, false},
    {316, L"CE-MotherRoom", L"CE_MOTHERROOM_TABLECU_CLICK_BUTTON_6", L"", kCx, kCy, {{"CE-MotherRoom-TableCacheCU", kCx, kCy}}, {312}, false},
    {317, L"CE-MotherRoom", L"CE_MOTHERROOM_TABLECU_BUTTONS_STATE_OK", L"", kCx, kCy, {{"CE-MotherRoom-TableCacheCU", kCx, kCy}}, {311, 312, 313, 314, 315, 316}, false},
    {318, L"CE-MotherRoom", L"CE_MOTHERROOM_LEAFLETCU_READ_HINT", L"", kCx, kCy, {{"CE-MotherRoom-LeafletCU", kCx, kCy}, {"CE-MotherRoom-LeafletCUnewspaper", kCx, kCy}}, {}, false},
    {319, L"CE-MotherRoom", L"CE_MOTHERROOM_LEAFLETCU_TAKE_TRIANGLE", L"", kCx, kCy, {{"CE-MotherRoom-LeafletCU", kCx, kCy}}, {318}, false},
    {320, L"CE-MotherRoom", L"CE_MOTHERROOM_PARROTCU_USE_COOKIES", L"CE-COOKIES", kCx, kCy, {{"CE-MotherRoom-ParrotCU", kCx, kCy}}, {}, false},
    {321, L"CE-MotherRoom", L"CE_MOTHERROOM_PARROTCU_READ_HINT", L"", kCx, kCy, {{"CE-MotherRoom-ParrotCU", kCx, kCy}, {"CE-MotherRoom-ParrotCUcode", kCx, kCy}}, {320}, false},
    {322, L"CE-MotherRoom", L"CE_MOTHERROOM_BOXCU_USE_CHISEL", L"CE-CHISEL", kCx, kCy, {{"CE-MotherRoom-BoxCU", kCx, kCy}}, {}, false},
    {323, L"CE-MotherRoom", L"CE_MOTHERROOM_BOXCU_TAKE_SPIDER", L"", kCx, kCy, {{"CE-MotherRoom-BoxCU", kCx, kCy}}, {322}, false},
    // CE-ParentsHouse
    {324, L"CE-ParentsHouse", L"CE_PARENTSHOUSE_TAKE_STEKLO", L"", kCx, kCy, {}, {}, false},
    {325, L"CE-ParentsHouse", L"CE_PARENTSHOUSE_BAGCU_OPEN_BAG", L"CE-TREANGLE", kCx, kCy, {{"CE-ParentsHouse-BagCU", kCx, kCy}}, {}, false},
    {326, L"CE-ParentsHouse", L"CE_PARENTSHOUSE_BAGCU_OPEN_BAG2", L"", kCx, kCy, {{"CE-ParentsHouse-BagCU", kCx, kCy}}, {325}, false},
    {327, L"CE-ParentsHouse", L"CE_PARENTSHOUSE_TAKE_SS", L"", kCx, kCy, {{"CE-ParentsHouse-BagCU", kCx, kCy}}, {326}, false},
    {328, L"CE-ParentsHouse", L"CE_PARENTSHOUSE_BAGCU_TAKE_COOKIES", L"", kCx, kCy, {{"CE-ParentsHouse-BagCU", kCx, kCy}}, {326}, false},
    {329, L"CE-ParentsHouse", L"CE_PARENTSHOUSE_HANDLECU_USE_HANDLE", L"CE-HANDLE", kCx, kCy, {{"CE-ParentsHouse-HandleCU", kCx, kCy}}, {}, false},
    {330, L"CE-ParentsHouse", L"CE_PARENTSHOUSE_HANDLECU_OPEN_DOOR", L"", kCx, kCy, {{"CE-ParentsHouse-HandleCU", kCx, kCy}}, {329}, false},
    {331, L"CE-ParentsHouse", L"CE_PARENTSHOUSE_BLACKDOORCU_USE_KEYS", L"CE-BRUNCH-OF-KEYS", kCx, kCy, {{"CE-ParentsHouse-BlackDoorCU", kCx, kCy}}, {}, false},
    {332, L"CE-ParentsHouse", L"CE_PARENTSHOUSE_BLACKDOORCU_OPEN_KEY_UP", L"", kCx, kCy, {{"CE-ParentsHouse-BlackDoorCU", kCx, kCy}}, {331}, false},
    {333, L"CE-ParentsHouse", L"CE_PARENTSHOUSE_BLACKDOORCU_OPEN_KEY_CENTER", L"", kCx, kCy, {{"CE-ParentsHouse-BlackDoorCU", kCx, kCy}}, {332}, false},
    {334, L"CE-ParentsHouse", L"CE_PARENTSHOUSE_BLACKDOORCU_OPEN_KEY_DOWN", L"", kCx, kCy, {{"CE-ParentsHouse-BlackDoorCU", kCx, kCy}}, {333}, false},
    {335, L"CE-ParentsHouse", L"CE_PARENTSHOUSE_PHOTOCU_CLICK", L"", kCx, kCy, {{"CE-ParentsHouse-PhotoCU", kCx, kCy}}, {}, false},
    // CE-Chemestry-MG
    {336, L"CE-Chemestry-MG", L"CE_PHARMACY_MG_PUT_SYRINGE", L"CE-SYRINGE-WITH-PEROXIDE", kCx, kCy, {}, {}, false},
    {337, L"CE-Chemestry-MG", L"CE_PHARMACY_MG_PUT_HCL", L"CE-HCL", kCx, kCy, {}, {}, false},
    {338, L"CE-Chemestry-MG", L"CE_PHARMACY_MG_TAKE_POTION", L"", kCx, kCy, {}, {337, 336, 370}, false},
    // CE-ToyStore
    {340, L"CE-ToyStore", L"CE_TOYSTORE_HO", L"", kCx, kCy, {}, {}, false},
    {341, L"CE-ToyStore", L"CE_TOYSTORE_TAKE_PAW", L"", kCx, kCy, {}, {305}, false},
    {342, L"CE-ToyStore", L"CE_TOYSTORE_SLOTMACHINECU_USE_WEIGHT", L"CE-PLUMMET", kCx, kCy, {{"CE-ToyStore-SlotMachineCU", kCx, kCy}}, {}, false},
    {343, L"CE-ToyStore", L"CE_TOYSTORE_SLOTMACHINECU_TAKE_FIGURE", L"", kCx, kCy, {{"CE-ToyStore-SlotMachineCU", kCx, kCy}}, {342}, false},
    {344, L"CE-ToyStore", L"CE_TOYSTORE_RAILWAYCU_USE_FIGURE", L"CE-FIGURE-DRIVER", kCx, kCy, {{"CE-ToyStore-RailWayCU", kCx, kCy}}, {}, false},
    {345, L"CE-ToyStore", L"CE_TOYSTORE_RAILWAYCU_USE_LEVER", L"CE-RAIL-WAY-BOOM", kCx, kCy, {{"CE-ToyStore-RailWayCU", kCx, kCy}}, {}, false},
    {346, L"CE-ToyStore", L"CE_TOYSTORE_RAILWAYCU_TAKE_TOOLS", L"", kCx, kCy, {{"CE-ToyStore-RailWayCU", kCx, kCy}}, {344, 345}, false},
    // CE-WatchmasterWorkshopMG
    {347, L"CE-WatchmasterWorkshopMG", L"CE_WATCHMASTERWORKSHOP_MG_COMPLETE", L"", kCx, kCy, {}, {}, false},
    // CE-CaveEntrance
    {372, L"CE-CaveEntrance", L"HEROES_CLICK", L"", kCx, kCy, {}, {}, false},
    {373, L"CE-CaveEntrance", L"CE_CAVE_ENTRANCE_APPLY_MAT", L"CE-MAT", kCx, kCy, {{"CE-CaveEntrance-BushCU", kCx, kCy}}, {372}, false},
    {374, L"CE-CaveEntrance", L"CE_CAVE_ENTRANCE_TAKE_HAMMER", L"", kCx, kCy, {{"CE-CaveEntrance-BushCU", kCx, kCy}}, {373, 372}, false},
    {375, L"CE-CaveEntrance", L"CE_CAVE_ENTRANCE_APPLY_CE_CHISEL", L"CE-CHISEL", kCx, kCy, {{"CE-CaveEntrance-TreeCU", kCx, kCy}}, {372}, true},
    {376, L"CE-CaveEntrance", L"CE_CAVE_ENTRANCE_TAKE_CE_SEAL", L"", kCx, kCy, {{"CE-CaveEntrance-TreeCU", kCx, kCy}}, {375, 372}, true},
    {377, L"CE-CaveEntrance", L"CE_CAVE_ENTRANCE_APPLY_CE_SEAL", L"CE-SEAL", kCx, kCy, {{"CE-CaveEntrance-DoorCU", kCx, kCy}}, {372}, false},
    // CE-QuatskirtCity-Scene
    {378, L"CE-QuatskirtCity-Scene", L"TAKE_RAIL_WAY_BOOM", L"", kCx, kCy, {{"CE-OutskirtCity-WatchmakerEntranceCU", kCx, kCy}}, {385}, false},
    {379, L"CE-QuatskirtCity-Scene", L"ADD_CHAIN", L"CE-CHAIN", kCx, kCy, {{"CE-OutskirtCity-WatchmakerEntranceCU", kCx, kCy}}, {378, 385}, false},
    {380, L"CE-QuatskirtCity-Scene", L"ADD_KEY", L"CE-WINDER", kCx, kCy, {{"CE-OutskirtCity-WatchmakerEntranceCU", kCx, kCy}}, {385}, false},
    {381, L"CE-QuatskirtCity-Scene", L"ADD_HUMMER", L"CE-HAMMER", kCx, kCy, {{"CE-OutskirtCity-ChiselCU", kCx, kCy}}, {385}, false},
    {382, L"CE-QuatskirtCity-Scene", L"TAKE_CHISEL", L"", kCx, kCy, {{"CE-OutskirtCity-ChiselCU", kCx, kCy}}, {381, 385}, false},
    {383, L"CE-QuatskirtCity-Scene", L"ADD_INK", L"CE-INK", kCx, kCy, {{"CE-QuatskirtCity-ToyStoreEntranceCU", kCx, kCy}}, {385}, false},
    {384, L"CE-QuatskirtCity-Scene", L"ADD_TICKET", L"CE-TICKET", kCx, kCy, {{"CE-QuatskirtCity-ToyStoreEntranceCU", kCx, kCy}}, {383, 385}, false},
    {385, L"CE-QuatskirtCity-Scene", L"BOYS_TROLLING", L"", kCx, kCy, {}, {}, false},
    // CE-InsideCave-scene
    {386, L"CE-InsideCave-scene", L"CE_INSIDE_CAVE_FIRST_SPEAK_WITH_SPIDER_AND_TAKE_LETTER", L"", kCx, kCy, {{"CE-InsideCave-SpiderCU", kCx, kCy}}, {}, false},
    {387, L"CE-InsideCave-scene", L"CE_INSIDE_CAVE_APP_DRUG", L"CE-DRUG", kCx, kCy, {{"CE-InsideCave-SpiderCU", kCx, kCy}}, {386}, false},
    {388, L"CE-InsideCave-scene", L"CE_INSIDE_CAVE_TAKE_DISK", L"", kCx, kCy, {{"CE-InsideCave-SpiderCU", kCx, kCy}}, {387}, false},
    {389, L"CE-InsideCave-scene", L"CE_INSIDE_CAVE_APP_PAW", L"CE-PAW", kCx, kCy, {{"CE-InsideCave-SpiderCU", kCx, kCy}}, {388}, false},
    {390, L"CE-InsideCave-scene", L"CE_INSIDE_CAVE_TAKE_BUTT", L"", kCx, kCy, {{"CE-InsideCave-SpiderCU", kCx, kCy}}, {389}, false},
    {391, L"CE-InsideCave-scene", L"CE_INSIDE_CAVE_APP_SPIDER_ON_HO", L"CE-HELP", kCx, kCy, {{"CE-InsideCave-SafeCU", kCx, kCy}}, {}, false},
    {392, L"CE-InsideCave-scene", L"CE_INSIDE_CAVE_INSERT_VALVE", L"CE-LEVER", kCx, kCy, {{"CE-InsideCave-HatchCU", kCx, kCy}}, {}, false},
    {393, L"CE-InsideCave-scene", L"CE_INSIDE_CAVE_ROTATE_VALVE", L"", kCx, kCy, {{"CE-InsideCave-HatchCU", kCx, kCy}}, {392}, false},
    {394, L"CE-InsideCave-scene", L"CE_INSIDE_CAVE_COMPLATE_HO", L"", kCx, kCy, {}, {391}, false},
    {395, L"CE-InsideCave-scene", L"CE_INSIDE_CAVE_OPEN_MG", L"CE-MASCOT", kCx, kCy, {{"CE-InsideCave-ConveyorCU", kCx, kCy}}, {}, false},
    // CE-InsideCave-ZamokMG
    {396, L"CE-InsideCave-ZamokMG", L"CE_INSIDE_CAVE_DOOR_MG_INS_SPIDER", L"CE-DISC-WITH-SPIDER", kCx, kCy, {}, {}, false},
    {397, L"CE-InsideCave-ZamokMG", L"CE_INSIDE_CAVE_ANLOCK_DOOR_PLAY_MG", L"", kCx, kCy, {}, {396}, false},
    // CE-Museum
    {398, L"CE-Museum", L"TRY_PASS", L"", kCx, kCy, {}, {}, false},
    {399, L"CE-Museum", L"USE_HELPER", L"CE-HELP", kCx, kCy, {{"CE-Museum-StairsCU", kCx, kCy}}, {398}, false},
    {400, L"CE-Museum", L"ADD_POTION", L"CE-POTION", kCx, kCy, {{"CE-Museum-TableCU", kCx, kCy}}, {}, false},
    {401, L"CE-Museum", L"USE_LEFT_BOTTLE", L"", kCx, kCy, {{"CE-Museum-TableCU", kCx, kCy}}, {400}, false},
    {402, L"CE-Museum", L"USE_RIGHT_BOTTLE", L"", kCx, kCy, {{"CE-Museum-TableCU", kCx, kCy}}, {400}, true},
    {403, L"CE-Museum", L"TAKE_DRUG", L"", kCx, kCy, {{"CE-Museum-TableCU", kCx, kCy}}, {401, 402}, false},
    {404, L"CE-Museum", L"TAKE_WIRE", L"", kCx, kCy, {}, {403}, false},
    {405, L"CE-Museum", L"TAKE_KEY", L"", kCx, kCy, {{"CE-Museum-ShowcaseCU", kCx, kCy}}, {}, false},
    {406, L"CE-Museum", L"TAKE_PAW", L"", kCx, kCy, {{"CE-Museum-ShowcaseCU", kCx, kCy}}, {}, false},
    // CE-Museum-street-scene
    {407, L"CE-Museum-street-scene", L"TAKE_CROSS", L"", kCx, kCy, {{"CE-MuseumStreet-BenchCU", kCx, kCy}}, {}, false},
    {408, L"CE-Museum-street-scene", L"ADD_MANTIS", L"CE-MANTIS", kCx, kCy, {{"CE-MuseumStreet-DoorCU", kCx, kCy}}, {}, false},
    // CE-Square
    {409, L"CE-Square", L"TAKE_HCl", L"", kCx, kCy, {{"CE-Square-ShowcaseCU", kCx, kCy}}, {410}, false},
    {410, L"CE-Square", L"CRASH_GLASS", L"CE-STONE", kCx, kCy, {{"CE-Square-ShowcaseCU", kCx, kCy}}, {}, false},
    {411, L"CE-Square", L"TAKE_RED_CROSS", L"", kCx, kCy, {{"CE-Square-ShowcaseCU", kCx, kCy}}, {410}, false},
    {412, L"CE-Square", L"ADD_BLUE_CROSS", L"CE-BLUE-CROSS", kCx, kCy, {{"CE-Square-DoorCU", kCx, kCy}}, {}, false},
    {413, L"CE-Square", L"ADD_RED_CROSS", L"CE-RED-CROSS", kCx, kCy, {{"CE-Square-DoorCU", kCx, kCy}}, {}, false},
    // CE-Watchmasters-workshop-scene
    {414, L"CE-Watchmasters-workshop-scene", L"ADD_SCREWDRIVERS", L"CE-SCREWDRIWERS", kCx, kCy, {{"CE-Watchmakers-workshop-TableCU", kCx, kCy}}, {}, false},
    {415, L"CE-Watchmasters-workshop-scene", L"COLECT_OPENER", L"", kCx, kCy, {{"CE-Watchmakers-workshop-TableCU", kCx, kCy}}, {414}, false},
    {416, L"CE-Watchmasters-workshop-scene", L"TAKE_OPENER", L"", kCx, kCy, {{"CE-Watchmakers-workshop-TableCU", kCx, kCy}}, {415}, false},
    {417, L"CE-Watchmasters-workshop-scene", L"ADD_DRUMSTICKS", L"CE-DRUMSTICK", kCx, kCy, {{"CE-WatchmakerWorkshop-MechanicalDollCU", kCx, kCy}}, {}, false},
    {418, L"CE-Watchmasters-workshop-scene", L"TAKE_PLUMMET", L"", kCx, kCy, {{"CE-WatchmakerWorkshop-MechanicalDollCU", kCx, kCy}}, {417}, false},
    {419, L"CE-Watchmasters-workshop-scene", L"CALL_HELPER", L"CE-HELP", kCx, kCy, {}, {}, false},
    {420, L"CE-Watchmasters-workshop-scene", L"ADD_OPENER", L"CE-CLOCK-OPENER", kCx, kCy, {{"CE-Watchmaster-workshop-WatchCu", kCx, kCy}}, {419}, false},
    {421, L"CE-Watchmasters-workshop-scene", L"WATCHMASTERS_HO", L"", kCx, kCy, {}, {}, false},
    // CE-MuseumRoof-ElevatorMG
    {422, L"CE-MuseumRoof-ElevatorMG", L"Add batarry", L"CE-BATTERY", kCx, kCy, {}, {}, false},
    {423, L"CE-MuseumRoof-ElevatorMG", L"Play", L"", kCx, kCy, {}, {422, 350}, false},
};

} // namespace

// Builds one record per row and hands it to AddTask. Row 25 becomes a task in
// CH1-InsideTrainStation with no item, the scene point (1009.604, 434.063), two close-up points
// and the prerequisite 24. Nothing is cleared first: a second run replaces each record under its
// number, while a task added under some other number would stay, so call Clear before it for an
// exact copy of the table. Done states are neither read nor written, so progress survives a
// rebuild, and the task listeners are not told.
void HintSystem::BuildTaskTable() {
    // A row may name prerequisites that are added later, as 110 does with 111 and 112. That works
    // because the numbers are only stored here and are looked up when a hint is asked for, by
    // which time the whole table has to be in place.
    for (const TaskRow &row : kTasks) {
        // The row's name goes in before its scene, the reverse of their order in TaskRow. Both are
        // wide strings, so swapping them would still compile, but the scene id would then hold the
        // label and the task would match no scene. The constructor turns the texts into strings of
        // its own, so the record does not point into the table, and it drops an empty item instead
        // of storing it as a requirement.
        auto task = std::make_unique<HintTask>(row.number, row.name, row.scene, row.item, row.x, row.y);
        // Both entries are looked at, and the null check is needed because AddCloseUpPosition
        // takes a std::string, which must not be built from a null pointer. For task 1 neither
        // entry is recorded, for task 3 one, for task 25 both. Since empty entries are skipped one
        // by one, an entry would also be found behind an empty one.
        for (const CloseUpPoint &point : row.closeUps)
            if (point.id) task->AddCloseUpPosition(point.id, point.x, point.y);
        // Skipping 0 is essential. Added as a prerequisite, it would make the task wait for number
        // 0, for which the table has no row; IsTaskActive would find no record and the task would
        // not become active. Task 5 with {4} has five such zeros after its one real number. Task
        // 37 with {36, 35} gets two prerequisites, and both must be done before it is hinted.
        for (int number : row.after)
            if (number) task->AddPrerequisite(number);
        // Sets only the fallback inside the record and does not write HINT_OBJ_<number>. A task
        // the player has already reopened therefore stays open when the table is built again,
        // which would not be so if MarkDone were called here.
        if (row.doneByDefault) task->SetDoneByDefault();
        // Comes last because the move gives the record away and leaves task empty. Everything has
        // to be filled in before this line; after it, the record can be reached only through the
        // hint system, by FindTask or GetTasks.
        AddTask(std::move(task));
    }
}

} // namespace Mire
