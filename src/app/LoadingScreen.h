#pragma once

#include <memory>
#include <string>

#include "core/UI.h"
#include "engine/Component.h"

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine

namespace VorlApp {

class GameData;

// One loading cover (the full-screen one, or the small one over the battle).
// Each frame it shows its canvas while the cover is wanted or still covering,
// and tells its animation whether to come in ("IsLoading"). The animation
// answers with two events: the screen is fully covered, the cover has gone.
// Scene swaps wait for the first of them.
//
// Its object carries an Animator; the drawn part is the child "Canvas".
class LoadingScreen : public engine::Component {
public:
    static constexpr const char* kIsLoadingParameter = "IsLoading";
    static constexpr const char* kScreenCoveredEvent = "AnimationEvent_ScreenCovered";
    static constexpr const char* kHiddenEvent = "AnimationEvent_LoadingScreenHidden";
    static constexpr const char* kCanvasObjectName = "Canvas";

    // `gameData` none: the shared GameData::Instance().
    explicit LoadingScreen(bool isBattleScreen = false, GameData* gameData = nullptr);
    LoadingScreen(const LoadingScreen& other);
    std::unique_ptr<engine::Component> Clone() const override;

    // Setting: covers the battle only (binds to UI.smallLoadingScreen).
    bool IsBattleScreen = false;

    // The animation's two events.
    void AnimationEvent_ScreenCovered();
    void AnimationEvent_LoadingScreenHidden();

    void Update(const engine::FrameClock& clock) override;

    const std::shared_ptr<UI::LoadingScreen>& Binding() const { return _loadingScreen; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    GameData* _gameData = nullptr;
    std::shared_ptr<UI::LoadingScreen> _loadingScreen;
    engine::Animator* _animator = nullptr;
    engine::SceneObject* _canvas = nullptr;
    int _listenerId = 0;
};

}  // namespace VorlApp
