#pragma once

#include <string>

#include "engine/Color.h"
#include "engine/ui/Geometry.h"

namespace engine::ui {
class Button;
class Image;
class Node;
}  // namespace engine::ui

namespace VorlApp {

class FancyText;

// The common look of the reward and result popups: a dimmed screen, a rounded panel in the
// middle, a title, texts and big round buttons. Positions are canvas units from the panel's
// top edge, centred.
class PopupPanel {
public:
    static constexpr engine::Color kGreen = engine::Color::FromHex(0x4CC95FFF);
    static constexpr engine::Color kVideo = engine::Color::FromHex(0xFF9F2EFF);
    static constexpr engine::Color kPurple = engine::Color::FromHex(0x6F5BB0FF);
    static constexpr engine::Color kInk = engine::Color::FromHex(0x3B2A5AFF);

    // The popup's root: a full-screen dim that takes every touch (nothing below reacts while
    // a popup is up). Starts hidden.
    static engine::ui::Image* Dim(engine::ui::Node& parent, const std::string& name);
    static engine::ui::Image* Panel(engine::ui::Node& dim, engine::ui::Vec2 size);
    // A big rimmed title.
    static FancyText* Title(engine::ui::Node& panel, const std::string& name,
                            const std::string& text, float y);
    // A plain text line of the panel.
    static FancyText* Line(engine::ui::Node& panel, const std::string& name, float y,
                           float fontSize, engine::Color color, float width = 380.0f);
    // A button with a label child named "Label" (a FancyText).
    static engine::ui::Button* Button(engine::ui::Node& panel, const std::string& name,
                                      const std::string& label, engine::ui::Vec2 position,
                                      engine::ui::Vec2 size, engine::Color color);
    static FancyText* LabelOf(engine::ui::Button& button);
    // A greyed-out button does not react to presses.
    static void SetEnabled(engine::ui::Button& button, bool enabled);

    // The pair of a reward popup: the video button that multiplies the reward (shown greyed
    // out, as "NoAdButton", while no video is ready) and the plain button.
    struct VideoChoice {
        engine::ui::Button* ad = nullptr;
        engine::ui::Button* noAd = nullptr;
        engine::ui::Button* close = nullptr;

        // The video button reads "Get x" and the multiplier.
        void Show(bool videoReady, float multiplier) const;
    };
    static VideoChoice VideoButtons(engine::ui::Node& panel, float y,
                                    const std::string& closeLabel);
    // The multiplier as the plain number text ("3", "1.5").
    static std::string MultiplierText(float multiplier);
};

}  // namespace VorlApp
