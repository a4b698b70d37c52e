#pragma once

#include <string_view>

namespace engine {

// The program version, "0.1.0".
std::string_view Version();

}  // namespace engine
