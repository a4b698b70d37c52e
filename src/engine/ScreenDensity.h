#pragma once

#include <optional>

namespace engine {

// How densely the display packs its pixels, as the backend knows it. Distances meant for a
// finger (how far a press moves before it is a drag) are set from it.
class ScreenDensity {
public:
    virtual ~ScreenDensity() = default;
    // Dots per inch of the display the game is shown on; none when the backend cannot tell.
    virtual std::optional<float> DotsPerInch() const = 0;
};

// A density known up front: a recorded play's, or a test's.
class FixedScreenDensity : public ScreenDensity {
public:
    explicit FixedScreenDensity(std::optional<float> dotsPerInch) : _dotsPerInch(dotsPerInch) {}
    std::optional<float> DotsPerInch() const override { return _dotsPerInch; }

private:
    std::optional<float> _dotsPerInch;
};

}  // namespace engine
