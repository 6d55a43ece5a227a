/*
 * Ties the key numbers of a scene file to the fields of SceneObjectRecord. One constant table,
 * indexed by key number, holds each attribute's name, type code and store function.
 * SceneObjectKeyTable registers its types and store functions for the binary reader, while the two
 * lookup functions translate between numbers and names from the same rows. The order of the rows
 * is therefore part of the file format: moving or inserting one renumbers the keys after it.
 */
#include "objects/SceneObjectRecord.h"

#include "framework/BTLParser.h"

namespace Mire {

namespace {

using Record = SceneObjectRecord;
using Store = void (*)(Record &, const BTLValue &);

// One row of the table: store writes a value the reader has decoded as the given type code into
// the record.
struct KeyEntry {
    const char *name;
    uint8_t type;
    Store store;
};

// The member pointer is a template argument, so each field gets a plain function of its own that
// fits Store and needs no captured state.
template <class M, M Record::*member> void StoreMember(Record &record, const BTLValue &value) {
    BTLField<M>::Store(record.*member, value);
}

// Type code and store function both follow from the member's declared type, so changing that type
// in the record also changes what the file must hold. The name is given separately because it can
// differ from the member: "goto" is a C++ keyword, hence goTo.
#define MIRE_FIELD(name, member)                                                                             \
    KeyEntry {                                                                                               \
        name, BTLField<decltype(Record::member)>::type,                                                      \
            &StoreMember<decltype(Record::member), &Record::member>                                          \
    }

// Indexed by key. pos and size take one key per component.
const KeyEntry kKeys[kSceneObjectKeyCount] = {
    MIRE_FIELD("type", type),
    MIRE_FIELD("id", id),
    MIRE_FIELD("image", image),
    {"pos.x", BTL_TYPE_FLOAT, [](Record &r, const BTLValue &v) { r.pos.x = v.real; }},
    {"pos.y", BTL_TYPE_FLOAT, [](Record &r, const BTLValue &v) { r.pos.y = v.real; }},
    {"size.x", BTL_TYPE_FLOAT, [](Record &r, const BTLValue &v) { r.size.x = v.real; }},
    {"size.y", BTL_TYPE_FLOAT, [](Record &r, const BTLValue &v) { r.size.y = v.real; }},
    MIRE_FIELD("layer", layer),
    MIRE_FIELD("forcedBlockMouse", forcedBlockMouse),
    MIRE_FIELD("poly", poly),
    MIRE_FIELD("glintPoint", glintPoint),
    MIRE_FIELD("zoom", zoom),
    MIRE_FIELD("take", take),
    MIRE_FIELD("goto", goTo),
    MIRE_FIELD("hidden", hidden),
    MIRE_FIELD("noframe", noframe),
    MIRE_FIELD("teleportDirection", teleportDirection),
    MIRE_FIELD("sceneId", sceneId),
    MIRE_FIELD("closeUpId", closeUpId),
    MIRE_FIELD("transitToSceneActivator", transitToSceneActivator),
    MIRE_FIELD("additiveMode", additiveMode),
    MIRE_FIELD("lmType", lmType),
    MIRE_FIELD("baseAlpha", baseAlpha),
    MIRE_FIELD("flickedAlpha", flickedAlpha),
    MIRE_FIELD("time", time),
    MIRE_FIELD("tickTime", tickTime),
    MIRE_FIELD("logic", logic),
    MIRE_FIELD("locked", locked),
    MIRE_FIELD("closeupNoBlockMouse", closeupNoBlockMouse),
    MIRE_FIELD("frameType", frameType),
    MIRE_FIELD("hoIsInContainer", hoIsInContainer),
    MIRE_FIELD("isIndoorScene", isIndoorScene),
    MIRE_FIELD("playAlways", playAlways),
    MIRE_FIELD("playType", playType),
    MIRE_FIELD("looped", looped),
    MIRE_FIELD("changeDefaultPos", changeDefaultPos),
    MIRE_FIELD("minAlpha1", minAlpha1),
    MIRE_FIELD("maxAlpha1", maxAlpha1),
    MIRE_FIELD("minAlpha2", minAlpha2),
    MIRE_FIELD("maxAlpha2", maxAlpha2),
    MIRE_FIELD("minTime", minTime),
    MIRE_FIELD("maxTime", maxTime),
    MIRE_FIELD("isInstantMode", isInstantMode),
    MIRE_FIELD("textID", textID),
    MIRE_FIELD("fontID", fontID),
    MIRE_FIELD("rotateAngle", rotateAngle),
    MIRE_FIELD("fontSize", fontSize),
    MIRE_FIELD("kerning", kerning),
    MIRE_FIELD("ySpacing", ySpacing),
    MIRE_FIELD("color", color),
    MIRE_FIELD("textAlign", textAlign),
    MIRE_FIELD("scaling", scaling),
    MIRE_FIELD("timeJump", timeJump),
    MIRE_FIELD("imageParamXml", imageParamXml),
    MIRE_FIELD("animation", animation),
    MIRE_FIELD("fps", fps),
    MIRE_FIELD("rotateCenter", rotateCenter),
};

#undef MIRE_FIELD

} // namespace

// Built on the first call and kept for the rest of the program, so the returned reference stays
// valid for readers that hold it.
const BTLAlphabet &SceneObjectKeyTable() {
    static const BTLKeyTable<Record> table = [] {
        BTLKeyTable<Record> keys;
        for (int key = 0; key < kSceneObjectKeyCount; ++key)
            keys.Add(static_cast<uint8_t>(key), kKeys[key].type, kKeys[key].store);
        return keys;
    }();
    return table;
}

// On false, type and name are left untouched, so the caller must test the result first. Key 3
// gives BTL_TYPE_FLOAT and "pos.x"; the name points to static text and must not be freed.
bool SceneObjectKeyInfo(int key, int &type, const char *&name) {
    if (key < 0 || key >= kSceneObjectKeyCount) return false;
    type = kKeys[key].type;
    name = kKeys[key].name;
    return true;
}

// Compares the whole name, case included: "layer" gives 7, while "pos" gives -1 because only its
// components have keys.
int SceneObjectKeyByName(const std::string &name) {
    for (int key = 0; key < kSceneObjectKeyCount; ++key)
        if (name == kKeys[key].name) return key;
    return -1;
}

} // namespace Mire
