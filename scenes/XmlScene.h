// Mire::XmlScene: a scene laid out by its scene file. It reads the file's object records, has its
// object factory build each object (a still picture when the factory builds none), keeps the records
// and the objects by id for the scene's scripts, switches between the game's own cursors and the
// system cursors, and offers the services content scenes share: particle effects, ambient music and
// the voice channel, the names and shadows of hidden objects. Playable scenes and the front end's
// screens derive from it; main thread only.
#pragma once

#include "objects/ObjHandle.h"
#include "objects/QuibScene.h"
#include "objects/SceneObjectRecord.h"

#include <map>
#include <string>
#include <vector>

namespace Mire {

class AnimSprite;
class BaseGameObj;
class ImagePlayer;
class MagicParticleEffect;
class MagicParticleEffect_ext;
class MovieObj;
class TextML;
class VertexAnimObj;
class XMLWriter;

class XmlScene : public QuibScene {
public:
    // Views of 1280 x 768 on a wide screen, else 1024 x 768; stops the ambient music.
    explicit XmlScene(QuibApp *app);
    ~XmlScene() override;

    // Virtual operations added or overridden, in slot order.
    void SetCursorImage(const std::wstring &cursorId, float offsetX, float offsetY, float width,
                        float height) override;
    // Reads "Res/Scenes/<id>/scene_base.btl" and creates its objects, then runs the start hooks.
    virtual void LoadScene(const std::string &sceneId);
    // The object factory: null here (the scene shows a still picture instead); derived scenes build.
    virtual BaseGameObj *CreateObject(const std::string &id, const SceneObjectRecord &record);
    virtual void OnObjectCreated(const std::string &id, BaseGameObj *obj, const SceneObjectRecord &record);
    virtual void OnObjectsCreated() {}
    // The scene's start hook, right after its objects were created.
    virtual void Init() {}
    // Not used by the game: writes nothing.
    virtual bool WriteObjectXml(XMLWriter *writer, const SceneObjectRecord &record);

    // Lookups by object id, compared as written. The typed finders answer null for other classes.
    BaseGameObj *FindObject(const std::string &id) const;
    AnimSprite *FindAnimSprite(const std::string &id) const;
    VertexAnimObj *FindVertexAnimObj(const std::string &id) const;
    MovieObj *FindMovieObj(const std::string &id) const;
    TextML *FindTextML(const std::string &id) const;
    MagicParticleEffect_ext *FindMagicParticleEffect(const std::string &id) const;
    ImagePlayer *FindImagePlayer(const std::string &id) const;
    // Empty for an object not created from the file.
    std::string GetObjectId(const BaseGameObj *obj) const;
    // A copy of the id's record, or a default record with found false.
    SceneObjectRecord GetObjectRecord(const std::string &id, bool &found) const;
    // The shadow ("<prefix>_<name>_s") of a hidden object, or null.
    BaseGameObj *FindShadow(const std::string &id) const;
    BaseGameObj *FindShadowOf(const BaseGameObj *obj) const;
    // The display name of a hidden object: its own text for suffix "o", its group's for a number.
    std::wstring GetObjectGroupKey(const std::string &id) const;
    // The objects created from the file, in creation order (those not deleted since).
    std::vector<BaseGameObj *> GetCreatedObjects() const;
    const std::string &GetSceneId() const { return mSceneId; }

    // New effects of this scene, queued into the given GUI layer.
    MagicParticleEffect *CreateParticleEffect(const std::wstring &name, int layer, int loopMode,
                                              int guiLayer);
    MagicParticleEffect *CreateParticleEffectAt(const std::wstring &name, float x, float y, int layer,
                                                int loopMode, int guiLayer);
    MagicParticleEffect_ext *CreateParticleEffectExt(const std::wstring &name, int layer, int loopMode,
                                                     int guiLayer);
    MagicParticleEffect_ext *CreateParticleEffectExtAt(const std::wstring &name, float x, float y, int layer,
                                                       int loopMode, int guiLayer);

    // A sprite of the scene playing the frame animation of that id, centred at x, y.
    AnimSprite *CreateAnimSpriteNarrow(const std::string &animationId, float x, float y, float width,
                                       float height, int layer);

    // Loads the file on music channel 0 and plays it at the sound-effect volume.
    void PlayAmbientMusic(const std::wstring &path, bool loop);

    // The reader behind LoadScene, also used for close-ups (a non-empty close-up id).
    static void ReadSceneFile(const std::string &sceneId, const std::string &closeUpId,
                              std::vector<SceneObjectRecord> &records);

private:
    template <class T> T *FindAs(const std::string &id) const;
    template <class Effect>
    Effect *SpawnEffect(const std::wstring &name, const Vec2 *at, int layer, int loopMode, int guiLayer);

    std::string mSceneId;
    std::map<std::string, ObjHandle<BaseGameObj>> mObjectById;
    std::map<const BaseGameObj *, std::pair<ObjHandle<BaseGameObj>, std::string>> mIdByObject;
    std::vector<ObjHandle<BaseGameObj>> mCreated;
    std::map<std::string, SceneObjectRecord> mRecordById;
};

// Ambient music and the voice channel (music channels 0 and 1); nothing happens, and the answers are
// false, while the application has no music manager.
std::wstring GetAmbientMusicPath();
void StopAmbientMusic();
void PlayVoice(const std::wstring &path);
void StopVoice();
bool IsVoicePlaying();

} // namespace Mire
