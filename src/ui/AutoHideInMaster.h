#pragma once

#include <memory>

#include "ui/AutoHide.h"

namespace VorlApp {

// The same switch for objects of the main scene that are seen only while it is put together.
class AutoHideInMaster : public AutoHide {
public:
    AutoHideInMaster() = default;
    AutoHideInMaster(const AutoHideInMaster& other) = default;
    std::unique_ptr<engine::Component> Clone() const override;
};

}  // namespace VorlApp
