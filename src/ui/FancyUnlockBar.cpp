/*
 * Shows unlock progress as a bar with a text inside it and an icon to its left. SetProgress hands
 * the value to the bar and resets the icon at once when it is below 1. While the bar is shown,
 * lighting the icon is left to Update, which waits for the bar's animated value, so Update has to
 * run every frame.
 */
#include "ui/FancyUnlockBar.h"

#include "engine/ui/Image.h"
#include "ui/FancyBar.h"
#include "ui/FancyText.h"

namespace VorlApp {

FancyUnlockBar::FancyUnlockBar(std::string name) : Node(std::move(name)) {
    Icon = CreateChild<engine::ui::Image>("Icon");
    Icon->SetFixed({0.0f, 0.5f}, {0.0f, 0.0f}, {32.0f, 32.0f});
    Icon->pivot = {0.0f, 0.5f};
    Icon->raycastTarget = false;
    Icon->sprite = InactiveIcon;
    Bar = CreateChild<FancyBar>("Bar");
    // The left inset of 40 is the icon's 32 plus a gap of 8.
    Bar->SetStretch(40.0f, 8.0f, 0.0f, 8.0f);
    Text = Bar->CreateChild<FancyText>("Text");
    Text->SetStretch();
    Text->SetTextSize(FancyText::Size::M);
    Text->outlineWidth = 1.0f;
}

std::unique_ptr<engine::ui::Node> FancyUnlockBar::CloneSelf() const {
    return std::unique_ptr<engine::ui::Node>(new FancyUnlockBar(*this));
}

void FancyUnlockBar::RemapAfterClone(const engine::ui::CloneMap& map) {
    Node::RemapAfterClone(map);
    // The copied pointers name the source's children until they are remapped here.
    Text = Remapped(Text, map);
    Bar = Remapped(Bar, map);
    Icon = Remapped(Icon, map);
}

void FancyUnlockBar::SetProgress(float progress) {
    if (Bar != nullptr) {
        Bar->SetValue(progress);
    }
    if (Icon == nullptr) {
        return;
    }
    if (progress < 1.0f) {
        Icon->sprite = InactiveIcon;
    } else if (!_showBar) {
        // No bar to watch arrive: the icon lights up at once.
        Icon->sprite = ActiveIcon;
    }
}

void FancyUnlockBar::ShowBar(bool show) {
    _showBar = show;
    if (Bar != nullptr) {
        Bar->Show(show);
    }
}

void FancyUnlockBar::Update(float unscaledDeltaSeconds) {
    if (Bar == nullptr) {
        return;
    }
    Bar->Update(unscaledDeltaSeconds);
    // Comparing the sprite first avoids assigning the same name again every frame.
    if (_showBar && Bar->GetLerpValue() >= 1.0f && Icon != nullptr && Icon->sprite != ActiveIcon) {
        Icon->sprite = ActiveIcon;
    }
}

}  // namespace VorlApp
