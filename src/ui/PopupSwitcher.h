#pragma once

#include <array>
#include <cstdint>

#include "app/MonoController.h"
#include "core/UI.h"

namespace engine {
class SceneObject;
}

namespace VorlApp {

class GameData;
class GameEvent;
class PopupBase;

// Shows the view of the popup the popup controller chose (`UI.currentPopUp`), plays its closing
// animation when the choice changes, and waits for it to fade out before the next one shows.
// It turns the views' buttons into the shared confirm and cancel game events, which the
// popup controller listens to.
class PopupSwitcher : public MonoController {
public:
    using PopupID = UI::PopupID;

    enum class PopupState : int32_t {
        Idle = 0,
        PopupVisible = 1,
        FadingOut = 2,
    };

    enum StateFlag : uint32_t {
        None = 0,
        PopupFadedOut = 1,
    };

    // Set in the scene.
    engine::SceneObject* PopupCanvas = nullptr;
    GameEvent* Confirmed = nullptr;
    GameEvent* Cancel = nullptr;
    PopupBase* LevelUpPopup = nullptr;
    PopupBase* NewCardDiscoveredPopup = nullptr;
    PopupBase* StageCompletedPopup = nullptr;
    PopupBase* GameOverPopup = nullptr;
    PopupBase* UpgradeCardPopup = nullptr;
    PopupBase* TimeRewardOfflinePopup = nullptr;
    PopupBase* TimeRewardInstantPopup = nullptr;
    PopupBase* PrestigePopup = nullptr;

    // `gameData` none: the shared instance.
    explicit PopupSwitcher(GameData* gameData = nullptr);

    // Wires the views' buttons and fade-outs; the views start hidden.
    void Start() override;
    void Update(const engine::FrameClock& clock) override;
    // One frame step.
    void Step();

    // The view that belongs to a popup, or null (`None`, `FirstStart`, a view not set).
    PopupBase* ViewFor(PopupID id) const;
    // Sets the view of one of the eight popups and hides it; a view set after the switcher
    // started is wired at once. Ignored for `None`, `FirstStart` and a view already set.
    void SetView(PopupID id, PopupBase* view);

    PopupState GetPopupState() const { return _popupState; }
    uint32_t Flags() const { return _flags; }
    PopupBase* CurrentPopup() const { return _currentPopup; }
    PopupID CurrentPopupId() const { return _currentPopupId; }

private:
    void Wire();
    void WireView(PopupBase& view);
    PopupBase** Slot(PopupID id);
    void RaiseConfirmed();
    void RaiseCancel();
    void OnPrestigeExecuted(const bool& withHeadStart);
    void OnPopupFadedOut();
    static void SetViewActive(PopupBase& view, bool active);

    GameData* _gameData = nullptr;
    uint32_t _flags = None;
    PopupState _popupState = PopupState::Idle;
    UI* _ui = nullptr;
    PopupBase* _currentPopup = nullptr;
    PopupID _currentPopupId = PopupID::None;
    bool _wired = false;
};

}  // namespace VorlApp
