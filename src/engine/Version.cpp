/*
 * Gives callers the program's version text from one place, BRUME_VERSION.
 */
#include "engine/Version.h"

namespace engine {

std::string_view Version() {
    return BRUME_VERSION;
}

}  // namespace engine
