/*
 * Runs a conveyor puzzle: at each station the player picks an arrow and swaps two loose pieces,
 * then a lever sends a frame along the belt to have them welded on. Scene records are sorted by
 * parts of their ids into lights, levers and station pieces, and Init attaches the pieces and
 * opens play. The scene's timer events walk the frame from station to station by the counter step,
 * while a station's own timers play its weld. A wrong station ends the run and puts the stations
 * back to their starting settings; a full run of right ones marks the game solved and leaves the
 * scene.
 */
#include "content/minigames_ch3_bonus/CE_InsideCaveConveyor_MiniGame.h"

#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "media/MireSfxTable.h"
#include "objects/Easing.h"
#include "objects/LightMap.h"
#include "objects/MagicParticleEffect.h"
#include "objects/SceneObjectRecord.h"
#include "platform/KLog.h"
#include "platform/MireString.h"

namespace Mire {

namespace {

using Game = CE_InsideCaveConveyor_MiniGame;

// Init turns 2 into 0 on the first visit and kEventWin sets 1; a visit that finds 1 shows the
// saved arrangement and leaves after 0.2 s.
constexpr int kStateInPlay = 0, kStateSolved = 1, kStateNotStarted = 2;

// Scene events.
constexpr int kEventWin = 0, kEventLeave = 1, kEventStation = 2, kEventAllRight = 3, kEventWrong = 4,
              kEventResetCycle = 5;
// A station's events: its weld (0 to 9) and the exchange of its pieces (11, 12).
constexpr int kPawOne = 0, kPawTwo = 1, kSparks = 2, kWelded = 3, kPawBackTwo = 4, kPawBackOne = 5,
              kPlankUp = 6, kPlankDown = 7, kPiecesOnFrame = 9, kExchangeOut = 11, kExchangeIn = 12;
// A button's press look.
constexpr int kButtonDown = 0, kButtonUp = 1;

// The arrow fields hold button ids from 10 to 13, not places in a list. A swap of 0 means both
// pieces lie at their own homes, 1 that they have changed places. The arrangement that solves a
// station is swap 0 with targetArrow.
struct StationSettings {
    Vec2 waitPos;
    int startArrow, targetArrow, startSwap;
};
// The planks wait alternately at y 625 and y 27, on either side of the belt's 348. In all five
// rows the starting arrow differs from the target, so no station begins solved, even the first and
// last, whose pieces start at home.
constexpr StationSettings kStationSettings[Game::kStations] = {
    {{258, 625}, 10, 13, 0}, {{412, 27}, 12, 11, 1}, {{565, 625}, 11, 12, 1},
    {{721, 27}, 12, 13, 1},  {{872, 625}, 12, 10, 0},
};

// The hit triangles of the arrows 10 to 13, in the arrow's local coordinates.
const char *const kArrowPolygons[Game::kArrows] = {
    "0.5, -0.7, 0.5, 1.2, -2.0, 0.7",
    "-0.8, 2.6, -1.3, -0.7, 0.9, -0.65",
    "1.0, 0.8, -1.3, 0.8, -0.7, -2.2",
    "0.558, -1.4, 0.75, 0.85, -2.5, -0.6",
};

const char kButtonSfx[] = "CE_cave_spider/mg_button_02";
const char kWeldSfx[] = "CE_cave_spider/weld_spider";
const char kResetSfx[] = "CE_cave_spider/reset_spider";
const wchar_t kSparksEffect[] = L"CE-InsideCave-ConveyorMG/sparcl";
const wchar_t kBadAction[] = L"CE_InsideCave_Conveyor_MiniGame_bad_action";

// The frame enters at x 149, short of the first stop at 259, and goes off to 1059, past the last
// stop at 875.
constexpr Vec2 kFrameStart{149, 348}, kFrameGone{1059, 348}, kStartLeverDown{163, 413};

// The stops lie 154 apart: index 0 gives x 259, index 2 gives 308 + 259 = 567 and index 4 gives
// 616 + 259 = 875.
Vec2 BeltStop(int index) {
    return Vec2{154.0f * float(index) + 259, 348};
}

void LightTo(SceneLightMap *light, bool on, float seconds) {
    if (light) light->SetLit(on, seconds);
}

void SetAlphaOf(BaseGameObj *obj, int alpha) {
    if (obj) obj->SetAlpha(alpha);
}

// The index goes in counted from zero, so "Obj-%03d_arrow" with 2 becomes "Obj-002_arrow". Saving
// and restoring must use the same formats, or the saved settings are not found again.
std::wstring StationKey(const char *format, int index) {
    return WidenString(FormatString(format, index));
}

} // namespace

// ---- ActionObj

Game::ActionObj::ActionObj(Game *owner, int buttonId, int stationIndex, bool active, ClickHandler onClick,
                           EventHandler onEvent)
    : MiniGameActionObj(owner, nullptr), id(buttonId), station(stationIndex), game(owner), clickHandler(onClick),
      eventHandler(onEvent) {
    // Visible even when inactive, so the levers can be seen before Init lets them be pressed.
    SetActive(active, true);
}

// Activity and visibility are set apart because the arrows need both: SetArrow keeps the
// unselected ones active while hiding them.
void Game::ActionObj::SetActive(bool active, bool visible) {
    MiniGameActionObj::SetActive(active);
    SetVisible(visible);
}

// homePos must be the untouched record position: PlacePieces works out both arrangements of the
// pieces from it, and the start lever slides back to it after a press.
void Game::ActionObj::PlaceFromRecord(const SceneObjectRecord &record) {
    ApplyRecord(record);
    homeSize = record.size;
    homePos = record.pos;
}

// The press look has two halves 0.3 s apart. A button with an event handler leaves the look to
// that handler; the plain fade serves a button without one.
void Game::ActionObj::OnTimer(int timerId) {
    if (timerId == kButtonDown) {
        if (eventHandler)
            (game->*eventHandler)(this, kPress);
        else
            FadeLinear(this, 0, 0.3f);
        SetTimer(0.3, kButtonUp);
    } else if (timerId == kButtonUp) {
        if (eventHandler)
            (game->*eventHandler)(this, kPressOver);
        else
            FadeLinear(this, 255, 0.3f);
    }
}

void Game::ActionObj::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (!IsSingleLeftClick(button, clickCount) || !mActive || !clickHandler) return;
    // Layer 1 is set before the handler runs because the handler may schedule the return to 0. The
    // piece, arrow and reset handlers do so after their animation; the start handler does not, so
    // after a start the layer stays at 1 until a failed run reaches kEventResetCycle.
    game->SetInputLayer(1);
    OnTimer(kButtonDown);
    (game->*clickHandler)(this);
}

