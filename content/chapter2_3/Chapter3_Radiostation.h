// Mire::Chapter3_Radiostation: the radio station in the mountains ("CH3-Radiostation", parent
// "CH3-Mountains"). The radio's close-up: the handle put in and pushed to switch it on, the postcard read,
// and the radio tuned with five station buttons that send a cursor along the scale; the third station
// opens the radio's door on the spider figure. Around it the telegraph key's game and the station's
// search in two passes, the second only after the telegraph game is won. Everything shown is rebuilt from
// the scene's variables on every entry and every opening. Main thread only.
#pragma once

#include "content/LocationSteps.h"
#include "objects/AnimSprite.h"
#include "objects/ObjHandle.h"
#include "scenes/KeySceneBase.h"

#include <array>

namespace Mire {

class Chapter3_Radiostation : public KeySceneBase {
public:
    static constexpr int kButtons = 5;

    // A station button of the radio's close-up: pressed, it fades out and sends the cursor to its station.
    class RadButton : public AnimSprite {
    public:
        RadButton(Chapter3_Radiostation *scene, const SceneObjectRecord &record);
        void Press();

    private:
        Chapter3_Radiostation *station;
    };

    // The tuning cursor on the radio's scale; its arrival gives the scene its input back.
    class RadioCursor : public AnimSprite {
    public:
        RadioCursor(Chapter3_Radiostation *scene, const SceneObjectRecord &record);
        void OnMoveDone() override;

    private:
        Chapter3_Radiostation *station;
    };

    Chapter3_Radiostation(QuibApp *app, const std::string &parentSceneId);

    void Init() override;
    BaseGameObj *CreateCloseUpObject(const std::string &objectId, const SceneObjectRecord &record) override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnItemPickedUp(const std::wstring &itemId) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;
    void OnVertexAnimMarkerShow(VertexAnimObj *obj, BaseGameObj *marker, int markerId, int frame) override;

    void RefreshRadio(float seconds, bool withRemark);

    // The station button of a place (0..4) while the radio's close-up is open, else null.
    RadButton *GetButton(int index) const;
    RadioCursor *GetCursor() const;
    // Where the cursor stands for each station, in button order.
    static Vec2 StationOf(int index);

private:
    void Press(const RadButton *pressed);
    void StationChosen(int index);
    void RefreshSearchEntry();

    std::array<ObjHandle<RadButton>, kButtons> buttons;
    ObjHandle<RadioCursor> cursor;
    ScriptedPlays plays{this, true};
};

} // namespace Mire
