/*
 * A minesweeper board stands between the player and a stamped ticket. The constructor makes the
 * chips, animations and buttons first, because scene records then fill them through CreateObject,
 * and Init builds the chips' marks from those records and restores the saved state. A click on a
 * chip goes to OpenCell, which plays the laying animation; its end comes back through OnTimer as
 * an explosion or as a reveal followed by a test of the board. A cleared board leads to
 * StampTicket, and taking the ticket leads to the way out. Input layer 1 holds the player's clicks
 * back while animations and delayed events run, and layer 0 gives them back.
 */
#include "content/minigames_ch1_ch2/SapperMiniGame.h"

#include "content/MiniGameHelpers.h"
#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "media/MireSfxTable.h"
#include "objects/AnimSprite.h"
#include "objects/ObjMouseListener.h"
#include "objects/SceneObjectRecord.h"
#include "objects/Text.h"
#include "platform/KLog.h"
#include "platform/MireString.h"

#include <iterator>

namespace Mire {

namespace {

// In this code the name serves the log line in CreateObject; the sound names spell the same folder
// out themselves, so a change here does not reach them.
const char kScene[] = "CH1-sguare-Minigame-kassa";

// The board's fixed mines, (row, column).
constexpr int kMines[][2] = {{1, 1}, {1, 3}, {3, 1}, {3, 3}, {6, 1}, {1, 6}, {4, 6}, {7, 4}, {2, 8}, {5, 8}};

// Cell centres in scene pixels (x, y): the board is a slanted grid.
// clang-format off
constexpr float kCellCentres[SapperMiniGame::kRows][SapperMiniGame::kColumns][2] = {
    {{298, 83}, {356, 86}, {413, 88}, {471, 90}, {531, 93}, {590, 95}, {650, 96}, {711, 98}, {771, 100}},
    {{287, 132}, {342, 135}, {400, 138}, {459, 142}, {518, 144}, {578, 147}, {637, 149}, {698, 152}, {759, 153}},
    {{273, 180}, {330, 183}, {386, 187}, {446, 191}, {505, 194}, {564, 199}, {624, 201}, {686, 204}, {746, 206}},
    {{259, 228}, {316, 232}, {373, 236}, {432, 241}, {490, 245}, {550, 249}, {611, 253}, {673, 257}, {732, 260}},
    {{246, 276}, {302, 281}, {360, 286}, {419, 292}, {477, 296}, {537, 300}, {598, 305}, {659, 309}, {720, 312}},
    {{232, 324}, {289, 330}, {347, 335}, {406, 340}, {464, 345}, {524, 351}, {584, 357}, {646, 362}, {706, 365}},
    {{219, 372}, {275, 378}, {333, 384}, {393, 390}, {450, 395}, {511, 402}, {571, 408}, {633, 414}, {693, 418}},
    {{204, 419}, {261, 426}, {318, 433}, {378, 439}, {435, 446}, {495, 453}, {557, 459}, {618, 465}, {679, 471}},
    {{189, 467}, {246, 473}, {303, 481}, {362, 487}, {421, 494}, {480, 503}, {541, 510}, {603, 516}, {664, 523}},
};
// clang-format on

// Where the blank ticket does not go: the board, in scene pixels.
const std::vector<Vec2> kBoardPolygon = {{288, 45}, {154, 470}, {733, 530}, {864, 64}};

// The usual order is not started (2), in play (0), stamped (4), solved (1). The values go through
// SetGameState and are read back in Init, so renumbering them would change the meaning of a stored
// state.
constexpr int kStateInPlay = 0, kStateSolved = 1, kStateNotStarted = 2, kStateStamped = 4;
// The bonus menu replays mini-games in this save slot: no items change hands there.
constexpr int kReplaySlot = 3;

// Events of SapperMiniGame::OnTimer. Some also arrive by direct call: CellAnim::OnFinished raises
// kEventExplode or kEventCellLaid, and the board test raises kEventBoardDone.
enum Event {
    kEventTicketTaken = 0,
    kEventLeave = 1,
    kEventExplode = 2,
    kEventExplosionOver = 3,
    kEventCellLaid = 4,
    kEventRestart = 6,
    kEventTestBoard = 7,
    kEventBoardDone = 8,
};

// Timer events of a cross-fade pass.
enum FadeEvent { kFadeStep = 0, kFadeEnd = 2, kFadeShowFirst = 3 };

// Away from everything until a scene-file record places it.
constexpr float kOutOfReach = -5000;

bool NameHas(const std::string &name, const char *part) {
    return name.find(part) != std::string::npos;
}

} // namespace

// ---- pieces

class SapperMiniGame::SapperCell : public AnimSprite, public ObjMouseListener {
public:
    // Just the place on the board is known at this point. Picture, size and position wait for
    // Build, because the templates come from scene records that are read after the constructor has
    // run.
    SapperCell(SapperMiniGame *owner, int cellRow, int cellColumn)
        : AnimSprite(owner), game(owner), column(cellColumn), row(cellRow),
          index(cellRow * kColumns + cellColumn) {
        SetPos(kOutOfReach, 0);
        SetMouseListener(this);
        SetMouseBlocking(true);
    }

