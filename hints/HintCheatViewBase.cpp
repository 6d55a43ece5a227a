/*
 * Combines a command console with a hint panel and its markers in one overlay object. Keys edit
 * the command line; Enter splits it into words, runs the matching command and puts the echo and
 * the printed lines into the output list, from which the visible lines are rebuilt. UpdateHintView
 * drops the old labels, fetches the records through the hooks, makes a panel line and a marker for
 * each, and then spreads the number labels apart. History, output and the list of live markers are
 * static, so all overlays share them, while objects on screen are held through handles that can
 * outlive them.
 */
#include "hints/HintCheatViewBase.h"

#include "framework/MireGraphics.h"
#include "objects/QuibScene.h"
#include "platform/KUserInput.h"
#include "platform/MireString.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Mire {

namespace {

// Start phase for the next label. It grows by 4 with each one made, so that labels do not pulse in
// step.
float gLabelPhase = 0;

// Holds raw pointers: a label enters in its constructor and has to leave before its memory goes,
// which the destructor makes sure of.
std::vector<HintCheatViewBase::HintCursor *> &LiveLabels() {
    static std::vector<HintCheatViewBase::HintCursor *> labels;
    return labels;
}

// Forgetting a label that is no longer listed changes nothing, so ClearLabels, OnRemoved and the
// destructor may each call this for the same one.
void Forget(HintCheatViewBase::HintCursor *label) {
    auto &labels = LiveLabels();
    labels.erase(std::remove(labels.begin(), labels.end(), label), labels.end());
}

bool IsPrintable(wchar_t c) {
    return c >= 32 && c != 127 && !(c >= 0x80 && c < 0xA0);
}

// Attaches an object of the view at its scene position; it goes with the view.
void AttachHere(BaseGameObj *child, BaseGameObj *view) {
    const Vec2 local = view->SceneToLocal(child->mX, child->mY);
    child->AttachToParent(view, false, true, false, true, local.x, local.y);
}

} // namespace

// ---- markers

HintCheatViewBase::HintCursor::HintCursor(QuibScene *scene, HintCheatViewBase *view, const std::wstring &text,
                                          bool foreign, float x, float y)
    : Text(scene) {
    mPhase = gLabelPhase;
    gLabelPhase += 4;
    SetLayer(0);
    scene->AddToRender(0, this);
    SetPos(x, y);
    view->AddChild(this);
    SetText(text);
    mAlignment = 1;
    SetFontSize(26);
    if (foreign)
        SetColor(255, 255, 255, 170);
    else
        SetColor(0, 255, 0, 255);
    // Measured after the text and font size are set, because Overlaps compares these boxes and
    // needs the real width.
    SetSize(GetTextWidth(), 20);
    auto *pointer = new Cursor(scene);
    scene->AddToRender(0, pointer);
    pointer->Setup(0, x, y, 20, 20);
    mPointer = pointer;
    LiveLabels().push_back(this);
}

HintCheatViewBase::HintCursor::~HintCursor() {
    Forget(this);
}

void HintCheatViewBase::HintCursor::UpdateTweens(float ticks) {
    Text::UpdateTweens(ticks);
    mPhase += ticks * 0.01f;
    // The absolute sine takes alpha from 0 to 255 and back once per pi / 2 of phase, about 157
    // ticks. The pointer uses a factor of 4 and pulses twice as fast.
    SetColor(mRed, mGreen, mBlue, int(255 * std::fabs(std::sin(2 * mPhase))));
}

void HintCheatViewBase::HintCursor::OnRemoved() {
    // The pointer is a scene object of its own, so the label has to take it along when it is
    // removed.
    if (Cursor *pointer = mPointer.GetLive()) pointer->Destroy();
    Forget(this);
    Text::OnRemoved();
}

void HintCheatViewBase::HintCursor::PlaceAround(float degrees, float distance) {
    mAngle = degrees;
    mDistance = distance;
    const Cursor *pointer = mPointer.Get();
    // Measured from the pointer, which stays at the target, so repeated calls with a growing
    // distance do not add up. An angle of 180 with distance 20 puts the label 20 to the left of
    // it; without a pointer the label's own place is the origin.
    const float px = pointer ? pointer->mX : mX, py = pointer ? pointer->mY : mY;
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    SetPos(px + distance * std::cos(a), py + distance * std::sin(a));
}

