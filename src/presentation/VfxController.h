#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Vector.h"

namespace engine {
class Random;
class SceneObject;
}  // namespace engine

namespace VorlApp {

// What a visual effect template says about its timing. Templates are names in the balancing
// data and the scene settings ("Vfx_JellyHit", ...); the client knows how each one looks.
struct VfxTemplate {
    std::string name;
    // Seconds the last particles live on after the effect stops emitting.
    float fadeSeconds = 0.5f;
    // Seconds the effect emits before it stops by itself; 0 emits until stopped.
    float emitSeconds = 0.0f;
};

// One visual effect instance, without drawing: the client draws it from these values. It
// plays, stops emitting, and reports itself stopped once its last particles have faded (the
// template's fade time after the stop). It runs on the scaled frame time (a paused battle
// freezes its effects).
class VfxController : public engine::Component {
public:
    enum class State : int32_t {
        Idle = 0,      // never played, or stopped and faded
        Playing = 1,   // emitting
        Stopping = 2,  // no longer emitting; particles fading
    };
    enum class StopBehavior : int32_t {
        StopEmitting = 0,          // the live particles fade out
        StopEmittingAndClear = 1,  // the particles vanish at once
    };

    VfxController() = default;
    explicit VfxController(VfxTemplate effect);
    // Copies the settings (template, offsets, colour, scale), not the playing state.
    VfxController(const VfxController& other);
    std::unique_ptr<engine::Component> Clone() const override;

    // Settings.
    VfxTemplate Template;
    engine::Vector3 LocalOffset{};
    engine::Vector3 WorldOffset{};
    // Keeps its own colour: SetColor does not tint it.
    bool ExcludeFromColorTinting = false;

    // An effect from a template object: a stored template (outside every scene) is copied
    // below `parent`, an object already placed in a scene is used itself. Initialised, then
    // its object is deactivated until it plays. Null for a null template or a parent outside
    // every scene when a copy is needed.
    static VfxController* Instantiate(const VfxController* effectTemplate,
                                      engine::SceneObject* parent);
    // Applies the offsets to the object's position, once (also when the component wakes).
    void Init();

    // Takes the template's settings and rests, stopped and untinted (a pooled instance
    // reused).
    void ApplyTemplate(const VfxTemplate& effect);

    // Activates the object and starts emitting (again, from the start).
    void Play();
    // Stops emitting; IsStopped turns true once the particles have faded.
    void Stop(StopBehavior behavior = StopBehavior::StopEmitting);
    // Playing or fading.
    bool IsPlaying() const { return _state != State::Idle; }
    bool IsEmitting() const { return _state == State::Playing; }
    // Not emitting and every particle gone (also before the first Play).
    bool IsStopped() const { return _state == State::Idle; }

    // The names of the effect system: StartVfx = Play; StopVfx stops and calls `onStopped`
    // once the particles have faded (at once when the effect is not playing); WaitForEnd only
    // waits.
    void StartVfx() { Play(); }
    void StopVfx(std::function<void()> onStopped = {},
                 StopBehavior behavior = StopBehavior::StopEmitting);
    void WaitForEnd(std::function<void()> onStopped);

    // Advances the effect by `seconds` of scaled time.
    void Step(float seconds);
    void Update(const engine::FrameClock& clock) override;

    // Tint of the particles (white until tinted: the template's own colours). Tinting with
    // the colour already applied changes nothing.
    void SetColor(engine::Color color);
    void SetTintColor(engine::Color color) { SetColor(color); }
    engine::Color Color() const { return _hasTint ? _color : engine::Color::White(); }
    // How many times the tint really changed (the same colour twice changes nothing).
    int TintChanges() const { return _tintChanges; }

    // The particles' random seed: the same seed draws the same particles.
    void SetSeed(uint32_t seed) { _seed = seed; }
    // One value in [0, 1000000) from `random` becomes the seed.
    void SetRandomSeed(engine::Random& random);
    uint32_t Seed() const { return _seed; }

    // World position = position + WorldOffset, then LocalOffset added to the local position.
    void SetPosition(engine::Vector3 position);
    engine::Vector3 Position() const;
    void SetScale(float scale);
    float Scale() const { return _scale; }
    // Stretches the emission: the effect emits for `seconds` (0 or less: until stopped).
    void SetLifetime(float seconds) { _emitSeconds = seconds > 0.0f ? seconds : 0.0f; }

    State GetState() const { return _state; }
    // Seconds since the last Play.
    float Age() const { return _age; }
    // 1 while emitting, falling to 0 as the particles fade after the stop, 0 when stopped.
    float Intensity() const;

protected:
    void Awake() override;

private:
    void Finish();

    State _state = State::Idle;
    float _age = 0.0f;
    float _fadeLeft = 0.0f;
    float _emitSeconds = 0.0f;
    float _scale = 1.0f;
    engine::Color _color{0, 0, 0, 0};
    int _tintChanges = 0;
    uint32_t _seed = 0;
    bool _hasTint = false;
    bool _initialized = false;
    std::function<void()> _onStopped;
};

}  // namespace VorlApp