    // Needs the templates, so Init calls it after the records are in and before the templates are
    // hidden. One mark is made per template in the same order, which lets the template constants
    // index the marks too. A missing template still gets a mark without a picture, so the indices
    // do not shift.
    void Build() {
        PlaceFromTemplate(game->chipTemplate.GetLive());
        marks.clear();
        for (const ObjHandle<AnimSprite> &source : game->templates) {
            auto *mark = new AnimSprite(game);
            game->AddToRender(0, mark);
            if (AnimSprite *tmpl = source.GetLive()) {
                mark->SetStaticImage(tmpl->GetImageId());
                mark->SetSize(tmpl->mWidth, tmpl->mHeight);
                mark->SetLayer(tmpl->mLayer);
            }
            mark->SetAlpha(0);
            mark->SetPos(mX, mY);
            marks.push_back(mark);
        }
        // A slight tilt that differs from chip to chip, from 0 at row 0, column 0 up to (8 + 64) /
        // 360 = 0.2 at row 8, column 8.
        marks[kLaidMark]->SetRotation(float(column + 8 * row) / 360.0f);
    }

    // The position comes from the table even without a template; a missing template costs the chip
    // its picture, size and layer.
    void PlaceFromTemplate(AnimSprite *tmpl) {
        SetPos(kCellCentres[row][column][0], kCellCentres[row][column][1]);
        if (tmpl) {
            SetSize(tmpl->mWidth, tmpl->mHeight);
            SetLayer(tmpl->mLayer);
            SetStaticImage(tmpl->GetImageId());
        }
        // The turn grows down the slanted board: 0 in the top row, 8 * 0.74 = 5.92 in the bottom
        // one.
        SetRotation(row * 0.74f);
    }

    // Replaces all flags at once, but isMine is just ever raised here, not lowered. ResetBoard
    // therefore clears isMine itself before it lays the mines.
    void SetFlags(int value) {
        flags = value;
        if (value & kMine) isMine = true;
    }

    // Picks the mark to show once the chip is open: 0 keeps the plain laid mark, 1 is violet, 2
    // and 3 are orange, 4 and more are green.
    void SetNeighbourCount(int count) {
        neighbourMines = count;
        picture = count == 0 ? kLaidMark : count == 1 ? kVioletStar : count <= 3 ? kOrangeStar : kGreenStar;
    }

    // Resets the look and the opened state; flags, isMine and visited are left to ResetBoard.
    void ResetLook() {
        for (AnimSprite *mark : marks)
            mark->SetAlpha(0);
        SetAlpha(255);
        opened = false;
    }

    // Null for an index out of range, and for every index before Build has filled the marks.
    AnimSprite *Mark(int which) const {
        return which >= 0 && which < int(marks.size()) ? marks[which] : nullptr;
    }
    void FadeMark(int which, int alpha, float seconds) {
        if (AnimSprite *mark = Mark(which)) mark->FadeTo(alpha, seconds, 0);
    }

    // The left button on a flagged chip takes the flag off and does not open the chip, so a flag
    // guards against a slip and opening takes a second click.
    void OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) override {
        if (clickCount != 1) return;
        if (button == 0) {
            if (flags & kFlagged)
                game->TakeFlag(this);
            else if (flags & kClosed)
                game->OpenCell(this);
        } else if (button == 1) {
            // A reveal that spreads over a flagged chip clears kClosed but not kFlagged. The
            // removal therefore asks for the flag alone, and such a flag can still be taken off.
            if ((flags & kClosed) && !(flags & kFlagged))
                game->PutFlag(this);
            else if (flags & kFlagged)
                game->TakeFlag(this);
        }
    }
    void OnMouseEnter(BaseGameObj *) override { SetAdditive(true); }
    void OnMouseLeave(BaseGameObj *) override { SetAdditive(false); }

    SapperMiniGame *game;
    bool isMine = false;
    // Keeps RevealFrom from entering a chip twice; cleared by ResetBoard.
    bool visited = false;
    // Set by RevealFrom; kEventCellLaid shows the picture of the chips that have it.
    bool opened = false;
    int neighbourMines = 0;
    int picture = kLaidMark;
    int column, row, index;
    int flags = kClosed;
    // The scene owns the marks; they live as long as the cell.
    std::vector<AnimSprite *> marks;
};

// Cross-fades a row of scene objects, one per frame, by its own timers, forward and on request
// back again. It is itself invisible and acts as the parent of the frame objects. Play holds the
// input on layer 1 until the last pass ends, and then OnFinished runs.
class SapperMiniGame::FadeAnimation : public BaseGameObj {
public:
    FadeAnimation(SapperMiniGame *owner, int frameCount) : BaseGameObj(owner), game(owner) {
        Setup(0, 0, 0, 1, 1);
        mVisible = false;
        SetFrameCount(frameCount);
    }

    // Drops all slots without detaching what they held, so it belongs before the first SetFrame.
    void SetFrameCount(int count) { frames.assign(size_t(count), Frame{}); }
    int FrameCount() const { return int(frames.size()); }

