/*
 * Shows one popup at a time through three states that Step moves between: Idle takes up the UI's
 * currentPopUp, PopupVisible waits until that value changes, and FadingOut waits for the view's
 * fade-out event. A button press closes nothing here by itself: it raises the shared Confirmed or
 * Cancel event, and the closing starts once currentPopUp differs. Wire runs once, from Start or
 * the first Step, and sets the _ui pointer that Step reads.
 */
#include "ui/PopupSwitcher.h"

#include "app/GameEvent.h"
#include "balancing/Balancing.h"
#include "core/GameData.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

#include <string>
#include "ui/PopupBase.h"

namespace VorlApp {

PopupSwitcher::PopupSwitcher(GameData* gameData) : _gameData(gameData) {}

// Gives the address of the field, so that SetView can write through it while ViewFor only reads
// it. Null marks an id that has no view field.
PopupBase** PopupSwitcher::Slot(PopupID id) {
    switch (id) {
        case PopupID::PlayerLvl:
            return &LevelUpPopup;
        case PopupID::JellyLvl:
            return &NewCardDiscoveredPopup;
        case PopupID::StageCompleted:
            return &StageCompletedPopup;
        case PopupID::GameOver:
            return &GameOverPopup;
        case PopupID::UpgradeCard:
            return &UpgradeCardPopup;
        case PopupID::TimeReward:
            return &TimeRewardOfflinePopup;
        case PopupID::InstantTimeReward:
            return &TimeRewardInstantPopup;
        case PopupID::Prestige:
            return &PrestigePopup;
        case PopupID::None:
        case PopupID::FirstStart:
            break;
    }
    return nullptr;
}

PopupBase* PopupSwitcher::ViewFor(PopupID id) const {
    PopupBase** slot = const_cast<PopupSwitcher*>(this)->Slot(id);
    return slot != nullptr ? *slot : nullptr;
}

void PopupSwitcher::SetView(PopupID id, PopupBase* view) {
    PopupBase** slot = Slot(id);
    if (slot == nullptr || view == nullptr || *slot == view) {
        return;
    }
    // Before wiring a view may still be replaced, since nothing is subscribed yet. Afterwards the
    // old view's subscriptions are in place, so a new one is refused.
    if (*slot != nullptr && _wired) {
        engine::LogWarning("PopupSwitcher > popup " + std::to_string(static_cast<int>(id)) +
                           " already has a view; the new one is ignored.");
        return;
    }
    *slot = view;
    // The slot is filled before this call, which WireView needs: it recognises the prestige view
    // by comparing it with PrestigePopup.
    if (_wired) {
        WireView(*view);
    } else {
        // Hidden from the start, not shown for a frame until the switcher wires it.
        SetViewActive(*view, false);
    }
}

void PopupSwitcher::Start() {
    Wire();
}

void PopupSwitcher::Wire() {
    if (_wired) {
        return;
    }
    _wired = true;
    GameData& data = GameData::Or(_gameData);
    _ui = &data.ui;
    for (PopupBase* view :
         {LevelUpPopup, NewCardDiscoveredPopup, StageCompletedPopup, GameOverPopup,
          UpgradeCardPopup, TimeRewardOfflinePopup, TimeRewardInstantPopup, PrestigePopup}) {
        if (view == nullptr) {
            continue;
        }
        // The prestige view confirms through the popup data's prestige event instead.
        if (view != PrestigePopup) {
            if (Event* confirm = view->ConfirmButtonEvent()) {
                SubscribeTo(*confirm, Event::Action::Of<&PopupSwitcher::RaiseConfirmed>(this));
            }
        }
        if (Event* cancel = view->CancelButtonEvent()) {
            SubscribeTo(*cancel, Event::Action::Of<&PopupSwitcher::RaiseCancel>(this));
        }
        SubscribeTo(*view->OnFadedOut, Event::Action::Of<&PopupSwitcher::OnPopupFadedOut>(this));
        SetViewActive(*view, false);
    }
    // Subscribed once here and not per view, so it also covers a prestige view that is set later.
    SubscribeTo(*_ui->prestigePopupUIData.ExecutePrestige,
                EventWithData<bool>::Action::Of<&PopupSwitcher::OnPrestigeExecuted>(this));
}

void PopupSwitcher::WireView(PopupBase& view) {
    // Every popup arrives with the same chime unless its view brings its own.
    if (const Balancing* balancing = GameData::Or(_gameData).Balancing;
        view.AppearSfx == nullptr && balancing != nullptr) {
        view.AppearSfx = balancing->assets.audioEvents.Find("Sfx_PopupAppear");
    }
    // The prestige view confirms through the popup data's prestige event instead.
    if (&view != PrestigePopup) {
        if (Event* confirm = view.ConfirmButtonEvent()) {
            SubscribeTo(*confirm, Event::Action::Of<&PopupSwitcher::RaiseConfirmed>(this));
        }
    }
    if (Event* cancel = view.CancelButtonEvent()) {
        SubscribeTo(*cancel, Event::Action::Of<&PopupSwitcher::RaiseCancel>(this));
    }
    SubscribeTo(*view.OnFadedOut, Event::Action::Of<&PopupSwitcher::OnPopupFadedOut>(this));
    SetViewActive(view, false);
}

void PopupSwitcher::RaiseConfirmed() {
    if (Confirmed != nullptr) {
        Confirmed->Raise();
    }
}

void PopupSwitcher::RaiseCancel() {
    if (Cancel != nullptr) {
        Cancel->Raise();
    }
}

// The flag is ignored: whatever its value, the prestige counts as a confirm.
void PopupSwitcher::OnPrestigeExecuted(const bool&) {
    RaiseConfirmed();
}

// Only notes the fade-out; Step hides the view later, not in the middle of the view's own event.
void PopupSwitcher::OnPopupFadedOut() {
    _flags |= PopupFadedOut;
}

void PopupSwitcher::SetViewActive(PopupBase& view, bool active) {
    if (engine::SceneObject* object = view.Owner()) {
        object->SetActive(active);
    } else {
        view.SetEnabled(active);
    }
}

void PopupSwitcher::Update(const engine::FrameClock&) {
    Step();
}

// Makes at most one change of state per call. When the choice goes from one popup to another, the
// first Step starts the closing, the second at the earliest hides the old view, and the third at
// the earliest shows the new one.
void PopupSwitcher::Step() {
    if (!_wired) {
        Wire();
    }
    switch (_popupState) {
        case PopupState::Idle: {
            PopupBase* view = ViewFor(_ui->currentPopUp);
            // No popup chosen, or one without a view: stay idle and look again on the next Step,
            // so a view set late is still picked up.
            if (view == nullptr) {
                return;
            }
            _currentPopup = view;
            _currentPopupId = _ui->currentPopUp;
            SetViewActive(*view, true);
            _popupState = PopupState::PopupVisible;
            return;
        }
        case PopupState::PopupVisible:
            if (_ui->currentPopUp == _currentPopupId) {
                return;
            }
            // A fade-out heard earlier belongs to no closing animation of this popup.
            _flags &= ~static_cast<uint32_t>(PopupFadedOut);
            _popupState = PopupState::FadingOut;
            // The flag is cleared before this call, so a fade-out raised inside Confirm still
            // counts. If the choice returns to this popup meanwhile, it fades out all the same and
            // shows again from Idle.
            _currentPopup->Confirm();
            return;
        case PopupState::FadingOut:
            if ((_flags & PopupFadedOut) == 0) {
                return;
            }
            SetViewActive(*_currentPopup, false);
            _flags &= ~static_cast<uint32_t>(PopupFadedOut);
            _currentPopup = nullptr;
            _currentPopupId = PopupID::None;
            _popupState = PopupState::Idle;
            return;
    }
}

}  // namespace VorlApp
