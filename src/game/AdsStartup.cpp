/*
 * Looks for the ad manager on each update once the start was requested, and initializes it with
 * the game data a single time.
 */
#include "game/AdsStartup.h"

#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "platform/AdManager.h"

namespace VorlApp {

void AdsStartup::Update(const engine::FrameClock&) {
    if (!_requested || _done || Owner() == nullptr || Owner()->Manager() == nullptr) {
        return;
    }
    AdManager* ads = Owner()->Manager()->FindObjectOfType<AdManager>(true);
    if (ads == nullptr) {
        return;
    }
    ads->Initialize(&_gameData);
    _done = true;
}

}  // namespace VorlApp
