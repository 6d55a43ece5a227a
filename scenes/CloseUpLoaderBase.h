// Mire::CloseUpLoaderBase: one close-up view laid over a location: a darkened backdrop (the object
// itself), the objects of the close-up's own scene file made by the scene's object factory, a frame and
// a close button. A close-up catcher creates it, pushes it on the scene's stack of open close-ups and
// builds it; a click on the backdrop or the close button closes it. Several may be open, the last on top.
// Lives in its scene's render lists; main thread only.
#pragma once

#include "objects/ObjHandle.h"
#include "objects/ObjMouseListener.h"
#include "objects/SceneObjectRecord.h"
#include "objects/Sprite.h"

#include <map>
#include <string>
#include <vector>

namespace Mire {

class AnimSprite;
class AnimSpriteExt;
class HoGameScene;
class ImagePlayer;
class MagicParticleEffect_ext;
class MotionCatcher;
class MovieObj;
class TextML;
class VertexAnimObj;

class CloseUpLoaderBase : public Sprite, public LeftClickListener {
public:
    // The close button's listener: a press acts as a click on the backdrop.
    class CornerBtnListener : public LeftClickListener {
    public:
        explicit CornerBtnListener(CloseUpLoaderBase *owner) : mOwner(owner) {}
        virtual void Activate();
        void OnMouseEnter(BaseGameObj *obj) override;
        void OnMouseLeave(BaseGameObj *obj) override;
        void OnLeftMouseDown(BaseGameObj *obj, float x, float y) override;
        void OnLeftMouseUp(BaseGameObj *obj, float x, float y) override;

    private:
        CloseUpLoaderBase *mOwner;
    };

    explicit CloseUpLoaderBase(QuibScene *scene);
    ~CloseUpLoaderBase() override;

    // Virtual operations added, in slot order.
    virtual void WireCrossFades();
    // Builds the close-up: backdrop on object layer `layer` of GUI layer `guiLayer`, its file's objects,
    // the frame of frameType ("square", "circleBig", "circleMiddle", "circleSmall") unless a note.
    virtual void Build(const std::string &closeUpId, int layer, int guiLayer, bool note,
                       const std::string &frameType);
    // Forwards to the location's OnItemPickedUp.
    virtual void OnItemPickedUp(BaseGameObj *pickUp, const std::wstring &itemId);
    virtual void Reserved27() {}

    // Closes now: glint stack popped (first close only), off the stack, contents gone, backdrop fades.
    void Close();
    // Off the stack at once, closed after the delay.
    void CloseAfter(float seconds);
    // Once only: the scene's stack of open close-ups loses its top entry.
    void MarkClosed();
    const std::string &GetId() const { return mCloseUpId; }
    bool IsClosing() const { return mClosing; }
    bool IsMarkedClosed() const { return mClosedMark; }
    bool IsNote() const { return mNote; }

    // Lookups by close-up object id; null when absent or of another class.
    BaseGameObj *FindObject(const std::string &id) const;
    // The same for an id the close-up may well lack (the lookup observer doesn't hear of it).
    BaseGameObj *FindOptionalObject(const std::string &id) const;
    MotionCatcher *FindCatcher(const std::string &id) const;
    AnimSprite *FindAnimSprite(const std::string &id) const;
    AnimSpriteExt *FindAnimSpriteExt(const std::string &id) const;
    VertexAnimObj *FindVertexAnimObj(const std::string &id) const;
    MovieObj *FindMovieObj(const std::string &id) const;
    TextML *FindTextML(const std::string &id) const;
    MagicParticleEffect_ext *FindMagicParticleEffect(const std::string &id) const;
    ImagePlayer *FindImagePlayer(const std::string &id) const;
    BaseGameObj *FindShadow(const std::string &id) const;

    // Script operations, as the scene's twins, on the close-up's objects.
    void ShowObject(const std::string &id, float seconds);
    void HideObject(const std::string &id, float seconds);
    void EnableCatcher(const std::string &id);
    void DisableCatcher(const std::string &id);
    void DisablePickUp(const std::string &id);
    void EnablePickUp(const std::string &id);
    void HidePickUp(const std::string &id, float seconds);
    void ShowPickUp(const std::string &id, float seconds);
    void PlayMovie(const std::string &id, float seconds);
    void PlayVertexAnim(const std::string &id, float seconds);
    void ShowVertexAnimFirstFrame(const std::string &id, float seconds);
    void ShowVertexAnimLastFrame(const std::string &id, float seconds);
    void PlayParticleEffect(const std::string &id, float seconds);
    void PlayImagePlayer(const std::string &id, float seconds);
    // Every frame part to object layer 3, the square frame's close button last.
    void LowerObjectLayers();

    // The frame rectangle (left, top, width, height) and parts, in creation order.
    float mFrameLeft = 0, mFrameTop = 0, mFrameWidth = 0, mFrameHeight = 0;
    const std::vector<ObjHandle<Sprite>> &GetFrameParts() const { return mFrameParts; }
    Sprite *GetCloseButton() const;
    // The objects in creation order.
    std::vector<BaseGameObj *> GetObjects() const;

    void OnLeftMouseDown(BaseGameObj *obj, float x, float y) override;
    void OnTimer(int timerId) override;

protected:
    HoGameScene *PlayableScene() const;
    void BuildFrame(int kind);
    Sprite *AddFramePart(const std::string &image, int cell, float x, float y, float width, float height);
    void AddFrameEdge(const std::string &image, int cell, float x, float y, float length, bool horizontal);
    void AddFrameCorner(int cell, float x, float y);
    void DestroyContents();

    std::vector<ObjHandle<Sprite>> mFrameParts;
    ObjHandle<Sprite> mCloseButton;
    bool mSquareCloseButton = false;
    CornerBtnListener mCornerListener{this};
    std::map<std::string, SceneObjectRecord> mRecords;
    std::map<std::string, ObjHandle<BaseGameObj>> mObjects;
    std::vector<ObjHandle<BaseGameObj>> mObjectOrder;
    std::string mCloseUpId;
    bool mNote = false;
    bool mClosing = false;
    bool mClosedMark = false;
    bool mGlintPopped = false;
    int mLayerL = 0, mGuiLayerG = 0;
};

} // namespace Mire
