/*
 * Plays one hidden-object scene through a single kit, looking objects up by id on each call rather
 * than keeping pointers across visits. SetUp starts a fresh player and enters the scene, which the
 * hint helpers need to be open. A fatal assertion ends only the helper it stands in, so the
 * calling helper goes on with its next line.
 */
#include "tests/content/HoSharedFixture.h"

#include "content/hidden_object/HidenSceneBase.h"
#include "objects/DreamInteractiveObj.h"

namespace ContentKit {

void HoSceneTest::SetUp() {
    RegisterScenes();
    ASSERT_TRUE(kit.FreshStart());
    Enter();
}

void HoSceneTest::Enter() {
    ASSERT_TRUE(kit.EnterScene(sceneId));
    ASSERT_NE(Scene(), nullptr);
    kit.Step(5);
}

void HoSceneTest::Revisit() {
    kit.Stop();
    // Start, unlike the FreshStart in SetUp, carries on with the same player, so what was done
    // before the stop can be restored.
    ASSERT_TRUE(kit.Start());
    Enter();
}

Mire::HidenSceneBase *HoSceneTest::Scene() const {
    return HoScene(kit);
}

void HoSceneTest::Press(const std::string &id) {
    ASSERT_TRUE(kit.Click(id)) << id;
    kit.Step(30);
}

bool HoSceneTest::Flag(const std::string &name) const {
    return SceneFlag(sceneId, name);
}

bool HoSceneTest::InPlay(const std::string &catcher) const {
    return ContentKit::InPlay(kit, catcher);
}

// Matches by the sprite a piece was made from, as the piece is an object of its own; the first
// match in list order wins.
Mire::DreamInteractiveObj *HoSceneTest::Piece(const std::string &id) const {
    Mire::BaseGameObj *source = kit.Object(id);
    if (!source || !Scene()) return nullptr;
    for (Mire::BaseGameObj *obj : Scene()->GetObjectList())
        if (auto *piece = dynamic_cast<Mire::DreamInteractiveObj *>(obj); piece && piece->GetSource() == source)
            return piece;
    return nullptr;
}

Mire::BaseGameObj *HoSceneTest::Shown(const std::string &id) const {
    if (Mire::DreamInteractiveObj *piece = Piece(id)) return piece;
    return kit.Object(id);
}

int HoSceneTest::Alpha(const std::string &id) const {
    Mire::BaseGameObj *obj = Shown(id);
    // A hidden object with mAlpha 200 gives 0, a visible one 200.
    return !obj ? -1 : obj->mVisible ? obj->mAlpha : 0;
}

bool HoSceneTest::Reachable(const std::string &id) const {
    Mire::BaseGameObj *obj = Shown(id);
    return obj && obj->IsMouseActive() && obj->mAlpha > 0 && obj->mVisible;
}

std::string HoSceneTest::Remark() const {
    return kit.remarks.empty() ? std::string() : kit.remarks.back();
}

// Asks the scene directly, up to 500 times, as the choice may fall on other objects first. The
// target is cleared each round so that no point of an earlier choice stays in it.
bool HoSceneTest::HintFor(const std::string &id, Mire::Vec2 &target) {
    for (int i = 0; i < 500; ++i) {
        bool flight = false;
        target = Mire::Vec2{};
        Scene()->OnHintRequested(&flight, &target);
        if (Scene()->GetCurrentObjectName() == id) return true;
    }
    return false;
}

void HoSceneTest::ExpectHint(const std::string &id, float x, float y) {
    Mire::Vec2 target;
    ASSERT_TRUE(HintFor(id, target)) << id;
    EXPECT_FLOAT_EQ(target.x, x) << id;
    EXPECT_FLOAT_EQ(target.y, y) << id;
}

void HoSceneTest::ExpectHintAt(const std::string &id, const std::string &targetId) {
    Mire::BaseGameObj *obj = kit.Object(targetId);
    ASSERT_NE(obj, nullptr) << targetId;
    ExpectHint(id, obj->mX, obj->mY);
}

void HoSceneTest::Carry(const std::string &piece, const std::string &target) {
    Press(piece);
    Press(target);
    ASSERT_TRUE(WaitForInput(kit)) << piece;
    kit.Step(50);
}

void HoSceneTest::FindAll(const std::vector<std::string> &ids) {
    for (const std::string &id : ids)
        ASSERT_TRUE(Find(kit, id)) << id;
}

// Both changes come before Revisit, whose stop saves the game, so the next visit starts from them.
void HoSceneTest::RearmAndRevisit(const std::wstring &passVariable, int value) {
    kit.SetGameVarInt("HIDEN_COMPLETE_WINDOW", 0);
    Mire::HidenSceneBase::RearmScene(sceneId, passVariable, value);
    Revisit();
}

void HoSceneTest::ExpectNoBoxNaming(const std::vector<std::string> &words) const {
    for (const std::string &box : kit.BoxesNaming(words))
        ADD_FAILURE() << box;
}

} // namespace ContentKit