bool HintCheatViewBase::HintCursor::Overlaps(const HintCursor &other) const {
    // Positions are centres, so boxes meet when both centre gaps are below half the summed sizes:
    // labels 30 and 10 wide collide horizontally when less than 20 apart. Boxes that merely touch
    // do not count.
    return std::fabs(mX - other.mX) < (mWidth + other.mWidth) / 2 &&
           std::fabs(mY - other.mY) < (mHeight + other.mHeight) / 2;
}

bool HintCheatViewBase::HintCursor::OverlapsAny() const {
    for (const HintCursor *other : LiveLabels())
        if (other != this && Overlaps(*other)) return true;
    return false;
}

void HintCheatViewBase::HintCursor::Cursor::UpdateTweens(float ticks) {
    BaseGameObj::UpdateTweens(ticks);
    mPhase += ticks * 0.01f;
    SetAlpha(int(255 * std::fabs(std::sin(4 * mPhase))));
}

void HintCheatViewBase::HintCursor::Cursor::Draw(Graphics *g) {
    const bool gui = mGuiLayer > 0;
    const Vec2 left = mScene->ViewToScreen(mX - mWidth / 2, mY, gui),
               right = mScene->ViewToScreen(mX + mWidth / 2, mY, gui);
    const Vec2 top = mScene->ViewToScreen(mX, mY - mHeight / 2, gui),
               bottom = mScene->ViewToScreen(mX, mY + mHeight / 2, gui);
    g->PushState();
    g->SetColor(Color(255, 255 - mAlpha, 255, 255));
    g->DrawLine(int(left.x), int(left.y), int(right.x), int(right.y));
    g->DrawLine(int(top.x), int(top.y), int(bottom.x), int(bottom.y));
    g->PopState();
}

// ---- shared lists

std::deque<std::wstring> &HintCheatViewBase::History() {
    static std::deque<std::wstring> history;
    return history;
}

std::deque<std::wstring> &HintCheatViewBase::Output() {
    static std::deque<std::wstring> output;
    return output;
}

const std::vector<HintCheatViewBase::HintCursor *> &HintCheatViewBase::Labels() {
    return LiveLabels();
}

// ---- the overlay

HintCheatViewBase::HintCheatViewBase(QuibScene *scene) : BaseGameObj(scene) {
    auto *line = new Text(scene);
    scene->AddToRender(0, line);
    line->Setup(0, 640, 360, 1000, 20);
    line->mAlignment = 0;
    mCommandLine = line;
}

HintCheatViewBase::~HintCheatViewBase() = default;

bool HintCheatViewBase::IsControlDown() const {
    return KUserInput::isKeyDown(K_VK_L_CONTROL) || KUserInput::isKeyDown(K_VK_R_CONTROL);
}

std::wstring HintCheatViewBase::ReadClipboard() const {
    return GetTextFromClipboard(KUserInput::getWindow());
}

void HintCheatViewBase::AppendToCommandLine(const std::wstring &text) {
    Text *line = mCommandLine.GetLive();
    if (!line) return;
    const std::wstring &now = line->GetText();
    // Returning here also keeps the unsigned subtraction below from wrapping. With 250 characters
    // present, at most 6 more are taken.
    if (now.size() >= kCommandLineMax) return;
    line->SetText(now + text.substr(0, kCommandLineMax - now.size()));
}

void HintCheatViewBase::CloseConsole() {
    ClearPath();
    SlideTo(0, 0.2f, 640, -192);
    mScene->SetInputLayerDelayed(0, 0.21);
    mScene->SetCursor(L"ANIM_CURSOR_ARROW", 28, 29);
    // Cleared at once, although the slide and the delayed change of input layer have yet to
    // finish.
    mOpen = false;
}

