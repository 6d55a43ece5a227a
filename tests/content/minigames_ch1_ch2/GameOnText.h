// A mini-game played on a data tree of its own, made from a scene text in mire-scene's form: for folders
// that provoke what the placeholder tree never shows (a missing piece, a misnumbered record).
#pragma once

#include "tests/content/ContentKit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace GameOnText {

// A still picture's record.
inline std::string SpriteNode(const std::string &id, const std::string &image, int x, int y, int w, int h,
                              int layer) {
    return "node\n  type \"AnimSprite\"\n  id \"" + id + "\"\n  pos.x " + std::to_string(x) + "\n  pos.y " +
           std::to_string(y) + "\n  image \"" + image + "\"\n  size.x " + std::to_string(w) + "\n  size.y " +
           std::to_string(h) + "\n  layer " + std::to_string(layer) + "\nend\n";
}

// The tree made, the content bound, a fresh player, the scene entered; null (and a failure) otherwise.
inline std::unique_ptr<ContentKit::Kit> Enter(const std::string &tag, const std::string &text,
                                              const std::string &sceneId) {
    const std::string dir = ContentKit::TreeOfText(tag, text);
    if (dir.empty()) return nullptr;
    ContentKit::RegisterScenes();
    auto kit = std::make_unique<ContentKit::Kit>(dir);
    if (!kit->FreshStart() || !kit->EnterScene(sceneId)) {
        ADD_FAILURE() << sceneId << " could not be entered";
        return nullptr;
    }
    kit->Step(20);
    return kit;
}

} // namespace GameOnText
