/*
 * Builds a scene's objects from the records of its scene file and then answers look-ups by id,
 * type, shadow or text group. LoadScene fills maps from id to record, id to object and object to
 * id, and the find functions read them through handles, so an object that has since been deleted
 * comes back as null. Cursor changes go either to the scene's own images or to the application's
 * system cursors. The ambient music and voice functions are free functions on fixed channels, with
 * the ambient state shared by all scenes.
 */
#include "scenes/XmlScene.h"

#include "framework/MireProfile.h"
#include "framework/QuibApp.h"
#include "media/MireMusicManager.h"
#include "objects/AnimSprite.h"
#include "objects/ImagePlayer.h"
#include "objects/MagicParticleEffect.h"
#include "objects/MovieObj.h"
#include "objects/Text.h"
#include "objects/VertexAnimObj.h"
#include "platform/MireString.h"
#include "scenes/XmlSceneFile.h"

#include <algorithm>

namespace Mire {

namespace {

constexpr int kAmbientChannel = 0;
constexpr int kVoiceChannel = 1;

// Process-wide: ambient music keeps playing across scene changes until the next scene stops it.
std::wstring gAmbientPath;
// StopAmbientMusic stops only the channels listed here, so PlayAmbientMusic has to record the
// channel it starts.
std::vector<int> gAmbientChannels;

MusicManager *Music() {
    QuibApp *app = TheApp();
    return app ? app->GetMusicManager() : nullptr;
}

// The fields of an id joined by '_'; a field past the last '_' runs to the end.
bool NthField(const std::string &id, int n, std::string &field) {
    // For "inv_key_o" and n = 2 the loop steps past the '_' at 3 and the one at 7, so start is 8
    // and the field is "o". With n = 3 no further '_' is found and the result is false, with field
    // left as it was.
    size_t start = 0;
    for (int i = 0; i < n; ++i) {
        start = id.find('_', start);
        if (start == std::string::npos) return false;
        ++start;
    }
    const size_t end = id.find('_', start);
    field = id.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return true;
}

} // namespace

XmlScene::XmlScene(QuibApp *app) : QuibScene(app) {
    const bool wide = app && app->IsWideScreen();
    SetSceneViewSize(wide ? 1280.0f : 1024.0f, 768.0f);
    SetGuiViewSize(wide ? 1280.0f : 1024.0f, 768.0f);
    // Scenes are laid out in a 1280 x 768 space centred at (640, 384): a wide window shows all of it,
    // a 4:3 window its middle 1024 units.
    SetCameraCentre(640.0f, 384.0f);
    SetGuiCentre(640.0f, 384.0f);
    StopAmbientMusic();
}

XmlScene::~XmlScene() = default;

void XmlScene::ReadSceneFile(const std::string &sceneId, const std::string &closeUpId,
                             std::vector<SceneObjectRecord> &records) {
    // The qualifier is needed: an unqualified call would find this member function again and
    // recurse without end.
    Mire::ReadSceneFile(sceneId, closeUpId, records);
}

// The maps are emptied first, so look-ups never mix two loads. The variable scope is set before
// any object is made. For each record the object is created, named, added to the render list and
// entered in the maps before OnObjectCreated runs, so that hook can already find the object by its
// id.
void XmlScene::LoadScene(const std::string &sceneId) {
    mSceneId = sceneId;
    SetSceneVarScope(sceneId);
    std::vector<SceneObjectRecord> records;
    ReadSceneFile(sceneId, std::string(), records);
    mRecordById.clear();
    mCreated.clear();
    mObjectById.clear();
    mIdByObject.clear();
    for (const SceneObjectRecord &record : records) {
        const std::string &id = record.id;
        mRecordById[id] = record;
        BaseGameObj *obj = CreateObject(id, record);
        // CreateObject may decline a record by returning null, as the version below does; the
        // record then becomes a plain AnimSprite placed from its own values.
        if (!obj) {
            auto *still = new AnimSprite(this);
            PlaceObjectFromDesc(still, record);
            obj = still;
        }
        obj->SetName(id);
        AddToRender(0, obj);
        // A later record of the same id takes the id over; the earlier object keeps its name.
        mObjectById[id] = obj;
        mIdByObject[obj] = {ObjHandle<BaseGameObj>(obj), id};
        // Every object is listed, also one whose id a later record took over. For two records with
        // the same id, GetCreatedObjects returns both objects while FindObject returns the second.
        mCreated.emplace_back(obj);
        OnObjectCreated(id, obj, record);
    }
    // By now every record has its object, so this hook and Init can look up any id of the scene.
    // OnObjectCreated could see only the records up to its own.
    OnObjectsCreated();
    Init();
}

BaseGameObj *XmlScene::CreateObject(const std::string &, const SceneObjectRecord &) {
    return nullptr;
}

void XmlScene::OnObjectCreated(const std::string &, BaseGameObj *, const SceneObjectRecord &) {}

bool XmlScene::WriteObjectXml(XMLWriter *, const SceneObjectRecord &) {
    return false;
}

BaseGameObj *XmlScene::FindObject(const std::string &id) const {
    const auto it = mObjectById.find(id);
    return it == mObjectById.end() ? nullptr : it->second.Get();
}

// Null both for an unknown id and for an object of another type, since dynamic_cast passes a null
// pointer through.
template <class T> T *XmlScene::FindAs(const std::string &id) const {
    return dynamic_cast<T *>(FindObject(id));
}

AnimSprite *XmlScene::FindAnimSprite(const std::string &id) const {
    return FindAs<AnimSprite>(id);
}

VertexAnimObj *XmlScene::FindVertexAnimObj(const std::string &id) const {
    return FindAs<VertexAnimObj>(id);
}

MovieObj *XmlScene::FindMovieObj(const std::string &id) const {
    return FindAs<MovieObj>(id);
}

TextML *XmlScene::FindTextML(const std::string &id) const {
    return FindAs<TextML>(id);
}

MagicParticleEffect_ext *XmlScene::FindMagicParticleEffect(const std::string &id) const {
    return FindAs<MagicParticleEffect_ext>(id);
}

ImagePlayer *XmlScene::FindImagePlayer(const std::string &id) const {
    return FindAs<ImagePlayer>(id);
}

std::string XmlScene::GetObjectId(const BaseGameObj *obj) const {
    const auto it = mIdByObject.find(obj);
    // A deleted object's address may come back as another object's: the handle tells them apart.
    if (it == mIdByObject.end() || it->second.first.Get() != obj) return std::string();
    return it->second.second;
}

// An unknown id gives an empty record, so the caller has to test found and not the record.
SceneObjectRecord XmlScene::GetObjectRecord(const std::string &id, bool &found) const {
    const auto it = mRecordById.find(id);
    found = it != mRecordById.end();
    return found ? it->second : SceneObjectRecord();
}

std::vector<BaseGameObj *> XmlScene::GetCreatedObjects() const {
    std::vector<BaseGameObj *> objects;
    for (const ObjHandle<BaseGameObj> &handle : mCreated)
        if (BaseGameObj *obj = handle.Get()) objects.push_back(obj);
    return objects;
}

// Keeps the first two fields and replaces the rest with "s": in "hall_lamp_o" the second '_' is at
// 9, so "hall_lamp" becomes "hall_lamp_s". An id with fewer than three fields has no shadow, and a
// shadow's own id gives null, so it never finds itself.
BaseGameObj *XmlScene::FindShadow(const std::string &id) const {
    std::string suffix;
    if (!NthField(id, 2, suffix) || suffix == "s") return nullptr;
    const size_t second = id.find('_', id.find('_') + 1);
    return FindObject(id.substr(0, second) + "_s");
}

BaseGameObj *XmlScene::FindShadowOf(const BaseGameObj *obj) const {
    const std::string id = GetObjectId(obj);
    return id.empty() ? nullptr : FindShadow(id);
}

std::wstring XmlScene::GetObjectGroupKey(const std::string &id) const {
    std::string suffix;
    // An id of fewer than three fields names no hidden object.
    if (!NthField(id, 2, suffix)) return std::wstring();
    // An "o" object has a text under its full id. Numbered objects share one text per number:
    // "room_cup_3" and "room_plate_3" both look up "room_OBJECT_GROUP_3". Any other third field,
    // such as the "s" of a shadow, gives an empty key.
    if (suffix == "o") return GetLocalizedString(WidenString(id));
    if (std::all_of(suffix.begin(), suffix.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return GetLocalizedString(WidenString(id.substr(0, id.find('_')) + "_OBJECT_GROUP_" + suffix));
    return std::wstring();
}

void XmlScene::SetCursorImage(const std::wstring &cursorId, float offsetX, float offsetY, float width,
                              float height) {
    QuibApp *app = GetApp();
    if (!app || app->IsCustomCursorsEnabled()) {
        // These two cursors use a fixed offset, whatever the caller passed.
        if (cursorId == L"ANIM_CURSOR_TAKE" || cursorId == L"ANIM_CURSOR_WORK") offsetX = 28, offsetY = 18;
        QuibScene::SetCursorImage(cursorId, offsetX, offsetY, width, height);
        return;
    }
    // From here on app is not null, as a null app takes the branch above. The scene's own cursor
    // image is set to the empty one because the application's cursor chosen below takes its place.
    QuibScene::SetCursorImage(L"IMAGE_CURSOR_NONE", offsetX, offsetY, width, height);
    const std::wstring walk = L"ANIM_CURSOR_WALK_";
    if (cursorId == L"ANIM_CURSOR_TAKE" || cursorId == L"ANIM_CURSOR_WORK") {
        app->UseStandardHandCursor();
    } else if (cursorId.size() == walk.size() + 1 && cursorId.compare(0, walk.size(), walk) == 0 &&
               cursorId.back() >= L'1' && cursorId.back() <= L'9' && cursorId.back() != L'5') {
        // The last character is the direction: "ANIM_CURSOR_WALK_7" passes 7. A 5, a 0 or a longer
        // ending fails the test and falls through to the arrow.
        app->UseWalkCursorImage(cursorId.back() - L'0');
    } else if (cursorId == L"ANIM_CURSOR_BACK") {
        app->UseWalkCursorImage(2);
    } else if (cursorId == L"ANIM_CURSOR_ZOOM") {
        app->UseZoomCursorImage();
    } else {
        app->UseStandardArrowCursor();
    }
}

// The effect is placed (when at is given) after its loop mode and before its layer, then queued.
template <class Effect>
Effect *XmlScene::SpawnEffect(const std::wstring &name, const Vec2 *at, int layer, int loopMode,
                              int guiLayer) {
    auto *effect = new Effect(this, name);
    effect->SetLoopMode(loopMode);
    if (at) effect->SetPos(at->x, at->y);
    effect->SetLayer(layer);
    AddToRender(guiLayer, effect);
    return effect;
}

AnimSprite *XmlScene::CreateAnimSpriteNarrow(const std::string &animationId, float x, float y, float width,
                                             float height, int layer) {
    SpriteDesc desc;
    desc.id = WidenString(animationId);
    desc.x = x;
    desc.y = y;
    desc.width = width;
    desc.height = height;
    desc.layer = layer;
    return CreateAnimSprite(desc);
}

MagicParticleEffect *XmlScene::CreateParticleEffect(const std::wstring &name, int layer, int loopMode,
                                                    int guiLayer) {
    return SpawnEffect<MagicParticleEffect>(name, nullptr, layer, loopMode, guiLayer);
}

MagicParticleEffect *XmlScene::CreateParticleEffectAt(const std::wstring &name, float x, float y, int layer,
                                                      int loopMode, int guiLayer) {
    const Vec2 at{x, y};
    return SpawnEffect<MagicParticleEffect>(name, &at, layer, loopMode, guiLayer);
}

MagicParticleEffect_ext *XmlScene::CreateParticleEffectExt(const std::wstring &name, int layer, int loopMode,
                                                           int guiLayer) {
    return SpawnEffect<MagicParticleEffect_ext>(name, nullptr, layer, loopMode, guiLayer);
}

MagicParticleEffect_ext *XmlScene::CreateParticleEffectExtAt(const std::wstring &name, float x, float y,
                                                             int layer, int loopMode, int guiLayer) {
    const Vec2 at{x, y};
    return SpawnEffect<MagicParticleEffect_ext>(name, &at, layer, loopMode, guiLayer);
}

void XmlScene::PlayAmbientMusic(const std::wstring &path, bool loop) {
    MusicManager *music = Music();
    if (!music) return;
    music->LoadStream(kAmbientChannel, path);
    // TheApp() needs no test here, because Music() returns a manager only when the application
    // exists. The stream must be loaded into the channel before the track is played on it.
    TheApp()->PlayMusicTrack(kAmbientChannel, 0.3f, loop, true);
    gAmbientChannels.push_back(kAmbientChannel);
    gAmbientPath = path;
}

std::wstring GetAmbientMusicPath() {
    return gAmbientPath;
}

void StopAmbientMusic() {
    if (MusicManager *music = Music())
        for (int channel : gAmbientChannels)
            music->StopStream(channel);
    gAmbientChannels.clear();
    gAmbientPath.clear();
}

void PlayVoice(const std::wstring &path) {
    MusicManager *music = Music();
    if (!music) return;
    music->LoadStream(kVoiceChannel, path);
    TheApp()->PlayMusicTrack(kVoiceChannel, 0.0f, false, true);
    // The voice volume is read once per line, after the track has started; a setting changed later
    // is not applied from here until the next PlayVoice.
    music->SetStreamVolume(kVoiceChannel, TheApp()->GetVoiceVolume());
}

void StopVoice() {
    MusicManager *music = Music();
    if (music && music->IsStreamPlaying(kVoiceChannel)) music->StopStream(kVoiceChannel);
}

bool IsVoicePlaying() {
    MusicManager *music = Music();
    return music && music->IsStreamPlaying(kVoiceChannel);
}

} // namespace Mire
