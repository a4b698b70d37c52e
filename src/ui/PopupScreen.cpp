/*
 * Creates the popup views on one shared canvas and hands them to the switcher. Awake builds them,
 * each on its own object below the owner, and _views keeps the pointers by id. Attach has to come
 * after that, since until then View finds nothing to hand over. It also sets _ads, which the two
 * video checks read each time they are asked.
 */
#include "ui/PopupScreen.h"

#include "engine/Animator.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Node.h"
#include "platform/AdManager.h"
#include "ui/PopupSwitcher.h"
#include "ui/UIGameOverPopup.h"
#include "ui/UILevelUpPopup.h"
#include "ui/UINewCardDiscoveredPopup.h"
#include "ui/UIPrestigePopup.h"
#include "ui/UIStageCompletePopup.h"
#include "ui/UITimeRewardInstantPopup.h"
#include "ui/UITimeRewardOfflinePopup.h"
#include "ui/UIUpgradeCardPopup.h"

namespace VorlApp {

namespace {

using PopupID = UI::PopupID;

// Ids count from 1, slots from 0: id 1 is slot 0, id 8 is slot 7. An id of 0 would wrap to a huge
// index, so test with IsFlowPopup first unless the id is fixed, as in Build.
size_t IndexOf(PopupID id) {
    return static_cast<size_t>(static_cast<int>(id) - 1);
}

bool IsFlowPopup(PopupID id) {
    int v = static_cast<int>(id);
    return v >= 1 && v <= PopupScreen::kViews;
}

}  // namespace

PopupScreen::PopupScreen(GameData& gameData)
    : _gameData(gameData), _canvas(std::make_unique<engine::ui::Canvas>("Popups")) {
    _canvas->sortOrder = kSortOrder;
}

PopupScreen::~PopupScreen() = default;

void PopupScreen::Awake() {
    Build();
}

void PopupScreen::Build() {
    engine::SceneObject* owner = Owner();
    if (owner == nullptr || owner->GetScene() == nullptr) {
        return;
    }
    auto make = [&]<class T>(PopupID id, const char* name) {
        engine::SceneObject* object = owner->GetScene()->CreateObject(name, owner);
        // Before the view, which takes its animator when it wakes.
        auto* animator = object->AddComponent<engine::Animator>(UIPopupView::Animation());
        // Unscaled time keeps the popup animations running while game time is slowed or stopped.
        animator->SetUpdateMode(engine::Animator::UpdateMode::UnscaledTime);
        T* view = object->AddComponent<T>(&_gameData);
        view->Build(*_canvas);
        _views[IndexOf(id)] = view;
        return view;
    };
    make.operator()<UILevelUpPopup>(PopupID::PlayerLvl, "LevelUpPopup");
    make.operator()<UINewCardDiscoveredPopup>(PopupID::JellyLvl, "NewCardDiscoveredPopup");
    make.operator()<UIStageCompletePopup>(PopupID::StageCompleted, "StageCompletedPopup");
    make.operator()<UIGameOverPopup>(PopupID::GameOver, "GameOverPopup");
    auto* upgrade = make.operator()<UIUpgradeCardPopup>(PopupID::UpgradeCard, "UpgradeCardPopup");
    make.operator()<UITimeRewardOfflinePopup>(PopupID::TimeReward, "TimeRewardOfflinePopup");
    make.operator()<UITimeRewardInstantPopup>(PopupID::InstantTimeReward, "TimeRewardInstantPopup");
    auto* prestige = make.operator()<UIPrestigePopup>(PopupID::Prestige, "PrestigePopup");
    // Captures the screen rather than the value of _ads, which Attach may set later; without a
    // manager the answer is false.
    upgrade->VideoIsReady = [this] {
        return _ads != nullptr && _ads->AdIsReady(AdManager::AdID::UpgradeCard);
    };
    prestige->VideoIsReady = [this] {
        return _ads != nullptr && _ads->AdIsReady(AdManager::AdID::Prestige);
    };
}

void PopupScreen::Attach(PopupSwitcher& switcher, const AdManager* ads) {
    _ads = ads;
    // Relies on the flow ids running from 1 to kViews without a gap.
    for (int v = 1; v <= kViews; ++v) {
        auto id = static_cast<PopupID>(v);
        if (UIPopupView* view = View(id)) {
            switcher.SetView(id, view);
        }
    }
}

UIPopupView* PopupScreen::View(PopupID id) const {
    return IsFlowPopup(id) ? _views[IndexOf(id)] : nullptr;
}

}  // namespace VorlApp