    // An index out of range is ignored. A null object empties the slot, and Play then refuses to
    // start until the slot is filled again.
    void SetFrame(BaseGameObj *object, int index, float seconds) {
        if (index < 0 || index >= int(frames.size())) return;
        Frame &frame = frames[size_t(index)];
        // The object this slot held before no longer follows the animation.
        if (BaseGameObj *old = frame.object.Get(); old && old != object && old->mParent == this)
            old->DetachFromParent();
        frame.object = object;
        frame.seconds = seconds;
        if (object && object->mParent != this) Attach(object);
    }

    // Moves the parent alone. The frames are detached first and attached again afterwards, which
    // works out new offsets; otherwise they would be carried along with the move.
    void Relocate(float x, float y) {
        for (Frame &frame : frames)
            if (BaseGameObj *object = frame.object.Get()) object->DetachFromParent();
        SetPos(x, y);
        for (Frame &frame : frames)
            if (BaseGameObj *object = frame.object.Get()) Attach(object);
    }

    void SetFramePos(int index, float x, float y) {
        BaseGameObj *object = FrameObject(index);
        if (!object) return;
        // A child keeps its offset to the parent: it follows at its new place.
        const bool child = object->mParent == this;
        if (child) object->DetachFromParent();
        object->SetPos(x, y);
        if (child) Attach(object);
    }

    // Since nothing is visible afterwards, the next Play has to show the first frame before it can
    // fade on from it, hence the flag.
    void HideAll(float seconds) {
        for (Frame &frame : frames)
            if (BaseGameObj *object = frame.object.Get()) object->FadeTo(0, seconds, 0);
        showFirstOnStart = true;
    }

    // Hides the frames after the first. With 0 the first is made fully visible; with another value
    // its alpha stays as it is.
    void ResetFrames(int which) {
        if (frames.empty()) return;
        for (size_t i = 0; i < frames.size(); ++i) {
            BaseGameObj *object = frames[i].object.Get();
            if (!object) continue;
            if (i > 0)
                object->SetAlpha(0);
            else if (which == 0)
                object->SetAlpha(255);
        }
    }

    // The length of one forward pass that starts from a visible first frame: three frames of 0.15
    // s give 0.45 s. Showing the first frame beforehand and playing back come on top.
    float GetTotalTime() const {
        float total = 0;
        for (const Frame &frame : frames)
            total += frame.seconds;
        return total;
    }

    // With an empty slot nothing starts: the input layer stays as it was and OnFinished does not
    // come.
    void Play(bool playBack) {
        if (frames.empty()) return;
        for (const Frame &frame : frames)
            if (!frame.object.Get()) return;
        direction = 0;
        started = true;
        playBackPending = playBack;
        current = 0;
        game->SetInputLayer(1);
        // The first event is handled at once by direct call; the later ones come by timer.
        OnTimer(showFirstOnStart ? kFadeShowFirst : kFadeStep);
    }

    void OnTimer(int timerId) override {
        const unsigned count = unsigned(frames.size());
        switch (timerId) {
        // Forward with three frames: current goes to 1 (frame 0 out, 1 in), to 2 (1 out, 2 in),
        // then to 3, where nothing is left to fade and the end is timed. Backward, current runs
        // from 2 down to 0 in the same way.
        case kFadeStep:
            if (direction == 0) {
                ++current;
                if (current < count) {
                    FadeFrame(current - 1, 0);
                    FadeFrame(current, 255);
                }
                // Here the delay comes first and the event second, the reverse of the scene's own
                // SetTimer calls further down. The wait is the time of the frame that is leaving,
                // or of the last frame before the end.
                SetTimer(frames[current - 1].seconds, current < count ? kFadeStep : kFadeEnd);
            } else {
                if (current > 0 && current < count) {
                    FadeFrame(current, 0);
                    FadeFrame(current - 1, 255);
                    SetTimer(frames[current].seconds, kFadeStep);
                    --current;
                } else {
                    SetTimer(frames.empty() ? 0 : frames[0].seconds, kFadeEnd);
                }
            }
            break;
        // Shows the frame at current without a fade and holds it for its time. This opens a pass
        // from hidden frames and also the way back, where current is the last frame.
        case kFadeShowFirst:
            if (current < count) {
                SetTimer(frames[current].seconds, kFadeStep);
                if (BaseGameObj *object = FrameObject(int(current))) object->SetAlpha(255);
            }
            break;
        case kFadeEnd:
            // The end of the forward pass turns round once. Clearing playBackPending makes the
            // next kFadeEnd the real end; the lever with its two frames of 0.1 s takes 0.2 s there
            // and 0.3 s back.
            if (playBackPending) {
                if (direction == 1) {
                    direction = 0;
                    current = 0;
                } else {
                    direction = 1;
                    current = count - 1;
                }
                playBackPending = false;
                OnTimer(kFadeShowFirst);
                break;
            }
            // The input is released before OnFinished, so an override can block it again, as the
            // explosion does.
            if (started) game->SetInputLayer(0);
            OnFinished();
            break;
        default:
            break;
        }
    }

    virtual void OnFinished() {}

    BaseGameObj *FrameObject(int index) const {
        return index >= 0 && index < int(frames.size()) ? frames[size_t(index)].object.Get() : nullptr;
    }

protected:
    struct Frame {
        ObjHandle<BaseGameObj> object;
        float seconds = 0;
    };

