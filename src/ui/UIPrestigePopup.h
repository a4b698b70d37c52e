#pragma once

#include <array>

#include "app/Event.h"
#include "core/UIData.h"
#include "ui/UIPopupView.h"

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace VorlApp {

class ArtImage;
class FancyText;

// The prestige popup: the Bolts a prestige pays, where the new run starts without a head start
// (the first encounter of the first stage) and with the head start a video adds (further
// ahead, with gold and the Jellies on the open battle slots). Prestige, prestige with the head
// start, or not now.
class UIPrestigePopup : public UIPopupView {
public:
    using UIData = UIPrestigePopupUIData;
    using UIPopupView::UIPopupView;

    // What one preview slot shows.
    struct Preview {
        bool unlocked = false;
        // 0: an empty slot.
        int jellyLevel = 0;
    };
    static constexpr int kSlots = 3;

    Event OnCancelPressed;
    // The prestige and head start buttons raise the popup data's ExecutePrestige instead.
    Event* CancelButtonEvent() override { return &OnCancelPressed; }

    const FancyText* BoltsText() const { return _boltsText; }
    const FancyText* PlainStartText() const { return _plainStartText; }
    const FancyText* GoldText() const { return _goldText; }
    const FancyText* StageText() const { return _stageText; }
    const std::array<Preview, kSlots>& Previews() const { return _previews; }
    const engine::ui::Button* HeadStartButton() const { return _headStart; }

protected:
    void BuildContent(engine::ui::Node& root) override;
    void Fill() override;

private:
    FancyText* _boltsText = nullptr;
    FancyText* _plainStartText = nullptr;
    FancyText* _goldText = nullptr;
    FancyText* _stageText = nullptr;
    engine::ui::Button* _headStart = nullptr;
    std::array<Preview, kSlots> _previews{};
    std::array<ArtImage*, kSlots> _slotImages{};
    std::array<FancyText*, kSlots> _slotLevels{};
};

}  // namespace VorlApp
