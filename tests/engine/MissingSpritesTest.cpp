/*
 * Feeds sprite commands with unknown names through MissingSprites and checks the filled boxes it
 * returns and the warnings it logs.
 */
#include "engine/MissingSprites.h"

#include <gtest/gtest.h>

#include "engine/Log.h"

namespace {

TEST(MissingSprites, AMissingSpriteIsDrawnAsItsBoxInItsTintAndToldOncePerName) {
    engine::LogCapture log;
    engine::MissingSprites missing("DrawListRenderer");
    engine::DrawList list;
    list.Sprite("coin", {10, 20, 30, 40}, engine::Color::FromHex(0xFFC000FF));
    list.Sprite("coin", {50, 20, 30, 40}, engine::Color::White());
    list.Sprite("gem", {0, 0, 8, 8}, engine::Color::White());
    // Three commands give three boxes but two warnings: the second coin is still drawn, in its own
    // place and tint, and only its repeated message is dropped.
    for (const engine::DrawCommand& sprite : list.Commands()) {
        const engine::DrawCommand box = missing.Box(sprite);
        EXPECT_EQ(box.kind, engine::DrawKind::FillRect);
        EXPECT_EQ(box.rect, sprite.rect);
        EXPECT_EQ(box.color, sprite.color);
    }
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
              (std::vector<std::string>{
                  "DrawListRenderer > no sprite named \"coin\"; drawing its box instead.",
                  "DrawListRenderer > no sprite named \"gem\"; drawing its box instead."}));
}

}  // namespace
