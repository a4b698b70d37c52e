#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "balancing/Balancing.h"

namespace VorlApp {

// The root file of the balancing data, in the data folder.
inline constexpr const char* kBalancingRootFile = "GrubbBalancing.json";
// Larger balancing files are refused unread: the shipped ones are some 20 kB each, and a file
// the loader reads whole must not be able to exhaust memory.
inline constexpr size_t kMaxBalancingFileBytes = 1u << 20;
// The most record files "Files" may list (the shipped data has nine).
inline constexpr size_t kMaxBalancingFiles = 32;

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
