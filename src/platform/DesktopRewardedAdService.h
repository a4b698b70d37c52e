#pragma once

#include <string>

#include "platform/RewardedAdService.h"

namespace VorlApp {

// The desktop's rewarded videos: a "bonus video" the game plays itself, a short clip of its
// own art over the whole window with a countdown and a close button. Watched to its end it
// reports `Finished`; closed early it reports `Skipped`. After each video the next one is
// ready a couple of seconds later. The player can switch the videos off in the settings; then
// none is ever ready. Time passes only through Update (the game's unscaled frame time), so a
// video lasts the same in the window, the simulator and the tests.
//
// This holds the video's state only; the window draws it from IsShowing, SecondsLeft and
// Progress, and its close button calls Close.
class DesktopRewardedAdService final : public RewardedAdService {
public:
    // The service's own game id (the desktop is not a network's game): the manager runs its real
    // path with it.
    static constexpr const char* kGameId = "desktop-bonus-video";
    static constexpr float kDefaultClipSeconds = 5.0f;
    static constexpr float kReadyAgainSeconds = 2.0f;
    // A clip length outside these bounds is refused (the default is used).
    static constexpr float kMinClipSeconds = 0.5f;
    static constexpr float kMaxClipSeconds = 60.0f;
    static constexpr const char* kNotReadyMessage =
        "DesktopRewardedAdService > no bonus video is ready";

    explicit DesktopRewardedAdService(float clipSeconds = kDefaultClipSeconds);

    void SetListener(Listener* listener) override { _listener = listener; }
    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsReady(const std::string& placementId) const override;
    void Show(const std::string& placementId) override;
    void Update(float unscaledDeltaSeconds) override;
    void Cancel() override;
    float ClipSeconds() const override { return _clipSeconds; }

    // The close button: skips the video on screen (nothing when none is).
    void Close();
    // The settings toggle "Bonus videos"; on at start.
    void SetEnabled(bool enabled) { _enabled = enabled; }
    bool IsEnabled() const { return _enabled; }
    // A new length for the next videos (from the balancing data); out of bounds: refused
    // with a warning, the length stays.
    void SetClipSeconds(float seconds);

    bool IsInitialized() const { return _initialized; }
    bool IsShowing() const { return _showing; }
    // Seconds of the video on screen still to play (0 when none plays).
    float SecondsLeft() const;
    // How far the video on screen has played, in [0, 1].
    float Progress() const;
    // Videos started since the service began (the clip's picture changes with it).
    int VideosShown() const { return _videosShown; }

private:
    void End(ShowResult result);

    Listener* _listener = nullptr;
    bool _initialized = false;
    bool _enabled = true;
    bool _showing = false;
    std::string _placement;
    float _clipSeconds = kDefaultClipSeconds;
    float _elapsed = 0.0f;
    float _readyIn = 0.0f;
    int _videosShown = 0;
};

}  // namespace VorlApp
