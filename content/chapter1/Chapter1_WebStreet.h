// Mire::Chapter1_WebStreet: the side street off the square blocked by a net of web ("Ch1-square-webstreet",
// parent "Ch1-square"). The spiders' cut-scene of the first visit; the cocoon cut with the nail file for
// the web and the insulating tape; the mechanical spider caught on the net with the tape with flies; the
// net burned with the acid, which opens the way to the ferry here and on the square. Main thread only.
#pragma once

#include "content/LocationSteps.h"
#include "objects/ObjHandle.h"
#include "scenes/KeySceneBase.h"

namespace Mire {

class CutSceneMonolog;

class Chapter1_WebStreet : public KeySceneBase {
public:
    Chapter1_WebStreet(QuibApp *app, const std::string &parentSceneId);

    void Init() override;
    void OnCatcherClick(const std::string &name, bool success) override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnItemPickedUp(const std::wstring &itemId) override;
    void OnVertexAnimEnd(VertexAnimObj *obj) override;
    void OnImagePlayerEnd(ImagePlayer *player) override;
    void OnMovieEnd(MovieObj *movie) override;
    void OnMonologVoice(int id, int phrase) override;
    void OnMonologClosing(int id) override;

    void RefreshCocoon(float seconds);
    void RefreshWebAndSpider(float seconds);

    CutSceneMonolog *GetMonolog() const;

private:
    void CocoonCut();
    void TapeStuck();
    void SpiderCaught();
    void NetBurned();

    ObjHandle<CutSceneMonolog> currentMonolog;
    ScriptedPlays plays{this, true};
};

} // namespace Mire
