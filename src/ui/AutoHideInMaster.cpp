/*
 * Overrides Clone so that copies keep the derived type.
 */
#include "ui/AutoHideInMaster.h"

namespace VorlApp {

std::unique_ptr<engine::Component> AutoHideInMaster::Clone() const {
    return std::make_unique<AutoHideInMaster>(*this);
}

}  // namespace VorlApp
