// The lists of objects to find in the hidden-object scenes: built into the program, one per scene and
// two for the scenes played twice, whose iteration variable decides which list is played.
#include "scenes/SceneRegistry.h"

#include "framework/MireProfile.h"
#include "platform/MireString.h"

namespace Mire {

namespace {

// One row of the table: the scene's id, how to tell its second playing from its first, and its
// lists. Rows are filled by position inside braces, so the order of the fields is part of the
// format: a field moved or inserted here has to be moved or inserted in the rows below as well.
// The number of lists decides whether the iteration fields matter, since with a single list they
// are not read at all.
struct HiddenObjectScene {
    // Compared as a whole and with its case, so it has to be spelled exactly as the caller spells
    // it. The rows hold both CH1-Compartment-ho and CH1-Museum-Laboratory-HO; asking for
    // CH1-Compartment-HO finds nothing.
    const char *id;
    // Use an empty string and not a null pointer for "none": BuildHiddenObjectLists reads the
    // first character to see whether there is a name. A row with two lists but an empty name here
    // would play its first list every time.
    const char *iterationVariable; // empty: played once
    // Handed to GetGameVarInt together with the name. In the seven rows with two lists it differs
    // from secondIteration (0 against 1, or 1 against 2), so a variable that reads as its default
    // selects the first list. If the two were equal, the default itself would select the second.
    int iterationDefault;
    // Tested for equality, not as a minimum: with 2 here, a variable at 1 or at 3 selects the
    // first list.
    int secondIteration; // the variable's value that selects the second list
    // In playing order: lists[0] is for the first time, lists[1] for the second.
    // BuildHiddenObjectLists looks no further than index 1, so a third list would come out only
    // through HiddenObjectListsOf. Ids marked ho1 stand in first lists and ids marked ho2 in
    // second ones, but the code does not look at that mark; only the position of the list counts.
    std::vector<std::vector<std::string>> lists;
};

// Builds the table on the first call and answers the same vector from then on. As a static inside
// the function it is ready whenever it is first asked for, even while other globals are still
// being constructed. It is const and does not grow later, which is why FindHiddenObjectScene can
// hand out pointers to its rows that stay good while the program runs.
const std::vector<HiddenObjectScene> &HiddenObjectScenes() {
    // Nineteen scenes, seven of them with two lists. Each list has twelve ids, the first beginning
    // with inv_. The part before the underscore is not always the scene's id:
    // CH1-Museumstoreroom-ho lists ids that begin with Chapter1-Museumstoreroom-HO. The endings
    // differ too (_o, _1, _2, _3), so an id cannot be put together from the scene's id and has to
    // be written out. Spellings such as watermalon or elehant are part of the ids; a corrected one
    // would be a different id.
    static const std::vector<HiddenObjectScene> scenes = {
        {"CH1-Compartment-ho", "IS_FIRST_ITERATION_OF_COMPARTMENT_HO_FINISHED", 0, 1,
        {{"inv_POINTER_o", "CH1-Compartment-ho_pocket-watch_o", "CH1-Compartment-ho_ant_o", "CH1-Compartment-ho_brush_o", "CH1-Compartment-ho_apple_o", "CH1-Compartment-ho_tickets_o", "CH1-Compartment-ho_begemot_o", "CH1-Compartment-ho_binokle_o", "CH1-Compartment-ho_bow_o", "CH1-Compartment-ho_cup_o", "CH1-Compartment-ho_ball_o", "CH1-Compartment-ho_stick_o"},
         {"inv_LUMPSUGAR_o", "CH1-Compartment-ho_lemon_o", "CH1-Compartment-ho_photo_o", "CH1-Compartment-ho_pen_o", "CH1-Compartment-ho_half-moon_o", "CH1-Compartment-ho_thimble_o", "CH1-Compartment-ho_pensne_o", "CH1-Compartment-ho_seeds_o", "CH1-Compartment-ho_leaf_o", "CH1-Compartment-ho_pin_o", "CH1-Compartment-ho_gear_o", "CH1-Compartment-ho_domino_o"}}},
        {"CH1-Museum-Laboratory-HO", "", 0, 0,
        {{"inv_MANTIS_o", "CH1-Museum-Laboratory-HO_korovka_o", "CH1-Museum-Laboratory-HO_oldknife_o", "CH1-Museum-Laboratory-HO_eye_o", "CH1-Museum-Laboratory-HO_dragonfly1_1", "CH1-Museum-Laboratory-HO_dart_o", "CH1-Museum-Laboratory-HO_mole_o", "CH1-Museum-Laboratory-HO_spring_o", "CH1-Museum-Laboratory-HO_postcard_o", "CH1-Museum-Laboratory-HO_salamander_o", "CH1-Museum-Laboratory-HO_six_o", "CH1-Museum-Laboratory-HO_fly_o"}}},
        {"CH1-Museumstoreroom-ho", "", 0, 0,
        {{"inv_LEJDENJAREMPTY_o", "Chapter1-Museumstoreroom-HO_playcard_o", "Chapter1-Museumstoreroom-HO_tassel_o", "Chapter1-Museumstoreroom-HO_bow1_1", "Chapter1-Museumstoreroom-HO_caterpillar_o", "Chapter1-Museumstoreroom-HO_amber_o", "Chapter1-Museumstoreroom-HO_honeycomb_o", "Chapter1-Museumstoreroom-HO_scoopnet_o", "Chapter1-Museumstoreroom-HO_scorpio_o", "Chapter1-Museumstoreroom-HO_mask_o", "Chapter1-Museumstoreroom-HO_fan_o", "Chapter1-Museumstoreroom-HO_olier_o"}}},
        {"CH1-StreetBeforeStation-HO", "", 0, 0,
        {{"inv_CH3-ROPE_o", "CH1-StreetBeforeStation-HO_pearl_o", "CH1-StreetBeforeStation-HO_giraffe_o", "CH1-StreetBeforeStation-HO_number-6_o", "CH1-StreetBeforeStation-HO_red-wire_o", "CH1-StreetBeforeStation-HO_tobacco-pipe_o", "CH1-StreetBeforeStation-HO_amanita_o", "CH1-StreetBeforeStation-HO_word-cat_o", "CH1-StreetBeforeStation-HO_dice_o", "CH1-StreetBeforeStation-HO_train-near-semaphore_1", "CH1-StreetBeforeStation-HO_caterpillar-top_2", "CH1-StreetBeforeStation-HO_acorn_o"}}},
        {"CH2-PharmacySecondFloor-ChairHO", "", 0, 0,
        {{"inv_CH2-PART-OF-SPIDER_o", "CH2-PharmacySecondFloor-ChairHO_spoon-CRISPER_o", "CH2-PharmacySecondFloor-ChairHO_enema-CRISPER_o", "CH2-PharmacySecondFloor-ChairHO_bear_o", "CH2-PharmacySecondFloor-ChairHO_cane_o", "CH2-PharmacySecondFloor-ChairHO_key_o", "CH2-PharmacySecondFloor-ChairHO_dead-rose_o", "CH2-PharmacySecondFloor-ChairHO_magnifier_o", "CH2-PharmacySecondFloor-ChairHO_women-shoes_o", "CH2-PharmacySecondFloor-ChairHO_hanger_o", "CH2-PharmacySecondFloor-ChairHO_dog_o", "CH2-PharmacySecondFloor-ChairHO_rifle_o"}}},
        {"CH2-PharmacySecondFloor-LockerHO", "", 0, 0,
        {{"inv_CH2-SPIDER-KEY_o", "CH2-PharmacySecondFloor-LockerHO_binoculars-drawer-HALF-CRISPER_o", "CH2-PharmacySecondFloor-LockerHO_star_o", "CH2-PharmacySecondFloor-LockerHO_glass-bowl_o", "CH2-PharmacySecondFloor-LockerHO_tie_o", "CH2-PharmacySecondFloor-LockerHO_chessman_o", "CH2-PharmacySecondFloor-LockerHO_pendent_o", "CH2-PharmacySecondFloor-LockerHO_banana_o", "CH2-PharmacySecondFloor-LockerHO_postcard_o", "CH2-PharmacySecondFloor-LockerHO_letter-F_o", "CH2-PharmacySecondFloor-LockerHO_heart-6_2", "CH2-PharmacySecondFloor-LockerHO_duck-in-chair_1"}}},
        {"CH2-Pharmacy-HOdouble", "PharmacyHoIteration", 1, 2,
        {{"inv_CH2-CLIP_o", "CH2-Pharmacy-HOdouble_nut-ho1_o", "CH2-Pharmacy-HOdouble_fork-ho1_o", "CH2-Pharmacy-HOdouble_postcard-ho1_o", "CH2-Pharmacy-HOdouble_hand-ho1_o", "CH2-Pharmacy-HOdouble_skull-ho1_o", "CH2-Pharmacy-HOdouble_feather-ho1_o", "CH2-Pharmacy-HOdouble_gun-ho1_o", "CH2-Pharmacy-HOdouble_belt-ho1_o", "CH2-Pharmacy-HOdouble_duck-ho1_o", "CH2-Pharmacy-HOdouble_amanita-ho1_o", "CH2-Pharmacy-HOdouble_wand-ho1_o"},
         {"inv_CH2-BUTTON_o", "CH2-Pharmacy-HOdouble_medicine-chest-ho2_o", "CH2-Pharmacy-HOdouble_butterfly1_1", "CH2-Pharmacy-HOdouble_mechanical-heart-ho2_o", "CH2-Pharmacy-HOdouble_splint-ho2_o", "CH2-Pharmacy-HOdouble_krystall-ho2_o", "CH2-Pharmacy-HOdouble_spider-ho2_o", "CH2-Pharmacy-HOdouble_monkey-ho2_o", "CH2-Pharmacy-HOdouble_hat-ho2_o", "CH2-Pharmacy-HOdouble_candle-ho2_o", "CH2-Pharmacy-HOdouble_soap-ho2_o", "CH2-Pharmacy-HOdouble_horse-ho2_o"}}},
        {"CH2-SantosHouse-TableHOdouble", "Chapter2_SantosHouseHO_Iteration", 1, 2,
        {{"inv_CH2-NET_o", "CH2-SantosHouse-TableHOdouble_hat-ho1_o", "CH2-SantosHouse-TableHOdouble_key-HALF-3-CRISPER-ho1_o", "CH2-SantosHouse-TableHOdouble_spoon-ho1_o", "CH2-SantosHouse-TableHOdouble_cup-ho1_o", "CH2-SantosHouse-TableHOdouble_mousetrap-HALF-2-CRISPER-ho1_o", "CH2-SantosHouse-TableHOdouble_curve-HALF-1-CRISPER-ho1_o", "CH2-SantosHouse-TableHOdouble_butterfly-ho1_o", "CH2-SantosHouse-TableHOdouble_feather-ho1_o", "CH2-SantosHouse-TableHOdouble_cherry-ho1_o", "CH2-SantosHouse-TableHOdouble_coins-ho1_o", "CH2-SantosHouse-TableHOdouble_number-46-ho1_o"},
         {"inv_CH2-PICK_o", "CH2-SantosHouse-TableHOdouble_hammer-ho2_o", "CH2-SantosHouse-TableHOdouble_weight-HALF-3-CRISPER-ho2_o", "CH2-SantosHouse-TableHOdouble_pliers-HALF-1-CRISPER-ho2_o", "CH2-SantosHouse-TableHOdouble_alarm-clock-ho2_o", "CH2-SantosHouse-TableHOdouble_lamp-HALF-2-CRISPER-ho2_o", "CH2-SantosHouse-TableHOdouble_cross-ho2_o", "CH2-SantosHouse-TableHOdouble_blue-ruler-ho2_o", "CH2-SantosHouse-TableHOdouble_shell-ho2_o", "CH2-SantosHouse-TableHOdouble_octopus-ho2_o", "CH2-SantosHouse-TableHOdouble_picture-ho2_o", "CH2-SantosHouse-TableHOdouble_comb-ho2_o"}}},
        {"CH2-FerryInside-HO", "", 0, 0,
        {{"inv_CH2-LEVER-MG_o", "CH2-FerryInside-HO_harpoon_o", "CH2-FerryInside-HO_sheep_o", "CH2-FerryInside-HO_feather_o", "CH2-FerryInside-HO_butterfly-click-zone_o", "CH2-FerryInside-HO_horseshoe_o", "CH2-FerryInside-HO_number-4_o", "CH2-FerryInside-HO_letter-k_o", "CH2-FerryInside-HO_flag_o", "CH2-FerryInside-HO_crab_o", "CH2-FerryInside-HO_fish-bowl_2", "CH2-FerryInside-HO_anchor-in-the-box_1"}}},
        {"CH2-Workshop-HO", "", 0, 0,
        {{"inv_CH2-HAMMER_o", "CH2-Workshop-HO_owl_o", "CH2-Workshop-HO_skull_o", "CH2-Workshop-HO_key_o", "CH2-Workshop-HO_pumpkin_o", "CH2-Workshop-HO_spring_o", "CH2-Workshop-HO_scroll_o", "CH2-Workshop-HO_sculpture_o", "CH2-Workshop-HO_glove_o", "CH2-Workshop-HO_knight_o", "CH2-Workshop-HO_knife_o", "CH2-Workshop-HO_gas-burner_o"}}},
        {"CH3-Pier-HOdouble", "Chapter3_PierHO_Iteration", 1, 2,
        {{"inv_CH3-FIGURE-1-BUTTERFLY_o", "CH3-Pier-HOdouble_assembled-grampus-ho1_o", "CH3-Pier-HOdouble_watermalon-ho1_o", "CH3-Pier-HOdouble_star-ho1_o", "CH3-Pier-HOdouble_cherry-ho1_o", "CH3-Pier-HOdouble_horse-ho1_o", "CH3-Pier-HOdouble_trumpet-ho1_o", "CH3-Pier-HOdouble_number-35-ho1_o", "CH3-Pier-HOdouble_number-99-ho1_o", "CH3-Pier-HOdouble_picture-ho1_o", "CH3-Pier-HOdouble_frog-ho1_o", "CH3-Pier-HOdouble_-rab-ho1_o"},
         {"inv_CH3-FIGURE-1-SPIDER_o", "CH3-Pier-HOdouble_gull-click-zone-ho2_o", "CH3-Pier-HOdouble_beetle-ho2_o", "CH3-Pier-HOdouble_digit-2-ho2_o", "CH3-Pier-HOdouble_cat-ho2_o", "CH3-Pier-HOdouble_deer-ho2_o", "CH3-Pier-HOdouble_dragonfly-ho2_o", "CH3-Pier-HOdouble_shell-ho2_o", "CH3-Pier-HOdouble_globe-ho2_o", "CH3-Pier-HOdouble_feather-ho2_o", "CH3-Pier-HOdouble_flower-ho2_o", "CH3-Pier-HOdouble_origami-ho2_o"}}},
        {"CH3-Garage-CarHOdouble", "Chapter3_Garage_CarHO_Iteration", 1, 2,
        {{"inv_CH3-FUEL-HOSE_o", "CH3-Garage-CarHOdouble_boomerang-ho1_o", "CH3-Garage-CarHOdouble_ring-ho1_o", "CH3-Garage-CarHOdouble_star-ho1_o", "CH3-Garage-CarHOdouble_whistle-ho1_o", "CH3-Garage-CarHOdouble_imprint-of-lips-ho1_o", "CH3-Garage-CarHOdouble_horse-ho1_o", "CH3-Garage-CarHOdouble_black-cat-ho1_o", "CH3-Garage-CarHOdouble_hanger-ho1_o", "CH3-Garage-CarHOdouble_billiard-ball-ho1_o", "CH3-Garage-CarHOdouble_thermometer-ho1_o", "CH3-Garage-CarHOdouble_glasses-ho1_o"},
         {"inv_CH3-TRACING-PAPER_o", "CH3-Garage-CarHOdouble_anchor-ho2_o", "CH3-Garage-CarHOdouble_airplane-ho2_o", "CH3-Garage-CarHOdouble_dice-ho2_o", "CH3-Garage-CarHOdouble_wrench-ho2_o", "CH3-Garage-CarHOdouble_spoon-ho2_o", "CH3-Garage-CarHOdouble_apple-ho2_o", "CH3-Garage-CarHOdouble_thread-ho2_o", "CH3-Garage-CarHOdouble_dollar-ho2_o", "CH3-Garage-CarHOdouble_corkscrew-ho2_o", "CH3-Garage-CarHOdouble_spring-ho2_o", "CH3-Garage-CarHOdouble_lantern-ho2_o"}}},
        {"CH3-EntomologistHouse-HOdouble", "Chapter3_EntomologistHouseHO_Iteration", 1, 2,
        {{"inv_CH3-PENCIL_o", "CH3-EntomologistHouse-HOdouble_spider-ho1_o", "CH3-EntomologistHouse-HOdouble_camera-ho1_o", "CH3-EntomologistHouse-HOdouble_hat-ho1_o", "CH3-EntomologistHouse-HOdouble_charter-ho1_o", "CH3-EntomologistHouse-HOdouble_belt-ho1_o", "CH3-EntomologistHouse-HOdouble_net-ho1_o", "CH3-EntomologistHouse-HOdouble_magnifier-ho1_o", "CH3-EntomologistHouse-HOdouble_bird-ho1_o", "CH3-EntomologistHouse-HOdouble_grape-ho1_o", "CH3-EntomologistHouse-HOdouble_cup-ho1_o", "CH3-EntomologistHouse-HOdouble_feather-ho1_o"},
         {"inv_CH3-EMPTY-JAR_o", "CH3-EntomologistHouse-HOdouble_binokular-ho2_o", "CH3-EntomologistHouse-HOdouble_corkscrew-ho2_o", "CH3-EntomologistHouse-HOdouble_candlestick-ho2_o", "CH3-EntomologistHouse-HOdouble_sunwatch-ho2_o", "CH3-EntomologistHouse-HOdouble_honeycomb-ho2_o", "CH3-EntomologistHouse-HOdouble_violin-ho2_o", "CH3-EntomologistHouse-HOdouble_ball-ho2_o", "CH3-EntomologistHouse-HOdouble_chiken-mask-ho2_o", "CH3-EntomologistHouse-HOdouble_flower-ho2_o", "CH3-EntomologistHouse-HOdouble_rope-CRISPER-1-OPEN-ho2_o", "CH3-EntomologistHouse-HOdouble_amber-ho2_o"}}},
        {"CH3-Radiostation-HOdouble", "Chapter3_RadiostationHO_Iteration", 1, 2,
        {{"inv_CH3-MAGNET_o", "CH3-Radiostation-HOdouble_grapefruit-ho1_o", "CH3-Radiostation-HOdouble_screw-nut-ho1_o", "CH3-Radiostation-HOdouble_brass-knuckles-ho1_o", "CH3-Radiostation-HOdouble_letter-ho1_o", "CH3-Radiostation-HOdouble_hanger-hook-ho1_o", "CH3-Radiostation-HOdouble_scorpio-ho1_o", "CH3-Radiostation-HOdouble_divider-ho1_o", "CH3-Radiostation-HOdouble_tie-ho1_o", "CH3-Radiostation-HOdouble_dooor-hinge-ho1_o", "CH3-Radiostation-HOdouble_pin-ho1_o", "CH3-Radiostation-HOdouble_clothespins-ho1_o"},
         {"inv_CH3-AWL_o", "CH3-Radiostation-HOdouble_headphones-ho2_o", "CH3-Radiostation-HOdouble_monocle-ho2_o", "CH3-Radiostation-HOdouble_reception-bell-ho2_o", "CH3-Radiostation-HOdouble_rocker-blotter-ho2_o", "CH3-Radiostation-HOdouble_tobacco-pipe-ho2_o", "CH3-Radiostation-HOdouble_fan-ho2_o", "CH3-Radiostation-HOdouble_tuning-fork-ho2_o", "CH3-Radiostation-HOdouble_card-ho2_o", "CH3-Radiostation-HOdouble_snake-ho2_o", "CH3-Radiostation-HOdouble_flashlight-ho2_o", "CH3-Radiostation-HOdouble_number-18-ho2_o"}}},
        {"CE-Pharmacy-HO", "", 0, 0,
        {{"inv_CE-WEIGHT_o", "CE-Pharmacy-HO_cow-head_o", "CE-Pharmacy-HO_letter-a_o", "CE-Pharmacy-HO_bear_o", "CE-Pharmacy-HO_spool-of-thread_o", "CE-Pharmacy-HO_ring_o", "CE-Pharmacy-HO_comb_o", "CE-Pharmacy-HO_pot_o", "CE-Pharmacy-HO_spider_o", "CE-Pharmacy-HO_whisker_o", "CE-Pharmacy-HO_shield_o", "CE-Pharmacy-HO_binoculars_o"}}},
        {"CE-MorganaRoom-HO", "", 0, 0,
        {{"inv_CE-TWEEZERS_o", "CE-MorganaRoom-HO_star_o", "CE-MorganaRoom-HO_whistle_o", "CE-MorganaRoom-HO_board_o", "CE-MorganaRoom-HO_cookies_o", "CE-MorganaRoom-HO_fly_o", "CE-MorganaRoom-HO_chaplet_o", "CE-MorganaRoom-HO_autograph_o", "CE-MorganaRoom-HO_soldier_o", "CE-MorganaRoom-HO_fleur-de-lis_o", "CE-MorganaRoom-HO_owl_o", "CE-MorganaRoom-HO_button-in-the-flower_1"}}},
        {"CE-WatchmakerWorkshop-HO", "", 0, 0,
        {{"inv_CE-INK_o", "CE-WatchmakerWorkshop-HO_loupe-CRISPER-1-OPEN_o", "CE-WatchmakerWorkshop-HO_elehant_o", "CE-WatchmakerWorkshop-HO_trident_o", "CE-WatchmakerWorkshop-HO_thermometer_o", "CE-WatchmakerWorkshop-HO_feather_o", "CE-WatchmakerWorkshop-HO_automatic-machine_o", "CE-WatchmakerWorkshop-HO_compass_o", "CE-WatchmakerWorkshop-HO_hat_o", "CE-WatchmakerWorkshop-HO_binoculars_o", "CE-WatchmakerWorkshop-HO_coin_o", "CE-WatchmakerWorkshop-HO_key_o"}}},
        {"CE-InsideCave-HO", "", 0, 0,
        {{"inv_CE-LEVER_o", "CE-InsideCave-HO_fish_o", "CE-InsideCave-HO_knife_o", "CE-InsideCave-HO_suriken_o", "CE-InsideCave-HO_kompass_o", "CE-InsideCave-HO_reedpipe_o", "CE-InsideCave-HO_mouse-cather_o", "CE-InsideCave-HO_ship_o", "CE-InsideCave-HO_glove_o", "CE-InsideCave-HO_sign-leo_o", "CE-InsideCave-HO_bracelet_o", "CE-InsideCave-HO_rainbow-feather_o"}}},
        {"CE-ToyStore-HO", "", 0, 0,
        {{"inv_CE-DRUMSTICK_o", "CE-ToyStore-HO_cards_o", "CE-ToyStore-HO_key_o", "CE-ToyStore-HO_scorpion_o", "CE-ToyStore-HO_ring_o", "CE-ToyStore-HO_watch_o", "CE-ToyStore-HO_hammer_o", "CE-ToyStore-HO_Organ-grinder_o", "CE-ToyStore-HO_heart_o", "CE-ToyStore-HO_glasses_2", "CE-ToyStore-HO_spider_3", "CE-ToyStore-HO_butterfly-window_1"}}},
    };
    return scenes;
}

// Searches the rows from the top, which is cheap for so few. The answer points into the table and
// is not the caller's to delete; null means that the id has no row. If an id stood in two rows the
// first would win, so the lists of one scene belong together in one row.
const HiddenObjectScene *FindHiddenObjectScene(const std::string &id) {
    // The loop variable has to stay a reference: its address is returned, and a copy would be gone
    // as soon as the loop step ended.
    for (const HiddenObjectScene &scene : HiddenObjectScenes())
        if (id == scene.id) return &scene;
    // Also the answer for an empty id, because no row has one.
    return nullptr;
}

} // namespace

// Gives the lists of a scene whichever playing the player has reached, since no game variable is
// read. CH1-Compartment-ho gives two lists of twelve ids, CE-Pharmacy-HO gives one, and an id
// without a row gives an empty vector, so the caller should check the size before taking the first
// list.
std::vector<std::vector<std::string>> HiddenObjectListsOf(const std::string &id) {
    const HiddenObjectScene *scene = FindHiddenObjectScene(id);
    // The result is a vector of its own, copied from the row, so the caller can change it without
    // touching the table.
    return scene ? scene->lists : std::vector<std::vector<std::string>>();
}

// Chooses the list for the playing the player has reached. The variable is only read here and
// nothing advances it, so repeated calls give the same choice until it is changed elsewhere. For
// CH1-Compartment-ho, IS_FIRST_ITERATION_OF_COMPARTMENT_HO_FINISHED at 0 makes the list with
// inv_POINTER_o the findable one and leaves firstIteration as it was created. At 1 the list with
// inv_LUMPSUGAR_o is findable and the one with inv_POINTER_o goes to firstIteration.
HiddenObjectLists BuildHiddenObjectLists(const std::string &id) {
    HiddenObjectLists result;
    const HiddenObjectScene *scene = FindHiddenObjectScene(id);
    // An id without a row gives the result as it was created, with no message. The test for null
    // has to come first, and the test for no lists protects the lists[0] below.
    if (!scene || scene->lists.empty()) return result;
    // The order of the tests matters. The size comes first, so lists[1] is known to exist inside
    // the branch; then the name, so no variable is asked for by an empty name; the game variable
    // is read last. The one-list rows depend on this: their default and secondIteration are both
    // 0, so a variable reading 0 would otherwise count as a second playing. For CH3-Pier-HOdouble,
    // Chapter3_PierHO_Iteration at 1 is not 2 and takes the else branch, while at 2 it enters
    // here.
    if (scene->lists.size() > 1 && *scene->iterationVariable &&
        GetGameVarInt(WidenString(scene->iterationVariable), scene->iterationDefault) == scene->secondIteration) {
        result.findable = scene->lists[1];
        // Set only on the second playing, so the caller then has the earlier list beside the
        // current one. The two must not be swapped: the player searches for lists[1] now.
        result.firstIteration = scene->lists[0];
    } else {
        // Taken on a first playing, for scenes with one list, and for a variable with an
        // unexpected value such as 0 or 3 where 2 is awaited.
        result.findable = scene->lists[0];
    }
    return result;
}

} // namespace Mire