void HintCheatViewBase::ConsoleKeyChar(wchar_t c) {
    Text *line = mCommandLine.GetLive();
    if (!line) return;
    // Backspace arrives as character 8, which IsPrintable refuses, so it reaches the second
    // branch; other control characters are dropped there.
    if (IsPrintable(c)) {
        AppendToCommandLine(std::wstring(1, c));
    } else if (c == 8 && !line->GetText().empty()) {
        std::wstring text = line->GetText();
        text.pop_back();
        line->SetText(text);
    }
}

void HintCheatViewBase::ConsoleKeyDown(int key) {
    Text *line = mCommandLine.GetLive();
    if (!line) return;
    std::deque<std::wstring> &history = History();
    if (key == K_VK_RETURN) {
        const std::wstring text = line->GetText();
        if (text.empty()) return;
        // Stored before it runs, so a mistyped command can be recalled and corrected too. An
        // eleventh entry pushes out the oldest.
        history.push_front(text);
        if (history.size() > kHistoryMax) history.pop_back();
        std::vector<std::wstring> args, out;
        SplitArguments(text, args);
        const int result = RunCommand(args, out);
        // Results 1 and 2 replace whatever the command printed with a single message; with other
        // results its lines stay.
        if (result == 1) out = {L"Unknown command"};
        if (result == 2) out = {L"Wrong arguments"};
        // The echo is added first, and each later line goes in front of it in the output list, so
        // it ends up furthest from the command line.
        out.insert(out.begin(), L"[" + text + L"]    ");
        for (const std::wstring &printed : out)
            AddOutputLine(printed);
        line->SetText(std::wstring());
    } else if (key == K_VK_UP) {
        // Index 0 is the newest entry and -1 the empty line. With three entries, Up runs 0, 1, 2
        // and then back to -1; Down from -1 jumps to 2, the oldest. With an empty history both
        // keys settle on -1.
        ++mHistoryIndex;
        if (mHistoryIndex >= int(history.size()) || mHistoryIndex == int(kHistoryMax)) mHistoryIndex = -1;
        ShowHistoryEntry();
    } else if (key == K_VK_DOWN) {
        --mHistoryIndex;
        if (mHistoryIndex < -1) mHistoryIndex = int(history.size()) - 1;
        if (mHistoryIndex >= int(kHistoryMax)) mHistoryIndex = int(kHistoryMax) - 1;
        ShowHistoryEntry();
    } else if (key == K_VK_V && IsControlDown()) {
        AppendToCommandLine(ReadClipboard());
    }
}

void HintCheatViewBase::ShowHistoryEntry() {
    Text *line = mCommandLine.GetLive();
    if (!line) return;
    const std::deque<std::wstring> &history = History();
    if (mHistoryIndex < 0 || mHistoryIndex >= int(history.size()))
        line->SetText(std::wstring());
    else
        line->SetText(history[size_t(mHistoryIndex)]);
}

void HintCheatViewBase::AddOutputLine(const std::wstring &line) {
    std::deque<std::wstring> &output = Output();
    output.push_front(line);
    if (output.size() > kOutputMax) output.pop_back();
    RebuildOutputLines();
}

std::vector<Text *> HintCheatViewBase::GetOutputTexts() const {
    std::vector<Text *> live;
    for (const ObjHandle<Text> &text : mOutputTexts)
        if (Text *t = text.GetLive()) live.push_back(t);
    return live;
}

// Makes every visible line anew from the shared list, so lines printed through another overlay
// appear as well. Without a command line there is nothing to align to: the texts go, but the
// stored output stays.
void HintCheatViewBase::RebuildOutputLines() {
    for (ObjHandle<Text> &text : mOutputTexts)
        if (Text *t = text.GetLive()) t->Destroy();
    mOutputTexts.clear();
    const Text *line = mCommandLine.Get();
    if (!line) return;
    // With the command line at y 360 and height 20, the newest entry lands at 340, the next at 320
    // and so on.
    float y = line->mY - line->mHeight;
    for (const std::wstring &printed : Output()) {
        auto *text = new Text(mScene);
        mScene->AddToRender(mGuiLayer, text);
        AddChild(text);
        text->SetSize(line->mWidth, line->mHeight);
        text->mAlignment = 0;
        text->SetColor(200, 200, 200, 255);
        text->SetPos(line->mX, y);
        text->SetText(printed);
        // Has to follow SetPos, since the local offset is worked out from the text's scene
        // position.
        AttachHere(text, this);
        mOutputTexts.push_back(text);
        y -= line->mHeight;
    }
}