void Game::ActionObj::OnMouseEnter(BaseGameObj *) {
    ShowWorkCursor(game);
    if (eventHandler) (game->*eventHandler)(this, kEnter);
}

void Game::ActionObj::OnMouseLeave(BaseGameObj *) {
    ShowArrowCursor(game);
    if (eventHandler) (game->*eventHandler)(this, kLeave);
}

// ---- ConveyorPart

Game::ConveyorPart::ConveyorPart(Game *owner, int stationIndex, Vec2 waitAt, int firstSwap, int firstArrow,
                                 int rightArrow)
    : BaseGameObj(owner), index(stationIndex), game(owner), arrow(firstArrow), swap(firstSwap),
      targetArrow(rightArrow), startSwap(firstSwap), startArrow(firstArrow), waitPos(waitAt),
      beltPos(BeltStop(stationIndex)) {
    BaseGameObj::Setup(31, 0, 0, 1, 1);
    owner->AddToRender(0, this);
}

// Compares value with the buttons' ids, so a value outside 10 to 13 shows no arrow but is stored
// all the same. With zero or negative seconds the visibility switches and the alpha is left as it
// was.
void Game::ConveyorPart::SetArrow(int value, float seconds) {
    for (int k = 0; k < kArrows; ++k) {
        ActionObj *button = Arrow(k);
        if (!button) continue;
        const bool selected = button->id == value;
        button->SetActive(true, selected);
        if (seconds > 0) FadeLinear(button, selected ? 255 : 0, seconds);
    }
    arrow = value;
}

