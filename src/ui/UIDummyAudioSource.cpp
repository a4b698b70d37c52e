/*
 * Adds an audio source to the owning object when enabled, unless the one it added earlier still
 * exists, and hands that source out through a raw pointer guarded by a life token.
 */
#include "ui/UIDummyAudioSource.h"

#include "engine/AudioSource.h"
#include "engine/SceneObject.h"

namespace VorlApp {

std::unique_ptr<engine::Component> UIDummyAudioSource::Clone() const {
    // A copy makes its own source on its own object.
    return std::unique_ptr<engine::Component>(new UIDummyAudioSource(*this));
}

engine::AudioSource* UIDummyAudioSource::GetDummyAudioSource() const {
    // The token is tested before the pointer is followed, because IsDestroyed() may only be asked
    // of a source still in memory.
    if (_source == nullptr || _sourceLife.expired() || _source->IsDestroyed()) {
        return nullptr;
    }
    return _source;
}

void UIDummyAudioSource::OnEnable() {
    if (GetDummyAudioSource() != nullptr || Owner() == nullptr) {
        return;
    }
    _source = Owner()->AddComponent<engine::AudioSource>();
    _sourceLife =
        _source != nullptr ? std::weak_ptr<int>(_source->LifeToken()) : std::weak_ptr<int>();
}

}  // namespace VorlApp
