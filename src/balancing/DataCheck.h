#pragma once

#include <filesystem>
#include <ostream>

namespace VorlApp {

// Loads the balancing data of `dataDir` and prints every problem, or "balancing data OK"
// followed by the number of records of each type. Returns 0 when the data loads, else 1.
int RunDataCheck(const std::filesystem::path& dataDir, std::ostream& out);

}  // namespace VorlApp