void Game::ConveyorPart::SetSwap(int value, float seconds) {
    // Stored before the exchange starts, since kExchangeIn reads it 0.35 s later to place the
    // pieces and SaveState may write it in between. The animated exchange lasts 0.35 + 0.35 = 0.7
    // s whatever seconds says; callers that hold input must wait at least that long.
    swap = value;
    if (seconds > 0.01f)
        OnTimer(kExchangeOut);
    else
        PlacePieces(value);
}

void Game::ConveyorPart::PlacePieces(int value) {
    // The shift carries the homes along with a plank that is off its waiting place. If the first
    // plank, which waits at y 625, stood at y 525, the shift would be -100 and both pieces would
    // be set 100 higher than their homes.
    AnimSprite *carrier = plank.GetLive();
    // The pieces' homes were taken where the plank waits.
    const Vec2 shift = carrier ? Vec2{carrier->mX - waitPos.x, carrier->mY - waitPos.y} : Vec2{};
    for (int k = 0; k < kPieces; ++k) {
        ActionObj *piece = Piece(k);
        if (!piece) continue;
        // With value 1 piece 0 takes the home of piece 1 and the other way round. If the other
        // piece was not created, this one keeps its own home.
        const ActionObj *home = value == 0 ? piece : Piece(1 - k);
        if (!home) home = piece;
        // Taken off the plank first so that the new position counts in scene coordinates, like the
        // homes, and then attached again to travel with it.
        piece->DetachFromParent();
        piece->SetPos(home->homePos.x + shift.x, home->homePos.y + shift.y);
        AttachKeepingPosition(carrier, piece);
    }
}

void Game::ConveyorPart::FadePieces(int alpha, float seconds) {
    for (int k = 0; k < kPieces; ++k)
        FadeLinear(Piece(k), alpha, seconds);
}

void Game::ConveyorPart::FadeDetails(int alpha, float seconds) {
    for (int k = 0; k < kFrameDetails; ++k)
        FadeLinear(Detail(k), alpha, seconds);
}

void Game::ConveyorPart::ResetStation(float seconds) {
    SetSwap(startSwap, seconds);
    SetArrow(startArrow, seconds);
    FadeDetails(0, seconds);
    // The animated exchange brings the pieces back to full alpha itself; an immediate reset runs
    // no exchange, so it has to be done here.
    if (seconds < 0.1f) FadePieces(255, seconds);
}

void Game::ConveyorPart::SetSolved(float seconds) {
    SetSwap(0, seconds);
    SetArrow(targetArrow, seconds);
}

void Game::ConveyorPart::ShowPiecesBack() {
    // The details ride on the frame, which is about to come in again at full alpha, so they are
    // hidden at once instead of faded.
    for (int k = 0; k < kFrameDetails; ++k)
        SetAlphaOf(Detail(k), 0);
    FadePieces(255, 0.3f);
}

void Game::ConveyorPart::Setup() {
    if (AnimSprite *carrier = plank.GetLive()) {
        // Order matters: the plate is attached while the plank still stands at its record
        // position, so the move to waitPos takes the plate along. The pieces follow after the move
        // because their records are laid out around the waiting plank.
        AttachKeepingPosition(carrier, plate.GetLive());
        carrier->SetPos(waitPos.x, waitPos.y);
    }
    // The frame must still be at its record position here, as the details are attached where they
    // lie on it. Init therefore runs Setup before the frame is brought in.
    for (int k = 0; k < kFrameDetails; ++k)
        AttachKeepingPosition(game->GetFrame(), Detail(k));
    for (int k = 0; k < kPieces; ++k)
        AttachKeepingPosition(plank.GetLive(), Piece(k));
    // The plank now stands at waitPos, so PlacePieces finds a shift of zero and puts the pieces
    // exactly on their homes.
    ResetStation(-1);
}

