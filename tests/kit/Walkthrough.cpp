/*
 * Drives one kit through a table of steps and turns the first thing that goes wrong into a
 * labelled assertion result. For each step it brings the game into the step's scene, runs the play
 * if there is one, then compares the player's state with the step's expectations. The steps share
 * the kit's running game and the test's fatal-failure flag.
 */
#include "tests/kit/Walkthrough.h"

#include <sstream>

namespace SceneKit {

namespace {

// What the player's file should hold after the step and doesn't, one line each.
std::string Unmet(const Kit &kit, const WalkStep &step) {
    // Gathers every mismatch instead of stopping at the first; an empty text means the step holds.
    std::ostringstream out;
    for (const auto &[name, value] : step.ints) {
        // The fallback differs from the wanted value, so a variable never set can't pass: wanting
        // 3 falls back to -1, wanting -1 falls back to -2.
        const int is = kit.GameVarInt(name, value == -1 ? -2 : -1);
        if (is != value) out << "\n  " << name << " is " << is << ", not " << value;
    }
    for (const auto &[name, value] : step.flags) {
        const int is = kit.GameVarFlag(name);
        if (is != int(value)) out << "\n  flag " << name << " is " << (is ? "set" : "clear");
    }
    for (const std::string &item : step.items)
        if (!kit.HasItem(item)) out << "\n  " << item << " is not in the inventory";
    for (const std::string &item : step.itemsGone)
        if (kit.HasItem(item)) out << "\n  " << item << " is still in the inventory";
    for (int task : step.tasksDone)
        if (!kit.HintTaskDone(task)) out << "\n  hint task " << task << " is not done";
    return out.str();
}

} // namespace

::testing::AssertionResult PlayedOn() {
    if (::testing::Test::HasFatalFailure()) return ::testing::AssertionFailure() << "a check inside failed";
    return ::testing::AssertionSuccess();
}

std::function<::testing::AssertionResult(Kit &)> Played(std::function<void(Kit &)> play) {
    return [play = std::move(play)](Kit &kit) {
        // A failed ASSERT only returns from play itself, so the outcome is read from the test's
        // flag afterwards.
        play(kit);
        return PlayedOn();
    };
}

::testing::AssertionResult Walk(Kit &kit, const std::vector<WalkStep> &steps, const WalkOptions &options) {
    for (size_t i = 0; i < steps.size(); ++i) {
        const WalkStep &step = steps[i];
        const std::string label = "step " + std::to_string(i + 1) + " \"" + step.name + "\"";
        SCOPED_TRACE(label);
        if (!kit.Running()) return ::testing::AssertionFailure() << label << ": the game is not running";
        if (kit.SceneId() != step.scene) {
            // Only the player's file carries the walk into another scene.
            kit.Stop();
            if (!kit.Start())
                return ::testing::AssertionFailure() << label << ": the game did not start again";
            if (!kit.EnterScene(step.scene))
                return ::testing::AssertionFailure() << label << ": " << step.scene << " was not entered";
            kit.Step(options.settleSteps);
        }
        if (step.play) {
            // The flag stays set for the rest of the test, so only a failure raised during this
            // play is charged to this step.
            const bool failedBefore = ::testing::Test::HasFatalFailure();
            ::testing::AssertionResult played = step.play(kit);
            if (!played) return ::testing::AssertionFailure() << label << ": " << played.message();
            if (!failedBefore && ::testing::Test::HasFatalFailure())
                return ::testing::AssertionFailure() << label << ": a check inside failed";
        }
        // Runs for a step without a play too, which then only checks what earlier steps left.
        const std::string unmet = Unmet(kit, step);
        if (!unmet.empty()) return ::testing::AssertionFailure() << label << " left" << unmet;
    }
    return ::testing::AssertionSuccess();
}

} // namespace SceneKit
