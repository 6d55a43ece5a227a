// Mire::TransparentEditBGO: the scene object that draws a Mire::TransparentEdit in its scene's drawing
// order. The field stays a widget of the widget manager (focus and mouse); while this object lives the
// manager's painting of the field draws nothing. Owned by its scene; the field outlives it.
#pragma once

#include "objects/BaseGameObj.h"

namespace Mire {

class TransparentEdit;

class TransparentEditBGO : public BaseGameObj {
public:
    TransparentEditBGO(QuibScene *scene, TransparentEdit *edit);

    // The field at its widget position.
    void Draw(Graphics *g) override;
    // The field draws itself again, and this object goes.
    void Activate();

    TransparentEdit *mEdit;
};

} // namespace Mire
