/*
 * Plays a list of logos read from XML as a timed sequence, then passes control to the application.
 * The constructor reads the records and sizes the widget; UpdateSmooth moves through fade-in, hold
 * and the next logo, and Draw paints what the state, current index and strength say. Pictures are
 * decoded in list order on demand, so drawing can trigger loading. An empty list skips the
 * sequence, but the hand-over still waits for the first update.
 */
#include "objects/SplashShowerWidget.h"

#include "framework/MireWidgetManager.h"
#include "framework/QuibApp.h"
#include "media/MireImage.h"
#include "media/MireImageCache.h"
#include "platform/MireAppData.h"
#include "platform/MireXmlParser.h"

#include <cmath>

namespace Mire {

std::vector<SplashRecord> ReadSplashFile(const std::wstring &path) {
    std::vector<SplashRecord> records;
    XMLParser parser;
    if (!parser.OpenFile(path)) return records;
    XMLElement element;
    while (parser.NextElement(&element)) {
        // An end tag carries its own element in the section, so each Splash counts once.
        if (element.type != XMLElement::TYPE_START || element.section != L"Splashes" ||
            element.value != L"Splash")
            continue;
        SplashRecord record;
        record.fileName = XMLElement::GetAttribute(&element, L"fileName");
        record.showingTime = XMLElement::GetAttributeFloat(&element, L"showingTime", 0);
        record.showedTime = XMLElement::GetAttributeFloat(&element, L"showedTime", 0);
        records.push_back(record);
    }
    return records;
}

// Without records the state is already done, yet HandOver is only flagged: it then runs from
// UpdateSmooth, when the widget is fully constructed.
SplashShowerWidget::SplashShowerWidget(QuibApp *application) : app(application) {
    app->GetWidgetManager()->AddWidget(this);
    cachedWidth = app->GetWidth();
    cachedHeight = app->GetHeight();
    Resize(0, 0, cachedWidth, cachedHeight);
    if (!FileExists("noLogos")) {
        ReadSplashes();
        // Decoded when asked for (LoadPictures) or when first drawn: the first frame starts the first logo's
        // fade-in at strength 0 and draws none.
        pictures.resize(records.size());
    }
    if (records.empty()) {
        state = kDone;
        handOverPending = true;
    }
}

SplashShowerWidget::~SplashShowerWidget() = default;

void SplashShowerWidget::ReadSplashes() {
    records = ReadSplashFile(L"splashes.xml");
}

// The first `loaded` entries have been tried, so asking for index 2 also decodes 0 and 1. A failed
// load leaves null and still counts, so it is not tried again on each frame.
void SplashShowerWidget::LoadPicture(size_t index) {
    if (index >= pictures.size() || index < loaded) return;
    for (; loaded <= index; ++loaded)
        pictures[loaded].reset(ImageManager::LoadImageFile(records[loaded].fileName, true));
}

void SplashShowerWidget::LoadPictures() {
    if (!pictures.empty()) LoadPicture(pictures.size() - 1);
}

MireImage *SplashShowerWidget::GetPicture(size_t index) {
    LoadPicture(index);
    return index < pictures.size() ? pictures[index].get() : nullptr;
}

// UpdateSmooth goes on using members after this call, so the application must not delete the
// widget before the call returns.
void SplashShowerWidget::HandOver() {
    app->ShowShadowOverlay();
}

void SplashShowerWidget::UpdateSmooth(float steps) {
    if (handOverPending) {
        handOverPending = false;
        HandOver();
    }
    if (app->GetWidth() != cachedWidth || app->GetHeight() != cachedHeight) {
        cachedWidth = app->GetWidth();
        cachedHeight = app->GetHeight();
        Resize(0, 0, cachedWidth, cachedHeight);
    }
    // One step counts as 10 ms, which matches the milliseconds of the records.
    const float step = 10.0f * steps;
    if (state == kFadingIn) {
        const float fadeIn = records[size_t(current)].showingTime;
        // A logo without fade-in time is at full strength at once.
        alpha = fadeIn > 0 ? int(std::floor(255.0f - 255.0f * (fadeIn - elapsed) / fadeIn)) : 255;
        elapsed += step;
        if (elapsed > fadeIn) {
            state = kHolding;
            elapsed = 0;
        }
    } else if (state == kHolding) {
        alpha = 255;
        elapsed += step;
        if (elapsed > records[size_t(current)].showedTime) {
            elapsed = 0;
            // Strength returns to 0 together with the index change, so the next logo does not
            // flash at full strength before its fade-in.
            alpha = 0;
            if (size_t(current) + 1 < records.size()) {
                ++current;
                state = kFadingIn;
            } else {
                state = kDone;
                HandOver();
            }
        }
    }
    MarkDirty();
}

void SplashShowerWidget::MouseDown(int, int, int) {
    // One past the hold time satisfies the strict comparison at the next update. Presses during a
    // fade-in have no effect.
    if (state == kHolding) elapsed = records[size_t(current)].showedTime + 1;
}

Rect SplashShowerWidget::GetSplashRect(int pictureWidth, int pictureHeight) const {
    if (pictureWidth <= 0 || pictureHeight <= 0) return Rect(0, 0, 0, 0);
    const long long w = mWidth, h = mHeight;
    // ⌈(width / height) · H⌉ in integers: a float quotient would round 4:3 at 720 up to 961.
    const long long scaled = (pictureWidth * h + pictureHeight - 1) / pictureHeight;
    // A 1024x768 picture in a 1280x720 widget scales to 960, so left is 160 and the width 960. An
    // odd remainder rounds left down and widens the picture by one pixel, keeping it symmetric; a
    // picture wider than the widget gets a negative left and overhangs both sides.
    const int left = int(std::floor((double(w) - double(scaled)) / 2.0));
    return Rect(left, 0, int(w - 2 * left), int(h - 1));
}

void SplashShowerWidget::Draw(Graphics *g) {
    if (records.empty()) return;
    g->PushState();
    const auto drawSplash = [&](size_t index) {
        if (MireImage *picture = GetPicture(index)) {
            const Rect rect = GetSplashRect(picture->GetWidth(), picture->GetHeight());
            g->DrawImageStretched(picture, rect.mX, rect.mY, rect.mWidth, rect.mHeight);
        }
    };
    g->SetColor(Color(0, 0, 0, 255));
    g->FillRect(0, 0, mWidth - 1, mHeight - 1);
    // The last logo stays on screen at full strength until the widget is removed.
    if (state == kDone) {
        drawSplash(records.size() - 1);
    } else {
        // Earlier logos are painted again at full strength because the background was just filled
        // black; the current one then blends over them.
        for (size_t i = 0; i < size_t(current); ++i)
            drawSplash(i);
        // A logo at the start of its fade-in is not seen yet: it is neither uploaded nor drawn.
        if (alpha > 0) {
            g->SetColorizeImages(true);
            g->SetColor(Color(255, 255, 255, alpha));
            drawSplash(size_t(current));
        }
    }
    g->PopState();
}

} // namespace Mire
