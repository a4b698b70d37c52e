#include "ui/LoadingCoverView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/DrawList.h"

namespace VorlApp {
namespace {

// The cover over a 540 x 960 screen: what it draws at a given coverage.
struct Drawn {
    int commands = 0;
    std::vector<std::string> texts;
};

Drawn DrawCover(float coverage) {
    engine::DrawList list;
    LoadingCoverView::Draw(list, {0, 0, 540, 960}, coverage, 1.25f);
    Drawn drawn;
    drawn.commands = static_cast<int>(list.Commands().size());
    for (const auto& c : list.Commands()) {
        if (c.kind == engine::DrawKind::Text) {
            drawn.texts.push_back(c.text);
        }
    }
    return drawn;
}

// While the cover comes in or goes, only its veil fades over the game: the game's name, the
// Jelly and "Loading" are not drawn half-transparent over the grid. They show once the cover
// is fully up, and nothing at all is drawn without a cover.
TEST(LoadingCoverView, TheNameAndTheJellyShowOnlyOnTheFullCover) {
    const Drawn none = DrawCover(0.0f);
    EXPECT_EQ(none.commands, 0);
    const Drawn full = DrawCover(1.0f);
    ASSERT_EQ(full.texts.size(), 2u);
    EXPECT_EQ(full.texts[0], "Brume");
    EXPECT_EQ(full.texts[1].rfind("Loading", 0), 0u);
    EXPECT_GT(full.commands, 3) << "the veil, the Jelly and the two texts";
    EXPECT_EQ(DrawCover(LoadingCoverView::kShown).commands, full.commands);
    for (const float coverage : {0.05f, 0.5f, 0.93f, 0.998f}) {
        SCOPED_TRACE(coverage);
        const Drawn fading = DrawCover(coverage);
        EXPECT_TRUE(fading.texts.empty());
        EXPECT_EQ(fading.commands, 1) << "the veil only";
    }
}

}  // namespace
}  // namespace VorlApp
