#pragma once

#include <cstdint>

#include "engine/Random.h"

namespace VorlApp {
class GameData;
class HeadlessGame;
class MergeGridController;
}  // namespace VorlApp

namespace brume_sim {

// A sensible player for the headless game. It gives consent on the first-start screen, then
// plays the merge grid through the same requests the slot views and the battle area send:
// heals hurt Jellies with potions, merges equal Jellies, keeps the spawn slots filled with the
// strongest Jellies and buys a card whenever it can afford one. It makes one gesture at a time
// and takes a moment between gestures, drawn from its own random source, so a seed changes
// the player's rhythm without touching the game's own draws.
class AutoPlayer {
public:
    enum class State : int32_t {
        WaitingForConsentScreen = 0,  // the game is starting up
        Playing = 1,                  // consent given (now or in an earlier run)
    };

    // Noted during a step, cleared at the start of the next one.
    enum StateFlags : uint32_t {
        None = 0,
        GaveConsent = 1,  // consent was given in this step
        Gestured = 2,     // a gesture on the grid was made in this step
    };

    // One thing done with the hands on the grid.
    enum class Gesture : int32_t {
        None = 0,
        Heal = 1,            // a ready potion dropped on a hurt Jelly
        Merge = 2,           // a Jelly dropped on an equal one
        FillSpawnSlot = 3,   // the strongest reserve Jelly dropped on the battle area
        SwapIntoBattle = 4,  // a reserve Jelly dropped on a weaker fighter, which goes to reserve
        Buy = 5,             // a ready, affordable buy button pressed
    };

    // How often each gesture was made.
    struct Tally {
        int consents = 0;
        int heals = 0;
        int merges = 0;
        int fills = 0;
        int swaps = 0;
        int buys = 0;
    };

    // Shortest and longest pause after a gesture, and after looking without finding one.
    static constexpr float kMinPauseSeconds = 0.25f;
    static constexpr float kMaxPauseSeconds = 0.75f;
    static constexpr float kMinIdleLookSeconds = 0.5f;
    static constexpr float kMaxIdleLookSeconds = 1.0f;
    // Time taken to read the first-start screen before accepting.
    static constexpr float kConsentReadingSeconds = 1.5f;

    explicit AutoPlayer(uint64_t seed);

    // Called after every frame of `game` with that frame's unscaled time. `grid` is the grid
    // controller of the battle scene, or null while there is none.
    void Step(VorlApp::HeadlessGame& game, VorlApp::MergeGridController* grid, float deltaSeconds);

    // Makes the most useful gesture on `grid` now, if there is one. The grid applies it in its
    // next frame.
    Gesture PlayGrid(VorlApp::MergeGridController& grid, const VorlApp::GameData& data);

    State GetState() const { return _state; }
    uint32_t Flags() const { return _flags; }
    const Tally& Counts() const { return _tally; }

private:
    bool TryConsent(VorlApp::HeadlessGame& game, float deltaSeconds);

    engine::Random _random;
    State _state = State::WaitingForConsentScreen;
    uint32_t _flags = None;
    float _consentTimer = 0.0f;
    float _pause = 0.0f;
    Tally _tally;
};

}  // namespace brume_sim
