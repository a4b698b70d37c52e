/*
 * Queues sound requests and plays them on a pool of audio sources. `PlayAudio` only takes a pooled
 * request and fills it in; the next `Step` starts it, and a later one resets it when it has
 * finished, which frees its source for reuse. An enabled source marks its pool entry as taken, so
 * `TakeRequest`, `Step` and `AudioRequest::Reset` all depend on that flag. `Initialize` has to run
 * first, as requests made before it are dropped.
 */
#include "audio/AudioManager.h"

#include <algorithm>
#include <cmath>

#include "balancing/Balancing.h"
#include "core/GameData.h"
#include "engine/AudioSource.h"
#include "engine/Log.h"

namespace VorlApp {

namespace {

// `Play` counts as a one-shot too: whatever is not a loop may be cut off when the pool is full.
bool IsOneShot(AudioSink::PlayMode mode) {
    return mode != AudioSink::PlayMode::Loop && mode != AudioSink::PlayMode::LoopForever;
}

}  // namespace

AudioManager::~AudioManager() {
    Release();
}

void AudioManager::Initialize(Services services) {
    // Ends whatever an earlier call started, while the old sources still have their output.
    Release();
    _services = std::move(services);
    _requestServices = std::make_shared<AudioRequest::Services>();
    _requestServices->random.Seed(_services.seed);
    // Kept as a function and not as a value, so each play reads the setting as it is at that
    // moment.
    _requestServices->soundEnabled = _services.soundEnabled ? _services.soundEnabled : [] {
        return GameData::Instance().player.enableSound;
    };
    _requestServices->leftX = _services.leftX;
    _requestServices->rightX = _services.rightX;
    // Taken from the current setting, so that the first `Step` does not see a switch-off that
    // never happened.
    _soundWasEnabled = _requestServices->soundEnabled();
    // The list points into the pool, so it is emptied before the pool's requests are destroyed.
    _requests.clear();
    _audioRequestsPool.clear();
    for (int i = 0; i < _amountOfAudioSources; ++i) {
        AddPooled();
    }
    _initialized = true;
    SetShared(this);
}

void AudioManager::Initialize() {
    Initialize(Services{});
}

void AudioManager::Release() {
    for (Pooled& pooled : _audioRequestsPool) {
        // Reset comes first, so that the source is stopped while it still has its output.
        pooled.request->Reset();
        pooled.source->SetOutput(nullptr);
    }
    _requests.clear();
    // Another sink may have taken over since; only this manager's own registration is withdrawn.
    if (&Shared() == this) {
        SetShared(nullptr);
    }
    _services.output = nullptr;
    _initialized = false;
}

engine::AudioOutput& AudioManager::Output() const {
    return _services.output != nullptr ? *_services.output : engine::SilentAudioOutput::Instance();
}

// The new source starts disabled, which means free. Source and request live on the heap, so
// pointers to them stay valid when the pool vector grows, unlike pointers to the `Pooled` entries
// themselves.
AudioRequest* AudioManager::AddPooled() {
    Pooled pooled;
    pooled.source = std::make_unique<engine::AudioSource>();
    pooled.source->SetOutput(_services.output);
    pooled.source->SetEnabled(false);
    pooled.request = std::make_unique<AudioRequest>(pooled.source.get(), _requestServices);
    _audioRequestsPool.push_back(std::move(pooled));
    return _audioRequestsPool.back().request.get();
}

// Tries three ways in turn: a free entry, a new one while the pool is below `kMaxSources`, and
// last a stolen one. Each way leaves the source enabled and gives it a fresh number, so a lower
// `startedAt` means an older request. If the same sound holds numbers 4, 9 and 12, the entry with
// 4 gives way.
AudioRequest* AudioManager::TakeRequest(const AudioEvent* audioEvent) {
    for (Pooled& pooled : _audioRequestsPool) {
        if (!pooled.source->IsEnabled()) {
            pooled.source->SetEnabled(true);
            pooled.startedAt = ++_requestNumber;
            return pooled.request.get();
        }
    }
    if (static_cast<int>(_audioRequestsPool.size()) < kMaxSources) {
        AudioRequest* request = AddPooled();
        _audioRequestsPool.back().source->SetEnabled(true);
        _audioRequestsPool.back().startedAt = ++_requestNumber;
        return request;
    }
    // Every voice is busy: the oldest one-shot of the same sound gives way (a burst of hits
    // keeps its newest), else the new request is not heard.
    Pooled* oldest = nullptr;
    for (Pooled& pooled : _audioRequestsPool) {
        const AudioRequest& r = *pooled.request;
        if (r.Audio == audioEvent && IsOneShot(r.Mode) &&
            (oldest == nullptr || pooled.startedAt < oldest->startedAt)) {
            oldest = &pooled;
        }
    }
    if (oldest == nullptr) {
        ++_dropped;
        if (!_saidFull) {
            _saidFull = true;
            // Once a run, in the full log only: a loud fight may fill the pool again and again,
            // and losing its quietest overlaps is no fault.
            engine::LogInfo("AudioManager > all " + std::to_string(kMaxSources) +
                            " voices are busy; sounds are left out while they are");
        }
        return nullptr;
    }
    ++_stolen;
    AudioRequest* request = oldest->request.get();
    // `PlayAudio` appends the returned request to the list, so the old entry must go first;
    // otherwise the request would be listed twice and stepped twice a frame.
    std::erase(_requests, request);
    request->Reset();
    // Reset has just disabled the source, which would make the entry look free to the next
    // request.
    oldest->source->SetEnabled(true);
    oldest->startedAt = ++_requestNumber;
    return request;
}

void AudioManager::OnPlay(const AudioEvent& audioEvent, PlayMode mode, float delay,
                          std::optional<engine::Vector3> position) {
    PlayAudio(&audioEvent, mode, delay, position);
}

void AudioManager::PlayAudio(const AudioEvent* audioEvent, PlayMode mode, float delay,
                             std::optional<engine::Vector3> position) {
    if (audioEvent == nullptr || !_initialized) {
        return;
    }
    AudioRequest* request = TakeRequest(audioEvent);
    if (request == nullptr) {
        return;
    }
    request->Mode = mode;
    // `Step` compares the delay with a timer; against a NaN that comparison is never true and the
    // request would never end.
    request->Delay = std::isfinite(delay) ? delay : 0.0f;
    request->Audio = audioEvent;
    request->Position = position;
    _requests.push_back(request);
}

// The caller owns the result, so it takes no place in the pool and cannot be stolen. Before
// `Initialize` there are no services yet; such a request plays as if sound were on, with the first
// clip and the lowest volume and pitch of the event.
std::unique_ptr<AudioRequest> AudioManager::GetAudioRequest(engine::SceneObject* object) {
    (void)object;  // the source plays on the manager's output, wherever its object is
    auto source = std::make_unique<engine::AudioSource>();
    source->SetOutput(_services.output);
    return std::make_unique<AudioRequest>(std::move(source), _requestServices);
}

void AudioManager::DeactivateAudioRequest(AudioRequest* request) {
    if (request != nullptr) {
        request->Reset();
    }
}

void AudioManager::Start(AudioRequest& request) {
    switch (request.Mode) {
        case PlayMode::Play:
            request.Play(request.Audio, request.Delay, 1.0f);
            break;
        case PlayMode::PlayAtPoint:
            request.PlayAt(request.Audio, request.Position, request.Delay);
            break;
        case PlayMode::PlayDelayed:
            request.Delay = std::max(0.0f, request.Delay);
            request.PlayOneShot(request.Audio, request.Delay, 1.0f);
            break;
        case PlayMode::PlayOneShot:
            request.PlayOneShot(request.Audio, request.Delay, 1.0f);
            break;
        case PlayMode::Loop:
        case PlayMode::LoopForever:
            request.Source()->loop = true;
            request.Play(request.Audio, request.Delay, 1.0f);
            break;
    }
    // Set even when nothing was heard, for example with sound switched off, so that the request is
    // started only once; `Step` then ends it as a silent one.
    request.IsPlaying = true;
}

void AudioManager::Step(float unscaledDeltaSeconds) {
    if (!_initialized) {
        return;
    }
    // Switched off, every sound stops at once, not when it has played out.
    const bool soundEnabled = _requestServices->soundEnabled();
    // Acts only in the step where the setting goes from on to off, not in each step while it is
    // off.
    if (_soundWasEnabled && !soundEnabled) {
        Output().StopBus(engine::AudioBus::Sound);
    }
    _soundWasEnabled = soundEnabled;
    // A negative or non-finite frame time counts as 0, so the timers never run backwards.
    const float dt =
        std::isfinite(unscaledDeltaSeconds) ? std::max(0.0f, unscaledDeltaSeconds) : 0.0f;
    for (AudioRequest* request : _requests) {
        if (!request->IsPlaying) {
            // A source may be silent merely because its delay is still running, so silence ends a
            // request only after that. With a delay of 0.5 s, a silent source is left alone until
            // the timer is above 0.5.
            Start(*request);
        } else if (request->Delay < request->ActiveTimer && !request->Source()->IsPlaying()) {
            request->Reset();
        }
        request->ActiveTimer += dt;
    }
    // Finished requests leave the list only after the loop, because erasing inside it would
    // invalidate the iteration. The pool keeps them for reuse.
    std::erase_if(_requests, [](AudioRequest* r) { return !r->Source()->IsEnabled(); });
}

void AudioManager::Update(const engine::FrameClock& clock) {
    Step(clock.UnscaledDeltaTime());
}

// Reports at most one problem per sound, the first in the order of the checks. Without `clips` the
// clip names are not checked.
int AudioManager::CheckSounds(const Balancing& balancing, const engine::AudioClipBank* clips) {
    int warnings = 0;
    for (const AudioEvent* event : balancing.assets.audioEvents.All()) {
        std::string problem;
        if (event->Clips.empty()) {
            problem = "has no clips and plays nothing";
        } else if (!(event->Volume.max > 0.0f)) {
            // Written as a negated comparison so that a NaN is caught as well; the pitch check
            // does the same.
            problem = "has no loudness (Volume up to " + std::to_string(event->Volume.max) +
                      ") and plays nothing";
        } else if (!(event->Pitch.min > 0.0f) || !std::isfinite(event->Pitch.max)) {
            problem = "has a pitch that is not above 0 and plays at pitch 1";
        } else if (clips != nullptr) {
            for (const std::string& clip : event->Clips) {
                // A name missing from the bank is still fine if a pattern bears it, since loops
                // are made later.
                if (clips->find(clip) == clips->end() &&
                    balancing.assets.musicPatterns.Find(clip) == nullptr) {
                    problem = "names the clip \"" + clip + "\", which is not made; it is skipped";
                    break;
                }
            }
        }
        if (!problem.empty()) {
            engine::LogWarning("AudioManager > sound '" + event->name + "' " + problem);
            ++warnings;
        }
    }
    return warnings;
}

}  // namespace VorlApp