    // The scene position is converted to the parent's space, so the object stays where it is on
    // the screen when it becomes a child.
    void Attach(BaseGameObj *object) {
        const Vec2 local = SceneToLocal(object->mX, object->mY);
        object->AttachToParent(this, false, false, false, false, local.x, local.y);
    }
    // Both sides of a cross-fade go through here, and each fades over the seconds of its own slot.
    void FadeFrame(unsigned index, int alpha) {
        if (BaseGameObj *object = FrameObject(int(index))) object->FadeTo(alpha, frames[index].seconds, 0);
    }

    SapperMiniGame *game;
    std::vector<Frame> frames;
    // The frame now shown; it equals the frame count while the forward pass waits for its end.
    unsigned current = 0;
    int direction = 0;
    bool started = false;
    bool playBackPending = false;

public:
    // HideAll and OpenCell set it, and it stays set, so later plays also begin by showing the
    // first frame.
    bool showFirstOnStart = false;
};

// The laying of a chip in four frames: the chip itself, two moving pictures from the scene
// records, and the chip's laid mark. Slots 0 and 3 are lent for one play, while 1 and 2 stay and
// are moved from chip to chip.
class SapperMiniGame::CellAnim : public FadeAnimation {
public:
    explicit CellAnim(SapperMiniGame *owner) : FadeAnimation(owner, 4) {}

    void OnFinished() override {
        // The chip and its mark are given back before the game reacts, so the next Relocate does
        // not touch them. Until OpenCell fills the two slots again, Play does nothing.
        for (int index : {0, 3}) {
            if (BaseGameObj *object = FrameObject(index)) object->DetachFromParent();
            frames[size_t(index)].object.Reset();
        }
        if (cell) game->OnTimer(cell->isMine ? kEventExplode : kEventCellLaid);
    }

    SapperCell *cell = nullptr;
};

// A button that passes its click to a member function of the game. The cast relies on the base
// handing its callback this same object.
class SapperMiniGame::ActionObj : public MiniGameActionObj {
public:
    using Handler = void (SapperMiniGame::*)(ActionObj *);

    ActionObj(SapperMiniGame *game, bool isActive, bool withTakeCursor, Handler handler)
        : MiniGameActionObj(game, [game, handler](MiniGameActionObj *obj) {
              (game->*handler)(static_cast<ActionObj *>(obj));
          }) {
        SetTakeCursor(withTakeCursor);
        SetActive(isActive);
    }
};

// The area where the blank ticket goes in. It exists while the game is not started, and a
// successful use removes it.
class SapperMiniGame::ApplyObj : public MiniGameApplyObj {
public:
    explicit ApplyObj(SapperMiniGame *owner) : MiniGameApplyObj(owner), game(owner) {}

    void OnMouseDown(BaseGameObj *, float x, float y, int button, int clickCount) override {
        if (!IsSingleLeftClick(button, clickCount)) return;
        InventoryPanelBase *panel = game->GetInventoryPanel();
        // Without a panel the hand counts as empty, so the TICKET branch below can use the panel
        // without a test.
        const std::wstring held = panel ? panel->GetHeldItemId() : std::wstring(L"NOTHING");
        // The board is tested first: over it even the right item earns just a remark.
        if (IsInsidePolygon(kBoardPolygon, x, y)) {
            if (held == L"NOTHING")
                HoMsg::ShowWrongItemRemark(L"bb_sapper_minigame_i_dont_know", 0);
            else
                HoMsg::ShowText(L"bb_you_must_try_something_else", 0);
            return;
        }
        if (held == L"TICKET") {
            panel->RemoveHeldItem();
            game->InsertTicket();
            // Last, since the object removes itself here and its members must not be used
            // afterwards.
            Destroy();
        } else if (held == L"NOTHING") {
            HoMsg::ShowWrongItemRemark(L"bb_sapper_minigame_need_blank_for_ticket_here", 0);
        } else {
            HoMsg::ShowText(L"bb_you_must_try_something_else", 0);
        }
    }
    void OnMouseEnter(BaseGameObj *) override { ShowWorkCursor(game); }
    void OnMouseLeave(BaseGameObj *) override { ShowArrowCursor(game); }

    SapperMiniGame *game;
};

// ---- the game

SapperMiniGame::SapperMiniGame(QuibApp *app, const std::string &parentSceneId)
    : MiniGameSceneBase(app, parentSceneId, true) {
    // The grid is indexed by row, then column. The chips are pointers to objects added to the
    // scene, so GetCell hands them out without giving up ownership.
    grid.resize(kRows);
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            auto *cell = new SapperCell(this, row, column);
            AddToRender(0, cell);
            grid[size_t(row)].push_back(cell);
        }
    // The animations must exist before the records are read, because CreateObject puts the
    // pictures into their slots. The frame counts given here also bound the frame digits it
    // accepts.
    auto *laying = new CellAnim(this);
    AddToRender(0, laying);
    cellAnim = laying;
    auto *handle = new FadeAnimation(this, 3);
    AddToRender(0, handle);
    handleAnim = handle;
    auto *lever = new FadeAnimation(this, 2);
    AddToRender(0, lever);
    leverAnim = lever;

    // In the scene from the start, out of reach until their records place them.
    const auto makeButton = [this](bool isActive, bool take, ActionObj::Handler onClick) {
        auto *button = new ActionObj(this, isActive, take, onClick);
        button->SetPos(kOutOfReach, 0);
        AddToRender(0, button);
        return button;
    };
    // The ticket starts inactive and can be clicked once StampTicket, or Init in the stamped
    // state, activates it. Init switches the stamp button off.
    resetButton = makeButton(true, false, &SapperMiniGame::OnResetPressed);
    ticket = makeButton(false, true, &SapperMiniGame::OnTicketTaken);
    stampButton = makeButton(true, false, &SapperMiniGame::StampTicket);
}