void Game::ConveyorPart::StartStation() {
    // The plank sets off when the frame's 0.4 s slide is over. Counted from this call, the plank
    // is back at 0.82 s, the sparks come at 1.02 s and kWelded at 1.2 s. The delay is the first
    // argument here, while the scene's own SetTimer calls put the event first.
    SetTimer(0.4, kPlankUp);
    if (AnimSprite *carrier = game->GetFrame()) carrier->SlideTo(kEaseSineInOut, 0.4f, beltPos.x, beltPos.y);
}

void Game::ConveyorPart::OnTimer(int timerId) {
    AnimSprite *carrier = plank.GetLive();
    switch (timerId) {
    case kPlankUp:
        if (carrier) carrier->SlideTo(kEaseLinear, 0.21f, plankHome.x, plankHome.y);
        PlaySfx(kWeldSfx);
        SetTimer(0.21, kPlankDown);
        // At the top of the plank's move the loose pieces fade out as the matching details fade in
        // on the frame, which makes them seem handed over.
        SetTimer(0.21, kPiecesOnFrame);
        // Twice 0.21 s, so the paw starts when the plank has gone up and come back.
        SetTimer(0.42, kPawOne);
        SetTimer(0.8, kWelded);
        break;
    case kPlankDown:
        if (carrier) carrier->SlideTo(kEaseLinear, 0.21f, waitPos.x, waitPos.y);
        break;
    case kPiecesOnFrame:
        FadeDetails(255, 0.2f);
        FadePieces(0, 0.2f);
        break;
    case kPawOne:
        FadeLinear(plate.GetLive(), 0, 0.3f);
        FadeLinear(Paw(0), 255, 0.1f);
        SetAlphaOf(Paw(1), 0);
        SetAlphaOf(Paw(2), 0);
        SetTimer(0.1, kPawTwo);
        break;
    case kPawTwo:
        FadeLinear(Paw(0), 0, 0.1f);
        FadeLinear(Paw(1), 255, 0.1f);
        SetTimer(0.1, kSparks);
        break;
    case kSparks:
        FadeLinear(Paw(1), 0, 0.1f);
        FadeLinear(Paw(2), 255, 0.1f);
        if (MagicParticleEffect *sparks = game->CreateParticleEffect(kSparksEffect, 12, 0, 0))
            if (const AnimSprite *detail = Detail(0)) sparks->SetPos(detail->mX + 33, detail->mY + 15);
        break;
    case kWelded:
        FadeLinear(plate.GetLive(), 255, 0.3f);
        FadePieces(0, 0.3f);
        SetAlphaOf(Paw(0), 0);
        SetAlphaOf(Paw(1), 0);
        FadeLinear(Paw(2), 255, 0.1f);
        // From here the paw pictures run in reverse order, 2 to 1 to 0, and leave picture 0
        // showing for the next run.
        SetTimer(0.1, kPawBackTwo);
        break;
    case kPawBackTwo:
        FadeLinear(Paw(1), 255, 0.1f);
        FadeLinear(Paw(2), 0, 0.1f);
        SetTimer(0.1, kPawBackOne);
        break;
    case kPawBackOne:
        FadeLinear(Paw(0), 255, 0.1f);
        FadeLinear(Paw(1), 0, 0.1f);
        break;
    case kExchangeOut:
        FadePieces(0, 0.35f);
        SetTimer(0.35, kExchangeIn);
        break;
    case kExchangeIn:
        FadePieces(255, 0.35f);
        // The pieces have just finished fading out, so their jump to the new places is not seen.
        // swap is read now, so the latest choice counts.
        PlacePieces(swap);
        break;
    default:
        break;
    }
}

// ---- the scene

Game::CE_InsideCaveConveyor_MiniGame(QuibApp *app, const std::string &parentSceneId)
    : MiniGameSceneBase(app, parentSceneId, false) {
    // Stations are made in the constructor so that they exist when CreateObject hands them the
    // objects built from their records.
    for (int i = 0; i < kStations; ++i) {
        const StationSettings &settings = kStationSettings[i];
        stations[size_t(i)] = new ConveyorPart(this, i, settings.waitPos, settings.startSwap, settings.startArrow,
                                               settings.targetArrow);
    }
}

