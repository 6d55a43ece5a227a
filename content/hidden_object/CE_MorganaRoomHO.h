// Mire::CE_MorganaRoomHO: the hidden-object search in Morgana's room of the bonus chapter
// ("CE-MorganaRoom-HO", played once). A spire carried to the dart lets the dart be thrown at the target,
// which frees the board; a quill carried to the pictures writes the autograph. Main thread only.
#pragma once

#include "content/hidden_object/HidenSceneBase.h"
#include "objects/DreamInteractiveObj.h"

namespace Mire {

class CE_MorganaRoomHO : public HidenSceneBase, public DreamInteractiveObjListener {
public:
    CE_MorganaRoomHO(QuibApp *app, const std::string &parentSceneId);

    void Init() override;
    void OnHiddenObjectFound(BaseGameObj *obj) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    bool OnHintRequested(bool *showFlight, Vec2 *target) override;
    void OnScriptedAnimEnd(const std::string &id) override;
    void OnScriptedAnimMarker(const std::string &id, int markerId) override;
    void OnDropped(DreamInteractiveObj *obj) override;

    // Each derives its puzzle from the scene variables over `seconds`.
    void RefreshDart(float seconds);
    void RefreshAutograph(float seconds);

    DreamInteractiveObjExt *GetSpire() const;
    DreamInteractiveObjExt *GetDart() const;
    DreamInteractiveObjExt *GetFeather() const;

private:
    ObjHandle<DreamInteractiveObjExt> spire, dart, feather;
    // The quill's marker has shown during the present writing.
    bool mAutographWritten = false;
};

} // namespace Mire
