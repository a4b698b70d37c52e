#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace VorlApp {

// The debug tools' camera cycle: one camera object of its list is live at a time, and a toggle
// moves on to the next one (wrapping).
class CameraSwitcher : public engine::Component {
public:
    CameraSwitcher() = default;
    ~CameraSwitcher() override;

    // The camera objects in order; left empty, the switcher's direct children when it starts.
    std::vector<engine::SceneObject*> _cameras;

    void Awake() override;
    void OnDestroy() override;

    // Switches the live camera to the next one and returns its name ("" without a switcher or
    // cameras).
    static std::string ToggleCamera();
    // Turns the live camera off and on again.
    static void RefreshActiveCamera();
    // "" when there is no switcher.
    static std::string ActiveCameraName();

    static CameraSwitcher* Instance() { return s_instance; }
    static int ActiveIndex() { return s_activeIndex; }

private:
    engine::SceneObject* ActiveCamera() const;

    static inline CameraSwitcher* s_instance = nullptr;
    static inline int s_activeIndex = 0;
};

}  // namespace VorlApp
