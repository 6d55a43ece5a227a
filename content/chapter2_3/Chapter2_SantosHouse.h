// Mire::Chapter2_SantosHouse: the house of Santos ("CH2-SantosHouse", parent "Chapter1-roadfork"). The
// spiders' movie on the first visit; the screwdriver by the corpse; the two photos filed into the journal
// and the ferry lever on the table, with the table's search played twice; the right door shut until the
// ball chain behind it is won, then opening once by itself; the left door unlocked with the workshop key.
// Main thread only.
#pragma once

#include "content/HostedMiniGame.h"
#include "content/LocationSteps.h"
#include "objects/ObjHandle.h"
#include "scenes/KeySceneBase.h"

namespace Mire {

class CutSceneMonolog;
class VaoDoors;

class Chapter2_SantosHouse : public KeySceneBase {
public:
    Chapter2_SantosHouse(QuibApp *app, const std::string &parentSceneId);

    void Init() override;
    void OnTimer(int timerId) override;
    void OnCloseUpOpened(const std::string &closeUpId) override;
    void OnCloseUpClosed(const std::string &closeUpId) override;
    void OnItemPickedUp(const std::wstring &itemId) override;
    void OnCloseUpCatcherClick(const std::string &name, bool success) override;
    void OnMovieEnd(MovieObj *movie) override;
    void OnMonologClosing(int id) override;

    void RefreshRightDoor();
    void RefreshLeftDoor(float seconds, bool withRemark);
    void RefreshWeddingPhoto(float seconds, bool withRemark);
    void RefreshSantosPhoto(float seconds, bool withRemark);
    void RefreshScrewdriver(float seconds, bool withRemark);
    void RefreshTable(float seconds, bool withRemark);

    VaoDoors *GetLeftDoor() const;
    VaoDoors *GetRightDoor() const;
    CutSceneMonolog *GetMonolog() const;

private:
    void RefreshSearch();
    void StartFirstVisit();
    void KeyTurned();
    void FilePhoto(const wchar_t *flag, void (Chapter2_SantosHouse::*refresh)(float, bool));
    void PhotoCloseUpClosed(int hintTask);

    ObjHandle<VaoDoors> leftDoor, rightDoor;
    ObjHandle<CutSceneMonolog> monolog;
    ScriptedPlays plays{this, true};
    HostedMiniGame chain;
};

} // namespace Mire
