#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "balancing/Balancing.h"

namespace VorlApp {

// The root file of the balancing data, in the data folder.
inline constexpr const char* kBalancingRootFile = "GrubbBalancing.json";

struct BalancingLoadResult {
    // Null whenever `problems` is not empty: the game never runs on half-valid data.
    std::unique_ptr<Balancing> balancing;
    // Every problem found, each "<file>: <JSON path>: <what is wrong> (expected ...)".
    std::vector<std::string> problems;
};

// Reads "GrubbBalancing.json" of `dataDir` and every file it names. The root file holds
// "Files" (the record files, relative to the folder) and "Balancing" (the root record: each
// field names an asset). A record file holds, per record type, a list of named assets;
// assets refer to each other by name. Everything is validated and every problem reported.
BalancingLoadResult LoadBalancing(const std::filesystem::path& dataDir);

}  // namespace VorlApp