SapperMiniGame::~SapperMiniGame() = default;

// Sorts the records by parts of their names into templates, animation frames and buttons; names
// that match nothing go to the base class. The ticket's record makes no new sprite, it places the
// button made in the constructor.
BaseGameObj *SapperMiniGame::CreateObject(const std::string &id, const SceneObjectRecord &record) {
    if (NameHas(id, "_bilet_f")) {
        ActionObj *piece = ticket.GetLive();
        if (piece) piece->ApplyRecord(record);
        return piece;
    }
    // The first part the name contains decides, in this order.
    enum Kind { kChip, kTemplate, kLayingFrame, kHandleFrame, kLeverFrame, kExample };
    // The index is read by kind: a template slot, a fixed frame number for the laying pictures, or
    // for handle and lever the place of the frame digit in the name.
    const struct {
        const char *part;
        Kind kind;
        int index;
    } parts[] = {{"_fishka_a", kChip, 0},
                 {"tochka_a", kTemplate, kMineDot},
                 {"fishkpologen2_a", kLayingFrame, 1},
                 {"fishkpologen3_a", kLayingFrame, 2},
                 {"fishkpologen4_a", kTemplate, kLaidMark},
                 {"flag_a", kTemplate, kFlagMark},
                 {"zvezdafiolet_a", kTemplate, kVioletStar},
                 {"zvezdaorang_a", kTemplate, kOrangeStar},
                 {"zvezdazelen_a", kTemplate, kGreenStar},
                 // The frame number stands that many characters from the end of the name.
                 {"_ruchka", kHandleFrame, 10},
                 {"_reset", kLeverFrame, 3},
                 {"primertext_f", kExample, 0}};
    for (const auto &part : parts) {
        if (!NameHas(id, part.part)) continue;
        AnimSprite *sprite = CreateAnimSpriteFromDesc(this, record);
        switch (part.kind) {
        case kChip:
            chipTemplate = sprite;
            break;
        case kTemplate:
            templates[size_t(part.index)] = sprite;
            break;
        case kLayingFrame:
            if (CellAnim *laying = cellAnim.GetLive()) laying->SetFrame(sprite, part.index, 0.1f);
            break;
        case kHandleFrame:
        case kLeverFrame: {
            const bool handle = part.kind == kHandleFrame;
            const int frame = GetIndexFromNameEnd(id, part.index);
            FadeAnimation *animation = (handle ? handleAnim : leverAnim).GetLive();
            if (animation && (frame < 0 || frame >= animation->FrameCount())) {
                // A frame digit the animation has no place for is a fault of the folder: the record
                // stays a plain picture and works nothing.
                KLog::write("%s: the record \"%s\" names no frame of the %s", kScene, id.c_str(),
                            handle ? "handle" : "lever");
                return sprite;
            }
            // The first frame's record also places the invisible button that works it.
            ActionObj *spot = (handle ? stampButton : resetButton).GetLive();
            if (spot && frame == 0) spot->PlaceAsHotSpot(record);
            if (animation) animation->SetFrame(sprite, frame, handle ? 0.15f : 0.1f);
            break;
        }
        case kExample:
            example = sprite;
            break;
        }
        return sprite;
    }
    return MiniGameSceneBase::CreateObject(id, record);
}

