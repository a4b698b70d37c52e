/*
 * Draws one seed per call and restarts the listed effects with it, skipping references that are
 * empty.
 */
#include "presentation/VFX_SetParticleRandomSeed.h"

#include "engine/Random.h"

namespace VorlApp {

void VFX_SetParticleRandomSeed::Reseed() {
    // Kept between calls, so repeated reseeding moves along one sequence instead of drawing the
    // same seed again.
    static engine::Random fallback(0x73656564ull);
    engine::Random& source = random != nullptr ? *random : fallback;
    _seed = static_cast<uint32_t>(source.Range(0, 1000000));
    for (engine::SceneRef<VfxController>& ref : particles) {
        if (VfxController* effect = ref.Get()) {
            effect->Stop(VfxController::StopBehavior::StopEmittingAndClear);
            effect->SetSeed(_seed);
            effect->Play();
        }
    }
}

}  // namespace VorlApp
