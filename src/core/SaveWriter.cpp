#include "core/SaveWriter.h"

#include <algorithm>
#include <cmath>

#include "core/SaveFile.h"
#include "core/SaveFormat.h"
#include "engine/Log.h"

namespace VorlApp {

SaveWriter::SaveWriter(std::filesystem::path folder) : _folder(std::move(folder)) {}

void SaveWriter::Step(float unscaledSeconds) {
    if (_state != State::WaitingToRetry || !std::isfinite(unscaledSeconds) ||
        unscaledSeconds <= 0.0f) {
        return;
    }
    _wait -= unscaledSeconds;
    if (_wait <= 0.0f) {
        _wait = 0.0f;
        _state = State::Ready;
    }
}

SaveWriter::Result SaveWriter::Save(const Player& player, Attempt attempt) {
    if (attempt == Attempt::WhenReady && !CanWrite()) {
        return Result::Deferred;
    }
    return SaveText(SaveFormat::Write(player), Attempt::Now);
}

SaveWriter::Result SaveWriter::SaveText(const std::string& content, Attempt attempt) {
    if (attempt == Attempt::WhenReady && !CanWrite()) {
        return Result::Deferred;
    }
    const std::string target = SaveFile::TargetPath(_folder).string();
    std::optional<std::string> error = SaveFile::WriteAtomically(_folder, content);
    if (error) {
        if (_failures == 0) {
            engine::LogError("GameData.Save > could not save game state to '" + target +
                             "': " + *error + ". Retrying with a growing delay.");
        }
        ++_failures;
        _delay = _delay <= 0.0f ? kFirstRetryDelay : std::min(_delay * 2.0f, kMaxDelay);
        _wait = _delay;
        _state = State::WaitingToRetry;
        return Result::Failed;
    }
    if (_failures > 0) {
        engine::LogInfo(std::string("GameData.Save > saving works again after ") +
                        std::to_string(_failures) + " failed attempts.");
    }
    _failures = 0;
    _delay = 0.0f;
    _wait = 0.0f;
    _state = State::Ready;
    engine::LogInfo("GameData.Save > saved game state to '" + target + "'.");
    return Result::Written;
}

}  // namespace VorlApp
