#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app/EventWithData.h"
#include "engine/Component.h"

namespace engine {
struct AnimationEvent;
}

namespace VorlApp {

class AudioSink;
class GameEvent;
class VfxController;
struct AudioEvent;

// Turns the animation events of the animator on its object into what they name: a sound (played
// once), a game event (passed on through `Event`, then raised) or a one-off effect (made below
// this object, played, and removed once it has died out). Animation events call
// "HandleEvent" with the name of the thing in their text; a name in none of the tables, or
// none, is ignored.
class AnimationEventReceiver : public engine::Component {
public:
    static constexpr const char* kFunctionName = "HandleEvent";

    // Raised with every game event the animation names, before the game event itself.
    EventWithData<GameEvent*> Event;

    std::map<std::string, const AudioEvent*, std::less<>> audioEvents;
    std::map<std::string, GameEvent*, std::less<>> gameEvents;
    std::map<std::string, const VfxController*, std::less<>> effects;
    // Where sounds go; none: the shared sink.
    AudioSink* audio = nullptr;

    AnimationEventReceiver() = default;
    AnimationEventReceiver(const AnimationEventReceiver& other);
    ~AnimationEventReceiver() override;
    std::unique_ptr<engine::Component> Clone() const override;

    void HandleEvent(std::string_view name);
    // The effects made so far that are still playing.
    int NumEffectsPlaying() const { return _playing; }

    void Start() override;
    void OnDestroy() override;

private:
    void OnAnimationEvent(const engine::AnimationEvent& event);
    void Unlisten();

    int _listener = -1;
    int _playing = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace VorlApp