// The callers load a refused record as an ordinary scene object, so a bad name costs its role in
// the game but not its picture. The log counts from one: index 5 in a list of 5 is written as "6
// of 5".
bool Game::InRange(const std::string &id, int index, int size) const {
    if (index >= 0 && index < size) return true;
    KLog::write("CE_InsideCaveConveyor_MiniGame: %s names no place of its list (%d of %d), left as a picture",
                id.c_str(), index + 1, size);
    return false;
}

BaseGameObj *Game::LoaderDefault(const std::string &id, const SceneObjectRecord &record) {
    return MiniGameSceneBase::CreateObject(id, record);
}

Game::ActionObj *Game::MakeButton(const SceneObjectRecord &record, int id, int station, ClickHandler onClick) {
    // The levers wait for Init; the station's buttons take presses at once.
    auto *button = new ActionObj(this, id, station, station >= 0, onClick, &Game::OnButtonEvent);
    button->PlaceFromRecord(record);
    return button;
}

BaseGameObj *Game::CreateObject(const std::string &id, const SceneObjectRecord &record) {
    // Matches a part anywhere in the id, and the first match below wins, so a new part must not
    // also occur in ids meant for a later test.
    const auto has = [&id](const char *part) { return id.find(part) != std::string::npos; };
    const auto light = [&](ObjHandle<SceneLightMap> &held) {
        SceneLightMap *made = CreateLightMapFromDesc(this, record);
        held = made;
        return made;
    };
    // No handle is kept for this light, so SetLamps leaves it alone.
    if (has("svetmigaet_lm")) return CreateLightMapFromDesc(this, record);
    if (has("navedeniedetali_lm")) return light(hoverLight);
    if (has("_svetlamr")) {
        const int place = GetIndexFromNameEnd(id, 4);
        return InRange(id, place, kReadyLamps) ? light(readyLamps[size_t(place)]) : LoaderDefault(id, record);
    }
    if (has("_svetlaml")) {
        const int place = GetIndexFromNameEnd(id, 4);
        return InRange(id, place, kDoneLamps) ? light(doneLamps[size_t(place)]) : LoaderDefault(id, record);
    }
    if (has("svetlamneverno_lm")) return light(wrongLight);
    if (has("svetlamneverno-2_lm")) return light(wrongLight2);
    if (has("_svetfinal_lm")) return light(finalLight);
    if (has("_svecheniepaykfinal_lm")) return light(spiderGlow);
    if (has("_karkaspayka_a")) {
        AnimSprite *made = CreateAnimSpriteFromDesc(this, record);
        frame = made;
        return made;
    }
    if (has("_reset2")) {
        AnimSprite *made = CreateAnimSpriteFromDesc(this, record);
        // Starts hidden: OnButtonEvent cross-fades this picture with the reset button during a
        // press.
        made->SetAlpha(0);
        resetCompanion = made;
        return made;
    }
    if (has("_reset1")) {
        ActionObj *made = MakeButton(record, kLever, -1, &Game::OnResetClick);
        resetButton = made;
        return made;
    }
    if (has("_start1_a")) {
        ActionObj *made = MakeButton(record, kLever, -1, &Game::OnStartClick);
        startButton = made;
        return made;
    }
    return TakeStationRecord(id, record);
}

