/*
 * Runs a Morse keying puzzle from the blocked board to the way out of the scene. A key press puts
 * the input on layer 1 and calls its handler, which works on the entry in the lamps panel and has
 * to see that layer 0 comes back. Enter compares the entry with the current code, and from there
 * the scene's timers lead to the next word or to the win. The lamps panel owns the entry and the
 * word index, while the letters panel asks it whether a word may show, so both panels and the
 * words must exist before a stored state is applied.
 */
#include "content/minigames_ch3_bonus/Chapter3_Radiostation_MorseCode_MiniGame.h"

#include "framework/MireProfile.h"
#include "gameui/HoMsg.h"
#include "media/MireSfxTable.h"
#include "objects/SceneObjectRecord.h"
#include "platform/MireString.h"
#include "scenes/InventoryPanelBase.h"

#include <algorithm>

namespace Mire {

namespace {

// Values of the stored game state. While it is kStateNotStarted a visit builds the blocker again;
// kStateInPlay brings back the saved word and entry instead.
constexpr int kStateInPlay = 0, kStateSolved = 1, kStateNotStarted = 2;
// Ids of timers set on the scene itself. The letters panel and the keys set timers on themselves
// with ids of their own, so their 0 has nothing to do with kTimerWin.
constexpr int kTimerWin = 0, kTimerLeave = 2, kTimerEntryChecked = 3, kTimerWordOut = 4, kTimerNextWord = 5;
constexpr int kHintDotKey = 212, kHintSolved = 213;
constexpr float kWordHold = 5.0f;

const wchar_t kNoteTaken[] = L"IS_MORSECODE_HINT_TAKEN";
const wchar_t kDotInserted[] = L"IS_MORSECODE_MINIGAME_DOT_INSERTED";
const wchar_t kLampsState[] = L"CH3-Radiostation-MorseCodeMG_lampsState";
const wchar_t kRemarkNoHint[] = L"CH3-radiostation_morse_code-minigame_no_hint";
const wchar_t kRemarkInsertButton[] = L"CH3-radiostation_morse_code-minigame_insert_button";
const wchar_t kRemarkTrySomethingElse[] = L"bb_you_must_try_something_else";

// The note is a game variable and the dot key below a scene variable. Unset ones read as 0 and
// false, so a fresh profile counts as having neither.
bool NoteTaken() {
    return GetGameVarInt(kNoteTaken, 0) == 1;
}
bool DotInserted() {
    return GetSceneVarBool(kDotInserted, false);
}

} // namespace

// ---- UpTextPanel

Chapter3_Radiostation_MorseCode_MiniGame::UpTextPanel::UpTextPanel(
    Chapter3_Radiostation_MorseCode_MiniGame *owner)
    : BaseGameObj(owner), game(owner) {
    owner->AddToRender(0, this);
    // Plates are 48 wide and 53 apart: the first stands at x 511, the sixth at 511 + 5 * 53 = 776.
    // They start transparent and are faded in by ShowText().
    for (int i = 0; i < kLetters; ++i) {
        auto *letter = new AnimSprite(owner);
        letter->Setup(23, 511.0f + 53.0f * float(i), 60, 48, 88);
        letter->SetAlpha(0);
        owner->AddToRender(0, letter);
        letters.push_back(letter);
    }
}

// Without force the text shows if the lamps panel holds the right entry at this moment, so callers
// must set the entry first. The hold matters for an unforced, shown text alone; the fades have
// fixed lengths. A forced text stays until another call takes it away.
void Chapter3_Radiostation_MorseCode_MiniGame::UpTextPanel::ShowText(const std::string &shownText, float hold,
                                                                     bool forced) {
    text = shownText;
    const bool shown = forced || game->lampsPanel->IsEntryCorrect();
    for (size_t i = 0; i < letters.size(); ++i) {
        // Plates past the end of the text fade out: "SOS" lights plates 0 to 2 and clears 3 to 5.
        // An empty text therefore clears the whole row, forced or not.
        if (shown && i < text.size()) {
            // The image name is built from the letter, 'S' giving
            // IMAGE_CH3-Radiostation-MorseCodeMG_S_f, so a new word needs an image for each of its
            // letters.
            letters[i]->SetStaticImageNarrow(
                FormatString("IMAGE_CH3-Radiostation-MorseCodeMG_%c_f", text[i]));
            FadeLinear(letters[i], 255, 0.9f);
        } else {
            FadeLinear(letters[i], 0, 0.6f);
        }
    }
    if (shown && !forced) SetTimer(hold, 0);
}

void Chapter3_Radiostation_MorseCode_MiniGame::UpTextPanel::OnTimer(int timerId) {
    if (timerId != 0) return;
    for (AnimSprite *letter : letters)
        FadeLinear(letter, 0, 2.0f);
}

// Switching on sets just the flag, and the caller spells the word itself. Switching off also
// clears the plates, by force, so that the state of the entry plays no part.
void Chapter3_Radiostation_MorseCode_MiniGame::UpTextPanel::SetActive(bool on) {
    active = on;
    if (!on) ShowText("", 0.3f, true);
}

// ---- DownLampsPanel

Chapter3_Radiostation_MorseCode_MiniGame::DownLampsPanel::DownLampsPanel(
    Chapter3_Radiostation_MorseCode_MiniGame *owner, UpTextPanel *letters)
    : BaseGameObj(owner), game(owner), up(letters) {
    owner->AddToRender(0, this);
    // Lamps are 46 wide and 47 apart, from x 300 to 300 + 15 * 47 = 1005.
    for (int i = 0; i < kLamps; ++i) {
        auto *lamp = new AnimSprite(owner);
        lamp->Setup(20, 300.0f + 47.0f * float(i), 586, 46, 48);
        lamp->SetAlpha(0);
        owner->AddToRender(0, lamp);
        lamps.push_back(lamp);
    }
}

void Chapter3_Radiostation_MorseCode_MiniGame::DownLampsPanel::AddWord(const std::string &code,
                                                                       const std::string &word) {
    words.emplace_back(code, word);
}

// An index outside the list gives an empty word, and GetCurrentCode() likewise an empty code,
// which an empty entry would match.
std::string Chapter3_Radiostation_MorseCode_MiniGame::DownLampsPanel::GetCurrentWord() const {
    return index >= 0 && index < GetWordCount() ? words[size_t(index)].second : std::string();
}

std::string Chapter3_Radiostation_MorseCode_MiniGame::DownLampsPanel::GetCurrentCode() const {
    return index >= 0 && index < GetWordCount() ? words[size_t(index)].first : std::string();
}

void Chapter3_Radiostation_MorseCode_MiniGame::DownLampsPanel::SetWordIndex(int wordIndex) {
    index = wordIndex;
    ResetEntry(0.6f);
}

void Chapter3_Radiostation_MorseCode_MiniGame::DownLampsPanel::SetEntry(const std::string &symbols,
                                                                        float seconds) {
    entry = symbols;
    RefreshLamps(seconds);
}

// Redraws the whole row from the entry, so adding, erasing and restoring share one path. A '.'
// gets the dot image and any other symbol the dash. Lamps that go dark keep their last image while
// they fade. The loop runs over the lamps, so symbols past the sixteenth count in the entry but
// light nothing.
void Chapter3_Radiostation_MorseCode_MiniGame::DownLampsPanel::RefreshLamps(float seconds) {
    for (size_t i = 0; i < lamps.size(); ++i) {
        if (i < entry.size()) {
            lamps[i]->SetStaticImageNarrow(entry[i] == '.' ? "IMAGE_CH3-Radiostation-MorseCodeMG_dot_f"
                                                           : "IMAGE_CH3-Radiostation-MorseCodeMG_dush_f");
            FadeLinear(lamps[i], 255, seconds);
        } else {
            FadeLinear(lamps[i], 0, seconds);
        }
    }
}

void Chapter3_Radiostation_MorseCode_MiniGame::DownLampsPanel::AddSymbol(char symbol) {
    entry += symbol;
    RefreshLamps(0.5f);
    // The first symbol keyed takes the shown word away, so the player keys from memory. The flag
    // then stays off until ShowCurrentWord() sets it again.
    if (up->IsActive()) {
        up->ShowText("", 0.4f, true);
        up->SetActive(false);
    }
}

void Chapter3_Radiostation_MorseCode_MiniGame::DownLampsPanel::RemoveLastSymbol() {
    if (entry.empty()) return;
    entry.pop_back();
    RefreshLamps(0.5f);
}

// The comparison is exact and the codes have no gaps between letters: "SOS" is "...", "---" and
// "..." run together as "...---...". One symbol too many or too few fails.
bool Chapter3_Radiostation_MorseCode_MiniGame::DownLampsPanel::IsEntryCorrect() const {
    return entry == GetCurrentCode();
}

// The entry is emptied before ShowText() tests it. An empty entry does not match the code of a
// word, so this call clears the plates rather than spelling the word.
void Chapter3_Radiostation_MorseCode_MiniGame::DownLampsPanel::ResetEntry(float seconds) {
    SetEntry("", seconds);
    up->ShowText(GetCurrentWord(), seconds, false);
}

// The reverse of ResetEntry(): with the code as the entry the unforced test passes, and the word
// lights up along with its lamps.
void Chapter3_Radiostation_MorseCode_MiniGame::DownLampsPanel::ShowSolution(float seconds) {
    SetEntry(GetCurrentCode(), seconds);
    up->ShowText(GetCurrentWord(), seconds, false);
}

// A right entry keeps the input blocked and leaves the next step to kTimerEntryChecked. A wrong
// one is wiped at once, and the input returns when the message time is over, 2 seconds as the
// enter key calls it.
void Chapter3_Radiostation_MorseCode_MiniGame::DownLampsPanel::CheckEntry(float seconds) {
    if (IsEntryCorrect()) {
        PlaySfx("CH3-Radiostation/morse_correct");
        up->ShowText(GetCurrentWord(), seconds, false);
        game->SetTimer(kTimerEntryChecked, seconds);
    } else {
        PlaySfx("CH3-Radiostation/morse_error");
        SetEntry("", seconds);
        game->SetInputLayerDelayed(0, seconds);
        HoMsg::ShowText(L"CH3-radiostation_morse_code-minigame_code_no_correct", seconds);
    }
}

// The entry goes into a game variable and the word index into a scene variable; Restore() must
// read them from the same places.
void Chapter3_Radiostation_MorseCode_MiniGame::DownLampsPanel::Save() {
    SetGameVarString(kLampsState, WidenString(entry));
    SetSceneVarInt(L"level", index);
}

void Chapter3_Radiostation_MorseCode_MiniGame::DownLampsPanel::Restore() {
    // A damaged profile may hold any number: the index stays on one of the words.
    index = std::clamp(GetSceneVarInt(L"level", 0), 0, std::max(0, GetWordCount() - 1));
    // The order matters: ResetEntry() empties the entry, so the saved one has to be set after it.
    // SetEntry() leaves the plates alone, and 0 seconds makes the lamps appear without a visible
    // fade.
    ResetEntry(0.6f);
    SetEntry(NarrowString(GetGameVarString(kLampsState, L"")), 0.0f);
}

// ---- ActionObj

Chapter3_Radiostation_MorseCode_MiniGame::ActionObj::ActionObj(
    Chapter3_Radiostation_MorseCode_MiniGame *owner, Callback handler, bool look)
    : MiniGameActionObj(owner, std::move(handler)), game(owner), withLook(look) {
    owner->AddToRender(0, this);
}

void Chapter3_Radiostation_MorseCode_MiniGame::ActionObj::BindToRecord(const SceneObjectRecord &record) {
    Setup(record.layer, record.pos.x, record.pos.y, record.size.x, record.size.y);
    SetStaticImageNarrow(record.image);
    // Taken once the record's size and image are set. The pressed look scales from these values
    // and not from the current size, so repeated presses cannot shrink the key bit by bit.
    normalWidth = mWidth;
    normalHeight = mHeight;
}

void Chapter3_Radiostation_MorseCode_MiniGame::ActionObj::Look(int look) {
    if (withLook) game->OnButtonLook(this, look);
}

// Two stages of a press: timer 0 shrinks the key, or fades it out if it has no look, and timer 1
// undoes that 0.3 seconds later. With a look the growth takes 0.2 seconds more, so the press ends
// after 0.5, just when the dot, dash and erase handlers return the input.
void Chapter3_Radiostation_MorseCode_MiniGame::ActionObj::OnTimer(int timerId) {
    if (timerId == 0) {
        if (withLook)
            Look(2);
        else
            FadeLinear(this, 0, 0.3f);
        SetTimer(0.3, 1);
    } else if (timerId == 1) {
        if (withLook)
            Look(3);
        else
            FadeLinear(this, 255, 0.3f);
    }
}

void Chapter3_Radiostation_MorseCode_MiniGame::ActionObj::OnMouseDown(BaseGameObj *, float, float, int button,
                                                                      int clickCount) {
    if (!IsSingleLeftClick(button, clickCount) || !mActive || !mCallback) return;
    // Blocked before the handler runs, because the handler schedules the return to layer 0. A new
    // handler that forgets this leaves the board dead after one press.
    mScene->SetInputLayer(1);
    // Called directly to start the first stage now; the second follows by timer.
    OnTimer(0);
    mCallback(this);
}

void Chapter3_Radiostation_MorseCode_MiniGame::ActionObj::OnMouseEnter(BaseGameObj *) {
    ShowWorkCursor(mScene);
    Look(0);
}

void Chapter3_Radiostation_MorseCode_MiniGame::ActionObj::OnMouseLeave(BaseGameObj *) {
    ShowArrowCursor(mScene);
    Look(1);
}

// ---- ApplyObj

Chapter3_Radiostation_MorseCode_MiniGame::ApplyObj::ApplyObj(Chapter3_Radiostation_MorseCode_MiniGame *owner)
    : MiniGameApplyObj(owner), game(owner) {
    // Reads the patches and the dot key through the scene, so Init() must look the patches up
    // before it creates the blocker.
    if (NoteTaken()) {
        if (game->patchLeft) game->patchLeft->SetAlpha(0);
        if (game->patchRight) game->patchRight->SetAlpha(0);
        if (!DotInserted()) HoMsg::ShowWrongItemRemark(kRemarkInsertButton, 0);
    } else {
        HoMsg::ShowWrongItemRemark(kRemarkNoHint, 0);
    }
    // Replaces the 0 that Init() has just set: a dot key put in on an earlier visit, before the
    // note was taken, is visible again at once.
    game->dotKey->SetAlpha(DotInserted() ? 255 : 0);
}

// Start() ends by destroying the blocker, so Init() calls this after construction, when applyObj
// already refers to it.
void Chapter3_Radiostation_MorseCode_MiniGame::ApplyObj::StartIfReady() {
    if (NoteTaken() && DotInserted()) Start();
}

void Chapter3_Radiostation_MorseCode_MiniGame::ApplyObj::Start() {
    game->EnableButtons(true);
    game->ShowCurrentWord(kWordHold);
    game->SetGameState(kStateInPlay);
    Destroy();
}

void Chapter3_Radiostation_MorseCode_MiniGame::ApplyObj::OnMouseDown(BaseGameObj *, float, float, int button,
                                                                     int clickCount) {
    if (!IsSingleLeftClick(button, clickCount)) return;
    InventoryPanelBase *panel = game->GetInventoryPanel();
    // Without a panel the hand counts as empty, which also means that the branch using the panel
    // below is reached with a real one.
    const std::wstring held = panel ? panel->GetHeldItemId() : std::wstring(L"NOTHING");
    if (held == L"CH3-DOT-BUTTON") {
        CompleteHintTask(game, kHintDotKey);
        panel->RemoveHeldItem();
        // Stored before the note is checked: the key stays in even if the note is still missing.
        // The blocker then remains, and a later visit with the note starts the game through
        // StartIfReady().
        SetSceneVarBool(kDotInserted, true);
        FadeLinear(game->dotKey, 255, 0.7f);
        PlaySfx("CH3-Radiostation/button_cross");
        if (NoteTaken())
            Start();
        else
            HoMsg::ShowWrongItemRemark(kRemarkNoHint, 0);
    } else if (held == L"NOTHING") {
        if (!NoteTaken() && !DotInserted())
            HoMsg::ShowWrongItemRemark(kRemarkNoHint, 0);
        else if (!DotInserted())
            HoMsg::ShowWrongItemRemark(kRemarkInsertButton, 0);
        else
            HoMsg::ShowText(kRemarkTrySomethingElse, 0);
    } else {
        HoMsg::ShowText(kRemarkTrySomethingElse, 0);
    }
}

// ---- Chapter3_Radiostation_MorseCode_MiniGame

Chapter3_Radiostation_MorseCode_MiniGame::Chapter3_Radiostation_MorseCode_MiniGame(
    QuibApp *app, const std::string &parentSceneId)
    : MiniGameSceneBase(app, parentSceneId, false) {
    // The keys are created here, ahead of their records, so their pointers are set even if the
    // scene file lacks one. The handlers read lampsPanel when clicked, by which time Init() has
    // made it.
    resetKey = new ActionObj(
        this,
        [this](MiniGameActionObj *) {
            lampsPanel->ResetEntry(0.7f);
            SetInputLayerDelayed(0, 0.7);
            SaveProgress();
            // Has to follow ResetEntry(), which clears the plates.
            ShowCurrentWord(kWordHold);
            PlaySfx("CH3-Radiostation/mg_button");
        },
        false);
    backKey = new ActionObj(
        this,
        [this](MiniGameActionObj *) {
            lampsPanel->RemoveLastSymbol();
            SetInputLayerDelayed(0, 0.5);
            SaveProgress();
        },
        true);
    // Neither saves nor frees the input here; CheckEntry() and the timer it sets deal with the
    // input.
    enterKey = new ActionObj(
        this, [this](MiniGameActionObj *) { lampsPanel->CheckEntry(2.0f); }, true);
    const auto keyer = [this](char symbol, const char *sound) {
        // Symbol and sound are captured by value, since the handler outlives the call to keyer.
        return [this, symbol, sound](MiniGameActionObj *) {
            lampsPanel->AddSymbol(symbol);
            SetInputLayerDelayed(0, 0.5);
            SaveProgress();
            PlaySfx(sound);
        };
    };
    dotKey = new ActionObj(this, keyer('.', "CH3-Radiostation/tocka"), true);
    dashKey = new ActionObj(this, keyer('-', "CH3-Radiostation/tire"), true);
}

BaseGameObj *Chapter3_Radiostation_MorseCode_MiniGame::CreateObject(const std::string &id,
                                                                    const SceneObjectRecord &record) {
    const std::pair<const char *, ActionObj *> keys[] = {{"reset-buttot-not-push_f", resetKey},
                                                         {"_back-button_f", backKey},
                                                         {"_enter-button_f", enterKey},
                                                         {"_dot-button_f", dotKey},
                                                         {"_dush-button_f", dashKey}};
    // Matches part of the id and gives the ready-made key its place and image. No part contains
    // another, so the order of the table does not matter; other ids go to the base.
    for (const auto &[part, key] : keys)
        if (id.find(part) != std::string::npos) {
            key->BindToRecord(record);
            return key;
        }
    return MiniGameSceneBase::CreateObject(id, record);
}

void Chapter3_Radiostation_MorseCode_MiniGame::Init() {
    MiniGameSceneBase::Init();
    PlayAmbientMusic(L"Res/Sounds/Music/radiostation.ogg", true);
    if (TextML *caption = GetTipText()) caption->SetTextKey(L"CH3-radiostation_morse_code-minigame");
    patchLeft = FindAnimSprite("CH3-Radiostation-MorseCodeMG_text-patch-left_f");
    patchRight = FindAnimSprite("CH3-Radiostation-MorseCodeMG_text-patch-right_f");
    lettersPanel = new UpTextPanel(this);
    lampsPanel = new DownLampsPanel(this, lettersPanel);
    // Must come before the switch below: Restore() limits the saved index by the number of words,
    // and with an empty list it would fall back to 0.
    lampsPanel->AddWord("...---...", "SOS");
    lampsPanel->AddWord(".--.-....--.", "WASP");
    // The longest word fills both rows exactly: 3 + 4 + 2 + 3 + 1 + 3 = 16 symbols for the lamps
    // and 6 letters for the plates.
    lampsPanel->AddWord("....--...-....-.", "SPIDER");

    switch (GetGameState()) {
    case kStateNotStarted: {
        EnableButtons(false);
        lampsPanel->SetWordIndex(0);
        dotKey->SetAlpha(0);
        auto *blocker = new ApplyObj(this);
        applyObj = blocker;
        blocker->StartIfReady();
        SaveProgress();
        break;
    }
    case kStateInPlay:
        if (patchLeft) patchLeft->SetAlpha(0);
        if (patchRight) patchRight->SetAlpha(0);
        EnableButtons(true);
        RestoreProgress();
        ShowCurrentWord(kWordHold);
        break;
    case kStateSolved:
        // A solved lock just shows its saved lamps, takes no input and leaves after 0.2 seconds.
        SetInputLayer(1);
        RestoreProgress();
        SetTimer(kTimerLeave, 0.2);
        break;
    default:
        break;
    }
}

// Forced, because the entry is normally not right yet. ShowText() sets no fade-out of its own
// then, so kTimerWordOut does it, after 5 + 0.7 = 5.7 seconds with kWordHold.
void Chapter3_Radiostation_MorseCode_MiniGame::ShowCurrentWord(float hold) {
    lettersPanel->SetActive(true);
    lettersPanel->ShowText(lampsPanel->GetCurrentWord(), 0.7f, true);
    SetTimer(kTimerWordOut, hold + 0.7);
}

void Chapter3_Radiostation_MorseCode_MiniGame::EnableButtons(bool on) {
    for (ActionObj *key : {resetKey, backKey, enterKey, dotKey, dashKey})
        key->SetEnabled(on);
}

void Chapter3_Radiostation_MorseCode_MiniGame::OnButtonLook(ActionObj *key, int look) {
    switch (look) {
    case 0:
        key->SetAdditive(true);
        break;
    case 1:
        key->SetAdditive(false);
        break;
    case 2:
        key->SizeTo(0.2f, 0, 0.9f * key->normalWidth, 0.9f * key->normalHeight);
        break;
    case 3:
        key->SizeTo(0.2f, 0, key->normalWidth, key->normalHeight);
        break;
    default:
        break;
    }
}

void Chapter3_Radiostation_MorseCode_MiniGame::OnTimer(int timerId) {
    MiniGameSceneBase::OnTimer(timerId);
    switch (timerId) {
    case kTimerWin:
        SetGameState(kStateSolved);
        CompleteHintTask(this, kHintSolved);
        SetTimer(kTimerLeave, 3.0);
        SetGameVarBool(L"Show_BBT_after_leave_MorseCodeMG", true);
        break;
    case kTimerLeave:
        LeaveThroughBackCatcher(this);
        break;
    case kTimerEntryChecked:
        if (!lampsPanel->IsEntryCorrect()) {
            SetInputLayer(0);
        } else if (lampsPanel->GetWordIndex() < lampsPanel->GetWordCount() - 1) {
            // Plates are cleared first, then the index moves and empties the entry. The next word
            // appears 2 seconds later and the input returns at 2.5, once the word has begun to
            // show.
            lettersPanel->SetActive(false);
            lampsPanel->SetWordIndex(lampsPanel->GetWordIndex() + 1);
            SetTimer(kTimerNextWord, 2.0);
            SetInputLayerDelayed(0, 2.5);
        } else {
            // Reached on the last word, index 2 of 3.
            SetTimer(kTimerWin, 0);
        }
        // Saved after the index has moved, so leaving during the pause brings the player back to
        // the next word with an empty entry.
        SaveProgress();
        break;
    case kTimerWordOut:
        lettersPanel->ShowText("", 0.7f, false);
        break;
    case kTimerNextWord:
        ShowCurrentWord(kWordHold);
        break;
    default:
        break;
    }
}

void Chapter3_Radiostation_MorseCode_MiniGame::Skip() {
    MiniGameSceneBase::Skip();
    SetInputLayer(1);
    lampsPanel->ShowSolution(0.7f);
    SaveProgress();
    // Goes straight to the win, past kTimerEntryChecked, which would move on to the next word if
    // any were left. The delay equals the fade time of the lamps.
    SetTimer(kTimerWin, 0.7);
}

} // namespace Mire