void HintCheatViewBase::SplitArguments(const std::wstring &line, std::vector<std::wstring> &args) {
    std::wstring word;
    // The added space closes the last word, which would otherwise be lost. Runs of spaces give no
    // empty arguments, since a word is stored only when it has characters.
    for (wchar_t c : line + L" ") {
        if (c != L' ') {
            word += c;
        } else if (!word.empty()) {
            args.push_back(word);
            word.clear();
        }
    }
}

// Returns 0 for help, 1 for an empty or unknown command, and otherwise the command's own result,
// which ConsoleKeyDown turns into a message.
int HintCheatViewBase::RunCommand(const std::vector<std::wstring> &args, std::vector<std::wstring> &out) {
    if (args.empty()) return 1;
    if (args.front() == L"help") {
        for (auto &[name, command] : mCommands) {
            out.emplace_back();
            std::vector<std::wstring> lines;
            // Each command describes itself when called with "help" as its argument, so whatever
            // is registered must accept that call without doing its normal work. The result is
            // ignored.
            command({name, L"help"}, lines);
            out.insert(out.end(), lines.begin(), lines.end());
        }
        out.emplace_back();
        return 0;
    }
    auto it = mCommands.find(args.front());
    if (it == mCommands.end()) return 1;
    return it->second(args, out);
}

// ---- hint view

void HintCheatViewBase::SetLocationName(const std::wstring &closeUpId) {
    // An empty id selects the main view of the scene, where records use their plain position
    // instead of a close-up one.
    mCloseUpId = closeUpId;
    UpdateHintView();
}

Text *HintCheatViewBase::AddLabel(const std::wstring &text, float x, float y) {
    auto *label = new Text(mScene);
    mScene->AddToRender(mGuiLayer, label);
    AddChild(label);
    label->SetSize(500, 10);
    label->mAlignment = 0;
    // The given point is the top left corner, while SetPos takes the centre of the 500 by 10 box.
    label->SetPos(x + 250, y + 5);
    label->SetText(text);
    mLabels.push_back(label);
    return label;
}

std::vector<BaseGameObj *> HintCheatViewBase::GetLabelObjects() const {
    std::vector<BaseGameObj *> live;
    for (const ObjHandle<BaseGameObj> &obj : mLabels)
        if (BaseGameObj *o = obj.GetLive()) live.push_back(o);
    return live;
}

void HintCheatViewBase::ClearLabels() {
    for (ObjHandle<BaseGameObj> &obj : mLabels)
        if (BaseGameObj *o = obj.GetLive()) {
            // Markers leave the shared list now, so a layout in this same update sees only the new ones.
            if (auto *marker = dynamic_cast<HintCursor *>(o)) Forget(marker);
            o->Destroy();
        }
    mLabels.clear();
}

// Swaps neighbours until a pass changes nothing. The strict comparison leaves records with equal
// scene ids in the order the hook gave them, and also lets the loop end.
void HintCheatViewBase::SortHintRecords(std::vector<HintRecord> &records) {
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (size_t i = 1; i < records.size(); ++i)
            if (records[i].sceneId < records[i - 1].sceneId) {
                std::swap(records[i], records[i - 1]);
                swapped = true;
            }
    }
}

// Moves the current scene's records to the front and keeps the order inside both groups: sorted A,
// B, C with location C becomes C, A, B. It must run after SortHintRecords, which would undo it.
void HintCheatViewBase::OrderByLocation(std::vector<HintRecord> &records) const {
    std::stable_partition(records.begin(), records.end(),
                          [this](const HintRecord &r) { return r.sceneId == mLocationId; });
}

