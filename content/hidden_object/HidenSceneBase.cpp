/*
 * Runs a hidden-object pass from drawing its list to the last find. Init either restores a stored
 * pass or draws a new one, and both fill findableSet and the twelve panel slots, which later
 * presses, hints and panel refreshes read. A press goes through the listener to FoundObject, which
 * takes the object out of findableSet and starts its found effect; half a second later
 * ForgetFoundMember updates the line. Progress lives in profile variables, one value and one panel
 * line per listed object, next to the scene's pass counter and completion flag. The remaining
 * methods help derived scenes with scripted animations, containers, carried pieces and repeated
 * visits.
 */
#include "content/hidden_object/HidenSceneBase.h"

#include "content/hidden_object/HidenObj.h"
#include "content/hidden_object/HidenSceneBaseParts.h"
#include "framework/MireProfile.h"
#include "framework/MireXmlWriter.h"
#include "framework/QuibApp.h"
#include "gameui/HardMode.h"
#include "gameui/HidenCompleteWindow.h"
#include "gameui/HintPanelBtn.h"
#include "gameui/HoMsg.h"
#include "gameui/InventoryPanel.h"
#include "media/MireSfxTable.h"
#include "objects/AnimSprite.h"
#include "objects/MagicParticleEffect.h"
#include "objects/PartEffect.h"
#include "objects/PartPresets.h"
#include "objects/Text.h"
#include "objects/VertexAnimObj.h"
#include "objects/VertexAnimationManager.h"
#include "platform/KMiscTools.h"
#include "platform/MireRandom.h"
#include "platform/MireString.h"
#include "scenes/DreamInteractiveObjExt.h"

#include <algorithm>

