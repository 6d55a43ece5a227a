/*
 * Drives the room from stored flags: a click or a picked-up item sets its flag, completes a hint
 * task and leads to a Refresh method that works out pictures, catchers and close-ups from the
 * flags. Steps that take time run through scene timers, through plays with a callback, or through
 * a monologue that starts a video, and their ends call the same Refresh methods. Flags are set
 * before the animation starts, so a step cut short is shown as finished on the next entry. The
 * lids and the awakening hold the input on layer 1 and return it to 0 in their last timer event.
 */
#include "content/bonus_chapter/CE_MorganaRoom.h"

#include "content/MiniGameHelpers.h"
#include "framework/MireProfile.h"
#include "gameui/BookTextImg.h"
#include "gameui/CutSceneMonolog.h"
#include "gameui/HoMsg.h"
#include "gameui/Journal.h"
#include "media/MireSfxTable.h"
#include "objects/MovieObj.h"
#include "objects/Sprite.h"
#include "objects/Text.h"
#include "objects/VertexAnimObj.h"
#include "scenes/CloseUpLoaderBase.h"
#include "scenes/InventoryPanelBase.h"
#include "scenes/XmlScene.h"

namespace Mire {

namespace {

// OnCloseUpOpened compares these ids with the one it receives, so a changed letter would let a
// close-up open without its refresh. The pillow's id places its hyphens differently from the
// others.
const char kTerrariumCloseUp[] = "CE-MorganaRoom-BrokenTerrariumCU";
const char kCasketCloseUp[] = "CE-MorganaRoom-CasketCU";
const char kDoorCloseUp[] = "CE-MorganaRoom-DoorToHallCU";
const char kTableCloseUp[] = "CE-MorganaRoom-NoteChild";
const char kChestCloseUp[] = "CE-MorganaRoom-ChestCU";
const char kPillowCloseUp[] = "CE-Morgana-room-PillowsCU";

const char kEye[] = "CE-MorganaRoom_glaz_f";
const char kTerrariumVideo[] = "TERARIUM_BROKE_VIDEO";
const char kMotherVideo[] = "MOTHER_LEAVE_VIDEO";
const char kMotherAnim[] = "Mother_VAO";
const char kSlabAnim[] = "Slab01_VAO";
const char kSpringAnim[] = "Spring01_VAO";
const char kGlassAnim[] = "Glass_VAO";
const char kStoneSound[] = "CE_morgana_room/stone_street";
// Prefix of the diary's parts: kPage + "open-diary_f" gives
// "CE-MorganaRoom-NoteChild_open-diary_f".
const std::string kPage = std::string(kTableCloseUp) + "_";

const wchar_t kAwake[] = L"IS_ALREADY_AWAKENING";
const wchar_t kBroken[] = L"IS_TERRARIUM_BROKEN";
const wchar_t kMotherGone[] = L"IS_MOTHER_LEAVE";
const wchar_t kStoneTaken[] = L"IS_STONE_TAKEN";
const wchar_t kMatTaken[] = L"IS_MAT_TAKEN";
const wchar_t kButtAdded[] = L"IS_SPIDER_BUTT_ADDED";
const wchar_t kMascotTaken[] = L"IS_MASCOT_TAKEN";
const wchar_t kSlabOpened[] = L"IS_SLAB_OPENED";
const wchar_t kSpringOpened[] = L"IS_SPRING_OPENED";
const wchar_t kDoorOpen[] = L"IS_DOOR_OPEN";
const wchar_t kBookRead[] = L"IS_BOOK_READED";
const wchar_t kCubeTaken[] = L"IS_CUBE_TAKEN";
const wchar_t kCubeAdded[] = L"IS_CUBE_ADDED";
const wchar_t kGlassAdded[] = L"IS_GLASS_ADDED";
const wchar_t kHandleTaken[] = L"IS_HANDLE_TAKEN";
// Read as a game variable, not through Flag like the names above, and this room does not set it:
// RefreshChest just looks whether it is still 0.
const wchar_t kSearchComplete[] = L"CE-MorganaRoom-HO_complete_no_object_name";

// The casket's lid (0, 1), the chest's lid (2, 3) and the four moves of the awakening (4 to 7).
enum Event {
    kEventCasketLid = 0,
    kEventCasketOpen = 1,
    kEventChestLid = 2,
    kEventChestOpen = 3,
    kEventEyeFirst = 4,
    kEventEyeShut = 5,
    kEventEyeOpen = 6,
    kEventAwake = 7
};
// The id goes to the cut scene and comes back in OnMonologStarted and OnMonologClosing, where it
// selects the video, the sound and the clean-up.
enum Monolog { kTerrariumMonolog = 0, kMotherMonolog = 1 };
enum Task {
    kTaskMat = 351,
    kTaskCube = 352,
    kTaskSearch = 353,
    kTaskButt = 354,
    kTaskMascot = 355,
    kTaskTakeCube = 356,
    kTaskWindow = 357,
    kTaskStone = 358,
    kTaskSlab = 359,
    kTaskSpring = 360,
    kTaskPillow = 361,
    kTaskHandle = 362
};
enum Note { kNoteCasket = 51, kNoteTerrarium = 58, kNoteDiary = 59, kNoteAwake = 72 };
enum Easing { kSineIn = 4, kSineOut = 5 };
// Serves both as the fade time of a lid's pictures and as the wait before the closing refresh, so
// that the refresh finds the fade finished. Change one use and the other must follow.
constexpr float kLid = 0.34f;

// One block of text in the diary, handed to AddTextPart by BuildDiary. Pages count from 0, and
// lineSpacing is set afterwards on the created text.
struct DiaryText {
    const wchar_t *key;
    int page;
    float x, y, width, size, rotation, lineSpacing;
};
const DiaryText kDiaryTexts[] = {
    {L"TT_CE_MORGANAROOM_NOTECHILD_TEXT1", 0, 775, 210, 200, 16, 29.73f, 0.8f},
    {L"TT_CE_MORGANAROOM_NOTECHILD_TEXT2", 0, 958, 317, 200, 16, 23.68f, 0.8f},
    {L"TT_CE_MORGANAROOM_NOTECHILD_TEXT3", 1, 780, 198, 200, 16, 30.8f, 0.8f},
    {L"TT_CE_MORGANAROOM_NOTECHILD_TEXT4", 1, 693, 349, 220, 15, 28.38f, 0.8f},
    {L"TT_CE_MORGANAROOM_NOTECHILD_TEXT5", 1, 960, 308, 200, 15, 23.24f, 0.75f},
};
struct DiaryPicture {
    const char *part;
    int page;
};
// Page numbers match those of kDiaryTexts: three pictures share page 0 with two texts, and two
// pictures share page 1 with three texts.
const DiaryPicture kDiaryPictures[] = {{"picture-spider-first-page_f", 0},
                                       {"picture-boy-first-page_f", 0},
                                       {"picture-girl-first-page_f", 0},
                                       {"picture-cake-second-page_f", 1},
                                       {"picture-with-father-second-page_f", 1}};
constexpr int kDiaryDepth = 3;

void Remark(const wchar_t *key) {
    HoMsg::ShowText(key, 0);
}

void RemoveHeldItem(KeySceneBase *scene) {
    if (InventoryPanelBase *panel = scene->GetInventoryPanel()) panel->RemoveHeldItem();
}

} // namespace

// What differs between the two lids, so that PutInto and Lift can serve both. PutInto uses the
// fields from item to liftDelay, Lift uses closeUp and those from lid on. A null liftSound means a
// silent lift.
struct CE_MorganaRoom::Lid {
    const wchar_t *item, *emptyHandRemark;
    const char *sound;
    const wchar_t *flag;
    int task;
    const char *closeUp, *patch;
    int liftEvent;
    double liftDelay;
    const char *lid, *liftSound;
    int openEvent;
};

namespace {

// The lid starts to fade 0.5 s after the item goes in and the refresh follows 0.34 s later, so the
// input is held for about 0.84 s. The chest takes 0.6 + 0.34 = 0.94 s.
const CE_MorganaRoom::Lid kCasketLid = {L"CE-SPIDER-BUTT",
                                        L"BB_CH3_MORGANAROOM_CASKET_ADD_SOMETHING_CU",
                                        "CE_morgana_room/insert_spider_part",
                                        kButtAdded,
                                        kTaskButt,
                                        kCasketCloseUp,
                                        "CE-MorganaRoom-CasketCU_without-spider-butt-patch_f",
                                        kEventCasketLid,
                                        0.5,
                                        "CE-MorganaRoom-CasketCU_close-casket_f",
                                        "CE_morgana_room/open_box_02",
                                        kEventCasketOpen};
const CE_MorganaRoom::Lid kChestLid = {L"CE-CUBE",
                                       L"BB_CH3_MORGANAROOM_CHEST_ADD_SOMETHING_CU",
                                       "CE_morgana_room/put_cube",
                                       kCubeAdded,
                                       kTaskCube,
                                       kChestCloseUp,
                                       "CE-MorganaRoom-ChestCU_without-cube-patch_f",
                                       kEventChestLid,
                                       0.6,
                                       "CE-MorganaRoom-ChestCU_chest-close-patch_f",
                                       nullptr,
                                       kEventChestOpen};

} // namespace

CE_MorganaRoom::CE_MorganaRoom(QuibApp *app, const std::string &parentSceneId)
    : KeySceneBase(app, parentSceneId, true) {}

// The hall door has to be created before the Refresh calls at the end, because RefreshTerrarium
// and RefreshDoor reach it through the door handle and skip their door steps when the handle is
// empty.
void CE_MorganaRoom::Init() {
    PlayAmbientMusic(L"Res/Sounds/Music/Ambients_CE/CE_morgana_room.ogg", true);
    CreateParticleEffect(L"dust_micro_cup", 5, 1, 0);
    if (BaseGameObj *way = FindStepObject(this, "PARENTS_HOUSE")) {
        auto *hallDoor = new VaoDoors(this, L"Dver01", 24, *way, nullptr);
        // On a first visit the flag is unset and the door takes no clicks; once RefreshDoor has
        // stored kDoorOpen, later entries create it clickable.
        hallDoor->SetClickable(Flag(kDoorOpen));
        door = hallDoor;
    }
    diary = nullptr;
    // The videos play above the room, which hides its own layers while they run.
    for (const char *id : {kTerrariumVideo, kMotherVideo})
        if (BaseGameObj *movie = FindStepObject(this, id)) {
            RemoveFromRender(movie);
            AddToRender(1, movie);
        }

    // The flag is set by the last event of the awakening, so leaving before that plays it again on
    // the next entry. Input stays on layer 1 for 2.0 + 0.33 + 0.25 + 1.25 = 3.83 s.
    if (!Flag(kAwake)) {
        Remark(L"BB_CE_MORGANAROOM_FIRST_OPEN");
        SetInputLayer(1);
        SetTimer(kEventEyeFirst, 2.0);
        if (BaseGameObj *eye = FindStepObject(this, kEye)) {
            eye->SetPos(640, 640);
            eye->SetSize(1680, 1280);
            eye->SetLayer(0);
        }
        PlayVoice(L"Res/Sounds/voices/CE_Other/children_morgana_morgana.ogg");
    } else {
        HideObject(kEye, 0);
    }

    // All six run without their remarks, since those belong to opening a close-up. This is also
    // where a step interrupted in mid-animation is completed, for instance a pulled spring whose
    // door had not opened yet.
    RefreshTerrarium(false);
    RefreshCasket(false);
    RefreshDoor(false);
    RefreshTable(false);
    RefreshChest(false);
    RefreshPillow(false);
}

void CE_MorganaRoom::OnTimer(int timerId) {
    // The scripted plays share this callback and get the id first; an id they claim must not reach
    // the switch.
    if (plays.OnTimer(timerId)) return;
    // The eye may be missing. Each step below checks it but starts the next timer regardless, as
    // otherwise the input would stay on layer 1.
    BaseGameObj *eye = FindQuietly(this, kEye);
    switch (timerId) {
    case kEventCasketLid:
        Lift(kCasketLid);
        break;
    case kEventCasketOpen:
        // Input comes back first, then the refresh reads the flag that PutInto stored and puts the
        // final picture in place.
        SetInputLayer(0);
        RefreshCasket(false);
        break;
    case kEventChestLid:
        Lift(kChestLid);
        break;
    case kEventChestOpen:
        SetInputLayer(0);
        RefreshChest(false);
        break;
    // The picture rises from y 640 to -54, drops to 620, then rises to -670. The first wait of
    // 0.33 s exceeds its 0.25 s slide, leaving a rest of 0.08 s; the later waits equal their
    // slides.
    case kEventEyeFirst:
        if (eye) eye->SlideTo(kSineOut, 0.25f, 512, -54);
        SetTimer(kEventEyeShut, 0.33);
        break;
    case kEventEyeShut:
        if (eye) eye->SlideTo(kSineIn, 0.25f, 512, 620);
        SetTimer(kEventEyeOpen, 0.25);
        break;
    case kEventEyeOpen:
        if (eye) eye->SlideTo(kSineOut, 1.25f, 512, -670);
        SetTimer(kEventAwake, 1.25);
        break;
    case kEventAwake:
        Journal::AddNote(kNoteAwake, true);
        SetFlag(kAwake);
        SetInputLayer(0);
        Remark(L"BB_CE_MORGANAROOM_SECOND_OPEN");
        break;
    default:
        break;
    }
}

// An empty hand and a wrong item both end at the first line with nothing changed. With the right
// item the order matters: the flag is stored before the timer starts, since the refresh at the end
// depends on it.
void CE_MorganaRoom::PutInto(const Lid &lid) {
    if (HeldItem(this) != lid.item) return AnswerUnusedItem(this, lid.emptyHandRemark);
    RemoveHeldItem(this);
    PlaySfx(lid.sound);
    SetCursor(L"ANIM_CURSOR_ARROW", 28, 29);
    SetFlag(lid.flag);
    CompleteHintTask(this, lid.task);
    SetInputLayer(1);
    // If the close-up is not open there is no patch to fade, yet the timer is started anyway,
    // because its chain is what takes the input off layer 1.
    if (OpenCloseUp(this, lid.closeUp)) HideStepObject(this, lid.patch, kLid);
    SetTimer(lid.liftEvent, lid.liftDelay);
}

// Without the close-up it calls OnTimer directly with the closing event, so the unlocking and the
// refresh stay in one place instead of being repeated here.
void CE_MorganaRoom::Lift(const Lid &lid) {
    if (!OpenCloseUp(this, lid.closeUp)) return OnTimer(lid.openEvent);
    HideStepObject(this, lid.lid, kLid);
    if (lid.liftSound) PlaySfx(lid.liftSound);
    SetTimer(lid.openEvent, kLid);
}

// ---- refresh

void CE_MorganaRoom::RefreshTerrarium(bool withRemark) {
    // The catchers are switched off first, then each flag in story order corrects what the one
    // before it did. With both kBroken and kMotherGone set, CATCHER_MOTHER goes off, on and off
    // again, so the blocks cannot be reordered.
    if (withRemark) Remark(L"BB_CE_MORGANAROOM_TERRARIUM_CU_OPEN");
    // Null when the close-up is not open. The room's own pictures are updated either way; parts
    // inside the close-up are touched just when it is there.
    CloseUpLoaderBase *open = OpenCloseUp(this, kTerrariumCloseUp);
    SetInPlay(this, "CATCHER_TERRARIUM_CU", false);
    SetInPlay(this, "CATCHER_MOTHER", false);
    if (open) SetInPlay(this, "TAKE_MAT", false);
    if (Flag(kBroken)) {
        HideObject("CE-MorganaRoom_full-terrarium-patch_f", 0);
        SetInPlay(this, "WINDOW", false);
        SetInPlay(this, "CATCHER_MOTHER", true);
        SetInPlay(this, "CATCHER_TERRARIUM_CU", true);
        HideObject("CE-MorganaRoom_spider", 0);
        // Started for every broken terrarium; the next block stops and hides it again once the
        // mother has left.
        PlayVertexAnim(kMotherAnim, 0);
    }
    if (Flag(kMotherGone)) {
        HideObject("CE-MorganaRoom_mother", 0);
        SetInPlay(this, "CATCHER_MOTHER", false);
        if (VaoDoors *hallDoor = door.GetLive()) {
            hallDoor->ShowClosed();
            hallDoor->Unblock();
        }
        if (VertexAnimObj *mother = FindVertexAnimObj(kMotherAnim)) {
            mother->Stop(true);
            mother->SetVisible(false);
        }
    }
    if (Flag(kStoneTaken)) {
        HideObject("CE-MorganaRoom_stone_f", 0);
        // The mat becomes clickable after the stone is gone and stays so until it is taken itself.
        if (open && !Flag(kMatTaken)) SetInPlay(this, "TAKE_MAT", true);
    }
    if (Flag(kMatTaken)) {
        // The mat is the last thing to take here, so the way into the close-up is shut and an open
        // one is closed.
        SetInPlay(this, "CATCHER_TERRARIUM_CU", false);
        if (open) open->Close();
    }
}

// The scroll's catcher follows kButtAdded: it is in play once the spider part has been inserted
// and out of play before. HideObject on the scene changes the room's picture, on the close-up its
// enlarged view.
void CE_MorganaRoom::RefreshCasket(bool withRemark) {
    if (withRemark) Remark(L"BB_CE_MORGANAROOM_CASKET_CU_OPEN");
    CloseUpLoaderBase *open = OpenCloseUp(this, kCasketCloseUp);
    if (open) SetInPlay(this, "CATCHER_SCROL_CU", true);
    if (Flag(kButtAdded)) {
        if (open) {
            open->HideObject("CE-MorganaRoom-CasketCU_without-spider-butt-patch_f", 0);
            open->HideObject("CE-MorganaRoom-CasketCU_close-casket_f", 0);
            SetInPlay(this, "ADD_SPIDER_BUTT", false);
        }
        HideObject("CE-MorganaRoom_closed-box-patch_f", 0);
    } else if (open) {
        SetInPlay(this, "CATCHER_SCROL_CU", false);
    }
    if (Flag(kMascotTaken)) HideObject("CE-MorganaRoom_mascot_f", 0);
}

void CE_MorganaRoom::RefreshDoor(bool withRemark) {
    if (withRemark) Remark(L"BB_CE_MORGANAROOM_DOOR_CU_OPEN");
    CloseUpLoaderBase *open = OpenCloseUp(this, kDoorCloseUp);
    // Both ways through start shut. Until the terrarium breaks, CATCHER_DOOR stays in play and
    // answers with the closed-door remark; afterwards the door's close-up takes its place, and the
    // pulled spring finally puts PARENTS_HOUSE there.
    SetInPlay(this, "PARENTS_HOUSE", false);
    SetInPlay(this, "CATCHER_DOOR_CU", false);
    if (Flag(kBroken)) {
        SetInPlay(this, "CATCHER_DOOR", false);
        SetInPlay(this, "CATCHER_DOOR_CU", true);
        // Between the two videos the hall door stands open. Once the mother has gone,
        // RefreshTerrarium shows it closed instead, so the two conditions must stay opposites.
        if (!Flag(kMotherGone))
            if (VaoDoors *hallDoor = door.GetLive()) hallDoor->ShowOpen();
    }
    if (Flag(kSlabOpened)) {
        HideObject("CE-MorganaRoom_slab_f", 0);
        if (open) open->ShowVertexAnimLastFrame(kSlabAnim, 0);
    }
    if (Flag(kSpringOpened)) {
        HideObject("CE-MorganaRoom_spring_f", 0);
        SetInPlay(this, "CATCHER_DOOR_CU", false);
        SetInPlay(this, "PARENTS_HOUSE", true);
        // The flag makes the opening run once; without it each later refresh would open the door
        // again.
        if (!Flag(kDoorOpen)) {
            OpenDoorAfter(door, 0.25f);
            SetFlag(kDoorOpen);
        }
        if (open) {
            open->ShowVertexAnimLastFrame(kSpringAnim, 0);
            open->Close();
        }
    }
}

void CE_MorganaRoom::RefreshTable(bool withRemark) {
    if (withRemark) Remark(L"BB_CE_MORGANAROOM_TABLE_CU_OPEN");
    // The diary and the cube can be dealt with in either order, so whichever comes second shuts
    // the close-up's catcher. ClickDiary and OnItemPickedUp make the same test from their own
    // side.
    if (Flag(kBookRead) && Flag(kCubeTaken)) SetInPlay(this, "CATCHER_TABLE_CU", false);
    if (Flag(kCubeTaken)) HideObject("CE-MorganaRoom_cube_f", 0);
    if (OpenCloseUp(this, kTableCloseUp)) BuildDiary();
}

void CE_MorganaRoom::RefreshChest(bool withRemark) {
    if (withRemark) Remark(L"BB_CE_MORGANAROOM_CHEST_CU_OPEN");
    // The search is unavailable until the cube is in. From then on the stored search result
    // decides: at 0 its catcher is put in play, otherwise it stays off and the hint task is
    // completed.
    SetInPlay(this, "CATHCER_HO", false);
    if (!Flag(kCubeAdded)) return;
    SetInPlay(this, "CATCHER_CHEST_CU", false);
    HideObject("CE-MorganaRoom_closed-chest-patch_f", 0);
    HideObject("CE-MorganaRoom_chest-without-cube_f", 0);
    if (GetGameVarInt(kSearchComplete, 0) == 0)
        SetInPlay(this, "CATHCER_HO", true);
    else
        CompleteHintTask(this, kTaskSearch);
    CloseCloseUpIfOpen(this, kChestCloseUp);
}

void CE_MorganaRoom::RefreshPillow(bool withRemark) {
    if (withRemark) Remark(L"BB_CE_MORGANAROOM_PILLOW_CU_OPEN");
    CloseUpLoaderBase *open = OpenCloseUp(this, kPillowCloseUp);
    // The hole and the handle are hidden first and shown again if the pillow is cut; a handle
    // already taken is then hidden once more. With both flags set the hole remains and the handle
    // does not.
    HideObject("CE-MorganaRoom_pillowhole_f", 0);
    HideObject("CE-MorganaRoom_handle_o", 0);
    if (open) open->HideObject("CE-Morgana-room-PillowsCU_pillow-hole_f", 0);
    if (Flag(kGlassAdded)) {
        ShowObject("CE-MorganaRoom_pillowhole_f", 0);
        ShowObject("CE-MorganaRoom_handle_o", 0);
        if (open) {
            open->HideObject(kGlassAnim, 0);
            SetInPlay(this, "PILLOW_CUT", false);
            open->ShowObject("CE-Morgana-room-PillowsCU_pillow-hole_f", 0);
        }
    }
    if (Flag(kHandleTaken)) {
        HideObject("CE-MorganaRoom_handle_o", 0);
        SetInPlay(this, "CATCHER_PILLOW_CU", false);
        if (open) open->Close();
    }
}

// ---- the diary

void CE_MorganaRoom::DestroyDiary() {
    // Tolerates a book that is already gone, so BuildDiary can call it before each build.
    if (BookTextImg *book = diary.GetLive()) book->Destroy();
    diary = nullptr;
}

void CE_MorganaRoom::BuildDiary() {
    if (BaseGameObj *opened = FindStepObject(this, kPage + "open-diary_f")) {
        // Hidden and at alpha 0, so that ClickDiary can fade the open diary in from nothing.
        opened->SetVisible(false);
        opened->SetAlpha(0);
        opened->SetHitPolygon("-0.304, -1.000, 0.987, -0.173, 0.702, 1.000, -0.977, 0.206");
    }
    // RefreshTable can run while a book exists; removing it first keeps two books from being drawn
    // over each other.
    DestroyDiary();
    auto *book = new BookTextImg(this, "NoteChild", nullptr);
    AddToRender(0, book);
    diary = book;
    // The flag gives the direction: the left corner turns back, the right one forward. Their depth
    // of -1 sets them apart from the pages' texts and pictures at kDiaryDepth.
    for (const auto &[part, next] : {std::pair{"corner-left_f", false}, std::pair{"corner-right_f", true}})
        if (auto *corner = dynamic_cast<Sprite *>(FindStepObject(this, kPage + part))) {
            book->SetPageTurnButton(corner, next);
            corner->mDepth = -1;
        }
    for (const DiaryPicture &picture : kDiaryPictures)
        book->AddImagePart(FindStepObject(this, kPage + picture.part), picture.page, kDiaryDepth);
    for (const DiaryText &line : kDiaryTexts) {
        book->AddTextPart(line.page, line.key, L"FONT_SEGOE_PRINT20", line.size, line.x, line.y, line.width,
                          line.rotation, kDiaryDepth);
        // The text just added is the last part of the book, so this must follow AddTextPart
        // directly, before another part is appended.
        if (auto *text = dynamic_cast<TextML *>(book->mParts.back().second.Get())) {
            text->mAlignment = 0;
            text->SetLetterSpacing(0.5f);
            text->mLineSpacing = line.lineSpacing;
            // The page shows the text when it opens: its alpha stays the book's to set.
            text->SetColor(29, 19, 6, text->mAlpha);
        }
    }
}

// ---- catchers

void CE_MorganaRoom::OnCatcherClick(const std::string &name, bool) {
    if (name == "WINDOW") {
        // Stored before the video, so the terrarium stays broken if the scene is left while it
        // plays. The note is added here and marked new when the monologue closes.
        SetFlag(kBroken);
        Journal::AddNote(kNoteTerrarium, false);
        CompleteHintTask(this, kTaskWindow);
        StartSilentCutScene(this, kTerrariumMonolog, monolog);
    } else if (name == "CATCHER_DOOR") {
        HoMsg::ShowWrongItemRemark(L"BB_CH3_MORGANAROOM_DOOR_IS_CLOSED", 0);
    } else if (name == "CATCHER_MOTHER") {
        SetFlag(kMotherGone);
        StartCutScene(this, kMotherMonolog, monolog,
                      {{L"", 1.0f},
                       {L"TT_CE_MORGANAROOM_MOTHER_SPEAK_1", 22.3f},
                       {L"TT_CE_MORGANAROOM_MOTHER_SPEAK_2", 100.0f}});
    }
}

void CE_MorganaRoom::OnCloseUpCatcherClick(const std::string &name, bool) {
    const std::wstring held = HeldItem(this);
    if (name == "ADD_SPIDER_BUTT") {
        PutInto(kCasketLid);
    } else if (name == "SLAB") {
        ClickSlab();
    } else if (name == "DIARY") {
        ClickDiary();
    } else if (name == "ADD_CUBE") {
        PutInto(kChestLid);
    } else if (name == "CLOSE_SCROL") {
        // Closes the close-up at the end of the open list; back() on an empty list would be
        // undefined, hence the check.
        if (!mOpenCloseUps.empty()) mOpenCloseUps.back()->Close();
    } else if (name == "PILLOW_CUT") {
        // An empty hand gets the click sound as well as the remark from the next line; a wrong
        // item gets no click sound.
        if (held == L"NOTHING") PlaySfx("CE_morgana_room/pillow_click");
        if (held != L"CE-SPLINTER") return AnswerUnusedItem(this, L"BB_CE_MORGANAROOM_PILLOW_CU_NEED_CUT");
        RemoveHeldItem(this);
        SetCursor(L"ANIM_CURSOR_ARROW", 28, 29);
        SetFlag(kGlassAdded);
        CompleteHintTask(this, kTaskPillow);
        PlaySfx("CE_morgana_room/rip_pillow");
        // The refresh waits for the end of the cut, because it hides the glass animation and shows
        // the hole in its place.
        plays.PlayVertexAnim(kGlassAnim, 0, [this] {
            plays.ReturnInput();
            RefreshPillow(false);
        });
    } else if (name == "TAKE_MAT") {
        SetFlag(kMatTaken);
        CompleteHintTask(this, kTaskMat);
        // The mat is taken through a catcher, so it is put into the inventory here; the items in
        // OnItemPickedUp arrive by being picked up.
        if (InventoryPanelBase *panel = GetInventoryPanel()) panel->AddItem(L"CE-MAT", 0, 0, 0, 0, false);
        RefreshTerrarium(false);
    }
}

// One catcher serves two steps: the first click slides the slab with whatever is in the hand, the
// next needs the tweezers. Both animations end in the same callback, and RefreshDoor tells from
// the flags how far the door has come.
void CE_MorganaRoom::ClickSlab() {
    const auto slid = [this] {
        plays.ReturnInput();
        RefreshDoor(false);
    };
    if (!Flag(kSlabOpened)) {
        // Whatever the hand holds: the item stays there.
        if (HeldItem(this) != L"NOTHING")
            if (InventoryPanelBase *panel = GetInventoryPanel()) panel->MarkClickHandled();
        SetFlag(kSlabOpened);
        CompleteHintTask(this, kTaskSlab);
        PlaySfx("CE_morgana_room/door_move");
        plays.PlayVertexAnim(kSlabAnim, 0, slid);
        return;
    }
    if (HeldItem(this) != L"CE-TWEEZERS")
        return AnswerUnusedItem(this, L"BB_CH3_MORGANAROOM_DOOR_ADD_SOMETHING_CU");
    RemoveHeldItem(this);
    SetCursor(L"ANIM_CURSOR_ARROW", 28, 29);
    // Only this flag is stored here. Opening the hall door and setting kDoorOpen are left to
    // RefreshDoor when the animation ends, or to the next entry if it is interrupted.
    SetFlag(kSpringOpened);
    CompleteHintTask(this, kTaskSpring);
    PlaySfx("CE_morgana_room/use_pincers");
    plays.PlayVertexAnim(kSpringAnim, 0, slid);
}

// The closed and the open picture cross-fade over 0.25 s while the book opens. Its own catcher is
// taken out of play so that a second click does not start the fade again.
void CE_MorganaRoom::ClickDiary() {
    FadeStep(this, kPage + "close-diary_f", 0, 0.25f);
    ShowStepObject(this, kPage + "open-diary_f", 0.25f);
    SetInPlay(this, "DIARY", false);
    if (BookTextImg *book = diary.GetLive()) book->Open();
    SetFlag(kBookRead);
    Journal::AddNote(kNoteDiary, true);
    if (Flag(kCubeTaken)) SetInPlay(this, "CATCHER_TABLE_CU", false);
}

// ---- ends of animations, videos and monologues

void CE_MorganaRoom::OnVertexAnimEnd(VertexAnimObj *obj) {
    // plays needs the ends of animations and movies to run the callbacks given to it; without
    // these forwards a step would wait with its input held.
    plays.OnVertexAnimEnd(obj);
}

void CE_MorganaRoom::OnMovieEnd(MovieObj *movie) {
    plays.OnMovieEnd(movie);
}

void CE_MorganaRoom::VideoEnded() {
    // Ending the cut scene leads to the monologue's closing. The refreshes are also made in
    // OnMonologClosing, which covers a monologue that closes before its video ends.
    EndCutScene(monolog);
    RefreshTerrarium(false);
    RefreshDoor(false);
}

void CE_MorganaRoom::OnMonologStarted(int id) {
    // The base class sees every id, including those that this room then ignores.
    HoGameScene::OnMonologStarted(id);
    if (id != kTerrariumMonolog && id != kMotherMonolog) return;
    // Leaves the videos, moved to render layer 1 in Init, visible without the room.
    // OnMonologClosing must reset it or the room would stay hidden.
    HideSceneLayer = true;
    // The video's end ends the monologue that frames it; without the video it ends at once.
    if (id == kTerrariumMonolog) {
        PlaySfx(kStoneSound);
        plays.PlayMovie(kTerrariumVideo, 0, [this] { VideoEnded(); }, false);
    } else {
        PlayVoice(L"Res/Sounds/voices/CE_Other/Morgana_mother's.ogg");
        plays.PlayMovie(kMotherVideo, 0, [this] { VideoEnded(); }, false);
    }
}

void CE_MorganaRoom::OnMonologClosing(int id) {
    if (id != kTerrariumMonolog && id != kMotherMonolog) return;
    // Undoes what OnMonologStarted set up: the room comes back, the video is released over 0.5 s,
    // and the sound or voice is stopped in case it outlasts the monologue.
    HideSceneLayer = false;
    if (id == kTerrariumMonolog) {
        Remark(L"BB_CE_MORGANAROOM_SPIDER_LEAVE");
        Journal::MarkNoteNew(kNoteTerrarium);
        ReleaseMovie(this, kTerrariumVideo, 0.5f);
        StopSfx(kStoneSound);
    } else {
        ReleaseMovie(this, kMotherVideo, 0.5f);
        StopVoice();
    }
    RefreshTerrarium(false);
    RefreshDoor(false);
}

// ---- close-ups and items

void CE_MorganaRoom::OnCloseUpOpened(const std::string &closeUpId) {
    if (closeUpId == kTerrariumCloseUp) {
        RefreshTerrarium(true);
    } else if (closeUpId == kCasketCloseUp) {
        RefreshCasket(true);
        Journal::AddNote(kNoteCasket, true);
    } else if (closeUpId == kDoorCloseUp) {
        RefreshDoor(true);
        // The spring is pulled through the SLAB catcher, so its animation must not hold back the
        // mouse. Done after the refresh, once per opening.
        SetMouseBlockingOf(this, kSpringAnim, false);
    } else if (closeUpId == kTableCloseUp) {
        RefreshTable(true);
    } else if (closeUpId == kChestCloseUp) {
        RefreshChest(true);
    } else if (closeUpId == kPillowCloseUp) {
        RefreshPillow(true);
    }
}

void CE_MorganaRoom::OnCloseUpClosed(const std::string &closeUpId) {
    // Other close-ups keep nothing that needs clearing here. The book is turned back a page before
    // it is destroyed, and the next opening builds a new one.
    if (closeUpId != kTableCloseUp || !diary.GetLive()) return;
    diary.GetLive()->PreviousPage();
    DestroyDiary();
}

void CE_MorganaRoom::OnItemPickedUp(const std::wstring &itemId) {
    if (itemId == L"CE-STONE") {
        SetFlag(kStoneTaken);
        CompleteHintTask(this, kTaskStone);
        RefreshTerrarium(false);
    } else if (itemId == L"CE-MASCOT") {
        SetFlag(kMascotTaken);
        CompleteHintTask(this, kTaskMascot);
        RefreshCasket(false);
    } else if (itemId == L"CE-CUBE") {
        // Makes its two changes directly instead of calling RefreshTable, which would destroy and
        // rebuild the diary while the table's close-up is open.
        SetFlag(kCubeTaken);
        CompleteHintTask(this, kTaskTakeCube);
        HideObject("CE-MorganaRoom_cube_f", 0);
        if (Flag(kBookRead)) SetInPlay(this, "CATCHER_TABLE_CU", false);
    } else if (itemId == L"CE-HANDLE") {
        // The handle ends the pillow's part: the refresh shuts its catcher and closes the
        // close-up.
        SetFlag(kHandleTaken);
        CompleteHintTask(this, kTaskHandle);
        RefreshPillow(false);
    }
}

} // namespace Mire
