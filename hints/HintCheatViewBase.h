// Mire::HintCheatViewBase: the developer overlay of a playable scene: a one-line command console and a
// view of the hint state (a panel listing the tasks, and a pulsing numbered marker at each task's
// target). The game never creates one: a scene's console and hint view pointers stay null, and no key,
// file or setting opens it. A concrete view supplies the task data through the hooks below.
// Main thread only.
#pragma once

#include "objects/BaseGameObj.h"
#include "objects/ObjHandle.h"
#include "objects/Text.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Mire {

struct HintRecord {
    int number = -1; // -1 in the last-hint record when there is none
    std::wstring name;
    std::wstring sceneId;
    std::map<std::wstring, Vec2> closeUpPositions;
    Vec2 position;
};

class HintCheatViewBase : public BaseGameObj {
public:
    // (arguments, the name first; output lines to fill) -> 0 done, 2 wrong arguments.
    using Command = std::function<int(const std::vector<std::wstring> &, std::vector<std::wstring> &)>;

    // The number label of a marker; its pointer is drawn at the target.
    class HintCursor : public Text {
    public:
        class Cursor : public BaseGameObj {
        public:
            explicit Cursor(QuibScene *scene) : BaseGameObj(scene) {}
            void UpdateTweens(float ticks) override;
            void Draw(Graphics *g) override;
            float mPhase = 0;
        };

        HintCursor(QuibScene *scene, HintCheatViewBase *view, const std::wstring &text, bool foreign, float x,
                   float y);
        ~HintCursor() override;
        void UpdateTweens(float ticks) override;
        void OnRemoved() override;
        void PlaceAround(float degrees, float distance);
        bool Overlaps(const HintCursor &other) const;
        bool OverlapsAny() const;
        Cursor *GetPointer() const { return mPointer.Get(); }

        float mPhase = 0;
        float mAngle = 0, mDistance = 0;

    private:
        ObjHandle<Cursor> mPointer;
    };

    // What the console keeps for the whole run, shared by every console: the newest first.
    static constexpr size_t kHistoryMax = 10; // only the newest ten can be recalled
    static constexpr size_t kOutputMax = 64;
    static constexpr size_t kCommandLineMax = 256;
    static std::deque<std::wstring> &History();
    static std::deque<std::wstring> &Output();
    // The live labels of every view, in the order they were made.
    static const std::vector<HintCursor *> &Labels();

    explicit HintCheatViewBase(QuibScene *scene);
    ~HintCheatViewBase() override;

    // ---- console
    bool IsConsoleOpen() const { return mOpen; }
    void CloseConsole();
    void ConsoleKeyChar(wchar_t c);
    void ConsoleKeyDown(int key);
    void ShowHistoryEntry();
    void AddOutputLine(const std::wstring &line);
    void RebuildOutputLines();
    static void SplitArguments(const std::wstring &line, std::vector<std::wstring> &args);
    int RunCommand(const std::vector<std::wstring> &args, std::vector<std::wstring> &out);
    Text *GetCommandLine() const { return mCommandLine.Get(); }
    std::vector<Text *> GetOutputTexts() const;
    int GetHistoryIndex() const { return mHistoryIndex; }

    // ---- hint view
    void UpdateHintView();
    void SetLocationName(const std::wstring &closeUpId);
    Text *AddLabel(const std::wstring &text, float x, float y);
    void ClearLabels();
    static void SortHintRecords(std::vector<HintRecord> &records);
    void OrderByLocation(std::vector<HintRecord> &records) const;
    bool GetRecordViewPosition(const HintRecord &record, Vec2 &out) const;
    void AddRecordCursor(const HintRecord &record);
    static void LayOutCursors();
    std::vector<BaseGameObj *> GetLabelObjects() const;

protected:
    // Hooks of the concrete view.
    virtual void GetLastHint(HintRecord &record) = 0;
    virtual void GetHintRecords(std::vector<HintRecord> &records) = 0;
    virtual void AddChild(BaseGameObj *child) = 0;
    virtual Vec2 GetExitPoint(const std::wstring &sceneId) = 0;
    // The system's own state, asked at the moment of the key.
    virtual bool IsControlDown() const;
    virtual std::wstring ReadClipboard() const;

    void RegisterCommand(const std::wstring &name, Command command) { mCommands[name] = std::move(command); }
    // Appends to the command line, cut at kCommandLineMax characters.
    void AppendToCommandLine(const std::wstring &text);

    bool mOpen = false;
    std::wstring mLocationId;
    std::wstring mCloseUpId;

private:
    ObjHandle<Text> mCommandLine;
    std::vector<ObjHandle<Text>> mOutputTexts;
    int mHistoryIndex = -1;
    std::map<std::wstring, Command> mCommands;
    std::vector<ObjHandle<BaseGameObj>> mLabels;
};

} // namespace Mire
