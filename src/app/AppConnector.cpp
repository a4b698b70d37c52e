/*
 * Keeps a list of the scene ids one object has asked for and passes its requests and releases on
 * to the Application. An id is listed once per request, so a scene asked for twice is also
 * released twice. The methods reach the Application through App(), which turns null when its life
 * token expires; the list can still be emptied then.
 */
#include "app/AppConnector.h"

#include <algorithm>

namespace VorlApp {

AppConnector::AppConnector() : AppConnector(Application::Instance()) {}

AppConnector::AppConnector(Application* app) : _app(app) {
    if (_app != nullptr) {
        _appLife = _app->LifeToken();
    }
}

int AppConnector::RequestScene(const std::string& sceneName) {
    Application* app = App();
    if (app == nullptr) {
        return -1;
    }
    const int id = app->AddScene(sceneName);
    _requestedScenes.push_back(id);
    return id;
}

int AppConnector::RemoveScene(int sceneId) {
    auto it = std::find(_requestedScenes.begin(), _requestedScenes.end(), sceneId);
    if (it != _requestedScenes.end()) {
        _requestedScenes.erase(it);
    }
    // An id that is not in the list is still passed on.
    if (Application* app = App()) {
        app->RemoveScene(sceneId);
    }
    return -1;
}

bool AppConnector::IsSceneLoaded(int sceneId) const {
    Application* app = App();
    return app != nullptr && app->IsSceneLoaded(sceneId);
}

bool AppConnector::IsAnySceneUnloading() const {
    Application* app = App();
    return app != nullptr && app->IsAnySceneUnloading();
}

void AppConnector::ClearRequestedScenes(const std::function<bool(int)>& predicate) {
    for (;;) {
        auto it = std::find_if(_requestedScenes.begin(), _requestedScenes.end(),
                               [&](int id) { return !predicate || predicate(id); });
        if (it == _requestedScenes.end()) {
            return;
        }
        const int id = *it;
        // The id leaves the list before the Application is called, and the search then starts
        // over, so no iterator is used after the erase.
        _requestedScenes.erase(it);
        if (Application* app = App()) {
            app->RemoveScene(id);
        }
    }
}

void AppConnector::OnDisable() {
    ClearRequestedScenes();
}

}  // namespace VorlApp