bool HintCheatViewBase::GetRecordViewPosition(const HintRecord &record, Vec2 &out) const {
    if (mCloseUpId.empty()) {
        out = record.position;
        return true;
    }
    auto it = record.closeUpPositions.find(mCloseUpId);
    // A record without a place in this close-up leaves the output untouched; UpdateHintView shows
    // that as a fainter line.
    if (it == record.closeUpPositions.end()) return false;
    out = it->second;
    return true;
}

void HintCheatViewBase::AddRecordCursor(const HintRecord &record) {
    const bool foreign = record.sceneId != mLocationId;
    // Far off to the left, for markers with no place in the current view: in a close-up these are
    // the records of other scenes and those without a position there. In the main view, a record
    // of another scene is marked at the exit leading to it.
    Vec2 point{-5000, 0};
    if (mCloseUpId.empty())
        point = foreign ? GetExitPoint(record.sceneId) : record.position;
    else if (!foreign && !GetRecordViewPosition(record, point))
        point = Vec2{-5000, 0};
    auto *marker = new HintCursor(mScene, this, std::to_wstring(record.number), foreign, point.x, point.y);
    mLabels.push_back(marker);
}

void HintCheatViewBase::UpdateHintView() {
    ClearLabels();
    // Its number starts at -1 and stays so unless the hook fills the record, which selects the "No
    // last hint" header.
    HintRecord last;
    GetLastHint(last);
    std::vector<HintRecord> records;
    GetHintRecords(records);
    SortHintRecords(records);
    OrderByLocation(records);

    const std::wstring header = last.number == -1 ? std::wstring(L"LATS HINT: No last hint")
                                                  : L"LATS HINT:    (" + std::to_wstring(last.number) +
                                                        L")    [" + last.sceneId + L"]    " + last.name;
    float widest = 0;
    Text *top = AddLabel(header, 148, 20);
    top->SetColor(255, 255, 0, 255);
    widest = top->GetTextWidth();
    float y = 40;
    for (const HintRecord &record : records) {
        Text *label = AddLabel(L"(" + std::to_wstring(record.number) + L")    [" + record.sceneId + L"]    " +
                                   record.name,
                               148, y);
        Vec2 unused;
        if (record.sceneId == mLocationId)
            label->SetColor(0, 255, 0, GetRecordViewPosition(record, unused) ? 255 : 160);
        else
            label->SetColor(255, 255, 255, 170);
        widest = std::max(widest, label->GetTextWidth());
        AddRecordCursor(record);
        y += 20;
    }
    // Lines start at x 148 and the panel's left edge is at 128, so the extra 40 leaves 20 on
    // either side. Three records give a height of 120 and a centre at y 60, which keeps the top
    // edge at 0.
    const float width = widest + 40, height = 20.0f * float(records.size()) + 60;
    SetSize(width, height);
    SetPos(128 + width / 2, height / 2);
    // Comes last because the layout needs all markers of this update in the list.
    LayOutCursors();
}

void HintCheatViewBase::LayOutCursors() {
    const std::vector<HintCursor *> labels = LiveLabels();
    for (size_t i = 0; i < labels.size(); ++i) {
        // Labels start 30 degrees apart, so targets lying close together get their numbers on
        // different sides: 180, 210, up to 360 for the seventh, then 30 for the eighth.
        float angle = 180.0f + 30.0f * float(i);
        while (angle > 360)
            angle -= 360;
        labels[i]->PlaceAround(angle, 20);
    }
    bool moved = true;
    auto tooFar = [&] {
        return std::any_of(labels.begin(), labels.end(),
                           [](const HintCursor *l) { return l->mDistance > 100; });
    };
    // Each round pushes every label that still overlaps another 10 further out along its own
    // angle, and later labels in the round already see the move. The limit ends the loop when
    // labels cannot be parted: starting from 20, a label passes 100 at its ninth push.
    while (moved && !tooFar()) {
        moved = false;
        for (HintCursor *label : labels)
            if (label->OverlapsAny()) {
                label->PlaceAround(label->mAngle, label->mDistance + 10);
                moved = true;
            }
    }
}

} // namespace Mire
