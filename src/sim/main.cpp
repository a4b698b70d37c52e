#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "balancing/DataCheck.h"
#include "engine/DataFolder.h"
#include "engine/Version.h"
#include "sim/SimOptions.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    brume_sim::SimOptionsResult parsed = brume_sim::ParseSimOptions(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "brume-sim: %s\n%s", parsed.error.c_str(), brume_sim::kSimUsage);
        return 2;
    }
    const brume_sim::SimOptions& options = parsed.options;
    switch (options.mode) {
        case brume_sim::SimOptions::Mode::Help:
            std::fputs(brume_sim::kSimUsage, stdout);
            return 0;
        case brume_sim::SimOptions::Mode::Version:
            std::printf("brume-sim %.*s\n", static_cast<int>(engine::Version().size()),
                        engine::Version().data());
            return 0;
        case brume_sim::SimOptions::Mode::CheckData:
            return VorlApp::RunDataCheck(options.checkDataDir.value_or(engine::ResourceFolder()),
                                         std::cout);
        case brume_sim::SimOptions::Mode::Notifications:
        case brume_sim::SimOptions::Mode::Play:
            break;
    }
    std::fprintf(stderr, "brume-sim: this build cannot play yet; see --help\n");
    return 1;
}
