// The object factory of scene and close-up files: one object per record, by its type.
#include "scenes/HoGameScene.h"

#include "framework/MireProfile.h"
#include "objects/AnimSprite.h"
#include "objects/AnimSpriteExt.h"
#include "objects/CrossFade.h"
#include "objects/ImagePlayer.h"
#include "objects/LightMap.h"
#include "objects/MagicParticleEffect.h"
#include "objects/MovieObj.h"
#include "objects/ObjMouseListener.h"
#include "objects/Text.h"
#include "objects/VertexAnimObj.h"
#include "objects/VertexAnimationManager.h"
#include "platform/MireString.h"
#include "scenes/GameUiFactory.h"

namespace Mire {

namespace {

void Place(BaseGameObj *obj, const SceneObjectRecord &r) {
    obj->Setup(r.layer, r.pos.x, r.pos.y, r.size.x, r.size.y);
}

// The plain picture and the pick-up share their set-up.
void SetUpStill(AnimSprite *obj, const SceneObjectRecord &r) {
    Place(obj, r);
    obj->SetStaticImageNarrow(r.image);
    obj->SetAdditive(r.additiveMode);
    obj->SetMouseBlocking(r.forcedBlockMouse);
    obj->SetRotation(r.rotateAngle);
}

// The set-up of a catcher as the record describes it; kind and names by the caller.
CatcherSetup CatcherFromRecord(const std::wstring &closeUpId, const SceneObjectRecord &r) {
    CatcherSetup setup;
    setup.glintName = closeUpId;
    setup.glintPoint = r.glintPoint;
    setup.forcedBlockMouse = r.forcedBlockMouse;
    if (r.type == "CatcherTeleport") {
        setup.kind = CatcherSetup::Teleport;
        // A teleport carries this fixed name instead of its record id; the record itself goes to
        // the interface factory beside the setup.
        setup.name = "CATHER_NONE";
        setup.targetSceneId = WidenString(r.sceneId);
        setup.hoEntrance = r.hidden;
        setup.sparkle = r.zoom || r.hidden;
        // Zoom and direction exclude each other here: a zoom teleport gets cursor kind 0 and
        // leaves walkDirection at its default, any other teleport gets the direction and leaves
        // cursorKind alone.
        if (r.zoom)
            setup.cursorKind = 0;
        else
            setup.walkDirection = r.teleportDirection;
        setup.indoor = r.isIndoorScene;
        // The hint pair is filled only for a record flagged as a transit activator and leads from
        // the current variable scope to the target scene. Otherwise both ends keep their defaults.
        if (r.transitToSceneActivator) {
            setup.hintFrom = GetSceneVarScope();
            setup.hintTo = WidenString(r.sceneId);
        }
    } else if (r.type == "CatcherCloseUp") {
        setup.kind = CatcherSetup::CloseUp;
        setup.name = r.id;
        setup.closeUpId = WidenString(r.closeUpId);
        setup.frameType = r.frameType;
        setup.noFrame = r.noframe;
    } else {
        setup.kind = CatcherSetup::Click;
        setup.name = r.id;
        // A later flag of zoom, take, goto wins.
        if (r.zoom) setup.cursorKind = 0;
        // With zoom and take both set, cursorKind goes to 0 and then to 4; with goTo as well it
        // ends at 1. The direction is set only along with goTo.
        if (r.take) setup.cursorKind = 4;
        if (r.goTo) {
            setup.cursorKind = 1;
            setup.walkDirection = r.teleportDirection;
        }
    }
    return setup;
}

} // namespace

// Compares the record's type with one name after another and returns from the first branch that
// matches; a type that matches none becomes a still picture at the end. Record fields that the
// chosen branch doesn't read have no effect. The caller gets a raw pointer and adds the object to
// the scene itself; only the text branch has already added its object here.
BaseGameObj *HoGameScene::CreateSceneObject(const std::wstring &closeUpId, const SceneObjectRecord &r) {
    GameUiFactory *ui = GetGameUiFactory();
    const std::string &type = r.type;

    if (type == "CatcherClick" || type == "CatcherTeleport" || type == "CatcherCloseUp") {
        CatcherSetup setup = CatcherFromRecord(closeUpId, r);
        // Only a click catcher reports to this scene. The other two kinds carry their target in
        // the setup, and no listener is set for them here.
        if (setup.kind == CatcherSetup::Click) setup.listener = this;
        BaseGameObj *catcher = ui ? ui->CreateCatcher(this, setup, &r) : nullptr;
        // Without the in-game interface a catcher is an invisible zone that does nothing.
        if (!catcher) catcher = new BaseGameObj(this);
        // Position, blocking, polygon and rotation are applied after creation, so they hold for
        // the interface's catcher and for the plain fallback alike.
        Place(catcher, r);
        catcher->SetMouseBlocking(r.forcedBlockMouse);
        // A listener that the interface has installed must stay, so the null listener goes in only
        // where there is none, as a filler.
        if (!catcher->mMouseListener) catcher->SetMouseListener(ObjMouseListener::GetNullListener());
        if (!r.poly.empty()) catcher->SetHitPolygon(r.poly);
        catcher->SetRotation(r.rotateAngle);
        return catcher;
    }
    if (type == "LightMap") {
        auto *light = new SceneLightMap(this);
        // Only lm2 gives the timed pulse; any other lmType, an empty one included, gives the
        // flicker. The mask keeps the low byte of each alpha, so 255 stays 255 while 256 becomes 0
        // and 300 becomes 44.
        if (r.lmType == "lm2")
            light->SetPulse(r.baseAlpha & 0xff, r.flickedAlpha & 0xff, r.time, r.tickTime);
        else
            light->SetFlicker(r.baseAlpha & 0xff, r.flickedAlpha & 0xff, r.logic);
        light->SetAdditive(r.additiveMode);
        Place(light, r);
        light->SetStaticImageNarrow(r.image);
        light->SetRotation(r.rotateAngle);
        return light;
    }
    if (type == "MovieObj") {
        auto *movie = new MovieObj(this);
        Place(movie, r);
        // The scene being loaded owns the video, also for a record of one of its close-ups.
        const std::wstring path = WidenString("Res/Scenes/" + GetSceneId() + "/video/" + r.image + ".ogv");
        movie->SetMovieFileName(path);
        // Without playAlways the movie only knows its file and waits to be started, for example
        // through PlayMovie with its id. playAlways implies looping, whatever the looped flag
        // says.
        if (r.playAlways) {
            movie->PlayMovie(path);
            movie->SetLooped();
        } else if (r.looped) {
            movie->SetLooped();
        }
        movie->SetListener(this);
        return movie;
    }
    if (type == "VertexAnimObj" || type == "VertexAnimObjLm") {
        VertexAnimObj *obj = nullptr;
        if (type == "VertexAnimObjLm") {
            auto *light = new VertexAnimObjLightMap(this);
            light->SetPulse(r.baseAlpha, r.flickedAlpha, r.time, r.tickTime);
            light->SetAdditive(r.additiveMode);
            obj = light;
        } else {
            obj = new VertexAnimObj(this);
        }
        const std::wstring name = WidenString(r.image);
        obj->SetLayer(r.layer);
        float x = r.pos.x, y = r.pos.y, width = 0, height = 0;
        VertexAnimationManager *vao = TheVertexAnimationManager();
        // The record's position is only a starting value: unless changeDefaultPos is set, the
        // manager is asked for the animation's own centre. The size is asked of the manager too,
        // never taken from the record, and is 0 by 0 when there is no manager.
        if (!r.changeDefaultPos && vao) vao->GetAnimationCenter(name, x, y);
        if (vao) vao->GetAnimationSize(name, width, height);
        obj->SetPos(x, y);
        obj->SetSize(width, height);
        if (r.playType == "always") {
            obj->PlayAnimation(name, 0);
            obj->mLooped = true;
        } else if (r.playType == "firstframe" || r.playType == "lastframe") {
            // A still first or last frame is made by starting the animation, setting mFrame and
            // stopping. The start comes first because the frame count is read from the animation
            // the object then holds. With 24 frames the last one is 23; without an animation, or
            // with a count below 1, frame 0 is used.
            obj->PlayAnimation(name, 0);
            const VertexAnimation *animation = obj->GetAnimation();
            obj->mFrame = r.playType == "firstframe" || !animation || animation->frameCount < 1
                              ? 0.0f
                              : float(animation->frameCount - 1);
            obj->Stop(false);
            obj->mLooped = r.looped;
        } else {
            // Any other playType leaves the object named but not started; a script can start it
            // later by its id.
            obj->SetVertexAnimatiobName(name);
            obj->mLooped = r.looped;
        }
        obj->SetAdditive(r.additiveMode);
        obj->SetVertexAnimatiobName(name);
        obj->SetListener(this);
        return obj;
    }
    if (type == "CrossFadeObj") {
        auto *crossFade = new CrossFadeLightMap(this);
        // The conversion drops any fraction and the mask keeps the low byte, so 127.9 gives 127.
        // The record's position, size and layer are not applied in this branch.
        crossFade->SetParams(int(r.minAlpha1) & 0xff, int(r.maxAlpha1) & 0xff, int(r.minAlpha2) & 0xff,
                             int(r.maxAlpha2) & 0xff, r.minTime, r.maxTime);
        return crossFade;
    }
    if (type == "TextObj") {
        auto *text = new TextML(this);
        // A text takes its font only once it is in the scene; the loader's own add then finds it there.
        AddToRender(0, text);
        text->SetFont(WidenString(r.fontID), r.fontSize);
        text->mAlignment = r.textAlign;
        text->SetLetterSpacing(r.kerning);
        text->SetSize(r.size.x, r.size.y);
        text->SetPos(r.pos.x, r.pos.y);
        text->SetLayer(r.layer);
        text->SetRotation(r.rotateAngle);
        text->SetColor(r.color[0], r.color[1], r.color[2], r.color[3]);
        text->mInheritAlphaOnly = true;
        text->SetTextKey(WidenString(r.textID));
        return text;
    }
    if (type == "MagicParticleObj") {
        auto *effect = new MagicParticleEffect_ext(this, WidenString(r.image));
        // Stopped first, so that an effect without playAlways stays quiet until something plays
        // it.
        effect->Stop(true);
        effect->SetLoopMode(r.looped ? 1 : 0);
        // -1 (the default) means that the file's scale stays.
        if (r.scaling > -1.0f) effect->SetScale(r.scaling);
        if (r.changeDefaultPos) effect->SetPos(r.pos.x, r.pos.y);
        // This block must follow the looped flag, which it overrides: with looped false the loop
        // mode goes from 0 to 1.
        if (r.playAlways) {
            effect->Play();
            effect->StartAtInterval1(r.timeJump);
            effect->SetLoopMode(1);
        }
        effect->SetLayer(r.layer);
        return effect;
    }
    if (type == "Animation") {
        auto *anim = new AnimSpriteExt(this);
        anim->SetPos(r.pos.x, r.pos.y);
        anim->SetSize(r.size.x, r.size.y);
        anim->SetAnimationNarrow(r.image, true);
        // Clearing mPlaying right after the animation is set leaves the object at rest. For
        // playAlways the animation is set once more at the end, when the loop flag and the layer
        // are in place.
        anim->mPlaying = false;
        anim->SetAdditive(r.additiveMode);
        anim->SetMouseBlocking(r.forcedBlockMouse);
        anim->mLooped = r.looped;
        anim->SetRotation(r.rotateAngle);
        anim->SetLayer(r.layer);
        if (r.playAlways) anim->SetAnimationNarrow(r.image, true);
        return anim;
    }
    if (type == "ImageAnim") {
        auto *player = new ImagePlayer(this);
        player->SetLayer(r.layer);
        player->SetFps(float(r.fps));
        player->SetAdditive(r.additiveMode);
        // The lookup gives null for a name that no loaded scene has defined, and the loop is then
        // skipped.
        if (const std::vector<SceneAnimationFrame> *frames = GetSceneAnimation(r.imageParamXml))
            for (const SceneAnimationFrame &frame : *frames)
                player->AddFrame(WidenString(frame.imageId), r.layer, 10000, frame.x, frame.y, frame.width,
                                 frame.height);
        player->AddAnimation(WidenString(r.animation));
        player->SetLooped(r.looped);
        // Play followed by Pause holds a single frame: index 0 for firstframe, the count minus 1
        // for lastframe, so 7 of 8 frames. Any other playType leaves the player unstarted.
        if (r.playType == "always") {
            player->Play(0);
        } else if (r.playType == "firstframe") {
            player->Play(0);
            player->Pause();
        } else if (r.playType == "lastframe") {
            player->Play(player->GetFrameCount() - 1);
            player->Pause();
        }
        player->SetListener(this);
        return player;
    }
    if (type == "FgBranch") {
        AnimSprite *branch = ui ? ui->CreateFgBranch(this, r.rotateCenter.x, r.rotateCenter.y, &r) : nullptr;
        if (!branch) branch = new AnimSprite(this);
        // The position is shifted by 25 times the rotation centre on each axis: pos.x 100 with a
        // centre x of 2 gives 150, and pos.y 80 with a centre y of -1 gives 55.
        branch->Setup(r.layer, r.pos.x + 25 * r.rotateCenter.x, r.pos.y + 25 * r.rotateCenter.y, r.size.x,
                      r.size.y);
        branch->SetStaticImageNarrow(r.image);
        branch->SetAdditive(r.additiveMode);
        return branch;
    }
    AnimSprite *still = nullptr;
    // A pick-up needs the in-game interface. Without it, or when it returns null, the record
    // becomes a plain picture, as does a record of any type not matched above.
    if (type == "PickUpObj" && ui) still = ui->CreatePickUp(this, closeUpId, &r);
    if (!still) still = new AnimSprite(this);
    SetUpStill(still, r);
    return still;
}

} // namespace Mire
