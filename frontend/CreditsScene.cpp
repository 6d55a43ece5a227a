/*
 * Shows the credits as one long column that scrolls past a fixed, animated backdrop. The
 * constructor places the entries at their table heights and hangs them on a single root object, so
 * moving that root moves them all. Credit texts are split into a title, a column of roles and a
 * column of names. Two timers run the scene: one starts the scroll, the other ends it by saving,
 * settling the save slot and fading out. The exit button only brings the end timer forward, so
 * both ways out do the same work.
 */
#include "frontend/CreditsScene.h"

#include "framework/MireProfile.h"
#include "framework/MireResourceManager.h"
#include "framework/QuibApp.h"
#include "gameui/ButtonWithText.h"
#include "gameui/PickUpObject.h"
#include "objects/ShadowSceneWidget.h"
#include "objects/Sprite.h"
#include "objects/Text.h"
#include "objects/VertexAnimObj.h"

namespace Mire {

namespace {

// The id is what EntryY searches for, so it has to be unique; neither ids nor heights need to be
// in order. Texts carry a size of 0 because theirs comes from the wrapped text.
struct Entry {
    int id;
    bool picture;
    const wchar_t *key; // picture id or text key
    float width, height;
    int y;
};

// In the order the scene adds them.
const Entry kEntries[] = {
    {50, true, L"IMAGE_Credits_QUIBlogo_f", 210, 170, 825},
    {51, true, L"IMAGE_Credits_spiders_f", 444, 202, 1046},
    {52, true, L"IMAGE_Credits_vaultrylogo_f", 250, 15, 1132},
    {53, false, L"TT_CREDITS_PRODUCERS", 0, 0, 1392},
    {54, false, L"TT_CREDITS_PROJECT_MANAGER", 0, 0, 1266},
    {55, false, L"TT_CREDITS_SCREEN_WRITERS", 0, 0, 1692},
    {56, false, L"TT_CREDITS_GAME_DESIGN", 0, 0, 1829},
    {57, false, L"TT_CREDITS_LEAD_PROGRAMMER", 0, 0, 2096},
    {58, false, L"TT_CREDITS_PROGRAMMERS", 0, 0, 2214},
    {59, false, L"TT_CREDITS_ART_DIRECTOR", 0, 0, 2581},
    {60, false, L"TT_CREDITS_ARTISTS1", 0, 0, 2702},
    {81, false, L"TT_CREDITS_SCENE_CUTTER", 0, 0, 3796},
    {61, false, L"TT_CREDITS_QA", 0, 0, 4001},
    {62, false, L"TT_CREDITS_LEAD_ANIMATOR", 0, 0, 4167},
    {63, false, L"TT_CREDITS_3D_TEAM", 0, 0, 4287},
    {64, false, L"TT_CREDITS_MUSIC_AND_SOUND", 0, 0, 4878},
    {65, true, L"IMAGE_Credits_musiclogo_f", 172, 130, 5053},
    {66, false, L"TT_CREDITS_POLVEX_MUSIC", 0, 0, 5222},
    {67, false, L"TT_CREDITS_POLVEX_SOUND", 0, 0, 5408},
    {70, false, L"TT_CREDITS_ACTORS", 0, 0, 5742},
    {71, false, L"TT_CREDITS_POLVEX_VIDEO", 0, 0, 6359},
    {72, false, L"TT_CREDITS_POLVEX_VIDEO_COMPANY", 0, 0, 6495},
    {73, false, L"TT_CREDITS_POLVEX_VIDEO_COMPANY_DIRECTOR", 0, 0, 6602},
    {74, false, L"TT_CREDITS_POLVEX_VIDEO_COMPANY_CASTING_DIRECTOR", 0, 0, 6772},
    {75, false, L"TT_CREDITS_POLVEX_VIDEO_COMPANY_CAMERA_OPERATOR", 0, 0, 6909},
    {68, false, L"TT_CREDITS_DUZUREVESTUDIO", 0, 0, 7359},
    {69, true, L"IMAGE_Credits_astrologo_f", 252, 107.8f, 7205},
    {82, false, L"TT_CREDITS_BRINDLECOTT", 0, 0, 7657},
    {76, false, L"TT_CREDITS_BRINDLECOTT_SENIOR_GAME_PRODUCER", 0, 0, 7803},
    {77, false, L"TT_CREDITS_BRINDLECOTT_LEAD_GAME_PRODUCER", 0, 0, 7938},
    {78, false, L"TT_CREDITS_BRINDLECOTT_PRODUCERS", 0, 0, 8060},
    {79, false, L"TT_CREDITS_BRINDLECOTT_LEAD_NARRATIVE_DESIGNER", 0, 0, 8288},
    {80, false, L"TT_CREDITS_BRINDLECOTT_NARRATIVE_DESIGNER", 0, 0, 8403},
};

struct Branch {
    const wchar_t *picture;
    float pivotX, pivotY, x, y, width, height;
    int layer;
};

const Branch kBranches[] = {
    {L"IMAGE_Credits_leftt-brunch-programmer-animation_f", -0.6f, -0.2f, 212, 134, 464, 308, 17},
    {L"IMAGE_Credits_right-brunch-programmer-animation_f", 0.8f, 0, 1190, 120, 272, 274, 17},
    {L"IMAGE_Credits_right-lower-brunch-programmer-animation_f", 0.8f, 0, 1200, 440, 190, 224, 20},
};

// Layer 23 lies between the foreground picture on 22 and the background on 30, and matches the
// layer of the picture entries.
TextML *NewColumn(CreditsScene *scene, int alignment, float fontSize) {
    auto *text = new TextML(scene);
    scene->AddToRender(0, text);
    text->SetColor(254, 185, 104, 255);
    text->SetFont(L"FONT_GABRIOLA50", fontSize);
    text->SetLetterSpacing(5);
    text->SetLayer(23);
    text->mAlignment = alignment;
    return text;
}

} // namespace

// Takes the title from between the last two bars and reads the rest line by line as a role, a
// blank and a name. In names blanks are dropped, and in both parts underscores become blanks:
// "x|Art|Lead_Artist First_ Last" gives the title "Art", the role "Lead Artist" and the name
// "First Last". Without a bar the title stays empty and the whole text is the body.
CreditText SplitCreditText(const std::wstring &text) {
    CreditText credit;
    std::wstring body = text;
    const size_t lastBar = text.rfind(L'|');
    if (lastBar != std::wstring::npos) {
        body = text.substr(lastBar + 1);
        // With the bar at position 0, lastBar - 1 would wrap round to npos and the search would
        // find the same bar again, turning the whole body into the title. The test gives an empty
        // title instead.
        const size_t before = lastBar == 0 ? std::wstring::npos : text.rfind(L'|', lastBar - 1);
        const size_t start = before == std::wstring::npos ? 0 : before + 1;
        credit.title = text.substr(start, lastBar - start);
    }
    size_t at = 0;
    // A last line without a line feed is a line all the same.
    while (at < body.size()) {
        size_t end = body.find(L'\n', at);
        if (end == std::wstring::npos) end = body.size();
        const std::wstring line = body.substr(at, end - at);
        at = end + 1;
        // A line without a blank is all role and has an empty name.
        std::wstring role = line, name;
        const size_t blank = line.find(L' ');
        if (blank != std::wstring::npos) {
            role = line.substr(0, blank);
            for (wchar_t c : line.substr(blank + 1))
                if (c != L' ') name += c;
        }
        for (std::wstring *part : {&role, &name})
            for (wchar_t &c : *part)
                if (c == L'_') c = L' ';
        // Both columns get a line feed for each source line, even when one side is empty, so that
        // roles and names stay level with each other.
        credit.roles += role + L"\n";
        credit.names += name + L"\n";
        ++credit.lines;
    }
    return credit;
}

// An unknown id gets a height above the screen. As the scroll moves the entries towards smaller y,
// such an entry never comes into view.
int CreditsScene::EntryY(int entryId) {
    for (const Entry &entry : kEntries)
        if (entry.id == entryId) return entry.y;
    return -1100;
}

CreditsScene::TitleCloud::TitleCloud(CreditsScene *owner, const std::wstring &textKey, int id)
    : BaseGameObj(owner), scene(owner), entryId(id) {
    owner->AddToRender(0, this);
    Setup(10, 640, 1, 1, 1);
    names = NewColumn(owner, 0, 35);
    roles = NewColumn(owner, 2, 35);
    title = NewColumn(owner, 1, 50);
    if (!textKey.empty()) SetCreditText(textKey);
}

// A text without lines leaves the entry as the constructor made it, with nothing placed or
// attached.
void CreditsScene::TitleCloud::SetCreditText(const std::wstring &textKey) {
    const CreditText credit = SplitCreditText(GetLocalizedString(textKey));
    if (credit.lines == 0) return;
    const float y = static_cast<float>(EntryY(entryId));
    title->SetPos(640, y);
    title->SetSize(800, 60);
    title->SetText(credit.title);
    names->SetText(credit.names);
    SetPos(mX, y);
    for (TextML *column : {names, roles}) {
        if (column == roles) column->SetText(credit.roles);
        // The width has to be set before the height is asked for, since the wrapping depends on
        // it; the measured height then replaces the placeholder 1.
        column->SetSize(630, 1);
        const float height = column->GetWrappedHeight();
        column->SetSize(630, height);
        // Positions are centres, so half the height is added to fix the top edge at y + 28
        // whatever the number of lines: at y 1392 a column 100 high is centred at 1470 and starts
        // at 1420. With a width of 630 the roles span x 0 to 630 and the names 650 to 1280.
        column->SetPos(column == names ? 965 : 315, y + height / 2 + 28);
    }
    // Attached last, because the parts keep the positions they have at this moment.
    for (TextML *part : {names, roles, title})
        AttachKeepingPosition(this, part);
}

CreditsScene::ExitBtn::ExitBtn(CreditsScene *owner) : AnimSprite(owner), scene(owner) {
    owner->AddToRender(0, this);
    SetStaticImage(L"IMAGE_Credits_button-close-not-push_f");
    Setup(13, 961, 545, 156, 82);
    SetMouseListener(this);
    // The pressed look is a second sprite at the same place, faded in while the button itself
    // fades out.
    pressedPicture = new Sprite(owner);
    owner->AddToRender(0, pressedPicture);
    pressedPicture->SetImage(L"IMAGE_Credits_button-close-push_f");
    pressedPicture->Setup(15, 961, 545, 156, 82);
    pressedPicture->SetAlpha(0);
}

void CreditsScene::ExitBtn::OnMouseDown(BaseGameObj *, float, float, int button, int clickCount) {
    if (button != 0 || clickCount != 1) return;
    FadeTo(0, 0.3f, 0);
    pressedPicture->FadeTo(255, 0.2f, 0);
    pressed = true;
}

void CreditsScene::ExitBtn::OnMouseUp(BaseGameObj *, float, float, int button, int clickCount) {
    if (button != 0 || clickCount != 1) return;
    pressedPicture->FadeTo(255, 0.3f, 0);
    FadeTo(0, 0.3f, 0);
    pressed = false;
    // Calls the handler directly; it replaces the end timer with a short one, which leaves time
    // for the button's fade.
    scene->OnTimer(kEndSoonEvent);
}

void CreditsScene::ExitBtn::OnMouseLeave(BaseGameObj *) {
    SetAdditive(false);
}

CreditsScene::CreditsScene(QuibApp *app) : XmlScene(app) {
    // Loaded before anything below asks for one of the credits pictures.
    if (ResourceManager *resources = ResourcesOf(this)) resources->LoadGroup(L"credits");
    SetCursor(L"ANIM_CURSOR_ARROW", 28, 29);
    exitButton = new ExitBtn(this);

    for (const wchar_t *effect : {L"dustic1", L"dustic2", L"dustic3"})
        CreateParticleEffect(effect, 25, 1, 0);
    for (const wchar_t *effect : {L"list_left", L"list_right"})
        CreateParticleEffect(effect, 14, 1, 0);
    CreateParticleEffect(L"rain", 22, 1, 0);
    for (const wchar_t *effect : {L"rain_cup", L"rain_cup2", L"rain_cup3", L"water"})
        CreateParticleEffect(effect, 24, 1, 0);

    for (const Branch &row : kBranches) {
        auto *branch = new FgBranch(this, row.pivotX, row.pivotY);
        branch->SetStaticImage(row.picture);
        branch->Setup(row.layer, row.x, row.y, row.width, row.height);
        AddToRender(0, branch);
    }
    for (auto [name, layer] : {std::pair{L"Cred_BrunchTree01", 25}, {L"Cred_Fern01", 10}, {L"Cred_Web01", 18}}) {
        CreateLoopedVertexAnim(this, 0, name, 0)->SetLayer(layer);
    }
    CreateSprite({L"IMAGE_Credits_foreground_f", 640, 384, 1280, 769, 22});
    CreateSprite({L"IMAGE_Credits_background_f", 640, 384, 1280, 769, 30});

    // An entry appears at its table height plus the root's y: with the root at -1000, the entry at
    // 1392 stands at 392, near the middle of the screen.
    scrollRoot = new BaseGameObj(this);
    AddToRender(0, scrollRoot);
    scrollRoot->Setup(1, 640, 0, 1, 1);

    for (const Entry &entry : kEntries) {
        if (entry.picture) {
            auto *picture = new AnimSprite(this);
            AddToRender(0, picture);
            picture->SetStaticImage(entry.key);
            picture->Setup(23, 640, static_cast<float>(EntryY(entry.id)), entry.width, entry.height);
            pictureEntries.push_back(picture);
        } else {
            textEntries.push_back(new TitleCloud(this, entry.key, entry.id));
        }
    }
    // Each text entry already holds its title and columns, so attaching the entry brings them
    // along.
    for (TitleCloud *entry : textEntries)
        AttachKeepingPosition(scrollRoot, entry);
    for (AnimSprite *entry : pictureEntries)
        AttachKeepingPosition(scrollRoot, entry);

    SetTimer(kScrollEvent, 0);
    SetTimer(kEndEvent, kRunSeconds);
}

CreditsScene::~CreditsScene() = default;

void CreditsScene::OnTimer(int timerId) {
    switch (timerId) {
    case kScrollEvent:
        // The target lies beyond the last entry: at -10000 the one at 8403 would stand at -1597,
        // well above the screen.
        scrollRoot->MoveTo(0.6f, false, 640, -10000);
        break;
    case kEndEvent: {
        // The main menu reads the slot the credits end in: after the bonus chapter's credits it is the
        // bonus chapter's, so that the menu announces its completion (and then goes back to slot 0).
        Profile *profile = Profile::GetInstance();
        // Read before the switches below change the slot. Slot 1 stays 1 and any other value
        // becomes 0.
        const int played = profile->GetSaveSlot() == 1 ? 1 : 0;
        profile->Save();
        SwitchSaveSlot(4);
        SwitchSaveSlot(played);
        // Called directly, so the fade out begins only after the save and both slot switches.
        OnTimer(kLeaveEvent);
        break;
    }
    case kLeaveEvent:
        GetApp()->SetAppScreenState(1);
        GetApp()->SetScreenFadeFlag(true);
        SetInputLayer(3);
        new ShadowSceneWidget(FadeToBlack, this, nullptr, 600, 100);
        break;
    // Re-arms kEndEvent instead of leaving at once, so an early exit also saves and settles the
    // slot. The old timer is killed first, so the end does not also come at its original time.
    case kEndSoonEvent:
        KillTimer(kEndEvent);
        SetTimer(kEndEvent, 0.3);
        break;
    default:
        break;
    }
}

} // namespace Mire
