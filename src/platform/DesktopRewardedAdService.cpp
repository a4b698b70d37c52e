/*
 * Plays a bonus video as a small state machine driven by Update: Show starts a clip, Update adds
 * frame time until the clip length is reached, and the end of a clip starts the wait for the next.
 * IsReady gates each start, so a Show before Initialize, during a clip or within the wait only
 * reports an error. The listener hears of starts, endings and refusals, but not of Cancel.
 */
#include "platform/DesktopRewardedAdService.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace VorlApp {

namespace {

// Both bounds are included, so 0.5 and 60 pass; the lower one also keeps Progress from dividing by
// zero.
bool ClipLengthIsSound(float seconds) {
    return std::isfinite(seconds) && seconds >= DesktopRewardedAdService::kMinClipSeconds &&
           seconds <= DesktopRewardedAdService::kMaxClipSeconds;
}

}  // namespace

DesktopRewardedAdService::DesktopRewardedAdService(float clipSeconds) {
    // The field already holds its default here, so a refused length leaves 5 s.
    SetClipSeconds(clipSeconds);
}

void DesktopRewardedAdService::SetClipSeconds(float seconds) {
    if (!ClipLengthIsSound(seconds)) {
        engine::LogWarning("DesktopRewardedAdService > a bonus video length of " +
                           std::to_string(seconds) + " s was refused; it stays " +
                           std::to_string(_clipSeconds) + " s.");
        return;
    }
    _clipSeconds = seconds;
}

void DesktopRewardedAdService::Initialize(const std::string&, bool) {
    _initialized = true;
}

bool DesktopRewardedAdService::IsReady(const std::string& placementId) const {
    return _initialized && _enabled && !_showing && _readyIn <= 0.0f && !placementId.empty();
}

void DesktopRewardedAdService::Show(const std::string& placementId) {
    if (!IsReady(placementId)) {
        if (_listener != nullptr) {
            _listener->OnAdsError(kNotReadyMessage);
        }
        return;
    }
    _showing = true;
    _placement = placementId;
    _elapsed = 0.0f;
    ++_videosShown;
    // The state is complete before the listener runs, so a Show from inside OnAdsStart is refused.
    if (_listener != nullptr) {
        _listener->OnAdsStart(placementId);
    }
}

void DesktopRewardedAdService::Update(float unscaledDeltaSeconds) {
    // A frame time that is not a finite, non-negative number moves nothing.
    const float dt =
        std::isfinite(unscaledDeltaSeconds) ? std::max(unscaledDeltaSeconds, 0.0f) : 0.0f;
    if (!_showing) {
        _readyIn = std::max(_readyIn - dt, 0.0f);
        return;
    }
    _elapsed += dt;
    // Overshoot is not carried over: 4.9 s plus a 0.3 s frame ends a 5 s clip, and the wait still
    // starts at the full 2 s.
    if (_elapsed >= _clipSeconds) {
        End(ShowResult::Finished);
    }
}

void DesktopRewardedAdService::Close() {
    if (_showing) {
        End(ShowResult::Skipped);
    }
}

void DesktopRewardedAdService::Cancel() {
    if (_showing) {
        _showing = false;
        _readyIn = kReadyAgainSeconds;
    }
}

float DesktopRewardedAdService::SecondsLeft() const {
    return _showing ? std::max(_clipSeconds - _elapsed, 0.0f) : 0.0f;
}

float DesktopRewardedAdService::Progress() const {
    return _showing ? std::clamp(_elapsed / _clipSeconds, 0.0f, 1.0f) : 0.0f;
}

void DesktopRewardedAdService::End(ShowResult result) {
    _showing = false;
    _readyIn = kReadyAgainSeconds;
    if (_listener != nullptr) {
        _listener->OnAdsFinish(_placement, result);
    }
}

}  // namespace VorlApp
