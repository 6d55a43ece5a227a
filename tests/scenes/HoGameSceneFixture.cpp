#include "tests/scenes/HoGameSceneFixture.h"

#include "framework/BTLParser.h"
#include "framework/BTLWriter.h"
#include "framework/MireProfile.h"
#include "objects/AnimSprite.h"
#include "objects/SceneObjectRecord.h"
#include "scenes/XmlSceneFile.h"

#include <filesystem>
#include <sstream>

namespace SceneTest {

namespace {

// Throws when the text does not start with a number, an empty text included.
float Number(const std::string &text) {
    return std::stof(text);
}

// "x,y" as two numbers.
void TwoNumbers(const std::string &text, float &x, float &y) {
    const size_t comma = text.find(',');
    x = Number(text.substr(0, comma));
    y = Number(text.substr(comma + 1));
}

// The names pos and size have no key of their own: each is split into two float keys, so pos
// "640,384" is written as pos.x 640 and pos.y 384. Other names are written by the type the key
// table gives them.
void WriteAttribute(BTLWriter &w, const std::string &name, const std::string &value) {
    if (name == "pos" || name == "size") {
        float x = 0, y = 0;
        TwoNumbers(value, x, y);
        w.Float(uint8_t(Mire::SceneObjectKeyByName(name + ".x")), x);
        w.Float(uint8_t(Mire::SceneObjectKeyByName(name + ".y")), y);
        return;
    }
    const int key = Mire::SceneObjectKeyByName(name);
    // An unknown name fails the test and returns from this function only; WriteSceneFile then goes
    // on with the next attribute.
    ASSERT_GE(key, 0) << name;
    int type = 0;
    const char *keyName = nullptr;
    Mire::SceneObjectKeyInfo(key, type, keyName);
    switch (type) {
    case BTL_TYPE_FLAG:
        // The value is ignored: the presence of the key is what sets a flag, so "0" would set it
        // too.
        w.Flag(uint8_t(key));
        break;
    case BTL_TYPE_INT:
        w.Int(uint8_t(key), std::stoi(value));
        break;
    case BTL_TYPE_FLOAT:
        w.Float(uint8_t(key), Number(value));
        break;
    case BTL_TYPE_TEXT:
        w.Text(uint8_t(key), value);
        break;
    case BTL_TYPE_PAIR: {
        float x = 0, y = 0;
        TwoNumbers(value, x, y);
        w.Pair(uint8_t(key), x, y);
        break;
    }
    default:
        FAIL() << "attribute " << name << " of type " << type;
    }
}

} // namespace

void MakeFolder(const std::string &path) {
    std::filesystem::create_directories(path);
}

void WriteSceneFile(const std::string &sceneId, const std::vector<Attrs> &objects,
                    const std::string &closeUpId) {
    BTLWriter w;
    for (const Attrs &object : objects) {
        for (const auto &[name, value] : object)
            WriteAttribute(w, name, value);
        // Closes the node of this object. An empty list writes no node, which still gives a file
        // for a scene without objects.
        w.EndNode();
    }
    const std::string path = Mire::SceneFilePath(sceneId, closeUpId);
    // The folder has to exist first, as writing a file does not create it. The path is relative,
    // so this must run inside the fixture's temporary folder.
    MakeFolder(std::filesystem::path(path).parent_path().string());
    const std::vector<uint8_t> bytes = w.Finish();
    ASSERT_TRUE(MireTest::WriteFileBytes(path, std::string(bytes.begin(), bytes.end())));
}

Mire::BaseGameObj *StubUi::CreateHintButton(Mire::HoGameScene *scene, const std::wstring &, bool,
                                            Mire::HintPanelBtn_listener *) {
    auto *button = new Mire::BaseGameObj(scene);
    // The button is put on layer 4 here, whereas CreateCatcher and CreatePickUp return their
    // object without calling AddToRender.
    scene->AddToRender(4, button);
    return button;
}

Mire::BaseGameObj *StubUi::CreateCatcher(Mire::HoGameScene *scene, const Mire::CatcherSetup &setup,
                                         const Mire::SceneObjectRecord *) {
    catchers.push_back(setup.name);
    return new StubCatcher(scene, setup);
}

Mire::AnimSprite *StubUi::CreatePickUp(Mire::HoGameScene *scene, const std::wstring &,
                                       const Mire::SceneObjectRecord *) {
    auto *pickUp = new Mire::AnimSprite(scene);
    // Pick-ups start with their glint on; this entry is also what lets SetPickUpGlint recognise
    // the object.
    pickUpGlint[pickUp] = true;
    return pickUp;
}

bool StubUi::EnableCatcher(Mire::BaseGameObj *obj) {
    // The cast gives null for a null pointer or another class, so the caller gets false and
    // nothing changes.
    auto *catcher = dynamic_cast<StubCatcher *>(obj);
    if (catcher) catcher->enabled = true;
    return catcher != nullptr;
}

bool StubUi::DisableCatcher(Mire::BaseGameObj *obj, bool) {
    auto *catcher = dynamic_cast<StubCatcher *>(obj);
    if (catcher) catcher->enabled = false;
    return catcher != nullptr;
}

bool StubUi::MarkCloseUpCatcher(Mire::BaseGameObj *obj) {
    auto *catcher = dynamic_cast<StubCatcher *>(obj);
    if (catcher) catcher->closeUpCatcher = true;
    return catcher != nullptr;
}

bool StubUi::SetPickUpGlint(Mire::BaseGameObj *obj, bool on) {
    // Uses find rather than the index operator, which would add an entry for an object that is no
    // pick-up.
    const auto it = pickUpGlint.find(obj);
    if (it == pickUpGlint.end()) return false;
    it->second = on;
    return true;
}

SceneFolderTest::SceneFolderTest() {
    Mire::Profile::GetInstance()->Clear();
}

SceneFolderTest::~SceneFolderTest() {
    // Runs after the members of the derived test are destroyed, so anything a scene stored while
    // going down is cleared as well.
    Mire::Profile::GetInstance()->Clear();
}

// One step stands for 0.01 s, so a test waits 0.3 s with 30 steps.
void SceneFolderTest::Step(Mire::QuibScene *scene, int steps) {
    for (int i = 0; i < steps; ++i) {
        scene->Update();
        scene->UpdateSmooth(1.0f);
    }
}

} // namespace SceneTest
