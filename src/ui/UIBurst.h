#pragma once

#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/ui/Node.h"

namespace engine::ui {
class Image;
}

namespace VorlApp {

// A short burst over a row of a page: a ring that widens and sparks that fly out from the
// node's centre, all fading as they go. It greets what has just become the player's: a talent
// unlocked, a boost that starts to run. Hidden while it does not play.
class UIBurst : public engine::ui::Node {
public:
    static constexpr int kSparks = 8;

    explicit UIBurst(std::string name = {}, engine::Color color = engine::Color::White());

    // Seconds one burst takes.
    float duration = 0.6f;

    // Starts the burst from its beginning, also while one plays.
    void Play();
    // One frame, in real time.
    void Update(float unscaledDeltaSeconds);
    bool IsPlaying() const { return _playing; }
    // How far the burst has gone: 0 at its start, 1 at its end.
    float Progress() const;

    const engine::ui::Image* Ring() const { return _ring; }
    const std::vector<engine::ui::Image*>& Sparks() const { return _sparks; }

protected:
    UIBurst(const UIBurst& other) = default;
    std::unique_ptr<engine::ui::Node> CloneSelf() const override;
    void RemapAfterClone(const engine::ui::CloneMap& map) override;

private:
    void Place();

    engine::ui::Image* _ring = nullptr;
    std::vector<engine::ui::Image*> _sparks;
    bool _playing = false;
    float _time = 0.0f;
};

}  // namespace VorlApp
