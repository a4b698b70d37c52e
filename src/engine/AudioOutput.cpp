/*
 * Builds the single shared silent output on the first call to Instance.
 */
#include "engine/AudioOutput.h"

namespace engine {

SilentAudioOutput& SilentAudioOutput::Instance() {
    static SilentAudioOutput silent;
    return silent;
}

}  // namespace engine
