#pragma once

#include <string>

#include "art/ArtImage.h"
#include "core/BigInt.h"

namespace engine::ui {
class Image;
class Node;
class Text;
}  // namespace engine::ui

namespace VorlApp {

// A currency's balance at the top of the screen: an icon and the number with its suffix, in a
// pill. It bumps when the balance grows and only rewrites its text when the number changed.
class CurrencyCounter {
public:
    // Makes the counter under `parent`, `size` large at `position` from the parent's upper
    // left corner.
    void Build(engine::ui::Node& parent, engine::ui::Vec2 position, engine::ui::Vec2 size,
               ArtImage::Kind icon = ArtImage::Kind::Coin);
    // Shows `value`; `deltaSeconds` plays the bump.
    void Update(const VorlLib::BigInt& value, float deltaSeconds);

    const std::string& Shown() const { return _shown; }
    engine::ui::Node* Root() const { return _root; }
    // 0 at rest; up to 1 right after the balance grew.
    float Bump() const { return _bump; }

private:
    engine::ui::Node* _root = nullptr;
    engine::ui::Text* _text = nullptr;
    ArtImage* _icon = nullptr;
    std::string _shown;
    VorlLib::BigInt _last;
    bool _hasValue = false;
    float _bump = 0.0f;
};

}  // namespace VorlApp
