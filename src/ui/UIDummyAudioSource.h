#pragma once

#include <memory>

#include "engine/Component.h"

namespace engine {
class AudioSource;
}

namespace VorlApp {

// Gives UI elements that want an audio source of their own one to hold: once enabled on an
// object it adds an audio source to that object (once, however often it is enabled again).
class UIDummyAudioSource : public engine::Component {
public:
    UIDummyAudioSource() = default;
    std::unique_ptr<engine::Component> Clone() const override;

    // The source it added; none before it was first enabled on an object.
    engine::AudioSource* GetDummyAudioSource() const;

protected:
    UIDummyAudioSource(const UIDummyAudioSource& other) : Component(other) {}
    void OnEnable() override;

private:
    engine::AudioSource* _source = nullptr;
    std::weak_ptr<int> _sourceLife;
};

}  // namespace VorlApp
