// Mire::CE_Square: the town square of the bonus chapter ("CE-Square", parent the spider's cave, whose
// hatch leads up here). The pharmacy door takes a red and a blue cross; with both in it opens under the
// pointer and the way into the pharmacy is open. The showcase's glass breaks under three stone hits and
// gives the acid and the red cross. The way on to the museum street is the scene file's own. Everything
// shown is rebuilt from the square's variables on every entry. Main thread only.
#pragma once

#include "objects/ObjHandle.h"
#include "scenes/KeySceneBase.h"

#include <string>

namespace Mire {

class VaoDoors;

class CE_Square : public KeySceneBase {
public:
    CE_Square(QuibApp *app, std::string parentSceneId);

    void Init() override;
    void OnTimer(int timerId) override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnItemPickedUp(const std::wstring &itemId) override;
    void OnCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;

    void RefreshDoor(float seconds, bool withRemark);
    void RefreshShowcase(float seconds, bool withRemark);

    VaoDoors *GetDoor() const;

private:
    void InsertCross(const wchar_t *insertedKey, int task);
    void StrikeGlass();
    void GlassHit();
    void ShowcaseItemTaken(const wchar_t *takenKey, int task);

    ObjHandle<VaoDoors> door;
};

} // namespace Mire
