/*
 * Turns a sprite command into a filled box, keeping its other fields, and remembers the names
 * already warned about.
 */
#include "engine/MissingSprites.h"

#include "engine/Log.h"

namespace engine {

DrawCommand MissingSprites::Box(const DrawCommand& sprite) {
    if (_told.insert(sprite.name).second) {
        LogWarning(_renderer + " > no sprite named \"" + sprite.name +
                   "\"; drawing its box instead.");
    }
    DrawCommand box = sprite;
    box.kind = DrawKind::FillRect;
    return box;
}

}  // namespace engine
