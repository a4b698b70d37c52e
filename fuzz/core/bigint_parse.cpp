// Arbitrary bytes as the text form and as a saved number: nothing may crash, and whatever is
// accepted must come out normalised (its text must be printable too).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/BigInt.h"
#include "engine/Log.h"

namespace {

void Check(const VorlLib::BigInt& value) {
    if (!value.IsNormalized()) {
        std::abort();
    }
    std::string text = value.ToString();
    if (text.empty()) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Division by a read zero warns; keep the fuzzer's output to its findings.
    static const int quiet = engine::Log::Attach([](const engine::LogRecord&) {});
    (void)quiet;

    std::string_view text(reinterpret_cast<const char*>(data), size);

    if (std::optional<VorlLib::BigInt> parsed = VorlLib::BigInt::Parse(text)) {
        Check(*parsed);
    }

    nlohmann::ordered_json j = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!j.is_discarded()) {
        VorlLib::BigInt read = VorlLib::BigInt::one;
        std::string problem;
        if (VorlLib::ReadBigInt(j, read, problem)) {
            Check(read);
            // What was read survives the arithmetic the game does with it.
            Check(read + read);
            Check(read - VorlLib::BigInt::one);
            Check(read * read);
            Check(VorlLib::BigInt::one / read);
            Check(VorlLib::BigInt::Floor(read));
        } else if (problem.empty() || read != VorlLib::BigInt::one) {
            std::abort();
        }
    }
    return 0;
}
