/*
 * Checks the flat quad that a ground blob builds from its material, width and depth. Each case
 * fills in a component on a template, instantiates that under a unit object and inspects the copy,
 * which has a renderer only when a material is named.
 */
#include "battle/GroundBlob.h"

#include <gtest/gtest.h>

#include "engine/SceneManager.h"
#include "engine/SceneObject.h"

namespace VorlApp {
namespace {

TEST(GroundBlob, AMaterialMakesOneFlatQuadOverTheGroundNoMaterialNothing) {
    const struct {
        const char* material;
        float width;
        float depth;
        bool made;
    } cases[] = {{"GroundBlob", 2.0f, 1.0f, true},
                 {"GroundBlob", 1.0f, 3.0f, true},
                 {"", 2.0f, 2.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.material);
        engine::SceneManager scenes;
        engine::SceneObject* unit = scenes.CreateObject("Unit");
        // Set before it wakes, as a template's copy would be.
        auto stored = engine::SceneObject::CreateTemplate("Blob");
        auto* blob = stored->AddComponent<GroundBlob>();
        blob->Material = c.material;
        blob->Width = c.width;
        blob->Depth = c.depth;
        // The checks read the instantiated copy, so they also show that the three settings came
        // across from the template.
        auto* made = scenes.Instantiate(*stored, unit)->GetComponent<GroundBlob>();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->HasRenderer(), c.made);
        if (!c.made) {
            continue;
        }
        // The quad is centred on its object, so a width of 2 and a depth of 1 put the corners at x
        // = ±1 and z = ±0.5.
        const float w = c.width * 0.5f;
        const float d = c.depth * 0.5f;
        const engine::Vector3 corners[] = {
            {w, 0.01f, d}, {-w, 0.01f, d}, {-w, 0.01f, -d}, {w, 0.01f, -d}};
        const engine::Vector2 uvs[] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(made->Vertices()[static_cast<size_t>(i)], corners[i]) << i;
            EXPECT_EQ(made->Uvs()[static_cast<size_t>(i)], uvs[i]) << i;
            EXPECT_EQ(made->Normals()[static_cast<size_t>(i)], (engine::Vector3{0, 0, -1}));
        }
        // Two triangles covering the quad, every corner used.
        int used[4] = {0, 0, 0, 0};
        for (int index : made->Triangles()) {
            // The range is asserted before the index is used, because a bad one would write
            // outside the four counters.
            ASSERT_GE(index, 0);
            ASSERT_LT(index, 4);
            ++used[index];
        }
        for (int n : used) {
            EXPECT_GE(n, 1);
        }
    }
}

}  // namespace
}  // namespace VorlApp
