#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"

namespace engine {

// A place on a scene object that sounds are played from: which clip, how loud, at what pitch,
// looping or not. The engine has no audio backend yet, so a source only keeps its settings;
// the backend that gives the game a voice plays them.
class AudioSource : public Component {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other) = default;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<AudioSource>(*this);
    }

    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
};

}  // namespace engine