// The order matters: Build copies the templates before they are hidden, ResetBoard lays the mines
// after the marks exist, and the saved state comes last because it changes the look that these
// steps set up.
void SapperMiniGame::Init() {
    MiniGameSceneBase::Init();
    PlayAmbientMusic(L"Res/Sounds/Music/CH1-Square_amb.ogg", true);
    if (TextML *caption = GetTipText()) {
        caption->SetFont(L"FONT_Arial16Italics", 14);
        caption->SetTextKey(L"CH1-sapper-minigame");
    }

    auto *boom = new AnimSprite(this);
    boom->Setup(10, 0, 0, 170, 172);
    AddToRender(0, boom);
    explosion = boom;
    auto *text = new Text(this);
    text->Setup(3, 229, 151, 100, 30);
    AddToRender(0, text);
    text->SetColor(12, 12, 12, 255);
    text->SetRotation(7.9f);
    text->SetFont(L"FONT_SUMMERTIME36", 29);
    text->SetLetterSpacing(6);
    counter = text;
    // The 10 is the number of entries in kMines. It is written out here, in OnResetPressed and in
    // kEventRestart, so a change of the mine list has to reach all three.
    SetMinesLeft(10);

    for (auto &line : grid)
        for (SapperCell *cell : line)
            cell->Build();
    for (ObjHandle<AnimSprite> &tmpl : templates)
        if (AnimSprite *sprite = tmpl.GetLive()) sprite->SetVisible(false);
    if (CellAnim *laying = cellAnim.GetLive()) laying->HideAll(0);
    if (FadeAnimation *handle = handleAnim.GetLive()) {
        handle->HideAll(0);
        handle->ResetFrames(0);
    }
    if (FadeAnimation *lever = leverAnim.GetLive()) lever->ResetFrames(1);
    if (ActionObj *stamp = stampButton.GetLive()) stamp->SetActive(false);
    ResetBoard();

    // A game saved in play takes the default branch and starts on the fresh board from ResetBoard;
    // opened chips are not brought back.
    switch (GetGameState()) {
    case kStateNotStarted:
        for (BaseGameObj *obj :
             {static_cast<BaseGameObj *>(ticket.GetLive()), static_cast<BaseGameObj *>(example.GetLive()),
              static_cast<BaseGameObj *>(counter.GetLive())})
            if (obj) obj->SetAlpha(0);
        applyObj = new ApplyObj(this);
        break;
    // Restores what StampTicket and ShowBoardDone leave behind, without the stamp sound and
    // without setting the state again.
    case kStateStamped:
        if (ActionObj *piece = ticket.GetLive()) piece->SetActive(true);
        if (ActionObj *stamp = stampButton.GetLive()) stamp->SetActive(false);
        ShowBoardDone();
        HoMsg::ShowText(L"bb_sapper_minigame_i_can_take_ticket", 0);
        break;
    case kStateSolved:
        SetInputLayer(1);
        if (ActionObj *piece = ticket.GetLive()) piece->SetAlpha(0);
        SetTimer(kEventLeave, 0.2);
        break;
    default:
        break;
    }
}

// The way from not started to in play: it fades in what Init had hidden for that state. The caller
// takes the blank out of the hand and removes the drop area.
void SapperMiniGame::InsertTicket() {
    CompleteHintTask(this, 42);
    if (ActionObj *piece = ticket.GetLive()) piece->FadeTo(255, 0.4f, 0);
    if (AnimSprite *picture = example.GetLive()) picture->FadeTo(255, 0.6f, 0);
    if (Text *text = counter.GetLive()) text->FadeTo(255, 0.5f, 0);
    SetGameState(kStateInPlay);
    PlaySfx("CH1-sguare-Minigame-kassa/card_insert");
    SetGameVarInt(L"CH1_SAPPER_TICKET_PLACED", 1);
}

// Changes the display alone; ShowBoardDone uses it to show 0 while minesLeft keeps its value.
void SapperMiniGame::ShowMinesLeft(int count) {
    if (Text *text = counter.GetLive()) text->SetText(FormatString(L"%d", count));
}

void SapperMiniGame::SetMinesLeft(int count) {
    minesLeft = count;
    ShowMinesLeft(count);
}

// The counter shows the mines that have no flag yet. From 10, a flag at row 1, column 1 gives 9,
// while a flag at row 0, column 0, which is no mine, leaves the number alone.
void SapperMiniGame::PutFlag(SapperCell *cell) {
    cell->flags |= kFlagged;
    cell->FadeMark(kFlagMark, 255, 0.2f);
    if (cell->isMine) SetMinesLeft(minesLeft - 1);
}

// Mirrors PutFlag and does not test for a flag, so it must be called for flagged chips; otherwise
// the counter would rise too far.
void SapperMiniGame::TakeFlag(SapperCell *cell) {
    if (cell->isMine) SetMinesLeft(minesLeft + 1);
    cell->flags &= ~kFlagged;
    cell->FadeMark(kFlagMark, 0, 0.2f);
}

void SapperMiniGame::OpenCell(SapperCell *cell) {
    // A cleared board waits for its stamp: no chip (a mine least of all) opens any more.
    if (IsBoardCleared()) return;
    // The test of the board that the last reveal asked for would count this chip before it is laid; the
    // chip's own reveal tests the board again.
    KillTimer(kEventTestBoard);
    PlaySfx("CH1-sguare-Minigame-kassa/step_mg");
    // Cleared before the animation runs, so a further click on this chip finds nothing to open.
    cell->flags &= ~kClosed;
    CellAnim *laying = cellAnim.GetLive();
    if (!laying) return;
    AnimSprite *laid = cell->Mark(kLaidMark);
    if (laid) {
        laying->SetFramePos(1, laid->mX, laid->mY);
        laying->SetFramePos(2, laid->mX, laid->mY);
    }
    // Slots 0 and 3 are still empty here, so the move concerns the two pictures alone; the chip
    // and its mark join afterwards at their own places.
    laying->Relocate(cell->mX, cell->mY);
    laying->SetFrame(cell, 0, 0.1f);
    laying->SetFrame(laid, 3, 0.1f);
    laying->showFirstOnStart = true;
    laying->Play(false);
    // In time although Play has begun: the cell is read when the last timer ends the animation. It
    // stays set afterwards, and OnTimer takes the chip to reveal or blow up from it.
    laying->cell = cell;
}