// The records that belong to one station: the digits near the end of the id name the station and the
// place in its list.
BaseGameObj *Game::TakeStationRecord(const std::string &id, const SceneObjectRecord &record) {
    const auto has = [&id](const char *part) { return id.find(part) != std::string::npos; };
    // The digits are positions counted from the end of the id. A placeDigit of 0 marks a kind with
    // one object per station, whose place is then 0.
    int stationDigit = 0, placeDigit = 0, places = 0;
    enum class Kind { None, Paw, Piece, Arrow, Plank, Plate, Detail } kind = Kind::None;
    if (has("_lapa")) {
        kind = Kind::Paw, stationDigit = 7, placeDigit = 3, places = kPawPictures;
    } else if (has("_detrazbros")) {
        // Must be tested before "_det", which is contained in "_detrazbros"; the other way round
        // the loose pieces would be taken for details of the frame.
        kind = Kind::Piece, stationDigit = 4, placeDigit = 3, places = kPieces;
    } else if (has("G_str")) {
        kind = Kind::Arrow, stationDigit = 4, placeDigit = 3, places = kArrows;
    } else if (has("_plankapol")) {
        kind = Kind::Plank, stationDigit = 3, places = 1;
    } else if (has("_kvadratplan")) {
        kind = Kind::Plate, stationDigit = 3, places = 1;
    } else if (has("_det")) {
        kind = Kind::Detail, stationDigit = 4, placeDigit = 3, places = kFrameDetails;
    }
    if (kind == Kind::None) return LoaderDefault(id, record);
    const int s = GetIndexFromNameEnd(id, stationDigit);
    const int place = placeDigit ? GetIndexFromNameEnd(id, placeDigit) : 0;
    if (!InRange(id, s, kStations) || !InRange(id, place, places)) return LoaderDefault(id, record);
    ConveyorPart *part = Station(s);
    if (!part) return LoaderDefault(id, record);

    switch (kind) {
    case Kind::Paw: {
        AnimSprite *made = CreateAnimSpriteFromDesc(this, record);
        if (place > 0) made->SetAlpha(0);
        part->pawFrames[size_t(place)] = made;
        return made;
    }
    case Kind::Piece: {
        ActionObj *made = MakeButton(record, place, s, &Game::OnPieceClick);
        part->buttons[size_t(place)] = made;
        return made;
    }
    case Kind::Arrow: {
        // An arrow's id and its slot differ: place 2 gets the id 12 but the slot kPieces + 2,
        // because the pieces fill the front of the same list.
        ActionObj *made = MakeButton(record, kFirstArrow + place, s, &Game::OnArrowClick);
        made->SetHitPolygon(kArrowPolygons[place]);
        part->buttons[size_t(kPieces + place)] = made;
        return made;
    }
    case Kind::Plank: {
        AnimSprite *made = CreateAnimSpriteFromDesc(this, record);
        part->plank = made;
        // The record gives the end of the plank's stroke, at the frame; the waiting place comes
        // from kStationSettings.
        part->plankHome = record.pos;
        return made;
    }
    case Kind::Plate: {
        AnimSprite *made = CreateAnimSpriteFromDesc(this, record);
        part->plate = made;
        return made;
    }
    case Kind::Detail: {
        AnimSprite *made = CreateAnimSpriteFromDesc(this, record);
        part->frameDetails[size_t(place)] = made;
        return made;
    }
    case Kind::None:
        break;
    }
    return LoaderDefault(id, record);
}

void Game::Init() {
    MiniGameSceneBase::Init();
    PlayAmbientMusic(L"Res/Sounds/Music/Ambients_CE/CE_cave_spider.ogg", true);
    if (TextML *caption = GetTipText()) caption->SetTextKey(L"CE_InsideCave_Conveyor_MiniGame");
    LightTo(hoverLight.GetLive(), false, 0.5f);
    LightTo(spiderGlow.GetLive(), true, 0);
    SetLamps(true, true, 0);
    // Has to come before the state is looked at: Setup applies the starting settings, which a
    // first visit saves and RestoreState replaces.
    for (int i = 0; i < kStations; ++i)
        if (ConveyorPart *part = Station(i)) part->Setup();

    const auto levers = [this] {
        for (ActionObj *lever : {GetResetButton(), GetStartButton()})
            if (lever) lever->SetActive(true, true);
    };
    switch (GetGameState()) {
    case kStateNotStarted:
        SetGameState(kStateInPlay);
        SetAlphaOf(GetFrame(), 0);
        // The failure event doubles as the opening. The frame is already at alpha 0, so its fade
        // shows nothing, and 0.7 s later kEventResetCycle slides it in.
        OnTimer(kEventWrong);
        levers();
        SaveState();
        break;
    case kStateInPlay:
        levers();
        SetAlphaOf(GetFrame(), 0);
        OnTimer(kEventWrong);
        RestoreState();
        break;
    case kStateSolved:
        SetInputLayer(1);
        RestoreState();
        SetTimer(kEventLeave, 0.2);
        break;
    default:
        break;
    }
}

