#pragma once

#include <memory>
#include <string>

#include "engine/ui/Node.h"

namespace engine::ui {
class Image;
}

namespace VorlApp {

class FancyBar;
class FancyText;

// How far a locked feature is from unlocking: a text, a bar and an icon that lights up when
// the bar arrives at full (or at once when the bar is hidden).
class FancyUnlockBar : public engine::ui::Node {
public:
    explicit FancyUnlockBar(std::string name = {});

    // The bar animates to `progress`, with its attached text.
    void SetProgress(float progress);
    // Shows or hides the bar and remembers it.
    void ShowBar(bool show);
    void HideBar() { ShowBar(false); }
    bool IsBarShown() const { return _showBar; }

    // One frame: the bar moves, and the icon lights up when the bar has arrived at full.
    void Update(float unscaledDeltaSeconds);

    FancyText* Text = nullptr;
    FancyBar* Bar = nullptr;
    engine::ui::Image* Icon = nullptr;
    // Sprite names for the icon.
    std::string ActiveIcon = "UnlockActive";
    std::string InactiveIcon = "UnlockInactive";

protected:
    FancyUnlockBar(const FancyUnlockBar&) = default;
    std::unique_ptr<engine::ui::Node> CloneSelf() const override;
    void RemapAfterClone(const engine::ui::CloneMap& map) override;

private:
    bool _showBar = true;
};

}  // namespace VorlApp