// Works in three passes: clear every chip, lay the mines, then count neighbours, since a count is
// right only with all mines in place. The mine counter is not touched; callers set it themselves.
void SapperMiniGame::ResetBoard() {
    boardDone = false;
    for (auto &line : grid)
        for (SapperCell *cell : line) {
            cell->isMine = false;
            cell->visited = false;
            cell->ResetLook();
            cell->flags = kClosed;
        }
    for (const auto &mine : kMines)
        grid[size_t(mine[0])][size_t(mine[1])]->SetFlags(kClosed | kMine);
    for (auto &line : grid)
        for (SapperCell *cell : line)
            cell->SetNeighbourCount(CountNeighbourMines(cell->row, cell->column));
}

// Outside the board the answer is 100, neither 0 nor 1, so the comparison with 1 in
// CountNeighbourMines skips the border.
int SapperMiniGame::MineAt(int row, int column) const {
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return 100;
    return grid[size_t(row)][size_t(column)]->isMine ? 1 : 0;
}

// Looks at all eight neighbours. Row 2, column 2 touches the mines (1, 1), (1, 3), (3, 1) and (3,
// 3), which gives 4 and the green star.
int SapperMiniGame::CountNeighbourMines(int row, int column) const {
    int count = 0;
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc)
            if ((dr != 0 || dc != 0) && MineAt(row + dr, column + dc) == 1) ++count;
    return count;
}

// Takes the column first, unlike GetCell. Spreads from chips without neighbouring mines, so it
// cannot run onto a mine when it starts beside none. From row 0, column 8 (count 0) it opens (0,
// 7) and (1, 8), which count 1 each and stop it; the diagonal (1, 7) stays closed.
void SapperMiniGame::RevealFrom(int column, int row) {
    SapperCell *cell = GetCell(row, column);
    if (!cell) return;
    // Set before the recursion, or two empty neighbours would call each other without end.
    cell->visited = true;
    cell->flags &= ~kClosed;
    cell->opened = true;
    cell->FadeTo(0, 0.2f, 0);
    cell->FadeMark(kLaidMark, 255, 0.2f);
    if (cell->neighbourMines > 0) return;
    const int steps[][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}}; // right, below, left, above
    for (const auto &step : steps) {
        SapperCell *next = GetCell(row + step[1], column + step[0]);
        if (next && !next->visited) RevealFrom(next->column, next->row);
    }
}

// Every chip that is no mine must be open. Flags play no part, so the board can be cleared without
// placing one.
bool SapperMiniGame::IsBoardCleared() const {
    for (const auto &line : grid)
        for (const SapperCell *cell : line)
            if ((cell->flags & kClosed) && !(cell->flags & kMine)) return false;
    return true;
}

void SapperMiniGame::OnResetPressed(ActionObj *) {
    // The lever moves there and back for show and blocks the input meanwhile; the board below is
    // reset at once, without waiting for it.
    if (FadeAnimation *lever = leverAnim.GetLive()) {
        lever->ResetFrames(1);
        lever->Play(true);
    }
    ResetBoard();
    SetMinesLeft(10);
}

// Called by kEventBoardDone with a null argument, so the parameter must stay unused. In the replay
// slot it goes straight to the way out, leaving state and ticket alone.
void SapperMiniGame::StampTicket(ActionObj *) {
    if (Profile::GetInstance()->GetSaveSlot() == kReplaySlot) {
        SetInputLayer(1);
        SetTimer(kEventLeave, 0.2);
        return;
    }
    PlaySfx("CH1-sguare-Minigame-kassa/ticket_stamp");
    SetGameState(kStateStamped);
    ActionObj *piece = ticket.GetLive();
    if (piece) piece->SetActive(true);
    if (ActionObj *stamp = stampButton.GetLive()) stamp->SetActive(false);
    HoMsg::ShowText(L"bb_sapper_minigame_i_can_take_ticket", 0);
    if (piece) piece->SetAdditive(true);
}

void SapperMiniGame::OnTicketTaken(ActionObj *) {
    if (ActionObj *stamp = stampButton.GetLive()) stamp->SetActive(false);
    if (ActionObj *piece = ticket.GetLive()) {
        piece->SetActive(false);
        piece->FadeTo(0, 0.7f, 0);
    }
    if (InventoryPanelBase *panel = GetInventoryPanel()) panel->AddItem(L"TICKETFULL", 0, 0, 0, 0, false);
    // The game counts as solved together with the item it gave: a save made before the way out must not
    // offer the stamped ticket a second time.
    SetGameState(kStateSolved);
    SetInputLayer(1);
    CompleteHintTask(this, 43);
    // The input stays blocked until the scene is left: 1.5 s here and 1.9 s more in
    // kEventTicketTaken, 3.4 s in all.
    SetTimer(kEventTicketTaken, 1.5);
}

