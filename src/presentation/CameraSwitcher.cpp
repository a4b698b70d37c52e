/*
 * Cycles through camera objects by turning one off and the next one on. The instance pointer and
 * active index are static, so callers need no switcher at hand. Awake sets both; while no switcher
 * is registered, the static calls do nothing or return an empty name.
 */
#include "presentation/CameraSwitcher.h"

#include "engine/SceneObject.h"

namespace VorlApp {

CameraSwitcher::~CameraSwitcher() {
    // Only the registered switcher clears the pointer, so an older one going away leaves a newer
    // one in place.
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

void CameraSwitcher::Awake() {
    s_instance = this;
    if (_cameras.empty() && Owner() != nullptr) {
        for (const auto& child : Owner()->Children()) {
            _cameras.push_back(child.get());
        }
    }
    s_activeIndex = 0;
    // The last active entry wins, and with none active the index stays 0. Other active cameras are
    // not switched off here.
    for (std::size_t i = 0; i < _cameras.size(); ++i) {
        if (_cameras[i] != nullptr && _cameras[i]->ActiveSelf()) {
            s_activeIndex = static_cast<int>(i);
        }
    }
}

void CameraSwitcher::OnDestroy() {
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

engine::SceneObject* CameraSwitcher::ActiveCamera() const {
    // The index is shared while the list belongs to one switcher and can be changed from outside,
    // so the index may not fit it.
    if (s_activeIndex < 0 || s_activeIndex >= static_cast<int>(_cameras.size())) {
        return nullptr;
    }
    return _cameras[static_cast<std::size_t>(s_activeIndex)];
}

std::string CameraSwitcher::ToggleCamera() {
    CameraSwitcher* switcher = s_instance;
    if (switcher == nullptr || switcher->_cameras.empty()) {
        return "";
    }
    if (engine::SceneObject* active = switcher->ActiveCamera()) {
        active->SetActive(false);
    }
    // With three cameras, index 2 wraps to 0. The index advances even onto a null entry, so the
    // next toggle gets past it.
    s_activeIndex = (s_activeIndex + 1) % static_cast<int>(switcher->_cameras.size());
    engine::SceneObject* next = switcher->ActiveCamera();
    if (next == nullptr) {
        return "";
    }
    next->SetActive(true);
    return next->Name();
}

void CameraSwitcher::RefreshActiveCamera() {
    CameraSwitcher* switcher = s_instance;
    engine::SceneObject* active = switcher != nullptr ? switcher->ActiveCamera() : nullptr;
    if (active != nullptr) {
        active->SetActive(false);
        active->SetActive(true);
    }
}

std::string CameraSwitcher::ActiveCameraName() {
    CameraSwitcher* switcher = s_instance;
    engine::SceneObject* active = switcher != nullptr ? switcher->ActiveCamera() : nullptr;
    return active != nullptr ? active->Name() : "";
}

}  // namespace VorlApp
