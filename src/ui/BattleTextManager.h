#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "battle/BattleTextSink.h"
#include "engine/ColorGradient.h"
#include "engine/SceneRef.h"
#include "engine/Vector.h"
#include "engine/ui/Geometry.h"
#include "ui/BattleText.h"

namespace engine {
class Random;
}
namespace engine::ui {
class Node;
}

namespace VorlApp {

class BattleManager;
class BattleWorldToUi;

// The floating texts of the fight, pooled: every hit, heal and gold drop the battle shows
// takes the first free text (or a new one, up to kMaxTexts) and frees it again when its
// animation ends, so a long fight makes no new texts.
//
// Numbers never overprint: all texts rise at one speed and never move sideways, so two texts
// keep the height between them for their whole life. A new text therefore starts at the lowest
// height (0 or more over its start point) that keeps a line's height from every text still in
// the air that it would cross sideways: a burst of hits on a Bot, or on Bots side by side,
// becomes a short column read from the top instead of a clump like "2525".
class BattleTextManager : public BattleTextSink {
public:
    static constexpr std::size_t kMaxTexts = 64;

    explicit BattleTextManager(engine::Random* random = nullptr);
    ~BattleTextManager() override;
    BattleTextManager(const BattleTextManager&) = delete;
    BattleTextManager& operator=(const BattleTextManager&) = delete;

    // --- settings --------------------------------------------------------------
    // A text moves on the screen by randomUiOffset x (2r - 1), r uniform in [0, 1].
    engine::ui::Vec2 randomUiOffset{34.0f, 0.0f};
    // Added to the world position a text is shown at (battlefield units).
    engine::Vector3 fixedWorldOffset{0.0f, 0.0f, 0.0f};
    // A unit's numbers start this share of its picture's height over its feet: on its body,
    // whatever size the battle area draws it.
    float bodyShare = 0.55f;
    engine::ColorGradient physicalColor = engine::ColorGradient::Vertical(
        engine::Color::FromHex(0xFFFFFFFF), engine::Color::FromHex(0xD9D2F0FF));
    engine::ColorGradient fireColor = engine::ColorGradient::Vertical(
        engine::Color::FromHex(0xFFE27AFF), engine::Color::FromHex(0xFF7A2EFF));
    engine::ColorGradient iceColor = engine::ColorGradient::Vertical(
        engine::Color::FromHex(0xE6FBFFFF), engine::Color::FromHex(0x7FD4FFFF));
    engine::ColorGradient zapColor = engine::ColorGradient::Vertical(
        engine::Color::FromHex(0xE9FFFFFF), engine::Color::FromHex(0x5FE3FFFF));
    engine::ColorGradient poisonColor = engine::ColorGradient::Vertical(
        engine::Color::FromHex(0xE4FF9CFF), engine::Color::FromHex(0x8BD13BFF));
    engine::ColorGradient hurtHeroColor = engine::ColorGradient::Vertical(
        engine::Color::FromHex(0xFFB0B0FF), engine::Color::FromHex(0xFF4D5EFF));
    engine::ColorGradient healColor = engine::ColorGradient::Vertical(
        engine::Color::FromHex(0xC9FFD0FF), engine::Color::FromHex(0x52E06CFF));
    engine::ColorGradient goldColor = engine::ColorGradient::Vertical(
        engine::Color::FromHex(0xFFF4B0FF), engine::Color::FromHex(0xFFB81FFF));

    // The random source of the offsets; none: no offset.
    void SetRandom(engine::Random* random) { _random = random; }
    // Makes the manager's node (filling `parent`); the texts are made under it.
    void Build(engine::ui::Node& parent);
    // Where the battle shows on the screen; kept, not owned.
    void SetCamera(const BattleWorldToUi* mapping) { _mapping = mapping; }
    // Hands the manager to `manager`'s battle (none: to no battle).
    void Bind(BattleManager* manager);

    // BattleTextSink
    void Show(BattleTextType type, BattleTextTint tint, std::string_view text,
              const engine::SceneObject* worldObject, engine::Vector3 worldPosition) override;
    // The same for any owner of the number (`target` tells whose number it is; none: nobody's).
    // `uiLift` raises the start point on the screen (canvas units).
    void ShowFor(BattleTextType type, BattleTextTint tint, std::string_view text,
                 const void* target, engine::Vector3 worldPosition, float uiLift = 0.0f);

    // The animations, then (after the battle moved) the placing.
    void Update(float deltaSeconds);
    void LateUpdate();

    // --- read access ---------------------------------------------------------
    const engine::ColorGradient& GradientOf(BattleTextTint tint) const;
    engine::ui::Node* Node() const { return _parent; }
    const std::vector<std::unique_ptr<BattleText>>& Texts() const { return _texts; }
    std::size_t ActiveCount() const;
    // Texts shown since the HUD was made.
    long ShownCount() const { return _shownCount; }

private:
    BattleText* FreeText();
    float StackLift(engine::ui::Vec2 start, float halfWidth, BattleTextType type,
                    float uiOffsetY) const;

    std::vector<std::unique_ptr<BattleText>> _texts;
    engine::ui::Node* _parent = nullptr;
    const BattleWorldToUi* _mapping = nullptr;
    engine::Random* _random = nullptr;
    engine::SceneRef<BattleManager> _battle;
    bool _warnedFull = false;
    long _shownCount = 0;
};

}  // namespace VorlApp
