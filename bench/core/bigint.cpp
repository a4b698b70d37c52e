// Cost of BigInt's hot operations beside a plain (double mantissa, int64 exponent) pair doing
// the same work on the same operands. The battle and the merge grid run these every frame.
//
// At the end a table "benchmark, figure, baseline, ratio" compares the two (time per operation).

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/BigInt.h"
#include "core/BigIntegerFormat.h"
#include "engine/Random.h"

namespace {

using VorlLib::BigInt;

// The simplest big number: value = mantissa * 1000^exponent with 1 <= mantissa < 1000.
struct Baseline {
    double mantissa;
    int64_t exponent;
};

constexpr double kPowers[] = {1.0, 1e-3, 1e-6, 1e-9};

Baseline Renormalise(double m, int64_t e) {
    if (m >= 1000.0) {
        m *= 1e-3;
        ++e;
    } else if (m < 1.0 && e > 0) {
        m *= 1000.0;
        --e;
    }
    return {m, e};
}

Baseline Add(const Baseline& a, const Baseline& b) {
    const Baseline& high = a.exponent >= b.exponent ? a : b;
    const Baseline& low = a.exponent >= b.exponent ? b : a;
    int64_t steps = high.exponent - low.exponent;
    if (steps > 3) {
        return high;
    }
    return Renormalise(high.mantissa + low.mantissa * kPowers[steps], high.exponent);
}

Baseline Multiply(const Baseline& a, const Baseline& b) {
    return Renormalise(a.mantissa * b.mantissa, a.exponent + b.exponent);
}

Baseline Divide(const Baseline& a, const Baseline& b) {
    Baseline q = Renormalise(a.mantissa / b.mantissa, a.exponent - b.exponent);
    return q.exponent < 0 ? Baseline{0.0, 0} : q;
}

Baseline MultiplyDouble(const Baseline& a, double factor) {
    double m = a.mantissa * factor;
    int64_t e = a.exponent;
    while (m >= 1000.0) {
        m *= 1e-3;
        ++e;
    }
    return {m, e};
}

bool Less(const Baseline& a, const Baseline& b) {
    return a.exponent != b.exponent ? a.exponent < b.exponent : a.mantissa < b.mantissa;
}

std::string Text(const Baseline& a) {
    char digits[32];
    int precision = a.exponent == 0 || a.mantissa >= 100.0 ? 0 : (a.mantissa >= 10.0 ? 1 : 2);
    auto end = std::to_chars(digits, digits + sizeof digits, a.mantissa, std::chars_format::fixed,
                             precision)
                   .ptr;
    std::string text(digits, end);
    text.append(VorlLib::BigIntegerFormat::Suffix(a.exponent));
    return text;
}

// One operand stream for both sides, so both see the same magnitudes and branches.
struct Operands {
    static constexpr size_t kCount = 4096;
    std::vector<BigInt> big;
    std::vector<Baseline> plain;
    std::vector<double> factors;

    // exponentSpread: how far apart neighbouring operands' exponents may be.
    explicit Operands(int exponentSpread) {
        engine::Random random(17);
        for (size_t i = 0; i < kCount; ++i) {
            int exponent = 10 + random.Range(0, exponentSpread + 1);
            int mantissa = random.Range(1, 1000);
            int fraction = random.Range(0, BigInt::s_precision);
            BigInt value(mantissa, exponent, fraction);
            big.push_back(value);
            plain.push_back({mantissa + fraction * 1e-9, exponent});
            factors.push_back(random.Range(0.5f, 3.0f));
        }
    }
};

const Operands& SameMagnitude() {
    static const Operands operands(0);
    return operands;
}

const Operands& MixedMagnitudes() {
    static const Operands operands(4);
    return operands;
}

constexpr size_t kMask = Operands::kCount - 1;

template <class Op>
void RunBig(benchmark::State& state, const Operands& o, Op op) {
    size_t i = 0;
    for (auto _ : state) {
        auto result = op(o.big[i], o.big[(i + 1) & kMask], o.factors[i]);
        benchmark::DoNotOptimize(result);
        i = (i + 1) & kMask;
    }
    state.SetItemsProcessed(state.iterations());
}

template <class Op>
void RunPlain(benchmark::State& state, const Operands& o, Op op) {
    size_t i = 0;
    for (auto _ : state) {
        auto result = op(o.plain[i], o.plain[(i + 1) & kMask], o.factors[i]);
        benchmark::DoNotOptimize(result);
        i = (i + 1) & kMask;
    }
    state.SetItemsProcessed(state.iterations());
}

#define BRUME_BIGINT_PAIR(name, operands, bigExpr, plainExpr)                            \
    void BigInt_##name(benchmark::State& state) {                                        \
        RunBig(state, operands(), [](const BigInt& a, const BigInt& b, double f) {       \
            (void)f, (void)b;                                                            \
            return bigExpr;                                                              \
        });                                                                              \
    }                                                                                    \
    void Baseline_##name(benchmark::State& state) {                                      \
        RunPlain(state, operands(), [](const Baseline& a, const Baseline& b, double f) { \
            (void)f, (void)b;                                                            \
            return plainExpr;                                                            \
        });                                                                              \
    }                                                                                    \
    BENCHMARK(BigInt_##name);                                                            \
    BENCHMARK(Baseline_##name)

BRUME_BIGINT_PAIR(add_same, SameMagnitude, a + b, Add(a, b));
BRUME_BIGINT_PAIR(add_mixed, MixedMagnitudes, a + b, Add(a, b));
BRUME_BIGINT_PAIR(subtract_mixed, MixedMagnitudes, a - b,
                  Add(a, Baseline{-b.mantissa, b.exponent}));
BRUME_BIGINT_PAIR(multiply, MixedMagnitudes, a* b, Multiply(a, b));
BRUME_BIGINT_PAIR(divide, MixedMagnitudes, a / b, Divide(a, b));
BRUME_BIGINT_PAIR(compare, MixedMagnitudes, a < b, Less(a, b));
BRUME_BIGINT_PAIR(multiply_double, MixedMagnitudes, a* f, MultiplyDouble(a, f));
BRUME_BIGINT_PAIR(to_string, MixedMagnitudes, a.ToString(), Text(a));

// Prints the usual console output, then the side-by-side table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With --benchmark_repetitions the median stands for the benchmark; otherwise its
        // single run does.
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                _times[name] = run.GetAdjustedRealTime();
                _fromMedian[name] = true;
            } else if (run.run_type == Run::RT_Iteration && !_fromMedian[name]) {
                _times[name] = run.GetAdjustedRealTime();
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-18s %12s %12s %8s\n", "benchmark,", "figure (ns),", "baseline (ns),",
                    "ratio");
        for (const auto& [name, time] : _times) {
            if (name.rfind("BigInt_", 0) != 0) {
                continue;
            }
            std::string op = name.substr(7);
            auto baseline = _times.find("Baseline_" + op);
            if (baseline == _times.end()) {
                continue;
            }
            std::printf("%-18s %12.2f, %12.2f, %8.2f\n", (op + ",").c_str(), time, baseline->second,
                        time / baseline->second);
        }
    }

private:
    std::map<std::string, double> _times;
    std::map<std::string, bool> _fromMedian;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
