#pragma once

#include <string>

namespace VorlApp {

// The platform's rewarded-video advertising service: initialised with the game's id, it
// reports per placement whether a video is ready, shows one, and tells its listener how the
// video went. The ad manager is its only user.
class RewardedAdService {
public:
    // How a shown video ended, as the service reports it.
    enum class ShowResult : int32_t {
        Failed = 0,
        Skipped = 1,
        Finished = 2,
    };

    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void OnAdsReady(const std::string& placementId) = 0;
        virtual void OnAdsError(const std::string& message) = 0;
        virtual void OnAdsStart(const std::string& placementId) = 0;
        virtual void OnAdsFinish(const std::string& placementId, ShowResult result) = 0;
    };

    virtual ~RewardedAdService() = default;

    // `listener` may be null (no more callbacks); it must outlive its registration.
    virtual void SetListener(Listener* listener) = 0;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsReady(const std::string& placementId) const = 0;
    // Starts the video of the placement; the listener hears how it ends.
    virtual void Show(const std::string& placementId) = 0;

    // The game's frame, for a service that plays its videos inside the game (real time, the
    // battle may stand still meanwhile). Services that run on their own ignore it.
    virtual void Update(float unscaledDeltaSeconds) { (void)unscaledDeltaSeconds; }
    // The manager has given up on the video on screen (no result came): it is taken away without
    // a callback.
    virtual void Cancel() {}
    // The longest a video of this service plays; the manager waits this long, and a grace
    // period beyond it, for the result.
    virtual float ClipSeconds() const { return kUnknownClipSeconds; }

    // What a network's videos are assumed to last at most when the service does not say.
    static constexpr float kUnknownClipSeconds = 30.0f;
};

}  // namespace VorlApp
