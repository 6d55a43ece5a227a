// The fixture the places' suites share: the content kit's scene fixture with the questions a
// place's test asks of the screen (alphas, catchers in play, remarks, the open close-up, the input layer)
// and of the player's file (the place's own flags). Main thread only.
#pragma once

#include "framework/MireProfile.h"
#include "gameui/MotionCatcher.h"
#include "objects/MovieObj.h"
#include "platform/MireString.h"
#include "scenes/InventoryPanelBase.h"
#include "tests/content/ContentKit.h"
#include "tests/content/LocationKit.h"

#include <algorithm>
#include <string>
#include <vector>

template <class Place> class PlaceFixture : public ContentKit::SceneFixture<Place> {
protected:
    explicit PlaceFixture(std::string id) : ContentKit::SceneFixture<Place>(std::move(id)) {}

    bool Flag(const std::string &name) const { return ContentKit::SceneFlag(this->sceneId, name); }
    void SetFlag(const std::string &name) { Mire::SetGameVarBool(Mire::WidenString(this->sceneId + "_" + name), true); }
    int Alpha(const std::string &id) const { return ContentKit::Alpha(this->kit, id); }
    // A catcher of the open close-ups or the scene is in play.
    bool InPlay(const std::string &id) const {
        auto *catcher = dynamic_cast<Mire::MotionCatcher *>(this->kit.Object(id));
        return catcher && !catcher->IsDisabled();
    }
    // The movie plays and has not ended or been let go.
    bool Playing(const std::string &movie) const {
        auto *obj = dynamic_cast<Mire::MovieObj *>(this->kit.Object(movie));
        return obj && obj->GetMovie() && !obj->IsEndReported() && !obj->IsClosePending();
    }
    std::string LastRemark() const { return LocationKit::LastRemark(this->kit); }
    std::string OpenCloseUpId() const { return LocationKit::OpenCloseUpId(this->kit); }
    int Input() const { return LocationKit::InputLayer(this->kit); }
    void Give(const char *item) { MiniGameTestKit::GiveItem(this->kit, item); }
    bool Open(const char *catcher, const char *closeUp) { return LocationKit::OpenCloseUp(this->kit, catcher, closeUp); }
    // The remark an item (or the empty hand, "NOTHING") draws at a catcher; an unused item goes back to
    // the inventory as the panel takes it back.
    std::string RemarkFor(const char *item, const char *catcher) {
        if (std::string(item) == "NOTHING") {
            if (!this->kit.Click(catcher)) return "no click: " + this->kit.refusal;
        } else {
            Give(item);
            if (!this->kit.UseItemOn(item, catcher)) return "no click: " + this->kit.refusal;
        }
        this->kit.Step(5);
        const std::string remark = LastRemark();
        if (this->kit.HeldItem() != "NOTHING") this->kit.Inventory()->ReturnHeldItem();
        this->kit.Step(60);
        return remark;
    }
    // The item draws one of the random wrong-item remarks at the catcher.
    void ExpectWrongItemAt(const char *item, const char *catcher) {
        static const std::vector<std::string> kWrongItemRemarks = {
            "bb_you_must_try_something_else", "bb_this_wont_help", "bb_its_not_what_i_need"};
        const std::string remark = RemarkFor(item, catcher);
        EXPECT_NE(std::find(kWrongItemRemarks.begin(), kWrongItemRemarks.end(), remark), kWrongItemRemarks.end())
            << catcher << ": " << remark;
    }
    // The interface's own vertex animations are not loaded by this kit: their boxes are none of the place's.
    void ExpectNoBox() const {
        for (const std::string &box : this->kit.errorBoxes)
            if (box.find("Inventory_Gears") == std::string::npos) ADD_FAILURE() << box;
    }
};
