// The scene registry: which code builds the scene of each id. 100 ids are bound to the game's own
// scene classes (49 locations, 32 mini-games, 19 hidden-object scenes), each with its fixed parent id;
// the content libraries register the constructor of each class under its id, so the registry and the
// scene manager work before (and without) the content. Hidden-object scenes are handed their lists of
// objects to find. Main thread only.
#pragma once

#include "scenes/SceneKind.h"

#include <string>
#include <vector>

namespace Mire {

class HoGameScene;
class QuibApp;

// Constructs one content class with (application, parent scene id); null when it cannot.
using SceneClassConstructor = HoGameScene *(*)(QuibApp *app, const std::string &parentId);

struct RegisteredScene {
    const char *id;
    const char *className; // the class a content library registers under the id
    const char *parentId;  // "SCENE_NONE": no parent
    SceneKind kind;
};

// The 102 registrations in order ("CH3-EntomologistHouse" and its hidden-object scene come twice).
const std::vector<RegisteredScene> &RegisteredScenes();
// The entry of an id, or null.
const RegisteredScene *FindRegisteredScene(const std::string &id);

// Content libraries bind their classes; a second binding of an id replaces the first.
void RegisterSceneClass(const std::string &id, SceneClassConstructor constructor);
SceneClassConstructor FindSceneClass(const std::string &id);
// Also forgets the scene-build, scene-ready and scene-end hooks.
void ClearSceneClasses();

// What the content keeps across scenes settles here: the hook is told the id of every scene the scene
// manager is about to build, before the scene exists and reads the player's file. One hook; null for none.
using SceneBuildHook = void (*)(const std::string &id);
void SetSceneBuildHook(SceneBuildHook hook);
void RunSceneBuildHook(const std::string &id);

// What the content shows of a scene that depends on more than its file: the hook is told of every scene
// the scene manager has built, once its objects are made and its start hook has run, before it is shown.
// One hook; null for none.
using SceneReadyHook = void (*)(HoGameScene *scene);
void SetSceneReadyHook(SceneReadyHook hook);
void RunSceneReadyHook(HoGameScene *scene);

// Where a scene is left for, by its way back (its back catcher, aimed when the scene makes it) or
// finished (a search done, a mini-game won): the scene it belongs to, unless the content's hook names
// another scene for it (empty: none). One hook; null for none.
using SceneEndHook = std::string (*)(const std::string &sceneId);
void SetSceneEndHook(SceneEndHook hook);
// The scene the scene is left for: the hook's, else its way back.
std::string SceneAfterEnd(const std::string &sceneId, const std::string &wayBack);
// The id of the scene whose class the registry is constructing, while the constructor runs (the scene
// manager names a scene only once it is built); empty otherwise.
const std::string &SceneIdInConstruction();

// The objects to find in a hidden-object scene: 12 ids, first the "inv_<item>_o" object of the item
// the search yields. A scene played twice has two lists; the iteration variable decides.
struct HiddenObjectLists {
    std::vector<std::string> findable;
    std::vector<std::string> firstIteration; // only in the second iteration of a scene played twice
};
// Empty lists for an id that is no hidden-object scene. Reads the scene's iteration variable.
HiddenObjectLists BuildHiddenObjectLists(const std::string &id);
// Both lists of an id as built into the program (one or two); empty for other ids.
std::vector<std::vector<std::string>> HiddenObjectListsOf(const std::string &id);

} // namespace Mire
