// Arbitrary bytes as one of the balancing files: the loader must report, never crash.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "balancing/BalancingLoader.h"
#include "engine/DataFolder.h"

namespace {

namespace fs = std::filesystem;

// The shipped data, copied to a scratch folder whose files the inputs replace in turn. A
// long run may outlive its folder (a sweep of the temporary folder): it is then made again.
const fs::path& Scratch() {
    static fs::path folder;
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error)) {
        folder = engine::MakeTemporaryFolder("brume-fuzz-balancing");
        for (const auto& entry : fs::directory_iterator(engine::ResourceFolder())) {
            if (entry.path().extension() == ".json") {
                fs::copy_file(entry.path(), folder / entry.path().filename(),
                              fs::copy_options::overwrite_existing);
            }
        }
    }
    return folder;
}

const char* const kFiles[] = {"GrubbBalancing.json", "Functions.json", "Economy.json", "Units.json",
                              "MergeSequences.json", "Stages.json",    "Talents.json", "Zap.json",
                              "Meta.json",           "Tutorials.json"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& dir = Scratch();
    // The first byte picks the file to replace, the rest is its content.
    size_t which = size > 0 ? data[0] % std::size(kFiles) : 0;
    fs::path target = dir / kFiles[which];
    fs::path original = engine::ResourceFolder() / kFiles[which];
    {
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        if (size > 1) {
            out.write(reinterpret_cast<const char*>(data + 1),
                      static_cast<std::streamsize>(size - 1));
        }
    }
    VorlApp::BalancingLoadResult result = VorlApp::LoadBalancing(dir);
    if (result.balancing != nullptr && !result.problems.empty()) {
        __builtin_trap();  // never half-loaded
    }
    std::error_code error;  // a folder swept away meanwhile is made again on the next input
    fs::copy_file(original, target, fs::copy_options::overwrite_existing, error);
    return 0;
}
