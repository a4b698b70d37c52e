#include "ui/UIPopupView.h"

#include <algorithm>

#include "core/GameData.h"
#include "engine/FrameClock.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "ui/PopupPanel.h"

namespace VorlApp {

GameData& UIPopupView::Data() const {
    return _gameData != nullptr ? *_gameData : GameData::Instance();
}

engine::ui::Node* UIPopupView::Build(engine::ui::Node& parent) {
    _root = PopupPanel::Dim(parent, Owner() != nullptr ? Owner()->Name() : "Popup");
    BuildContent(*_root);
    // Built after the switcher already showed the view: it appears with its next frame.
    _root->active = _stale || _shown;
    _root->alpha = _stale ? 0.0f : 1.0f;
    return _root;
}

void UIPopupView::OnEnable() {
    PopupBase::OnEnable();
    _stale = true;
    _shown = false;
    _visibleTime = 0.0f;
    if (_root != nullptr) {
        _root->active = true;
        // Nothing shows until the data was read: no frame with last time's numbers.
        _root->alpha = 0.0f;
    }
}

void UIPopupView::OnDisable() {
    PopupBase::OnDisable();
    if (_root != nullptr) {
        _root->active = false;
    }
}

void UIPopupView::Update(const engine::FrameClock& clock) {
    Step(clock.UnscaledDeltaTime());
}

void UIPopupView::Step(float deltaSeconds) {
    if (_stale) {
        _stale = false;
        Fill();
        Show();
        _shown = true;
        _visibleTime = 0.0f;
        if (_root != nullptr) {
            _root->alpha = 1.0f;
        }
    } else if (_shown) {
        _visibleTime += std::max(0.0f, deltaSeconds);
    }
    if (_panel != nullptr) {
        float t = std::clamp(_visibleTime / kShowSeconds, 0.0f, 1.0f);
        float s = 0.85f + 0.15f * (1.0f - (1.0f - t) * (1.0f - t));
        _panel->scale = {s, s};
    }
    if (_shown) {
        Tick(deltaSeconds);
    }
}

}  // namespace VorlApp
