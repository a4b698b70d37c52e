#include <cstdio>
#include <string_view>

#include "engine/Version.h"

namespace {
constexpr const char* kUsage =
    "usage: brume-sim [options]\n"
    "  --help       show this help\n"
    "  --version    print the version\n";
}

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("brume-sim %.*s\n", static_cast<int>(engine::Version().size()),
                        engine::Version().data());
            return 0;
        }
        std::fprintf(stderr, "brume-sim: unknown option '%s'\n%s", argv[i], kUsage);
        return 2;
    }
    std::fputs(kUsage, stdout);
    return 0;
}
