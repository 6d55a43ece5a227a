/*
 * Builds the concept art screen from sprites and steps through its pictures when a button is
 * pressed. The constructor places the parts and makes this object the mouse listener of both arrow
 * buttons, while the exit button listens for itself and closes the screen through the base class.
 * A press changes currentIndex, swaps the picture and hides the button until its timer fires in
 * OnTimer.
 */
#include "frontend/CeConcept.h"

#include "objects/LightMap.h"
#include "objects/QuibScene.h"

namespace Mire {

namespace {

constexpr double kPressedSeconds = 0.2;

const char *const kPictures[] = {
    "IMAGE_MenuForConceptArt_picture-spider-and-wasp_f",
    "IMAGE_MenuForConceptArt_picture-meghanical-wasps_f",
    "IMAGE_MenuForConceptArt_picture-mechanical-spider_f",
    "IMAGE_MenuForConceptArt_picture-women_f",
    "IMAGE_MenuForConceptArt_picture-beaconf_f",
    "IMAGE_MenuForConceptArt_picture-morgana-mechanism_f",
    "IMAGE_MenuForConceptArt_picture-forest-trail_f",
    "IMAGE_MenuForConceptArt_picture-room_f",
    "IMAGE_MenuForConceptArt_picture-morgana-child-room_f",
    "IMAGE_MenuForConceptArt_picture-pharmacy_f",
    "IMAGE_MenuForConceptArt_picture-boat_f",
    "IMAGE_MenuForConceptArt_picture-morgana-house_f",
    "IMAGE_MenuForConceptArt_picture-cave_f",
};

} // namespace

CeConcept::CeConcept(QuibScene *scene, int guiLayer) : CeContentDlgBase(scene, guiLayer) {
    AddImageSprite(L"IMAGE_MenuForConceptArt_background_f", 640, 384, 1280, 768);
    leftButton = AddImageSprite(L"IMAGE_MenuForConceptArt_left-button-not-push_f", 1007, 605, 66, 66);
    rightButton = AddImageSprite(L"IMAGE_MenuForConceptArt_right-button-not-push_f", 1110, 651, 68, 68);
    for (AnimSprite *button : {leftButton, rightButton}) {
        button->SetMouseListener(this);
        button->SetMouseBlocking(true);
    }
    picture = AddImageSprite(L"IMAGE_MenuForConceptArt_picture-spider-and-wasp_f", 647, 389, 696, 424);
    pictures.assign(std::begin(kPictures), std::end(kPictures));
    // Index 0 must match the picture created above, which is the first entry of kPictures.
    currentIndex = 0;
    AddImageSprite(L"IMAGE_MenuForConceptArt_glass-screen_f", 646, 390, 698, 430);
    leftLamp =
        AddLightMap(L"IMAGE_MenuForConceptArt_left-lamp-light_lm", 281, 559, 384, 364, 155, 20, 1.3f, 0.5f);
    rightLamp = AddLightMap(L"IMAGE_MenuForConceptArt_right-lamp-light_lm2", 1108, 601, 344, 334, 155, 20,
                            1.3f, 0.5f);
    new ExitBtn(this);
}

CeConcept::~CeConcept() = default;

void CeConcept::OnMouseEnter(BaseGameObj *obj) {
    // Only the two arrow buttons have this listener, so whatever is not the left one is the right
    // one.
    if (obj == leftButton)
        leftButton->SetStaticImageNarrow("IMAGE_MenuForConceptArt_left-light-button_f");
    else
        rightButton->SetStaticImageNarrow("IMAGE_MenuForConceptArt_right-light-button-_f");
}

void CeConcept::OnMouseLeave(BaseGameObj *obj) {
    if (obj == leftButton)
        leftButton->SetStaticImageNarrow("IMAGE_MenuForConceptArt_left-button-not-push_f");
    else
        rightButton->SetStaticImageNarrow("IMAGE_MenuForConceptArt_right-button-not-push_f");
}

void CeConcept::OnMouseDown(BaseGameObj *obj, float, float, int button, int clickCount) {
    if (button != 0 || clickCount != 1 || pictures.empty()) return;
    const int count = int(pictures.size());
    // The left button steps forward through the list, the right one back.
    const bool forward = obj == leftButton;
    // Adding count before subtracting keeps the remainder from going negative. With 13 pictures,
    // forward from 12 gives 13 % 13 = 0, and back from 0 gives 12 % 13 = 12.
    currentIndex = forward ? (currentIndex + 1) % count : (currentIndex + count - 1) % count;
    picture->SetStaticImageNarrow(pictures[size_t(currentIndex)]);
    const int event = forward ? 0 : 1;
    // The event number doubles as the timer id, 0 for left and 1 for right, so the buttons
    // reappear independently. Dropping an older timer makes the 0.2 seconds count from this press.
    KillTimer(event);
    (forward ? leftButton : rightButton)->SetVisible(false);
    SetTimer(kPressedSeconds, event);
}

void CeConcept::OnTimer(int timerId) {
    if (timerId == 0)
        leftButton->SetVisible(true);
    else if (timerId == 1)
        rightButton->SetVisible(true);
}

void CeConcept::OnClose() {
    // The lamps are attached without the screen's colour, so they need a fade of their own when
    // Close begins.
    DimLights(leftLamp, rightLamp);
}

} // namespace Mire
