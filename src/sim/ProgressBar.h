#pragma once

#include <cstdio>
#include <string>

namespace brume_sim {

// A one-line progress bar on a terminal. It redraws at most once per
// percent, so a fast run does not spend its time printing.
class ProgressBar {
public:
    // Draws only when `enabled` (stderr is a terminal and --quiet is off).
    ProgressBar(std::FILE* out, bool enabled) : _out(out), _enabled(enabled) {}

    // `done` and `total` in game seconds; `status` is a short text after the bar.
    void Update(double done, double total, const std::string& status);
    // Clears the bar's line.
    void Finish();

    // The bar's text for a fraction in [0, 1], e.g. "[#####.....]  50%".
    static std::string Render(double fraction, int width);

private:
    std::FILE* _out;
    bool _enabled;
    int _lastPercent = -1;
};

}  // namespace brume_sim
