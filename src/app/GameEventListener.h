#pragma once

#include <functional>
#include <vector>

#include "app/GameEvent.h"
#include "engine/Component.h"

namespace VorlApp {

// A scene component that runs its authored `Response` whenever its event
// asset fires, but only while the component is enabled.
class GameEventListener : public engine::Component {
public:
    // A listener exists enabled, so one made with its asset listens at once.
    explicit GameEventListener(GameEvent* gameEvent = nullptr);
    ~GameEventListener() override;

    // Calls every callback of `Response`, in order.
    void InvokeResponse();

    // The asset listened to. A change takes effect the next time the
    // listener is enabled; the listener always leaves the asset it joined.
    GameEvent* Event = nullptr;
    std::vector<std::function<void()>> Response;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Join();
    void Leave();
    // The asset fired: the response runs if the listener is heard now.
    void OnRaised();

    GameEvent* _joined = nullptr;
};

}  // namespace VorlApp
