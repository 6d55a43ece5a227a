// ZumaAim: the ball chain's turret aimed as a player aims it, for the game's own suite and for the house
// that hosts it: the pointer moved through the window around a slot's direction until the turret, which
// turns away from the pointer, lights that slot. Main thread only.
#pragma once

#include "content/minigames_ch1_ch2/Chapter2_Zuma_MiniGame.h"
#include "tests/content/minigames_ch3_bonus/MiniGamePlay.h"

#include <cmath>

namespace ZumaAim {

constexpr double kPi = 3.14159265358979323846;
constexpr float kCx = 647, kCy = 301;

// The pointer at the scene point, arriving in two moves (the scene passes on every second one); the
// window point is kept for the shot.
inline void PointAt(SceneKit::Kit &kit, float x, float y, int &px, int &py) {
    MiniGamePlay::WindowPoint(kit, x, y, px, py);
    kit.MoveMouse(px + 1, py);
    kit.MoveMouse(px, py);
}

// Steps until the turret has stopped turning.
inline void WaitForTurret(SceneKit::Kit &kit, Mire::Chapter2_Zuma_MiniGame *game) {
    float last = -100;
    kit.StepUntil(
        [&] {
            const float now = game->Turret()->turretAngle;
            const bool still = now == last;
            last = now;
            return still;
        },
        400);
}

// Points around the slot's direction from the centre until the turret aims at it; false when it never
// does. The pointer stays where the shot is to be released (px, py).
inline bool AimAt(SceneKit::Kit &kit, Mire::Chapter2_Zuma_MiniGame *game, int slot, int &px, int &py) {
    const double base = slot * 2 * kPi / 80;
    for (int k = 0; k <= 16; ++k) {
        const double offset = (k % 2 ? 1 : -1) * (k + 1) / 2 * 1.5 * kPi / 180;
        PointAt(kit, kCx + 120 * float(std::cos(base + offset)), kCy + 120 * float(std::sin(base + offset)), px, py);
        WaitForTurret(kit, game);
        if (game->GetAimSlot() == slot) return true;
    }
    return false;
}

} // namespace ZumaAim
