#pragma once

#include <cstdint>

#include "app/ApplicationRequests.h"
#include "app/MonoController.h"
#include "core/BigInt.h"

namespace VorlApp {

class Application;
class GameData;

// The development panel's buttons: each raises one of the event assets below, and the
// controller changes the saved state directly (currencies, talents, progress, tutorials, the
// grid's Jellies), throws all progress away through the application, or steps the rendering
// quality. Quality presses are gathered and applied in the controller's own frame step, an
// increase before a decrease.
class CheatsController : public MonoController {
public:
    using ResetProgress = CheatsControllerRequests::ResetProgress;

    enum class StateFlags : int32_t {
        IncreaseQuality = 1,
        DecreaseQuality = 2,
    };

    // The rewarded spawn slots "Unlock spawn slots" grants.
    static constexpr int32_t kUnlockedSpawnSlots = 10;

    // Set by the scene; a missing one is said once when the controller starts.
    GameEvent* ResetProgressEvent = nullptr;
    GameEvent* GiveGoldEvent = nullptr;
    GameEvent* GiveBoltsEvent = nullptr;
    GameEvent* UnlockTalentsEvent = nullptr;
    GameEvent* NextChapterEvent = nullptr;
    GameEvent* SkipTutorialsEvent = nullptr;
    GameEvent* IncJellyLevelsEvent = nullptr;
    GameEvent* UnlockSpawnSlotsEvent = nullptr;
    GameEvent* IncQualityEvent = nullptr;
    GameEvent* DecQualityEvent = nullptr;
    GameEvent* UnlockPrestigeEvent = nullptr;
    GameEvent* GiveTicketEvent = nullptr;

    // None: the shared GameData.
    explicit CheatsController(GameData* gameData = nullptr) : _gameData(gameData) {}

    void Update(const engine::FrameClock& clock) override;

    bool IsStarted() const { return _started; }
    int32_t Flags() const { return _flags; }

    // The largest cost of the next level over every talent of the balancing data (a talent the
    // player does not own costs its level 0), floored to whole Bolts.
    VorlLib::BigInt LargestTalentCost() const;
    // What "Give gold" adds: the larger of 50 cards at the grid's highest card level and ten
    // times the largest talent cost, computed in big numbers so that no amount overflows.
    VorlLib::BigInt GoldGift() const;

private:
    bool StartWhenReady();

    void OnResetProgress();
    void OnGiveGold();
    void OnGiveBolts();
    void OnUnlockTalents();
    void OnNextChapter();
    void OnSkipTutorials();
    void OnIncJellyLevels();
    void OnUnlockSpawnSlots();
    void OnIncQuality();
    void OnDecQuality();
    void OnUnlockPrestige();
    void OnGiveTicket();

    GameData* _gameData = nullptr;
    Application* _app = nullptr;
    int32_t _flags = 0;
    bool _started = false;
};

}  // namespace VorlApp
