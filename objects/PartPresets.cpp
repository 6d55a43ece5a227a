#include "objects/PartPresets.h"

#include "objects/PartEffect.h"
#include "objects/PartEmmiter.h"
#include "platform/MireString.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace Mire {

namespace {

using Keys = std::vector<std::pair<float, float>>;

struct GraphKeys {
    const char *name;
    Keys keys;
};

struct Preset {
    const char *picture;
    int shape;
    int rotationMode;
    bool useEffectEmission;
    bool additive;
    std::vector<GraphKeys> graphs; // the 32 emitter graphs, in this order
};

Keys K(float value) {
    return Keys{{0.0f, value}};
}

void Apply(PartEffect *effect, const Preset &preset) {
    if (!effect) return;
    KeepOneEmitter(effect);
    PartEmmiter *emitter = effect->mEmitters.front().get();
    SetEmitterImage(emitter, preset.picture);
    emitter->mShape = preset.shape;
    emitter->mRotationMode = preset.rotationMode;
    if (preset.rotationMode == 1) emitter->mFixedAngle = 0;
    emitter->mUseEffectEmission = preset.useEffectEmission;
    emitter->mAdditive = preset.additive;
    emitter->SetForceAngle(0);
    emitter->ClearParticles();
    for (const GraphKeys &g : preset.graphs) {
        emitter->SelectGraph(g.name);
        PartGraphField *graph = emitter->GetSelectedGraph();
        if (!graph) continue;
        graph->ResetKeys();
        for (const auto &[time, value] : g.keys)
            graph->AddKey(time, value);
    }
}

const Preset &Glint() {
    static const Preset preset{"IMAGE_PART5",
                               0,
                               1,
                               false,
                               true,
                               {
                                   {"particlelife_base", K(2.37975f)},
                                   {"particlelife_var", K(1.98861f)},
                                   {"quantity_base", K(0.107089f)},
                                   {"quantity_var", K(0.2f)},
                                   {"sizex_base", K(105.304f)},
                                   {"sizex_var", K(4.23418f)},
                                   {"sizex_life",
                                    {{0, 0},
                                     {0.157059f, 0.43038f},
                                     {0.351176f, 0.750633f},
                                     {0.549608f, 0.813291f},
                                     {0.847255f, 0.513924f},
                                     {1, 0}}},
                                   {"sizey_base", K(10.3165f)},
                                   {"sizey_var", K(0)},
                                   {"sizey_life", K(1)},
                                   {"speed_base", K(0)},
                                   {"speed_var", K(1.03165f)},
                                   {"speed_life", K(1)},
                                   {"spin_base", K(200.506f)},
                                   {"spin_var", K(0)},
                                   {"spin_life", {{0, 0}, {0.398627f, 0.931646f}, {1, -1}}},
                                   {"fixedforce_base", K(0)},
                                   {"fixedforce_var", K(0)},
                                   {"fixedforce_life", K(1)},
                                   {"randommotion_base", K(25.6329f)},
                                   {"randommotion_var", K(19.6203f)},
                                   {"randommotion_life", K(1)},
                                   {"emissionforce_base", K(0)},
                                   {"emissionforce_var", K(0)},
                                   {"emissionangle_base", K(0)},
                                   {"emissionangle_var", K(0)},
                                   {"emissionarc_base", K(360)},
                                   {"emissionarc_var", K(0)},
                                   {"red_life",
                                    {{0, 1},
                                     {0.157059f, 0.91076f},
                                     {0.290784f, 0.917722f},
                                     {0.497843f, 0.938608f},
                                     {0.683333f, 0.868987f},
                                     {0.886078f, 0.715823f},
                                     {1, 0.764557f}}},
                                   {"green_life",
                                    {{0, 1},
                                     {0.01902f, 0.228481f},
                                     {0.303726f, 0.743671f},
                                     {0.342549f, 0.235443f},
                                     {0.480588f, 0.848101f},
                                     {0.683333f, 0.291139f},
                                     {0.799804f, 0.882911f},
                                     {0.920588f, 0.339873f},
                                     {1, 0.764557f}}},
                                   {"blue_life",
                                    {{0, 1},
                                     {0.031961f, 0.165823f},
                                     {0.13549f, 0.868987f},
                                     {0.161373f, 0.110127f},
                                     {0.299412f, 0.855063f},
                                     {0.394314f, 0.110127f},
                                     {0.566863f, 0.771519f},
                                     {0.635882f, 0.068354f},
                                     {0.79549f, 0.792405f},
                                     {0.817059f, 0.137975f},
                                     {0.911961f, 0.214557f},
                                     {0.946471f, 0.757595f},
                                     {1, 0.987342f}}},
                                   {"visibility_life",
                                    {{0, 0},
                                     {0.208824f, 0.463291f},
                                     {0.35549f, 0.802532f},
                                     {0.506471f, 0.470253f},
                                     {0.704902f, 0.532911f},
                                     {0.851569f, 0.349367f},
                                     {1, 0}}},
                               }};
    return preset;
}

// The two kinds of dust share most of their graphs.
std::vector<GraphKeys> DustGraphs(bool second) {
    std::vector<GraphKeys> graphs{
        {"particlelife_base", K(second ? 3.05063f : 5.20886f)},
        {"particlelife_var", K(0)},
        {"quantity_base", K(second ? 4.05063f : 50.6962f)},
        {"quantity_var", K(0)},
        {"sizex_base", K(second ? 6.46203f : 2.65823f)},
        {"sizex_var", K(second ? 0 : 14.4937f)},
        {"sizex_life", K(0.974684f)},
        {"sizey_base", K(second ? 5 : 2.65823f)},
        {"sizey_var", K(second ? 0 : 11.7089f)},
        {"sizey_life", K(1)},
        {"speed_base",
         second ? Keys{{0, 0}, {0.118235f, 0.335443f}, {1, 0.994304f}}
                : Keys{{0, 0}, {0.13549f, 2.21519f}, {0.454706f, 2.98101f}, {0.998235f, 2.56329f}}},
        {"speed_var", K(0)},
        {"speed_life", K(0.892405f)},
        {"spin_base", K(0.696203f)},
        {"spin_var", {{0, 0}, {1, 49.3671f}}},
        {"spin_life", K(1)},
        {"fixedforce_base", K(0)},
        {"fixedforce_var", K(0)},
        {"fixedforce_life", K(1)},
        {"randommotion_base", second ? Keys{{0, 5}, {1, 0.265823f}} : K(5)},
        {"randommotion_var", second ? K(19.6203f) : Keys{{0, 0}, {1, 40.5063f}}},
        {"randommotion_life", K(1)},
        {"emissionforce_base", K(second ? 5 : 13.9241f)},
        {"emissionforce_var", {{0, 0}, {0.653137f, 986.076f}}},
        {"emissionangle_base", second ? Keys{{0, 0}, {0.450392f, 90.2278f}, {1, -95.2405f}} : K(0)},
        {"emissionangle_var", second ? K(0) : Keys{{0, 0}, {0.739412f, 445.215f}}},
        {"emissionarc_base", second ? Keys{{0, 360}, {0.709216f, 77.2405f}, {0.929216f, 247.671f}}
                                    : Keys{{0, 0}, {0.674706f, 187.519f}, {0.972353f, 112.329f}}},
        {"emissionarc_var", K(0)},
        {"red_life", K(1)},
        {"green_life", K(second ? 1 : 0.764557f)},
        {"blue_life", K(second ? 1 : 0.701899f)},
        {"visibility_life", second ? Keys{{0, 0},
                                          {0.044902f, 0.681013f},
                                          {0.195882f, 0.98038f},
                                          {0.493529f, 1},
                                          {0.782549f, 0.994304f},
                                          {0.942157f, 0.597468f},
                                          {1, 0.047468f}}
                                   : Keys{{0, 0},
                                          {0.126863f, 0.207595f},
                                          {0.329608f, 0.409494f},
                                          {0.549608f, 0.46519f},
                                          {0.739412f, 0.374684f},
                                          {0.911961f, 0.200633f},
                                          {1, 0.047468f}}},
    };
    return graphs;
}

} // namespace

void KeepOneEmitter(PartEffect *effect) {
    if (!effect) return;
    while (effect->mEmitters.empty())
        effect->AddEmitter();
    while (effect->mEmitters.size() > 1)
        effect->mEmitters.pop_back();
}

void SetEmitterImage(PartEmmiter *emitter, const char *id) {
    if (emitter && id) emitter->SetImage(WidenString(id));
}

void SetupGlintParticles(PartEffect *effect) {
    Apply(effect, Glint());
}

void SetupRoomParticles1(PartEffect *effect) {
    static const Preset preset{"IMAGE_ROOMPARTICLE1", 3, 2, true, false, DustGraphs(false)};
    Apply(effect, preset);
}

void SetupRoomParticles2(PartEffect *effect) {
    static const Preset preset{"IMAGE_ROOMPARTICLE2", 3, 2, true, false, DustGraphs(true)};
    Apply(effect, preset);
}

} // namespace Mire
