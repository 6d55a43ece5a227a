// One line per coded scene class, sorted by scene id.
#include "content/ContentScenes.h"

#include "content/bonus_chapter/CE_CaveEntrance.h"
#include "content/bonus_chapter/CE_InsideCave.h"
#include "content/bonus_chapter/CE_MuseumRoof.h"
#include "content/hidden_object/CE_InsideCaveHO.h"
#include "content/hidden_object/CE_MorganaRoomHO.h"
#include "content/hidden_object/CE_PharmacyHO.h"
#include "content/hidden_object/CE_ToyStoreHO.h"
#include "content/hidden_object/CE_WatchmakerWorkshop_HO.h"
#include "content/hidden_object/Chapter1_CompartmentHO.h"
#include "content/chapter1/Chapter1_Compartment.h"
#include "content/chapter1/Chapter1_Ferry.h"
#include "content/chapter1/Chapter1_InsideTrainStation.h"
#include "content/chapter1/Chapter1_MuseumLaboratory.h"
#include "content/chapter1/Chapter1_MuseumStoreRoom.h"
#include "content/chapter1/Chapter1_Platform.h"
#include "content/chapter1/Chapter1_Roadfork.h"
#include "content/chapter1/Chapter1_Square.h"
#include "content/chapter1/Chapter1_WebStreet.h"
#include "content/chapter1/Chapter1_Museum.h"
#include "content/chapter1/Chapter1_StreetBeforeStation.h"
#include "content/chapter1/Chapter1_MuseumStreet.h"
#include "content/chapter1/Chapter1_museumRoof.h"
#include "content/chapter2_3/Chapter2_FerryInside.h"
#include "content/chapter2_3/Chapter2_MorganaRoom.h"
#include "content/chapter2_3/Chapter2_Workshop.h"
#include "content/chapter2_3/Chapter2_Pharmacy.h"
#include "content/hidden_object/Chapter1_MuseumLaboratoryHO.h"
#include "content/hidden_object/Chapter1_MuseumstoreroomHO.h"
#include "content/hidden_object/Chapter1_StreetBeforeStationHO.h"
#include "content/hidden_object/Chapter2_FerryInsideHO.h"
#include "content/hidden_object/Chapter2_PharmacyHO.h"
#include "content/hidden_object/Chapter2_PharmacySecondFloorLockerHO.h"
#include "content/hidden_object/Chapter2_PharmacySecondFlorHO.h"
#include "content/chapter2_3/Chapter2_SantosHouse.h"
#include "content/chapter2_3/Chapter2_PharmacySecondFloor.h"
#include "content/chapter2_3/Chapter2_Cellar.h"
#include "content/chapter2_3/Chapter3_Cab.h"
#include "content/hidden_object/Chapter2_SantosHouseHO.h"
#include "content/hidden_object/Chapter2_Workshop_HO.h"
#include "content/hidden_object/Chapter3_EntomologistHouseHO.h"
#include "content/hidden_object/Chapter3_Garage_CarHO.h"
#include "content/hidden_object/Chapter3_PierHO.h"
#include "content/hidden_object/Chapter3_RadiostationHO.h"
#include "content/minigames_ch1_ch2/BoxesMiniGame.h"
#include "content/minigames_ch1_ch2/Chapter1_RoadforkSantosHouse_MiniGame.h"
#include "content/minigames_ch1_ch2/Chapter1_Roadfork_MiniGame.h"
#include "content/minigames_ch1_ch2/Chapter1_Sudoku_MiniGame.h"
#include "content/minigames_ch1_ch2/Chapter2_Drugstore_MiniGame.h"
#include "content/minigames_ch1_ch2/Chapter2_Editorial_MiniGame.h"
#include "content/minigames_ch1_ch2/Chapter2_Ferry_MiniGame.h"
#include "content/minigames_ch1_ch2/Chapter1_MuseumLaboratory_MiniGame.h"
#include "content/minigames_ch1_ch2/Chapter2_SantosHouseMorganaDoor_MiniGame.h"
#include "content/minigames_ch1_ch2/Chapter2_Skatylka_MiniGame.h"
#include "content/minigames_ch1_ch2/Chapter2_Zuma_MiniGame.h"
#include "content/minigames_ch1_ch2/Chapter2_Workshop_MiniGame.h"
#include "content/minigames_ch1_ch2/Chapter2_MorganaRoom_MiniGame.h"
#include "content/minigames_ch1_ch2/Chapter2_Newspaper_MiniGame.h"
#include "content/minigames_ch1_ch2/ClocksMiniGame.h"
#include "content/minigames_ch1_ch2/MuseumMiniGame.h"
#include "content/minigames_ch1_ch2/SapperMiniGame.h"
#include "content/minigames_ch3_bonus/CE_Chemestry_MG.h"
#include "content/minigames_ch3_bonus/CE_InsideCaveConveyor_MiniGame.h"
#include "content/minigames_ch3_bonus/CE_MuseumRoof_Elevator_MiniGame.h"
#include "content/minigames_ch3_bonus/CE_InsideCave_Zamok_MiniGame.h"
#include "content/minigames_ch3_bonus/CE_PharmacyPotion_MiniGame.h"
#include "content/minigames_ch3_bonus/CE_ToyStore_PawSpider_MiniGame.h"
#include "content/minigames_ch3_bonus/Chapter3_AdultSecret_MiniGame.h"
#include "content/minigames_ch3_bonus/Chapter3_Album_MiniGame.h"
#include "content/minigames_ch3_bonus/Chapter3_MorganaDevice_MiniGame.h"
#include "content/minigames_ch3_bonus/Chapter3_ParentsHouse_Key_MiniGame.h"
#include "content/minigames_ch3_bonus/Chapter3_Radiostation_MorseCode_MiniGame.h"
#include "content/minigames_ch3_bonus/Chapter3_Seafront_Butterflies_MiniGame.h"
#include "content/minigames_ch3_bonus/Chapter3_UndergroudLake_MiniGame.h"
#include "content/placeholder/PlaceholderHall.h"
#include "content/placeholder/HallsSlot.h"
#include "content/placeholder/PlaceholderHallOfDoors.h"
#include "content/chapter2_3/Chapter3_MorganaDevice.h"
#include "content/chapter2_3/Chapter3_Pier.h"
#include "content/chapter2_3/Chapter3_ParentsHouse.h"
#include "content/chapter2_3/Chapter3_MorganaChildroom.h"
#include "content/chapter2_3/Chapter3_ForestTrail.h"
#include "content/chapter2_3/Chapter2_EditorialOffice.h"
#include "content/chapter2_3/Chapter2_PrintingOffice.h"
#include "content/chapter2_3/Chapter3_Firedepot.h"
#include "content/chapter2_3/Chapter3_Seafront.h"
#include "content/chapter2_3/Chapter3_Radiostation.h"
#include "content/chapter2_3/Chapter3_UndergroudLake.h"
#include "content/chapter2_3/Chapter3_CaveEntrance.h"
#include "content/chapter2_3/Chapter3_EntomologistHouse.h"
#include "content/chapter2_3/Chapter3_Garage.h"
#include "content/chapter2_3/Chapter3_Mountains.h"
#include "content/bonus_chapter/CE_MorganaRoom.h"
#include "content/bonus_chapter/CE_ParentsHouse.h"
#include "content/bonus_chapter/CE_MotherRoom.h"
#include "content/bonus_chapter/CE_ToyStore.h"
#include "content/bonus_chapter/CE_QuatskirtCity.h"
#include "content/bonus_chapter/CE_Square.h"
#include "content/minigames_ch3_bonus/CE_SodaMachine_MiniGame.h"
#include "content/bonus_chapter/CE_Pharmacy.h"
#include "content/bonus_chapter/CE_WatchmastersWorkshop.h"
#include "content/minigames_ch3_bonus/CE_WatchmasterWorkshop_MiniGame.h"
#include "content/bonus_chapter/CE_Museum.h"
#include "content/bonus_chapter/CE_MuseumStreet.h"
#include "scenes/SceneRegistry.h"