// Changes the look of the closed chips but not their flags. That is enough, because
// kEventBoardDone finishes the board without testing it.
void SapperMiniGame::Skip() {
    MiniGameSceneBase::Skip();
    SetInputLayer(1);
    if (FadeAnimation *handle = handleAnim.GetLive()) handle->Play(true);
    for (auto &line : grid)
        for (SapperCell *cell : line)
            if ((cell->flags & kClosed) && !cell->isMine) cell->FadeMark(kLaidMark, 255, 0.2f);
    SetTimer(kEventBoardDone, 0.2);
    SetInputLayerDelayed(0, 0.21);
}

// The final look, shared by a finished board and a restored stamped one. It relies on isMine, so
// ResetBoard must have run. With the mouse off, chips and flags can no longer change.
void SapperMiniGame::ShowBoardDone() {
    if (ActionObj *reset = resetButton.GetLive()) reset->SetActive(false);
    ShowMinesLeft(0);
    for (auto &line : grid)
        for (SapperCell *cell : line) {
            if (cell->isMine) cell->FadeMark(kFlagMark, 255, 0.2f);
            cell->SetMouseEnabled(false);
        }
}

void SapperMiniGame::OnTimer(int timerId) {
    SapperCell *cell = nullptr;
    if (CellAnim *laying = cellAnim.GetLive()) cell = laying->cell;
    switch (timerId) {
    case kEventTicketTaken:
        SetGameState(kStateSolved);
        SetTimer(kEventLeave, 1.9);
        break;
    case kEventLeave:
        LeaveThroughBackCatcher(this);
        break;
    // A mine leads through three timed steps: the explosion plays for its own length, then the
    // dots fade, and 1.3 s later the board is reset and the input released.
    case kEventExplode:
        SetInputLayer(1);
        for (const auto &mine : kMines)
            grid[size_t(mine[0])][size_t(mine[1])]->FadeMark(kMineDot, 255, 0.2f);
        if (AnimSprite *boom = explosion.GetLive()) {
            if (cell) boom->SetPos(cell->mX, cell->mY);
            PlaySfx("CH1-sguare-Minigame-kassa/explosion");
            boom->SetAnimation(L"ANIM_BOOM", true);
            boom->SetAlpha(255);
            SetTimer(kEventExplosionOver, boom->GetAnimationLength());
        }
        break;
    case kEventExplosionOver:
        if (AnimSprite *boom = explosion.GetLive()) boom->FadeTo(0, 0.1f, 0);
        for (const auto &mine : kMines)
            grid[size_t(mine[0])][size_t(mine[1])]->FadeMark(kMineDot, 0, 0.3f);
        SetTimer(kEventRestart, 1.3);
        break;
    case kEventCellLaid:
        if (cell) RevealFrom(cell->column, cell->row);
        // Goes over the whole board because one reveal may have opened many chips; those opened
        // earlier just fade to the alpha they already have.
        for (auto &line : grid)
            for (SapperCell *each : line)
                if (each->opened) each->FadeMark(each->picture, 255, 0.2f);
        // Delayed by the 0.2 s the reveal's fades take; OpenCell cancels it if the player is
        // quicker.
        SetTimer(kEventTestBoard, 0.2);
        break;
    case kEventRestart:
        SetMinesLeft(10);
        ResetBoard();
        SetInputLayerDelayed(0, 0.2);
        break;
    case kEventTestBoard:
        if (IsBoardCleared()) OnTimer(kEventBoardDone);
        break;
    case kEventBoardDone:
        // Once a board: the skip and the last reveal may both ask for it.
        if (boardDone) break;
        boardDone = true;
        StampTicket(nullptr);
        ShowBoardDone();
        break;
    default:
        break;
    }
}

// The bounds check lets RevealFrom step over the edge of the board and simply get null.
SapperMiniGame::SapperCell *SapperMiniGame::GetCell(int row, int column) const {
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns || grid.empty()) return nullptr;
    return grid[size_t(row)][size_t(column)];
}

AnimSprite *SapperMiniGame::GetCellSprite(int row, int column) const {
    return GetCell(row, column);
}

// Outside the board this is 0, the same value as for an open chip that is no mine and has no flag.
int SapperMiniGame::GetCellFlags(int row, int column) const {
    const SapperCell *cell = GetCell(row, column);
    return cell ? cell->flags : 0;
}

bool SapperMiniGame::IsCellOpened(int row, int column) const {
    const SapperCell *cell = GetCell(row, column);
    return cell && cell->opened;
}

AnimSprite *SapperMiniGame::GetCellMark(int row, int column, int mark) const {
    const SapperCell *cell = GetCell(row, column);
    return cell ? cell->Mark(mark) : nullptr;
}

// The counter is made in Init, not in the constructor, so there is none before that.
Text *SapperMiniGame::GetCounter() const {
    return counter.GetLive();
}

AnimSprite *SapperMiniGame::GetTicket() const {
    return ticket.GetLive();
}

AnimSprite *SapperMiniGame::GetExplosion() const {
    return explosion.GetLive();
}

BaseGameObj *SapperMiniGame::GetResetButton() const {
    return resetButton.GetLive();
}

// Made by Init in the not started state alone and gone once the ticket is in, so callers must
// expect null.
BaseGameObj *SapperMiniGame::GetApplyObj() const {
    return applyObj.GetLive();
}

} // namespace Mire
