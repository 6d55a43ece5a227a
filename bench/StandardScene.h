// The standard scene of the renderer benchmarks, the same work on our side and SDL's: a backdrop the size
// of the frame (tiled into textures on our side), 200 alpha-blended 64x64 sprites, 50 rotated and scaled
// sprites and 1,000 small quads of the sprite in one batch (SDL_RenderGeometry on SDL's side). MireScene
// draws it through the pictures and batches of the renderer of the run, SdlScene through an SDL_Renderer
// with textures in SDL's native format (ARGB8888), so neither side converts anything while it draws.
#pragma once

#include "bench/BenchTimes.h"
#include "platform/KBatch.h"
#include "platform/KFactory.h"
#include "platform/KGraphic.h"
#include "platform/KWindow.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace StandardScene {

constexpr int kSprite = 64;
constexpr int kBlended = 200, kRotated = 50, kQuads = 1000;
// The batch's quads are the sprite at this scale.
constexpr float kQuadScale = 0.125f;

// An opaque pattern that fills the frame (0xAARRGGBB).
inline std::vector<uint32_t> Backdrop(int width, int height) {
    std::vector<uint32_t> px(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            px[size_t(y) * size_t(width) + size_t(x)] =
                0xFF000000u | uint32_t((x ^ y) & 0xFF) | uint32_t(y & 0xFF) << 8;
    return px;
}

// A round sprite whose alpha falls off from its centre (0xAARRGGBB).
inline std::vector<uint32_t> Sprite() {
    std::vector<uint32_t> px(kSprite * kSprite);
    for (int y = 0; y < kSprite; ++y)
        for (int x = 0; x < kSprite; ++x) {
            const float d = std::hypot(float(x) - 31.5f, float(y) - 31.5f);
            const uint32_t a = d > 31 ? 0 : uint32_t(255 * (1 - d / 32));
            px[size_t(y * kSprite + x)] = a << 24 | 0x3080E0u;
        }
    return px;
}

// Top-left corner of blended sprite i (rotated sprite i is sprite i + 300), in a frame of that size.
inline float SpriteX(int i, int width) {
    return float((i * 97) % (width - kSprite));
}
inline float SpriteY(int i, int height) {
    return float((i * 53) % (height - kSprite));
}
// Turn in degrees and scale of rotated sprite i.
inline float RotatedAngle(int i) {
    return float(i * 7);
}
inline float RotatedScale(int i) {
    return 0.5f + float(i % 5) * 0.25f;
}
// Where quad i of the batch is placed (its sprite-sized box; the quad is scaled about the box's centre).
inline float QuadX(int i, int width) {
    return float((i * 41) % width);
}
inline float QuadY(int i, int height) {
    return float((i * 29) % height);
}

// The scene through our pictures and batch, in the window of the renderer the factory makes for.
class MireScene {
public:
    MireScene(int width, int height) : width_(width), height_(height) {
        const auto backdropPixels = Backdrop(width, height), spritePixels = Sprite();
        backdrop_->createFromPixelArray(backdropPixels.data(), width, height, true, false, true);
        sprite_->createFromPixelArray(spritePixels.data(), kSprite, kSprite, true, true, true);
        sprite_->setTextureFiltering(true);
        batch_->reserveQuads(kQuads);
    }

    // Everything but the clear and the present.
    void draw() {
        backdrop_->drawImageRect(0, 0, float(width_), float(height_), 0, 0, false, false);
        for (int i = 0; i < kBlended; ++i)
            sprite_->drawImageAlpha(0, 0, kSprite, kSprite, int16_t(SpriteX(i, width_)),
                                    int16_t(SpriteY(i, height_)), false, false);
        for (int i = 0; i < kRotated; ++i)
            sprite_->drawImageAlphaEx(0, 0, kSprite, kSprite, int16_t(SpriteX(i + 300, width_)),
                                      int16_t(SpriteY(i + 300, height_)), RotatedAngle(i), RotatedScale(i), 1,
                                      false, false, 0, 0);
        batch_->beginQuads(sprite_.get());
        for (int i = 0; i < kQuads; ++i)
            batch_->drawImageAlphaEx(0, 0, kSprite, kSprite, QuadX(i, width_), QuadY(i, height_), 0,
                                     kQuadScale, 1, false, false, 0, 0);
        batch_->flushQuads();
    }

private:
    int width_, height_;
    std::unique_ptr<KGraphic> backdrop_{KFactory::createKGraphic()}, sprite_{KFactory::createKGraphic()};
    std::unique_ptr<KBatch> batch_{KFactory::createKBatch()};
};

// Frames of the scene through our renderer of that type (KFactory's renderer numbers) in a window of the
// run's size (arguments 0 and 1), cleared first when asked, drawn and presented each, with no vertical
// sync or pacing; the first warmUpFrames frames are drawn before the measured ones.
inline void MeasureMireScene(benchmark::State &state, int renderer, const char *noWindow, bool clear,
                             int warmUpFrames = 0) {
    const int width = int(state.range(0)), height = int(state.range(1));
    std::unique_ptr<KWindow> window(KFactory::createKWindow(renderer));
    if (!window || !window->createWindowAndDevice(width, height, 32, true, "bench")) {
        state.SkipWithError(noWindow);
        return;
    }
    window->setMaxFrameRate(-1);
    MireScene scene(width, height);
    const auto frame = [&] {
        window->setView2D(0, 0, 0, 1, clear);
        scene.draw();
        window->flipBackBuffer(false);
    };
    for (int i = 0; i < warmUpFrames; ++i)
        frame();
    for (auto _ : state)
        frame();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The scene through an SDL renderer.
class SdlScene {
public:
    SdlScene(SDL_Renderer *renderer, int width, int height)
        : renderer_(renderer), width_(width), height_(height) {
        const auto backdropPixels = Backdrop(width, height), spritePixels = Sprite();
        backdrop_ =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
        SDL_UpdateTexture(backdrop_, nullptr, backdropPixels.data(), width * 4);
        SDL_SetTextureBlendMode(backdrop_, SDL_BLENDMODE_NONE);
        sprite_ =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSprite, kSprite);
        SDL_UpdateTexture(sprite_, nullptr, spritePixels.data(), kSprite * 4);
        SDL_SetTextureBlendMode(sprite_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(sprite_, SDL_ScaleModeLinear);
        vertices_.reserve(kQuads * 4);
        indices_.reserve(kQuads * 6);
        const float q = kSprite * kQuadScale;
        for (int i = 0; i < kQuads; ++i) {
            const float x = QuadX(i, width) + (kSprite - q) / 2, y = QuadY(i, height) + (kSprite - q) / 2;
            const int base = int(vertices_.size());
            const SDL_Color white{255, 255, 255, 255};
            vertices_.push_back({{x, y}, white, {0, 0}});
            vertices_.push_back({{x + q, y}, white, {1, 0}});
            vertices_.push_back({{x + q, y + q}, white, {1, 1}});
            vertices_.push_back({{x, y + q}, white, {0, 1}});
            for (int k : {0, 1, 2, 0, 2, 3})
                indices_.push_back(base + k);
        }
    }
    ~SdlScene() {
        SDL_DestroyTexture(sprite_);
        SDL_DestroyTexture(backdrop_);
    }
    SdlScene(const SdlScene &) = delete;
    SdlScene &operator=(const SdlScene &) = delete;

    // The clear when asked, and everything but the present.
    void draw(bool clear) {
        if (clear) {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
        }
        SDL_RenderCopy(renderer_, backdrop_, nullptr, nullptr);
        for (int i = 0; i < kBlended; ++i) {
            const SDL_FRect to{SpriteX(i, width_), SpriteY(i, height_), kSprite, kSprite};
            SDL_RenderCopyF(renderer_, sprite_, nullptr, &to);
        }
        for (int i = 0; i < kRotated; ++i) {
            const float size = kSprite * RotatedScale(i);
            const SDL_FRect to{SpriteX(i + 300, width_) + (kSprite - size) / 2,
                               SpriteY(i + 300, height_) + (kSprite - size) / 2, size, size};
            SDL_RenderCopyExF(renderer_, sprite_, nullptr, &to, -double(RotatedAngle(i)), nullptr,
                              SDL_FLIP_NONE);
        }
        SDL_RenderGeometry(renderer_, sprite_, vertices_.data(), int(vertices_.size()), indices_.data(),
                           int(indices_.size()));
    }

private:
    SDL_Renderer *renderer_;
    int width_, height_;
    SDL_Texture *backdrop_ = nullptr, *sprite_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

// Prints each size's times of our scene and the peer's (benchmarks ours/<w>/<h>/… and peer/<w>/<h>/…)
// and the ratios "ratio <name>_cpu_<w>x<h>" and "ratio <name>_wall_<w>x<h>" (the peer's time over ours).
inline void PrintSceneRatios(const BenchTimes &times, const std::string &ours, const std::string &peer,
                             const char *peerName, const std::string &name) {
    for (const char *size : {"1360/768", "1920/1080"}) {
        std::string label = size;
        label[label.find('/')] = 'x';
        const std::string mine = ours + "/" + size + "/", theirs = peer + "/" + size + "/";
        if (times.Real(mine) <= 0 || times.Real(theirs) <= 0) continue;
        std::printf("scene %s: ours %.3f ms (%.3f ms CPU), %s %.3f ms (%.3f ms CPU)\n", label.c_str(),
                    times.Real(mine), times.Cpu(mine), peerName, times.Real(theirs), times.Cpu(theirs));
        PrintRatio(name + "_cpu_" + label, times.Cpu(theirs) / times.Cpu(mine));
        PrintRatio(name + "_wall_" + label, times.Real(theirs) / times.Real(mine));
    }
}

} // namespace StandardScene
