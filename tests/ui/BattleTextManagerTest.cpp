/*
 * Checks the floating numbers of the battle: which trigger and gradient each kind uses, where a
 * number appears, how it rises and fades, and what happens when many are in the air. The fixture
 * lays out a battle area on a canvas, maps world positions onto it, and gives the manager a random
 * source whose first draw is known. Tests show texts with ShowFor and move time on with Frame,
 * then read the nodes' rectangles or the canvas's draw list. Rectangles are current only after a
 * layout, so a test that reads them straight after ShowFor lays the canvas out itself.
 */
#include "ui/BattleTextManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/BattleManager.h"
#include "battle/CombatTestWorld.h"
#include "engine/DrawList.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextMeasurer.h"
#include "ui/BattleWorldToUi.h"
#include "ui/FancyText.h"

namespace VorlApp {
namespace {

using Type = BattleText::Type;
using Tint = BattleText::Tint;

constexpr float kFrame = 1.0f / 60.0f;

class BattleTexts : public ::testing::Test {
protected:
    void SetUp() override {
        canvas.SetScreenSize({540, 960});
        area = canvas.CreateChild<engine::ui::Node>("BattleArea");
        area->SetFixed({0, 0}, {0, 0}, {540, 420});
        texts.Build(*area);
        // The layout has to come before the mapping, which is given the area's world rectangle;
        // taken earlier, that would be the rectangle of a node not yet laid out.
        canvas.Layout();
        mapping.Set(area->WorldRect(), BattleSnapshot{});
        texts.SetCamera(&mapping);
    }
    // The layout comes last so that WorldRect shows this frame's positions. A step of 10 seconds
    // serves to clear the air between checks.
    void Frame(float seconds = kFrame) {
        texts.Update(seconds);
        texts.LateUpdate();
        canvas.Layout();
    }
    // Needs at least one text to exist, as front() of an empty list is undefined.
    const BattleText& Only() const { return *texts.Texts().front(); }

