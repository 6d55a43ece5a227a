// Mire::SplashShowerWidget: the makers' logos at start-up. It covers the window, reads the logo list of
// "splashes.xml" in the working folder (none when a file or folder "noLogos" is there), fades each logo in
// over the previous one, holds it, and then hands over to the application (QuibApp::ShowShadowOverlay).
// It adds itself to the widget manager and never removes itself: the application removes and deletes it
// after the hand-over. Main thread only.
#pragma once

#include "framework/MireWidget.h"

#include <memory>
#include <string>
#include <vector>

namespace Mire {

class MireImage;
class QuibApp;

// One logo of "splashes.xml"; times in milliseconds.
struct SplashRecord {
    std::wstring fileName;
    float showingTime = 0; // fade-in
    float showedTime = 0;  // hold
};

// The "Splash" elements of "Splashes" in file order; empty when the file is missing or unreadable.
std::vector<SplashRecord> ReadSplashFile(const std::wstring &path);

class SplashShowerWidget : public Widget {
public:
    enum State { kFadingIn = 1, kHolding = 2, kDone = 3 };

    explicit SplashShowerWidget(QuibApp *app);
    ~SplashShowerWidget() override;

    void UpdateSmooth(float steps) override;
    void Draw(Graphics *g) override;
    // Any button: a press while a logo is held ends the hold at the next update.
    void MouseDown(int x, int y, int clickCount) override;

    // Where a picture of that size is drawn: scaled to the widget's height, centred across.
    Rect GetSplashRect(int pictureWidth, int pictureHeight) const;

    int GetState() const { return state; }
    int GetCurrentIndex() const { return current; }
    int GetAlpha() const { return alpha; }
    float GetElapsed() const { return elapsed; }
    const std::vector<SplashRecord> &GetRecords() const { return records; }
    // The logo's picture (decoded now if it was not yet); null when it could not be loaded.
    MireImage *GetPicture(size_t index);
    // Decodes every logo not decoded yet.
    void LoadPictures();

private:
    void ReadSplashes();
    // Decodes the pictures up to the index's.
    void LoadPicture(size_t index);
    void HandOver();

    QuibApp *app;
    int cachedWidth = 0, cachedHeight = 0;
    // One picture per record (null when it could not be loaded); as many as the file lists.
    std::vector<std::unique_ptr<MireImage>> pictures;
    size_t loaded = 0; // pictures decoded (or tried), from the first
    int current = 0;
    int state = kFadingIn;
    float elapsed = 0;
    int alpha = 0;
    std::vector<SplashRecord> records;
    bool handOverPending = false;
};

} // namespace Mire