// The two flags give four looks: ready alone for a run, done alone after a full run, both when the
// scene opens, and neither for a wrong station, which lights the two wrong lamps. The final light
// goes out on each call, so kEventWin lights it afterwards.
void Game::SetLamps(bool ready, bool done, float seconds) {
    LightTo(finalLight.GetLive(), false, seconds);
    for (const ObjHandle<SceneLightMap> &lamp : readyLamps)
        LightTo(lamp.GetLive(), ready, seconds);
    for (const ObjHandle<SceneLightMap> &lamp : doneLamps)
        LightTo(lamp.GetLive(), done, seconds);
    const bool wrong = !ready && !done;
    LightTo(wrongLight.GetLive(), wrong, seconds);
    LightTo(wrongLight2.GetLive(), wrong, seconds);
}

// Can be called while an animation is still running, because SetArrow and SetSwap store their
// values at once.
void Game::SaveState() {
    for (int i = 0; i < kStations; ++i) {
        const ConveyorPart *part = Station(i);
        if (!part) continue;
        SetSceneVarInt(StationKey("Obj-%03d_arrow", i), part->arrow);
        SetSceneVarInt(StationKey("Obj-%03d_detail", i), part->swap);
    }
}

void Game::RestoreState() {
    for (int i = 0; i < kStations; ++i) {
        ConveyorPart *part = Station(i);
        if (!part) continue;
        part->SetArrow(GetSceneVarInt(StationKey("Obj-%03d_arrow", i), 0), -1);
        part->SetSwap(GetSceneVarInt(StationKey("Obj-%03d_detail", i), 0), -1);
    }
}

// The jump back to the start is hidden only if the frame has been faded out before, as kEventWrong
// does. Without a duration the frame is put straight at the first stop and its alpha is not
// touched.
void Game::BringFrameIn(float seconds) {
    AnimSprite *carrier = GetFrame();
    if (!carrier) return;
    const Vec2 stop = BeltStop(0);
    if (seconds > 0) {
        carrier->SetPos(kFrameStart.x, kFrameStart.y);
        carrier->SetAlpha(255);
        carrier->SlideTo(kEaseLinear, seconds, stop.x, stop.y);
    } else {
        carrier->SetPos(stop.x, stop.y);
    }
}

void Game::StartRun() {
    // step is the index of the next station to be visited. The first one is started directly, the
    // later ones by timer.
    step = 0;
    SetLamps(true, false, 1.0f);
    OnTimer(kEventStation);
}

void Game::OnResetClick(ActionObj *) {
    for (int i = 0; i < kStations; ++i)
        if (ConveyorPart *part = Station(i)) part->ResetStation(0.8f);
    SaveState();
    // 0.8 s outlasts the 0.7 s exchange of the pieces, so no click can cut into it.
    SetInputLayerDelayed(0, 0.8);
}

void Game::OnStartClick(ActionObj *) {
    StartRun();
}

void Game::OnArrowClick(ActionObj *button) {
    PlaySfx(kButtonSfx);
    if (ConveyorPart *part = Station(button->station)) part->SetArrow(button->id, 0.5f);
    SetInputLayerDelayed(0, 0.5);
    SaveState();
}

void Game::OnPieceClick(ActionObj *button) {
    PlaySfx(kButtonSfx);
    if (ConveyorPart *part = Station(button->station)) part->SetSwap(part->swap == 0 ? 1 : 0, 0.7f);
    SetInputLayerDelayed(0, 0.7);
    SaveState();
}

