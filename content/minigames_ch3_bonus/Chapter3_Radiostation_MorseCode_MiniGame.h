// Mire::Chapter3_Radiostation_MorseCode_MiniGame: the telegraph key of the radio station
// ("CH3-Radiostation-MorseCodeMG", parent "CH3-Radiostation"). Once the Morse note is taken and the
// missing dot key put in, the player keys "SOS", "WASP" and "SPIDER" one after another with dot, dash,
// erase, reset and enter; sixteen lamps show the entry and six letter plates spell the word to key. A
// skip is stored as 1 and lights the current word's code. Main thread only.
#pragma once

#include "content/MiniGameHelpers.h"
#include "objects/Text.h" // the base's inline caption accessor needs the whole class
#include "scenes/MiniGameSceneBase.h"

#include <string>
#include <utility>
#include <vector>

namespace Mire {

class Chapter3_Radiostation_MorseCode_MiniGame : public MiniGameSceneBase {
public:
    static constexpr int kLetters = 6, kLamps = 16;

    // The letter plates above the key: spell a word, fade it out again. Draws nothing of its own.
    class UpTextPanel : public BaseGameObj {
    public:
        explicit UpTextPanel(Chapter3_Radiostation_MorseCode_MiniGame *game);

        // Spells the text when forced, or else when the entry is right; fades the other plates out.
        // Spelt without force, the word fades out from `hold` seconds on.
        void ShowText(const std::string &text, float hold, bool forced);
        void SetActive(bool on);
        bool IsActive() const { return active; }
        AnimSprite *GetLetter(int i) const { return letters[size_t(i)]; }
        void OnTimer(int timerId) override;

    private:
        Chapter3_Radiostation_MorseCode_MiniGame *game;
        std::string text;
        bool active = false;
        std::vector<AnimSprite *> letters;
    };

    // The entry, its sixteen lamps and the words to key with their codes.
    class DownLampsPanel : public BaseGameObj {
    public:
        DownLampsPanel(Chapter3_Radiostation_MorseCode_MiniGame *game, UpTextPanel *letters);

        void AddWord(const std::string &code, const std::string &word);
        std::string GetCurrentWord() const;
        std::string GetCurrentCode() const;
        const std::string &GetEntry() const { return entry; }
        int GetWordIndex() const { return index; }
        int GetWordCount() const { return int(words.size()); }
        void SetWordIndex(int wordIndex);
        void SetEntry(const std::string &symbols, float seconds);
        void RefreshLamps(float seconds);
        void AddSymbol(char symbol);
        void RemoveLastSymbol();
        bool IsEntryCorrect() const;
        void ResetEntry(float seconds);
        void ShowSolution(float seconds);
        void CheckEntry(float seconds);
        void Save();
        void Restore();
        AnimSprite *GetLamp(int i) const { return lamps[size_t(i)]; }

    private:
        Chapter3_Radiostation_MorseCode_MiniGame *game;
        UpTextPanel *up;
        std::string entry;
        std::vector<AnimSprite *> lamps;
        int index = 0;
        std::vector<std::pair<std::string, std::string>> words; // (code, word)
    };

    // A key of the telegraph: a press blocks the board, shows the pressed look and calls its handler.
    class ActionObj : public MiniGameActionObj {
    public:
        ActionObj(Chapter3_Radiostation_MorseCode_MiniGame *game, Callback handler, bool withLook);

        void BindToRecord(const SceneObjectRecord &record);
        void SetEnabled(bool on) { SetActive(on); }
        void OnTimer(int timerId) override;
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;

        float normalWidth = 0, normalHeight = 0;

    private:
        void Look(int look);

        Chapter3_Radiostation_MorseCode_MiniGame *game;
        bool withLook;
    };

    // Takes every click until the note is taken and the dot key put in.
    class ApplyObj : public MiniGameApplyObj {
    public:
        explicit ApplyObj(Chapter3_Radiostation_MorseCode_MiniGame *game);
        // With both conditions met the game starts and the blocker is gone.
        void StartIfReady();
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;

    private:
        void Start();

        Chapter3_Radiostation_MorseCode_MiniGame *game;
    };

    Chapter3_Radiostation_MorseCode_MiniGame(QuibApp *app, const std::string &parentSceneId);

    BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record) override;
    void Init() override;
    void OnTimer(int timerId) override;
    void Skip() override;

    void ShowCurrentWord(float hold);
    void EnableButtons(bool on);
    void SaveProgress() { lampsPanel->Save(); }
    void RestoreProgress() { lampsPanel->Restore(); }

    DownLampsPanel *GetLampsPanel() const { return lampsPanel; }
    UpTextPanel *GetLettersPanel() const { return lettersPanel; }
    ActionObj *GetDotKey() const { return dotKey; }
    ApplyObj *GetApplyObj() const { return applyObj.GetLive(); }

private:
    void OnButtonLook(ActionObj *key, int look);

    ActionObj *resetKey, *backKey, *enterKey, *dotKey, *dashKey;
    DownLampsPanel *lampsPanel = nullptr;
    UpTextPanel *lettersPanel = nullptr;
    AnimSprite *patchLeft = nullptr, *patchRight = nullptr;
    ObjHandle<ApplyObj> applyObj;
};

} // namespace Mire
