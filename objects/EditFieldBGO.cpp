/*
 * Draws an edit field from within a scene by keeping its drawn flag off except during this
 * object's own Draw.
 */
#include "objects/EditFieldBGO.h"

#include "framework/MireGraphics.h"
#include "objects/EditField.h"

namespace Mire {

TransparentEditBGO::TransparentEditBGO(QuibScene *scene, TransparentEdit *edit)
    : BaseGameObj(scene), mEdit(edit) {
    if (mEdit) mEdit->drawn = false;
    SetPos(512, 384);
}

void TransparentEditBGO::Draw(Graphics *g) {
    if (!mEdit) return;
    g->PushState();
    // The field draws from its own origin, so its position is applied here.
    g->Translate(mEdit->mX, mEdit->mY);
    mEdit->drawn = true;
    mEdit->Draw(g);
    mEdit->drawn = false;
    g->PopState();
}

void TransparentEditBGO::Activate() {
    if (mEdit) mEdit->drawn = true;
    Destroy();
}

} // namespace Mire
