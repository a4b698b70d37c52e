#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/Application.h"
#include "engine/Component.h"

namespace VorlApp {

// A scene object's link to the Application: it asks for scenes, remembers
// which ones it asked for, and releases all of them when the object goes
// away, so a scene is never kept open by someone who is gone. Typed requests
// go through SendEvent.
class AppConnector : public engine::Component {
public:
    // Takes the Application singleton (none after the game has quit: every
    // call is then ignored and scene requests give -1).
    AppConnector();
    explicit AppConnector(Application* app);

    // The scene's id; the scene opens in a later frame.
    int RequestScene(const std::string& sceneName);
    // Releases one hold on the scene and returns -1, so callers write
    // `id = RemoveScene(id)` to clear their handle.
    int RemoveScene(int sceneId);
    bool IsSceneLoaded(int sceneId) const;
    bool IsAnySceneUnloading() const;
    // Releases every remembered id the predicate holds for (all of them
    // without a predicate).
    void ClearRequestedScenes(const std::function<bool(int)>& predicate = nullptr);

    template <typename T>
    void SendEvent(const T& e) {
        if (Application* app = App()) {
            app->HandleEvent(e);
        }
    }

    const std::vector<int>& RequestedScenes() const { return _requestedScenes; }

protected:
    void OnDisable() override;

private:
    // The Application while it lives; none once it is gone (at teardown the
    // scene objects may outlive it).
    Application* App() const { return _appLife.expired() ? nullptr : _app; }

    Application* _app = nullptr;
    std::weak_ptr<int> _appLife;
    std::vector<int> _requestedScenes;
};

}  // namespace VorlApp