    // Stands before the manager, which is handed its address: members are built in this order and
    // destroyed in reverse, so the source and the canvas outlive the manager.
    engine::Random random{combat_test::kSeedFirstDrawZero};
    engine::ui::Canvas canvas;
    engine::ui::Node* area = nullptr;
    BattleWorldToUi mapping;
    BattleTextManager texts{&random};
};

TEST(BattleTextKinds, KeepTheirNumbersTriggersAndGradients) {
    struct TypeCase {
        Type type;
        int number;
        const char* trigger;
    };
    // The numbers are written out by hand, so inserting or reordering a kind fails here.
    const TypeCase types[] = {{Type::Alert, 0, "Alert"},     {Type::Hit, 1, "Hit"},
                              {Type::Crit, 2, "Crit"},       {Type::OverTime, 3, "OverTime"},
                              {Type::Collect, 4, "Collect"}, {Type::Zap, 5, "Zap"}};
    for (const TypeCase& c : types) {
        EXPECT_EQ(static_cast<int>(c.type), c.number) << c.trigger;
        EXPECT_STREQ(BattleText::TriggerOf(c.type), c.trigger);
        // The battle's record of a shown text speaks the same numbers.
        EXPECT_EQ(static_cast<int>(BattleManager::BattleText::Type(c.number)), c.number);
    }
    BattleTextManager texts;
    struct TintCase {
        Tint tint;
        int number;
        const engine::ColorGradient* gradient;
    };
    const TintCase tints[] = {
        {Tint::Physical, 0, &texts.physicalColor}, {Tint::Fire, 1, &texts.fireColor},
        {Tint::Poison, 2, &texts.poisonColor},     {Tint::HurtHero, 3, &texts.hurtHeroColor},
        {Tint::Heal, 4, &texts.healColor},         {Tint::Gold, 5, &texts.goldColor},
        {Tint::Ice, 6, &texts.iceColor},           {Tint::Zap, 7, &texts.zapColor},
    };
    for (const TintCase& c : tints) {
        EXPECT_EQ(static_cast<int>(c.tint), c.number);
        // Addresses are compared, not colours, so two tints with equal gradients still cannot be
        // swapped unnoticed.
        EXPECT_EQ(&texts.GradientOf(c.tint), c.gradient) << c.number;
    }
    // The elements hit in their own colours; lightning is the Zap's.
    EXPECT_EQ(BattleManager::DamageTypeToTint(VorlLib::Element::Lightning), Tint::Zap);
    EXPECT_EQ(BattleManager::DamageTypeToTint(VorlLib::Element::Heal), Tint::Heal);
    EXPECT_EQ(BattleManager::DamageTypeToTint(VorlLib::Element::Ice), Tint::Ice);
}

TEST_F(BattleTexts, ATextStaysWhereItWasShownRisesFadesAndIsReused) {
    const engine::Vector3 at{9.0f, 0.0f, 0.0f};
    texts.ShowFor(Type::Hit, Tint::Fire, "25", nullptr, at);
    ASSERT_EQ(texts.Texts().size(), 1u);
    const BattleText& text = Only();
    ASSERT_TRUE(text.IsActive());
    EXPECT_EQ(text.Text()->text, "25");
    EXPECT_EQ(text.Text()->style.gradient, texts.fireColor);
    // The first draw is 0: the text moves by -randomUiOffset.
    const engine::ui::Vec2 start = mapping.WorldToUi(at + texts.fixedWorldOffset);
    canvas.Layout();
    const engine::ui::Rect first = text.Text()->WorldRect();
    EXPECT_NEAR(first.Center().x, start.x - texts.randomUiOffset.x, 0.01f);
    // The number's bottom edge, not its centre, sits on the mapped height.
    EXPECT_NEAR(first.Bottom(), start.y, 0.01f);

    // It rises at a steady speed, shows fully, then fades over the end of its life.
    const BattleText::Clip& clip = BattleText::ClipOf(Type::Hit);
    float lastY = first.y;
    float lastAlpha = 1.0f;
    int frames = 0;
    // 600 frames are 10 seconds, so a text that never ends fails the checks below instead of
    // hanging the test.
    while (text.IsActive() && frames < 600) {
        Frame();
        ++frames;
        if (!text.IsActive()) {
            break;
        }
        // y grows downwards, so a rising text has a smaller y each frame.
        EXPECT_LT(text.Text()->WorldRect().y, lastY);
        EXPECT_LE(text.Text()->alpha, lastAlpha);
        lastY = text.Text()->WorldRect().y;
        lastAlpha = text.Text()->alpha;
        // With a clip of 1 second and a fade share of 0.25, for example, alpha would have to stay
        // 1 until 0.75 seconds.
        if (text.Age() < clip.seconds * (1.0f - clip.fadeShare)) {
            EXPECT_FLOAT_EQ(text.Text()->alpha, 1.0f);
        }
    }
    EXPECT_FALSE(text.IsActive());
    // Its life in frames, give or take the frame that ends it.
    EXPECT_NEAR(frames, clip.seconds / kFrame, 1.5f);
    // The last alpha seen alive has to be close to 0, so the text does not vanish while still
    // readable.
    EXPECT_LT(lastAlpha, 0.1f);

    // The free text serves the next number.
    texts.ShowFor(Type::Collect, Tint::Gold, "+40", nullptr, at);
    EXPECT_EQ(texts.Texts().size(), 1u);
    EXPECT_TRUE(Only().IsActive());
    EXPECT_EQ(Only().Text()->text, "+40");
    EXPECT_EQ(Only().Text()->style.gradient, texts.goldColor);
}

TEST_F(BattleTexts, RandomOffsetsSpanTheSettingBothWays) {
    struct Case {
        uint64_t seed;
        float share;  // 2r - 1
    };
    // A draw r becomes the share 2r - 1: 0 gives -1 and 1 gives +1, the two ends of the offset's
    // range.
    const Case cases[] = {{combat_test::kSeedFirstDrawZero, -1.0f},
                          {combat_test::kSeedFirstDrawOne, 1.0f}};
    for (const Case& c : cases) {
        engine::Random seeded{c.seed};
        texts.SetRandom(&seeded);
        texts.ShowFor(Type::Hit, Tint::Physical, "7", nullptr, {5.0f, 0.0f, 0.0f});
        canvas.Layout();
        const BattleText* shown = nullptr;
        for (const auto& t : texts.Texts()) {
            // An age of 0 picks the text shown just now, since no frame has run after it.
            if (t->IsActive() && t->Age() == 0.0f) {
                shown = t.get();
            }
        }
        ASSERT_NE(shown, nullptr);
        const float x = mapping.WorldToUi(engine::Vector3{5, 0, 0} + texts.fixedWorldOffset).x;
        EXPECT_NEAR(shown->Text()->WorldRect().Center().x, x + c.share * texts.randomUiOffset.x,
                    0.01f)
            << c.seed;
        // The seeded source dies with this pass of the loop, so the manager must go back to the
        // fixture's own before that.
        texts.SetRandom(&random);
        Frame(10.0f);
    }
}

// Bursts of hits on Bots side by side once drew "2525": numbers over each other. Now no two
// drawn numbers ever cross, from the moment they appear to the moment they go, however the hits
// come: checked on the draw list, each number's glyphs measured as the headless game measures
// them.
TEST_F(BattleTexts, NumbersNeverOverprint) {
    // A source of its own with a fixed seed decides the hits, apart from the one the manager draws
    // its offsets from.
    engine::Random hits{99};
    const int bots[] = {1, 2, 3};
    // The first two Bots stand 0.6 apart, close enough for their numbers to compete for room; the
    // third is far off on the other side.
    const engine::Vector3 places[] = {{9.0f, 0.0f, 0.0f}, {9.6f, 0.0f, 0.6f}, {-9.0f, 0, 0}};
    const Type kinds[] = {Type::Hit, Type::Crit, Type::OverTime, Type::Zap, Type::Collect};
    const char* numbers[] = {"25", "1.2k", "7", "+318", "44.5M"};
    const engine::FixedAdvanceTextMeasurer measurer;
    int shown = 0;
    size_t mostInAir = 0;
    for (int frame = 0; frame < 240; ++frame) {
        // Up to three numbers a frame, of every kind, on the three Bots.
        const int count = hits.Range(0, 4);
        for (int i = 0; i < count; ++i) {
            const int bot = hits.Range(0, 3);
            texts.ShowFor(kinds[hits.Range(0, 5)], Tint::Physical, numbers[hits.Range(0, 5)],
                          &bots[bot], places[bot]);
            ++shown;
        }
        Frame();
        mostInAir = std::max(mostInAir, texts.ActiveCount());
        engine::DrawList list;
        canvas.Draw(list);
        // The numbers themselves (their rims carry no gradient), as the glyphs' boxes.
        std::vector<engine::ui::Rect> glyphs;
        for (const auto& c : list.Commands()) {
            if (c.kind != engine::DrawKind::Text || !c.gradient.has_value()) {
                continue;
            }
            const engine::ui::Vec2 size = measurer.Measure(c.text, c.fontSize, c.weight);
            glyphs.push_back({c.rect.Center().x - size.x * 0.5f,
                              c.rect.Center().y - c.fontSize * 0.5f, size.x, c.fontSize});
        }
        // One box for each active text; with fewer, an overlap could go unseen.
        ASSERT_EQ(glyphs.size(), texts.ActiveCount());
        for (size_t a = 0; a < glyphs.size(); ++a) {
            for (size_t b = a + 1; b < glyphs.size(); ++b) {
                const engine::ui::Rect& ra = glyphs[a];
                const engine::ui::Rect& rb = glyphs[b];
                // Boxes cross only if they overlap on both axes by more than half a unit: x spans
                // 0 to 20 and 19.6 to 40 still pass, as 19.6 is not below 19.5.
                const bool cross = ra.x < rb.Right() - 0.5f && rb.x < ra.Right() - 0.5f &&
                                   ra.y < rb.Bottom() - 0.5f && rb.y < ra.Bottom() - 0.5f;
                ASSERT_FALSE(cross) << "frame " << frame << ": " << ra.x << "," << ra.y << " "
                                    << ra.width << "x" << ra.height << " and " << rb.x << ","
                                    << rb.y << " " << rb.width << "x" << rb.height;
            }
        }
    }
    // Counts of 0 to 3 average 1.5 a frame, about 360 numbers in 240 frames. Both limits make sure
    // the air was really crowded, or the check above would prove little.
    EXPECT_GT(shown, 200);
    EXPECT_GT(mostInAir, 20u);
    // A number where nothing else is in the air starts at its own spot.
    Frame(10.0f);
    texts.ShowFor(Type::Hit, Tint::Physical, "3", &bots[0], places[0]);
    for (const auto& t : texts.Texts()) {
        if (t->IsActive()) {
            EXPECT_NEAR(t->Height(), 0.0f, 1e-3f);
        }
    }
}

TEST_F(BattleTexts, MoreTextsThanThePoolKeepsGiveWayOldestFirstWithOneWarning) {
    engine::LogCapture log;
    for (size_t i = 0; i < BattleTextManager::kMaxTexts + 10; ++i) {
        texts.ShowFor(Type::Hit, Tint::Physical, std::to_string(i), nullptr, {9, 0, 0});
        // Steps of a millisecond hardly age the texts, so the pool fills up instead of reusing
        // finished ones.
        Frame(0.001f);
    }
    EXPECT_EQ(texts.Texts().size(), BattleTextManager::kMaxTexts);
    // Ten texts go past the limit, yet the warning comes once, not ten times.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    bool newest = false;
    for (const auto& t : texts.Texts()) {
        // The loop counts from 0, so the last text shown reads kMaxTexts + 9.
        newest |=
            t->IsActive() && t->Text()->text == std::to_string(BattleTextManager::kMaxTexts + 9);
    }
    EXPECT_TRUE(newest);
}

}  // namespace
}  // namespace VorlApp