namespace Mire {

namespace {

// Gives every scene class the same function signature, so one registry can hold them all. For
// example, Make<Chapter1_Ferry> called with an app and a parent id runs new Chapter1_Ferry(app,
// parentId) and hands the object back as a HoGameScene. A class fits only if it converts to that
// base, isn't abstract and has a constructor taking these two arguments; otherwise its line below
// fails to compile.
template <class Scene> HoGameScene *Make(QuibApp *app, const std::string &parentId) {
    // The result is a raw pointer that nothing here keeps or deletes, so ownership passes to
    // whoever calls the function. The scene's own id isn't among the arguments: a class registered
    // under several ids can't tell from its constructor which of them it was made for.
    return new Scene(app, parentId);
}

} // namespace

// Pairs each scene id with the function that builds its class. No scene is constructed here,
// because Make<...> is passed and not called. A new scene needs its header included above and a
// line here. The ids are plain strings, so the compiler can't check them: a changed letter or
// capital still builds, but registers a different id. Search by the exact id, since the lines
// don't run in one alphabetical order and the class name often differs from it.
void RegisterContentScenes() {
    // The ids written out in this function are string literals, which live as long as the program,
    // so the pointers passed stay valid after it returns.
    RegisterSceneClass("CE-InsideCave-HO", Make<CE_InsideCaveHO>);
    RegisterSceneClass("CE-MorganaRoom-HO", Make<CE_MorganaRoomHO>);
    RegisterSceneClass("CE-Pharmacy-HO", Make<CE_PharmacyHO>);
    RegisterSceneClass("CE-ToyStore-HO", Make<CE_ToyStoreHO>);
    // The workshop is spelled three ways across its ids: "WatchmakerWorkshop" here,
    // "Watchmasters-workshop" for the place and "WatchmasterWorkshop" for its mini-game further
    // down. A search for one spelling misses the others.
    RegisterSceneClass("CE-WatchmakerWorkshop-HO", Make<CE_WatchmakerWorkshop_HO>);
    RegisterSceneClass("CH1-Compartment", Make<Chapter1_Compartment>);
    // The suffix is a lower-case "-ho" here and in "CH1-Museumstoreroom-ho", while other
    // hidden-object ids end in "HO" or "HOdouble". Code that sorted scenes by their id's ending
    // would have to allow for all of these.
    RegisterSceneClass("CH1-Compartment-ho", Make<Chapter1_CompartmentHO>);
    RegisterSceneClass("CH1-InsideTrainStation-MG-clok", Make<ClocksMiniGame>);
    RegisterSceneClass("CH1-InsideTrainStation-Minigame-boxes", Make<BoxesMiniGame>);
    RegisterSceneClass("CH1-Museum-Laboratory", Make<Chapter1_MuseumLaboratory>);
    RegisterSceneClass("CH1-MuseumStoreRoom", Make<Chapter1_MuseumStoreRoom>);
    RegisterSceneClass("CH1-Museum-Laboratory-HO", Make<Chapter1_MuseumLaboratoryHO>);
    RegisterSceneClass("CH1-Museum-minigame-myzei", Make<MuseumMiniGame>);
    RegisterSceneClass("CH1-Museumstoreroom-ho", Make<Chapter1_MuseumstoreroomHO>);
    RegisterSceneClass("CH1-Platform", Make<Chapter1_Platform>);
    // Two ids end in "MG-drugstore". This one builds Chapter1_Roadfork_MiniGame, while
    // "CH2-Pharmacy-MG-drugstore" builds Chapter2_Drugstore_MiniGame, so the class with the
    // drugstore in its name is not the one used here.
    RegisterSceneClass("CH1-Roadfork-MG-drugstore", Make<Chapter1_Roadfork_MiniGame>);
    RegisterSceneClass("CH1-Roadfork-MG-house-Santosa", Make<Chapter1_RoadforkSantosHouse_MiniGame>);
    RegisterSceneClass("CH1-Square-MG-sydoky", Make<Chapter1_Sudoku_MiniGame>);
    RegisterSceneClass("CH1-StreetBeforeStation", Make<Chapter1_StreetBeforeStation>);
    RegisterSceneClass("CH1-StreetBeforeStation-HO", Make<Chapter1_StreetBeforeStationHO>);
    // This id has "sguare" with a g, the sudoku's has "Square" and the place itself is
    // "Ch1-square". They are three different strings, so changing one to look like another would
    // register another id.
    RegisterSceneClass("CH1-sguare-Minigame-kassa", Make<SapperMiniGame>);
    RegisterSceneClass("CH2-Editorial-Office-Minigame-typography", Make<Chapter2_Editorial_MiniGame>);
    RegisterSceneClass("CH2-FerryInside-HO", Make<Chapter2_FerryInsideHO>);
    RegisterSceneClass("CH2-MGferry", Make<Chapter2_Ferry_MiniGame>);
    // Several ids end in "HOdouble" while their classes end in plain "HO". The "double" is part of
    // the id only and has to be kept when searching or adding an entry.
    RegisterSceneClass("CH2-Pharmacy-HOdouble", Make<Chapter2_PharmacyHO>);
    // One place has two hidden-object scenes, this one for the chair and the next for the locker.
    // Both classes fit the same Make signature, so exchanging them would still compile and open
    // the wrong scene for each id.
    RegisterSceneClass("CH2-PharmacySecondFloor-ChairHO", Make<Chapter2_PharmacySecondFlorHO>);
    RegisterSceneClass("CH2-PharmacySecondFloor-LockerHO", Make<Chapter2_PharmacySecondFloorLockerHO>);
    RegisterSceneClass("CH2-SantosHouse-TableHOdouble", Make<Chapter2_SantosHouseHO>);
    RegisterSceneClass("CH2-Workshop-HO", Make<Chapter2_Workshop_HO>);
    RegisterSceneClass("CH3-CaveEntrance-AdultSecretMG", Make<Chapter3_AdultSecret_MiniGame>);
    RegisterSceneClass("CH3-EntomologistHouse-HOdouble", Make<Chapter3_EntomologistHouseHO>);
    RegisterSceneClass("CH3-Garage-CarHOdouble", Make<Chapter3_Garage_CarHO>);
    RegisterSceneClass("CH3-MorganaChildroom-albumMG", Make<Chapter3_Album_MiniGame>);
    RegisterSceneClass("CH3-ParentsHouse-KeyMG", Make<Chapter3_ParentsHouse_Key_MiniGame>);
    RegisterSceneClass("CH3-Pier-HOdouble", Make<Chapter3_PierHO>);
    RegisterSceneClass("CH3-Radiostation-HOdouble", Make<Chapter3_RadiostationHO>);
    RegisterSceneClass("PH_Hall", Make<PlaceholderHall>);
    // One class serves every id in HallsSlot::kHalls, so an id added to that array is registered
    // with no change here. Since Make passes only the app and the parent id,
    // PlaceholderHallOfDoors has to learn by other means which hall it stands for.
    for (const char *hall : HallsSlot::kHalls)
        RegisterSceneClass(hall, Make<PlaceholderHallOfDoors>);
    // The three hooks hand HallsSlot the build, ready and end moments of scenes. No id goes with
    // them, so these calls don't limit them to the halls registered just above; any such choice
    // has to be made where the hooks run.
    SetSceneBuildHook(&HallsSlot::OnSceneBuild);
    SetSceneReadyHook(&HallsSlot::OnSceneReady);
    SetSceneEndHook(&HallsSlot::OnSceneEnd);
    RegisterSceneClass("CH3-Radiostation-MorseCodeMG", Make<Chapter3_Radiostation_MorseCode_MiniGame>);
    RegisterSceneClass("CH3-Seafront-ButterfliesMG", Make<Chapter3_Seafront_Butterflies_MiniGame>);
    RegisterSceneClass("CE-Chemestry-MG", Make<CE_Chemestry_MG>);
    RegisterSceneClass("CE-Pharmacy-PotionMG", Make<CE_PharmacyPotion_MiniGame>);
    RegisterSceneClass("CH3-MorganaDevice-MG", Make<Chapter3_MorganaDevice_MiniGame>);
    // "Undergroud" is spelled this way in the ids of both the mini-game and the lake itself, and
    // in their class names. Changing it in only one of these places would make a search by that
    // word miss the rest.
    RegisterSceneClass("CH3-UndergroudLake-MG", Make<Chapter3_UndergroudLake_MiniGame>);
    // This id begins with the whole of another one, "CH2-Morgana-room-mg", which builds
    // Chapter2_MorganaRoom_MiniGame. The two are told apart only when ids are compared in full,
    // never by their beginning.
    RegisterSceneClass("CH2-Morgana-room-mg-shkatulka", Make<Chapter2_Skatylka_MiniGame>);
    RegisterSceneClass("CH2-SantosHouse-MGMorgana-door", Make<Chapter2_SantosHouseMorganaDoor_MiniGame>);
    RegisterSceneClass("CH1-InsideTrainStation", Make<Chapter1_InsideTrainStation>);
    RegisterSceneClass("Ch1-square", Make<Chapter1_Square>);

    // Here too a shorter id, "Ch1-square", is the beginning of a longer one, and each builds a
    // class of its own.
    RegisterSceneClass("Ch1-square-webstreet", Make<Chapter1_WebStreet>);
    RegisterSceneClass("CH2-Zuma-MG", Make<Chapter2_Zuma_MiniGame>);
    RegisterSceneClass("CH2-Workshop-MG-table", Make<Chapter2_Workshop_MiniGame>);

    // The chapter is written differently from line to line in this group: "ch1", "Chapter1" and
    // "CH1". The prefix therefore can't be used as it stands to pick out a chapter's scenes.
    RegisterSceneClass("ch1-museum-street", Make<Chapter1_MuseumStreet>);
    RegisterSceneClass("Chapter1-museum-roof", Make<Chapter1_museumRoof>);
    RegisterSceneClass("CH1-Ferry", Make<Chapter1_Ferry>);
    RegisterSceneClass("Chapter1-roadfork", Make<Chapter1_Roadfork>);
    RegisterSceneClass("CH1-laboratory-Minigame-vehicle", Make<Chapter1_MuseumLaboratory_MiniGame>);
    RegisterSceneClass("CH2-Morgana-room-mg", Make<Chapter2_MorganaRoom_MiniGame>);
    // The mini-game's id has "Printing-Office" with a hyphen, while the place is
    // "CH2-PrintingOffice". The editorial office and its typography mini-game differ in the same
    // way, so a place's id can't be had by cutting the end off its mini-game's.
    RegisterSceneClass("CH2-Printing-Office-MG-newspaper", Make<Chapter2_Newspaper_MiniGame>);
    RegisterSceneClass("CH2-Pharmacy-MG-drugstore", Make<Chapter2_Drugstore_MiniGame>);
    RegisterSceneClass("CH1-Museum", Make<Chapter1_Museum>);

    RegisterSceneClass("CH3-MorganaDevice", Make<Chapter3_MorganaDevice>);
    RegisterSceneClass("CH3-Pier", Make<Chapter3_Pier>);
    RegisterSceneClass("CH2-FerryInside", Make<Chapter2_FerryInside>);
    RegisterSceneClass("CH2-Workshop", Make<Chapter2_Workshop>);
    RegisterSceneClass("CH2-MorganaRoom", Make<Chapter2_MorganaRoom>);
    RegisterSceneClass("CH2-SantosHouse", Make<Chapter2_SantosHouse>);

    RegisterSceneClass("CH2-EditorialOffice", Make<Chapter2_EditorialOffice>);
    RegisterSceneClass("CH2-PrintingOffice", Make<Chapter2_PrintingOffice>);
    RegisterSceneClass("CH2-Pharmacy", Make<Chapter2_Pharmacy>);
    RegisterSceneClass("CH2-PharmacySecondFloor", Make<Chapter2_PharmacySecondFloor>);

    RegisterSceneClass("CH3-ParentsHouse", Make<Chapter3_ParentsHouse>);
    RegisterSceneClass("CH3-MorganaChildroom", Make<Chapter3_MorganaChildroom>);
    // A chapter 2 place among chapter 3 ones: the grouping of these lines is loose and says
    // nothing about which chapter an entry belongs to.
    RegisterSceneClass("CH2-Cellar", Make<Chapter2_Cellar>);
    RegisterSceneClass("CH3-Cab", Make<Chapter3_Cab>);
    RegisterSceneClass("CH3-Seafront", Make<Chapter3_Seafront>);
    RegisterSceneClass("CH3-Firedepot", Make<Chapter3_Firedepot>);
    RegisterSceneClass("CH3-Radiostation", Make<Chapter3_Radiostation>);
    RegisterSceneClass("CH3-UndergroudLake", Make<Chapter3_UndergroudLake>);
    RegisterSceneClass("CH3-CaveEntrance", Make<Chapter3_CaveEntrance>);
    RegisterSceneClass("CH3-EntomologistHouse", Make<Chapter3_EntomologistHouse>);
    RegisterSceneClass("CH3-Garage", Make<Chapter3_Garage>);

    RegisterSceneClass("CE-InsideCave-ZamokMG", Make<CE_InsideCave_Zamok_MiniGame>);
    RegisterSceneClass("CH3-ForestTrail", Make<Chapter3_ForestTrail>);
    RegisterSceneClass("CH3-Mountains", Make<Chapter3_Mountains>);

    // Some bonus places carry a "-scene" or "-Scene" ending, as here and in
    // "CE-QuatskirtCity-Scene", and others, such as "CE-Square", have none. The capital differs
    // too, so copy the ending from the id concerned.
    RegisterSceneClass("CE-InsideCave-scene", Make<CE_InsideCave>);

    RegisterSceneClass("CE-InsideCave-ConveyorMG", Make<CE_InsideCaveConveyor_MiniGame>);
    RegisterSceneClass("CE-MorganaRoom", Make<CE_MorganaRoom>);
    RegisterSceneClass("CE-CaveEntrance", Make<CE_CaveEntrance>);
    RegisterSceneClass("CE-ParentsHouse", Make<CE_ParentsHouse>);
    RegisterSceneClass("CE-MotherRoom", Make<CE_MotherRoom>);
    RegisterSceneClass("CE-ToyStore", Make<CE_ToyStore>);
    RegisterSceneClass("CE-QuatskirtCity-Scene", Make<CE_QuatskirtCity>);
    RegisterSceneClass("CE-Square", Make<CE_Square>);
    // The id names the street the machine belongs to, but the class is only
    // CE_SodaMachine_MiniGame. The street's own id is spelled "CE-Museum-street-scene", with
    // another hyphen and a small s.
    RegisterSceneClass("CE-MuseumStreet-SodaMachineMG", Make<CE_SodaMachine_MiniGame>);
    RegisterSceneClass("CE-Pharmacy", Make<CE_Pharmacy>);
    RegisterSceneClass("CE-MuseumRoof", Make<CE_MuseumRoof>);
    RegisterSceneClass("CE-MuseumRoof-ElevatorMG", Make<CE_MuseumRoof_Elevator_MiniGame>);
    RegisterSceneClass("CE-Watchmasters-workshop-scene", Make<CE_WatchmastersWorkshop>);
    RegisterSceneClass("CE-WatchmasterWorkshopMG", Make<CE_WatchmasterWorkshop_MiniGame>);
    RegisterSceneClass("CE-Museum-street-scene", Make<CE_MuseumStreet>);
    RegisterSceneClass("CE-Museum", Make<CE_Museum>);
    // The two machine keys in BonusKeys, kPawTemplateIn and kClockworkIn, begin with this same
    // text. They are separate literals, so renaming the scene here would not rename them, and they
    // have to stay as the stored files have them.
    RegisterSceneClass("CE-ToyStore-PawSpiderMG", Make<CE_ToyStore_PawSpider_MiniGame>);
}

} // namespace Mire
