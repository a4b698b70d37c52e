#include "core/RandomChoice.h"

namespace VorlLib {

int Random::DrawIndex(engine::Random& random, int count) {
    int index = random.Range(0, count);
    if (index < 0) {
        return 0;
    }
    return index >= count ? count - 1 : index;
}

}  // namespace VorlLib
