#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "app/ApplicationContext.h"

namespace brume_sim {

// The run's analytics: each call goes on to the game's own bridge (the analytics file in the
// run's data folder) and is counted by its event's name for the summary.
class AnalyticsTally final : public VorlApp::AnalyticsBridge {
public:
    explicit AnalyticsTally(std::shared_ptr<VorlApp::AnalyticsBridge> inner)
        : _inner(std::move(inner)) {}

    void SetGameUserId(const std::string& gameUserId) override {
        if (_inner) {
            _inner->SetGameUserId(gameUserId);
        }
    }
    void TrackEvent(const std::string& eventName, const VorlApp::TrackingData& payload) override {
        ++_counts[eventName];
        if (_inner) {
            _inner->TrackEvent(eventName, payload);
        }
    }

    // Events by name, in name order.
    const std::map<std::string, int64_t>& Counts() const { return _counts; }

private:
    std::shared_ptr<VorlApp::AnalyticsBridge> _inner;
    std::map<std::string, int64_t> _counts;
};

}  // namespace brume_sim