void Game::OnButtonEvent(ActionObj *button, int event) {
    // Both levers carry the id kLever, so they are told apart by their handles.
    if (button == GetResetButton()) {
        if (event != kPress && event != kPressOver) return;
        const bool down = event == kPress;
        FadeLinear(resetCompanion.GetLive(), down ? 255 : 0, 0.3f);
        FadeLinear(button, down ? 0 : 255, 0.3f);
    } else if (button == GetStartButton()) {
        if (event == kPress) button->SlideTo(kEaseLinear, 0.3f, kStartLeverDown.x, kStartLeverDown.y);
        if (event == kPressOver) button->SlideTo(kEaseLinear, 0.3f, button->homePos.x, button->homePos.y);
    } else if (button->id == 0 || button->id == 1) {
        // One light serves the loose pieces of all stations and is moved to whichever is under the
        // cursor.
        SceneLightMap *glow = hoverLight.GetLive();
        if (!glow) return;
        if (event == kEnter) {
            glow->SetPos(button->mX, button->mY);
            glow->SetLit(true, 0);
        } else if (event == kLeave) {
            glow->SetLit(false, 0.3f);
        }
    } else if (button->id >= kFirstArrow && button->id < kFirstArrow + kArrows - 1) {
        // The last arrow has no tint.
        if (event == kEnter) button->ColorTo(128, 255, 173, 255, 0.3f);
        if (event == kLeave) button->ColorTo(255, 255, 255, 255, 0.3f);
    }
}

void Game::OnTimer(int timerId) {
    MiniGameSceneBase::OnTimer(timerId);
    switch (timerId) {
    case kEventStation: {
        // Two runs may overlap (a skip during a run): the one that passes the last station does nothing.
        if (step < 0 || step >= kStations) return;
        ConveyorPart *part = Station(step);
        if (!part) return;
        part->StartStation();
        if (part->IsCorrect()) {
            // 1.2 s is the moment of kWelded, so the frame moves on as soon as the weld is done.
            // The last station gets 2.0 s, which lets the paw finish going back before the frame
            // slides away.
            if (step == kStations - 1)
                SetTimer(kEventAllRight, 2.0);
            else
                SetTimer(kEventStation, 1.2);
        } else {
            FadeOutSfx(kWeldSfx, 1.0f);
            PlaySfx(kResetSfx);
            // The wrong station plays its weld too, about 1.5 s with the last fade, so the frame
            // is not faded until that is over and the message has had its 3 s.
            SetTimer(kEventWrong, 3.0);
            HoMsg::ShowText(kBadAction, 3.0f);
            SetLamps(false, false, 1.0f);
        }
        ++step;
        break;
    }
    case kEventAllRight:
        if (AnimSprite *carrier = GetFrame()) carrier->SlideTo(kEaseLinear, 1.0f, kFrameGone.x, kFrameGone.y);
        SetLamps(false, true, 1.0f);
        SetTimer(kEventWin, 1.0);
        break;
    case kEventWin:
        // Solved is recorded here, 3 s before the scene is left, so the result does not depend on
        // the closing wait.
        SetGameState(kStateSolved);
        LightTo(finalLight.GetLive(), true, 0);
        SetTimer(kEventLeave, 3.0);
        break;
    case kEventLeave:
        LeaveThroughBackCatcher(this);
        break;
    case kEventWrong:
        FadeLinear(GetFrame(), 0, 0.6f);
        // Slightly longer than the 0.6 s fade, so the frame is gone before it is moved back to the
        // start.
        SetTimer(kEventResetCycle, 0.7);
        break;
    case kEventResetCycle:
        BringFrameIn(1.0f);
        SetLamps(true, false, 0.8f);
        for (int i = 0; i < kStations; ++i)
            if (ConveyorPart *part = Station(i)) {
                part->ShowPiecesBack();
                // A failed run costs the player's settings: arrows and pieces return to their
                // starting values, and SaveState below writes these over the saved ones.
                part->ResetStation(0.8f);
            }
        SaveState();
        SetInputLayerDelayed(0, 0.8);
        break;
    default:
        break;
    }
}

// Does not jump to the end: the stations are given their right settings and the ordinary run is
// played from the first one, so the game becomes solved through kEventWin as usual. The 0.7 s wait
// lets the exchange of the pieces finish first.
void Game::Skip() {
    MiniGameSceneBase::Skip();
    step = 0;
    SetInputLayer(1);
    for (int i = 0; i < kStations; ++i)
        if (ConveyorPart *part = Station(i)) part->SetSolved(0.7f);
    SaveState();
    SetTimer(kEventStation, 0.7);
}

} // namespace Mire