namespace Mire {

namespace {

constexpr float kLineX[HidenSceneBase::kPanelLines] = {410, 410, 410, 570, 570, 570,
                                                       710, 710, 710, 870, 870, 870};
constexpr float kLineY[HidenSceneBase::kPanelLines] = {705, 730, 755, 705, 730, 755,
                                                       705, 730, 755, 705, 730, 755};

// RearmScene and AdvancePlacePass reach these two from outside the scene by putting its id and an
// underscore in front.
const wchar_t kStateKey[] = L"state_no_object_name";
const wchar_t kCompleteKey[] = L"complete_no_object_name";

// The third "_"-separated field of an id; false when the id has fewer than three fields.
bool ThirdField(const std::string &id, std::string &field) {
    const size_t first = id.find('_');
    if (first == std::string::npos) return false;
    const size_t second = id.find('_', first + 1);
    if (second == std::string::npos) return false;
    // Later fields are ignored: in "x_cup_12_s" the underscores stand at 1, 5 and 8, which leaves
    // "12". Without a third underscore the field runs to the end of the id.
    const size_t third = id.find('_', second + 1);
    field = id.substr(second + 1, third == std::string::npos ? std::string::npos : third - second - 1);
    return true;
}

// An empty text passes too, as all_of holds for an empty range.
bool AllDigits(const std::string &text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "o" or a group number: the kinds that can be listed.
bool IsFindableKind(const std::string &field) {
    return field == "o" || AllDigits(field);
}

std::wstring PositionKey(const std::string &id) {
    return WidenString(id + "_position");
}

// An object's value: 0 never listed, 2s+1 listed in pass s, 2s found in pass s; damage reads as 0.
int ObjectValue(const std::string &id) {
    // In pass 3 a listed object holds 7 and a found one 6. The upper bound is the value for
    // "listed in the last pass".
    return GetGameVarIntIn(WidenString(id), 0, 0, 2 * HidenSceneBase::kLastPass + 1);
}

// The panel line that lists the object, -1 when the stored one is outside the panel.
int ObjectLine(const std::string &id) {
    return GetGameVarIntIn(PositionKey(id), -1, 0, HidenSceneBase::kPanelLines - 1);
}

} // namespace

// ---- construction -------------------------------------------------------------------------------------

HidenSceneBase::HidenSceneBase(QuibApp *app, const std::string &parentSceneId)
    : HoGameScene(app, parentSceneId), myListener(this) {
    // PanelSlot::Refresh asks its owner about containers and does nothing while the owner is null.
    for (PanelSlot &slot : panelSlots)
        slot.owner = this;
    // The penalty and the completion own the input layer until they end.
    mPlays.SetInputReturn(kHoEventInputLayer0, [this] { return cursorState == 1 || completionPending; });

    auto *panel = new AnimSprite(this);
    AddToRender(4, panel);
    panel->Setup(0, 640, 695, 806, 146);
    panel->SetStaticImage(L"IMAGE_GAME_SCENE_HIDDEN_PANEL");
    mPanelPicture = panel;

    hintButton = new HintPanelBtn(this, L"", true, this);

    CreateBackCatcher();
    if (BaseGameObj *back = GetBackCatcher()) back->Setup(10, 640, 728, 572, 130);

    if (BaseGameObj *journal = GetJournalButton()) BringToFront(journal);
    if (BaseGameObj *menu = GetMenuButton()) BringToFront(menu);
}

HidenSceneBase::~HidenSceneBase() = default;

HintPanelBtn *HidenSceneBase::GetHintButton() const {
    return dynamic_cast<HintPanelBtn *>(hintButton.GetLive());
}

HidenSceneBase::BrockenCursor *HidenSceneBase::GetDisabledCursor() const {
    return dynamic_cast<BrockenCursor *>(disabledCursor.GetLive());
}

int HidenSceneBase::GetPassState() const {
    // The parity carries the state: an odd number is a pass being played, an even one means that
    // the next pass is still to be drawn.
    return GetSceneVarIntIn(kStateKey, 0, 0, kLastPass);
}

// Only stores the names. Init reads both lists, so a derived scene has to call this before it
// runs.
void HidenSceneBase::SetHiddenObjectLists(const std::vector<std::string> &findable,
                                          const std::vector<std::string> &firstIteration) {
    passNames = findable;
    removedNames = firstIteration;
}

// The order of the tests decides the class. The record's type comes first, so an animation or
// click catcher keeps its own class even when its id looks findable; only then does the third
// field of the id choose between a cover, a HidenObj and the base class.
BaseGameObj *HidenSceneBase::CreateObject(const std::string &id, const SceneObjectRecord &record) {
    static const char *const kSceneTypes[] = {"CatcherClick",     "VertexAnimObj", "VertexAnimObjLm",
                                              "MagicParticleObj", "CrossFadeObj",  "MovieObj",
                                              "ImageAnim"};
    for (const char *type : kSceneTypes)
        if (record.type == type) return HoGameScene::CreateObject(id, record);
    std::string field;
    if (!ThirdField(id, field)) return HoGameScene::CreateObject(id, record);
    // Covers block the mouse like a findable object, but DrawNewPass cannot list them because
    // their field is neither "o" nor a number.
    if (field == "a" || field == "z") {
        auto *cover = new AnimSprite(this);
        cover->Setup(record.layer, record.pos.x, record.pos.y, record.size.x, record.size.y);
        cover->SetStaticImageNarrow(record.image);
        cover->SetMouseBlocking(true);
        return cover;
    }
    if (IsFindableKind(field)) {
        auto *obj = new HidenObj(this, record.hoIsInContainer);
        obj->Setup(record.layer, record.pos.x, record.pos.y, record.size.x, record.size.y);
        obj->SetStaticImageNarrow(record.image);
        return obj;
    }
    return HoGameScene::CreateObject(id, record);
}

// Only a PickUpObj is written here; other types, and a call without a writer, go to the base
// class.
bool HidenSceneBase::WriteObjectXml(XMLWriter *writer, const SceneObjectRecord &record) {
    if (record.type != "PickUpObj" || !writer) return HoGameScene::WriteObjectXml(writer, record);
    writer->StartElement(L"PickUpObj");
    writer->WriteAttribute(L"id", WidenString(record.id));
    writer->WriteAttribute(L"image", WidenString(record.image));
    writer->WriteAttributePoint(L"pos", record.pos.x, record.pos.y, 3);
    writer->WriteAttributePoint(L"size", record.size.x, record.size.y, 3);
    writer->WriteAttributeInt(L"layer", record.layer);
    writer->StopElement();
    return true;
}

// ---- the pass ------------------------------------------------------------------------------------------

void HidenSceneBase::Init() {
    findableSet.clear();

    // A number in the third field stands for a group: naming "x_cup_12" hides every object whose
    // third field is 12. With any other field, or too few fields, only the named object goes.
    for (const std::string &id : removedNames) {
        std::string field;
        if (!ThirdField(id, field) || !AllDigits(field)) {
            HideObjectAndShadow(id);
            continue;
        }
        for (BaseGameObj *obj : GetCreatedObjects()) {
            const std::string other = GetObjectId(obj);
            std::string otherField;
            if (ThirdField(other, otherField) && otherField == field) HideObjectAndShadow(other);
        }
    }

    // The texts have to exist before the pass is set up, since ListObject writes into them and
    // RefreshPanel skips a slot without one.
    for (int k = 0; k < kPanelLines; ++k) {
        auto *text = new Text(this);
        AddToRender(4, text);
        text->SetFont(L"FONT_Arial16Italics", 16);
        text->mAlignment = 1;
        text->Setup(0, kLineX[k], kLineY[k], 100, 100);
        text->SetLetterSpacing(2);
        text->SetColor(0, 0, 0, 128);
        panelSlots[k].text = text;
    }

    // A running pass none of whose objects is stored as listed or found in it (their values damaged) has
    // nothing to restore: it is drawn again rather than completed at once with its reward. A pass counter
    // outside its range (damaged as well) reads as no pass drawn, while its objects may still hold the
    // values of the pass it stood at: the new pass lists those again, or it would find its list used up.
    const int pass = GetPassState();
    // The ranged read falls back to 0, so a stored -1 gives pass 0 while the raw value differs,
    // and that difference marks the damage.
    const bool counterDamaged = GetSceneVarInt(kStateKey, 0) != pass;
    // A recorded pass 3 is restored and an unrecorded 3 is drawn again as 3, while an even 2 moves
    // on to 3 and a fresh 0 to 1.
    if (pass % 2 != 0 && IsPassRecorded(pass))
        RestorePass(pass);
    else
        DrawNewPass(pass % 2 != 0 ? pass : pass + 1, counterDamaged);

    // RestorePass fills only members and labels; this call brings them into the texts.
    RefreshPanel();

    auto *cover = new MissClickReCover(this);
    mMissClickCover = cover;

    // A restored pass may have all its objects found already, and then no further press would
    // trigger the check.
    CheckAllFound();
}

// The objects of the scene in identifier order, the order of the scene's object map.
static std::vector<std::pair<std::string, BaseGameObj *>> ObjectsById(const HidenSceneBase *scene) {
    std::vector<std::pair<std::string, BaseGameObj *>> objects;
    for (BaseGameObj *obj : scene->GetCreatedObjects())
        objects.emplace_back(scene->GetObjectId(obj), obj);
    std::sort(objects.begin(), objects.end());
    return objects;
}

// One object with either value is enough; for pass 3 that is a 7 or a 6.
bool HidenSceneBase::IsPassRecorded(int pass) const {
    for (BaseGameObj *obj : GetCreatedObjects()) {
        const int value = ObjectValue(GetObjectId(obj));
        if (value == 2 * pass + 1 || value == 2 * pass) return true;
    }
    return false;
}

void HidenSceneBase::RestorePass(int pass) {
    for (const auto &[id, obj] : ObjectsById(this)) {
        const int value = ObjectValue(id);
        if (value == 2 * pass + 1) {
            obj->SetMouseListener(&myListener);
            obj->SetMouseBlocking(true);
            const int line = ObjectLine(id);
            // A stored line outside the panel lists nothing; the object stays to be found.
            if (line >= 0) {
                panelSlots[line].members.insert(id);
                panelSlots[line].label = GetObjectGroupKey(id);
            }
            // Even values of any pass hide the object, so what was found in pass 1 (value 2) stays
            // gone in pass 3. Only a find of the current pass gives its label back to the line,
            // which then has a name but no members and is drawn dimmed.
            findableSet.insert(obj);
        } else if (value != 0 && value % 2 == 0) {
            obj->SetVisible(false);
            if (BaseGameObj *shadow = FindShadowOf(obj)) shadow->SetVisible(false);
            const int line = ObjectLine(id);
            if (value == 2 * pass && line >= 0) panelSlots[line].label = GetObjectGroupKey(id);
        }
    }
}

void HidenSceneBase::ListObject(const std::string &id, int line, int pass) {
    BaseGameObj *obj = FindObject(id);
    if (!obj) return;
    SetProfileInt(WidenString(id), 2 * pass + 1);
    SetProfileInt(PositionKey(id), line);
    findableSet.insert(obj);
    PanelSlot &slot = panelSlots[line];
    slot.members.insert(id);
    if (Text *text = slot.text.GetLive()) {
        text->SetText(GetObjectGroupKey(id));
        slot.label = text->GetText();
    } else {
        slot.label = GetObjectGroupKey(id);
    }
}

// Fills the panel from two sources: first the names given to SetHiddenObjectLists, in their order,
// then random objects of the scene. Both go through the same tests, and a rejected candidate
// leaves the line open for the next one.
void HidenSceneBase::DrawNewPass(int pass, bool counterDamaged) {
    SetSceneVarInt(kStateKey, pass);
    SetSceneVarInt(kCompleteKey, 0);

    const auto objects = ObjectsById(this);
    // Each scene object is tried at most once after the list runs out: a scene with fewer than twelve
    // eligible entries leaves the rest of the panel empty instead of drawing for ever.
    std::vector<bool> tried(objects.size(), false);
    // Counts the false entries of tried and must fall with each one set, because the random pick
    // below relies on it to end inside the array.
    size_t untried = objects.size();
    bool reported = false;
    int filled = 0;
    size_t next = 0;
    while (filled < kPanelLines) {
        std::string id;
        if (next < passNames.size()) {
            id = passNames[next++];
            if (!FindObject(id)) {
                KMiscTools::showMessageBox("Error generate hiden objects", id.c_str());
                continue;
            }
        } else {
            if (untried == 0) break;
            if (!reported) {
                KMiscTools::showMessageBox("Error", "Hidden qwer");
                reported = true;
            }
            // A random object among those not tried yet.
            size_t pick = size_t(NextRandom()) % untried;
            // Walks to the pick-th untried entry. With tried = {no, yes, no} and pick 1, index 0
            // uses up the count, index 1 is skipped without counting and the loop stops at index
            // 2.
            size_t index = 0;
            for (;; ++index)
                if (!tried[index] && pick-- == 0) break;
            tried[index] = true;
            --untried;
            id = objects[index].first;
        }

        std::string field;
        BaseGameObj *obj = FindObject(id);
        // An object listed or found in an earlier pass is not listed again; after a damaged counter, one
        // of this pass or a later one is.
        const int value = ObjectValue(id);
        // For pass 3 the limit is 6: a stored 2 bars the object in either case, a stored 7 only
        // while the counter is intact.
        const bool earlierPass = value != 0 && (!counterDamaged || value < 2 * pass);
        // Only a findable object can play its find and complete the pass; another kind of object with a
        // findable id would stay on the panel for ever.
        if (earlierPass || !ThirdField(id, field) || !IsFindableKind(field) || IsCatcherObject(id) ||
            findableSet.count(obj) || !IsHiddenObject(obj))
            continue;

        if (field == "o") {
            ListObject(id, filled, pass);
        } else {
            // The whole group goes onto one line, the drawn object included. All its members are
            // then in findableSet, so a later draw of any of them is rejected and the group cannot
            // take a second line.
            for (const auto &[other, member] : objects) {
                std::string otherField;
                if (ThirdField(other, otherField) && otherField == field && !IsCatcherObject(other) &&
                    IsHiddenObject(member))
                    ListObject(other, filled, pass);
            }
        }
        // Reached only by an accepted entry, so a group of three still uses a single line.
        ++filled;
    }
    // Only listed objects get the listener; a press on an unlisted one does not reach FoundObject.
    for (BaseGameObj *obj : findableSet) {
        obj->SetMouseListener(&myListener);
        obj->SetMouseBlocking(true);
    }
}

void HidenSceneBase::RefreshPanel() {
    for (PanelSlot &slot : panelSlots)
        slot.Refresh();
}

// Derives colour and text from the current members, so it can be called again at any time. A line
// without a live text or an owner is left alone.
void HidenSceneBase::PanelSlot::Refresh() {
    Text *line = text.GetLive();
    if (!line || !owner) return;
    bool reachable = false;
    // One member outside a closed container is enough for the normal colour; the other colour
    // tells the player that everything left on the line is still locked away.
    for (const std::string &id : members)
        if (!owner->IsObjectInClosedContainer(id)) {
            reachable = true;
            break;
        }
    // The count falls as finds are forgotten: three members show "x3", then "x2", then the bare
    // label. At zero the label stays and dims over half a second.
    const size_t count = members.size();
    if (count > 0) {
        if (reachable)
            line->SetColor(255, 226, 155, 255);
        else
            line->SetColor(83, 177, 102, 255);
    } else {
        line->ColorTo(0, 0, 0, 128, 0.5f);
        line->FadeTo(128, 0.5f, 0);
    }
    line->SetText(count >= 2 ? label + FormatString(L" x%d", int(count)) : label);
}

// ---- finds ---------------------------------------------------------------------------------------------

void HidenSceneBase::MyListener::OnMouseDown(BaseGameObj *obj, float, float, int, int) {
    mScene->FoundObject(obj);
}

int HidenSceneBase::FindLineOf(const std::string &id, const std::wstring &name) const {
    // The line that lists the object; the label only when no line holds it (duplicate names would
    // otherwise strike another line and leave this one open for ever).
    for (int k = 0; k < kPanelLines; ++k)
        if (panelSlots[k].members.count(id)) return k;
    for (int k = 0; k < kPanelLines; ++k)
        if (!panelSlots[k].members.empty() && panelSlots[k].label == name) return k;
    // FoundObject takes -1 as "listed nowhere" and still counts the find.
    return -1;
}

// Turns a press into a find. Presses are ignored while the cursor penalty runs (cursorState 1),
// and a find resets the count of misses.
void HidenSceneBase::FoundObject(BaseGameObj *obj) {
    if (cursorState == 1 || !obj) return;
    // A second press before the object's mouse input is off finds nothing more.
    if (!findableSet.erase(obj)) return;
    if (BaseGameObj *shadow = FindShadowOf(obj)) shadow->SetVisible(false);
    const std::string id = GetObjectId(obj);
    const std::wstring name = GetObjectGroupKey(id);
    auto *hidden = dynamic_cast<HidenObj *>(obj);
    const int line = FindLineOf(id, name);
    missCount = 0;
    if (line >= 0) {
        // Moves the object to the panel's render layer, so it is no longer drawn with the scene
        // while it grows and fades.
        RemoveFromRender(obj);
        AddToRender(4, obj);
        Text *text = panelSlots[line].text.GetLive();
        if (hidden) {
            // Has to be set before the effect starts: PlayFoundEffect reads the line's text
            // through it, and the later timer uses it to remove the member.
            hidden->slotRef = &panelSlots[line];
            hidden->PlayFoundEffect(text ? text->mX : 0, text ? text->mY : 0);
        }
        PlaySfx("misc/ho_found");
    } else if (hidden) {
        // Listed on no line: the find still counts and the pass can complete.
        hidden->PlayFoundEffect(obj->mX, obj->mY);
        PlaySfx("misc/ho_found");
    }
    // By now PlayFoundEffect has stored the find and run the completion check, so an override sees
    // both done.
    if (hidden) OnHiddenObjectFound(obj);
}

void HidenSceneBase::ForgetFoundMember(HidenObj *obj) {
    // An object listed on no line has no slot, and there is nothing to update for it.
    if (!obj || !obj->slotRef) return;
    obj->slotRef->members.erase(GetObjectId(obj));
    obj->slotRef->Refresh();
}

bool HidenSceneBase::IsHiddenObject(const BaseGameObj *obj) const {
    return dynamic_cast<const HidenObj *>(obj) != nullptr;
}

// ---- hints ---------------------------------------------------------------------------------------------

bool HidenSceneBase::OnHintRequested(bool *showFlight, Vec2 *target) {
    bool found = false;
    Vec2 point{0, 0};
    // Picks one of the objects still to be found at random and keeps its id in hintObjectName,
    // which RedirectHint compares with its rows. With nothing left the name is cleared, so no row
    // can match an old hint. Either output pointer may be null.
    if (!findableSet.empty()) {
        const size_t r = size_t(CRand()) % findableSet.size();
        BaseGameObj *obj = *std::next(findableSet.begin(), long(r));
        found = true;
        point = Vec2{obj->mX, obj->mY};
        hintObjectName = GetObjectId(obj);
    } else {
        hintObjectName.clear();
    }
    if (showFlight) *showFlight = found;
    if (target) *target = point;
    return found;
}

void HidenSceneBase::LaunchHint(float x, float y) {
    if (HintPanelBtn *button = GetHintButton()) button->LaunchHintEffect(x, y);
}

// Call it after OnHintRequested has chosen the object. The first row that names it and whose
// condition holds wins and ends the search, so several rows for one object can cover different
// puzzle states. A row with a second point launches another flight there.
void HidenSceneBase::RedirectHint(Vec2 *target, std::initializer_list<HintRedirect> rows) {
    for (const HintRedirect &row : rows) {
        if (hintObjectName != row.object || !row.when) continue;
        if (target) *target = Vec2{row.x, row.y};
        if (row.second) LaunchHint(row.x2, row.y2);
        return;
    }
}

Vec2 HidenSceneBase::GetLastPointerPos(QuibScene *scene) {
    return scene ? scene->GetLastPointerPos() : Vec2{0, 0};
}

// ---- objects and containers -----------------------------------------------------------------------------

void HidenSceneBase::SetObjectInContainer(const std::string &id, bool inside) {
    HidenObjectToggle(FindObject(id), this, inside);
}

// A missing object, or one that is not a HidenObj, counts as reachable.
bool HidenSceneBase::IsObjectInClosedContainer(const std::string &id) const {
    const auto *obj = dynamic_cast<const HidenObj *>(FindObject(id));
    return obj && obj->IsInClosedContainer();
}

void HidenSceneBase::HideObjectAndShadow(const std::string &id) {
    BaseGameObj *obj = FindObject(id);
    if (!obj) return;
    obj->SetMouseEnabled(false);
    obj->SetVisible(false);
    if (BaseGameObj *shadow = FindShadow(id)) {
        shadow->SetMouseEnabled(false);
        shadow->SetVisible(false);
    }
}

// Goes by the type in the scene record, not by the class of the created object; an id without a
// record is no catcher.
bool HidenSceneBase::IsCatcherObject(const std::string &id) const {
    bool found = false;
    const SceneObjectRecord record = GetObjectRecord(id, found);
    return found && (record.type == "CatcherClick" || record.type == "CatcherTeleport" ||
                     record.type == "CatcherCloseUp");
}

// ---- mouse ---------------------------------------------------------------------------------------------

void HidenSceneBase::MouseDownButton(int x, int y, int button, int clickCount) {
    // Only the first press of a series closes the message; the second press of a double click
    // leaves it alone.
    if (clickCount == 1) HoMsg::HideMessage();
    HoGameScene::MouseDownButton(x, y, button, clickCount);
}

void HidenSceneBase::MouseMove(int x, int y) {
    // The base class hears of no movement while the penalty lasts.
    if (cursorState == 1) return;
    HoGameScene::MouseMove(x, y);
}

// ---- script helpers ------------------------------------------------------------------------------------

void HidenSceneBase::ReturnInputLayer(double delaySeconds) {
    mPlays.ReturnInput(delaySeconds);
}

// Both callbacks run later, so they hold their own copy of the id. Without a marker the step stays
// empty and only OnScriptedAnimEnd is called.
void HidenSceneBase::PlayScriptedAnim(const std::string &id, float fadeSeconds, int markerId) {
    ScriptedPlays::Step onMarker;
    if (markerId != kNoScriptedMarker)
        onMarker = [this, id, markerId] { OnScriptedAnimMarker(id, markerId); };
    mPlays.PlayVertexAnim(
        id, fadeSeconds, [this, id] { OnScriptedAnimEnd(id); }, markerId, onMarker);
}

// This event and the marker event below go back to mPlays, which holds the steps handed over by
// PlayScriptedAnim.
void HidenSceneBase::OnVertexAnimEnd(VertexAnimObj *obj) {
    mPlays.OnVertexAnimEnd(obj);
}

void HidenSceneBase::OnVertexAnimMarkerShow(VertexAnimObj *obj, BaseGameObj *, int markerId, int) {
    mPlays.OnVertexAnimMarker(obj, markerId);
}

VertexAnimObj *HidenSceneBase::StartSceneAnimation(const std::wstring &name, BaseGameObj *parent, int layer) {
    auto *obj = new VertexAnimObj(this);
    AddToRender(0, obj);
    if (layer >= 0) obj->SetLayer(layer);
    obj->PlayAnimation(name, 0);
    // The bounds come before the parent, since AttachInPlace works from the position the object
    // has at that moment. A name that yields no animation has no bounds to apply.
    if (obj->GetAnimation()) obj->ApplyAnimationBounds();
    if (parent) AttachInPlace(parent, obj, false);
    obj->SetListener(this);
    return obj;
}

// Converts the child's scene position into the parent's coordinates, so that attaching does not
// move it on the screen.
void HidenSceneBase::AttachInPlace(BaseGameObj *parent, BaseGameObj *child, bool inheritColor) {
    if (!parent || !child) return;
    const Vec2 local = parent->SceneToLocal(child->mX, child->mY);
    child->AttachToParent(parent, true, true, inheritColor, false, local.x, local.y);
}

// Does nothing for an object already in that layer. Otherwise it leaves the old layer before it
// enters the new one.
void HidenSceneBase::MoveToGuiLayer(const std::string &id, int guiLayer) {
    BaseGameObj *obj = FindObject(id);
    if (!obj || obj->mGuiLayer == guiLayer) return;
    RemoveFromRender(obj);
    AddToRender(guiLayer, obj);
}

void HidenSceneBase::PlayEffect(const std::string &id) {
    if (MagicParticleEffect_ext *effect = FindMagicParticleEffect(id)) effect->Play();
}

void HidenSceneBase::StopEffect(const std::string &id) {
    if (MagicParticleEffect_ext *effect = FindMagicParticleEffect(id)) effect->Stop(false);
}

float HidenSceneBase::AnimationLength(const VertexAnimObj *obj) {
    return obj ? obj->GetDuration() : 0.0f;
}

// Returns null when the sprite is missing, so the caller has to test the result before using the
// piece.
DreamInteractiveObjExt *HidenSceneBase::MakeCarriedPiece(const std::string &spriteId,
                                                         const std::string &targetCatcherId,
                                                         DreamInteractiveObjListener *listener) {
    AnimSprite *source = FindAnimSprite(spriteId);
    if (!source) return nullptr;
    auto *piece = new DreamInteractiveObjExt(source, this, FindObject(targetCatcherId), listener);
    // A trailing "_a" becomes "_s", so "x_tape_a" looks for "x_tape_s"; any other id gets "_s"
    // added, "tape" giving "tape_s". The shadow is optional.
    std::string shadowId = spriteId;
    if (shadowId.size() >= 2 && shadowId.compare(shadowId.size() - 2, 2, "_a") == 0)
        shadowId.back() = 's';
    else
        shadowId += "_s";
    if (BaseGameObj *shadow = FindOptionalObject(shadowId)) piece->SetShadow(shadow);
    return piece;
}

void HidenSceneBase::StartAmbience(const std::wstring &musicPath, bool roomDust) {
    PlayAmbientMusic(musicPath, true);
    CreateParticleEffect(L"dust_micro_cup", 5, 1, 0);
    if (!roomDust) return;
    if (PartEffect *dust = CreateRoomParticles(this, 509, 376, 1024, 755, SetupRoomParticles1))
        dust->Prewarm(5);
    if (PartEffect *dust = CreateRoomParticles(this, 676, 78, 693, 152, SetupRoomParticles2))
        dust->Prewarm(5);
}

void HidenSceneBase::SayNoPieceRemark() {
    HoMsg::ShowText(L"NO_CASUAL_WRONG_ITEM1", 0);
}

// A flag that was never set reads as false.
bool HidenSceneBase::GetSceneFlag(const wchar_t *name) {
    return GetSceneVarBool(name, false);
}

void HidenSceneBase::SetSceneFlag(const wchar_t *name, bool value) {
    SetSceneVarBool(name, value);
}

// Static, so one scene can prepare another by its id alone. The even state 2 makes that scene's
// next Init draw pass 3, and clearing the completion flag keeps AdvancePlacePass from counting the
// same completion again. An empty passVariable leaves the place's own counter untouched.
void HidenSceneBase::RearmScene(const std::string &sceneId, const std::wstring &passVariable, int value) {
    if (!passVariable.empty()) SetGameVarInt(passVariable, value);
    const std::wstring scope = WidenString(sceneId) + L"_";
    SetGameVarInt(scope + kStateKey, 2);
    SetGameVarInt(scope + kCompleteKey, 0);
}

// An unset or out-of-range counter reads as the first pass.
int HidenSceneBase::PlacePass(const std::wstring &passVariable) {
    return GetGameVarIntIn(passVariable, kFirstPlacePass, kFirstPlacePass, kPlacePassesDone);
}

// Moves on only when the scene's completion flag is set. RearmScene clears that flag, so a second
// call before the next completion returns the same pass, and the minimum holds the counter at
// kPlacePassesDone.
int HidenSceneBase::AdvancePlacePass(const std::string &sceneId, const std::wstring &passVariable) {
    int pass = PlacePass(passVariable);
    if (GetGameVarInt(WidenString(sceneId) + L"_" + kCompleteKey, 0) != 0) {
        pass = std::min(pass + 1, kPlacePassesDone);
        RearmScene(sceneId, passVariable, pass);
    }
    return pass;
}

} // namespace Mire
