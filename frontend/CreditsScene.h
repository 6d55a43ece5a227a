// Mire::CreditsScene: the credits. Over a rainy forest with swaying branches a column of credit entries
// (logos and titled lists of roles and names) scrolls up for 143 seconds; then, or 0.3 s after the close
// button is released, the profile passes through save slot 4 back to slot 0 and the scene fades to
// black for the main menu. Built by the application for screen state 4 and deleted by it. Main thread
// only.
#pragma once

#include "objects/AnimSprite.h"
#include "objects/MovieObj.h"
#include "objects/ObjMouseListener.h"
#include "scenes/XmlScene.h"

#include <string>
#include <vector>

namespace Mire {

class Sprite;
class TextML;

// A credit text split into its parts: the title, and one line per body line in each column.
struct CreditText {
    std::wstring title, roles, names;
    int lines = 0;
};
// The text is "title|body" (the title lies between the last two "|"); each body line is a role and a
// name split at its first blank, further blanks dropped, "_" standing for a blank.
CreditText SplitCreditText(const std::wstring &text);

class CreditsScene : public XmlScene, public MovieObjListener {
public:
    // One credit entry of text: a centred title over a right-aligned roles column and a left-aligned
    // names column.
    class TitleCloud : public BaseGameObj {
    public:
        TitleCloud(CreditsScene *scene, const std::wstring &textKey, int entryId);
        void SetCreditText(const std::wstring &textKey);

        CreditsScene *scene;
        int entryId;
        TextML *title, *names, *roles;
    };

    class ExitBtn : public AnimSprite, public ObjMouseListener {
    public:
        explicit ExitBtn(CreditsScene *scene);
        void OnMouseDown(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseUp(BaseGameObj *obj, float x, float y, int button, int clickCount) override;
        void OnMouseLeave(BaseGameObj *obj) override;

        CreditsScene *scene;
        bool pressed = false;
        Sprite *pressedPicture;
    };

    // Timer events: 1 the credits end, 2 leave for the main menu, 3 the scroll starts, 4 end soon.
    enum { kEndEvent = 1, kLeaveEvent = 2, kScrollEvent = 3, kEndSoonEvent = 4 };
    static constexpr double kRunSeconds = 143;

    explicit CreditsScene(QuibApp *app);
    ~CreditsScene() override;

    void OnTimer(int timerId) override;
    virtual int Reserved() { return 0; }

    // The entry's y in the scroll; -1100 (above the screen) for an id the table does not hold.
    static int EntryY(int entryId);

    BaseGameObj *scrollRoot = nullptr;
    std::vector<TitleCloud *> textEntries;
    std::vector<AnimSprite *> pictureEntries;
    ExitBtn *exitButton = nullptr;
};

} // namespace Mire
