// Cost of BigInt's hot operations beside a plain (double mantissa, int64 exponent) pair doing
// the same work on the same operands. The battle and the merge grid run these every frame.
//
// Two operand streams: a narrow one (exponents 10 to 14, 4,096 values, kind to the branches)
// and a wide one, the "wide_" benchmarks: 100,000 pairs over the whole range of the economy
// (decimal exponents 0 to 3000) in three mixes, see WideOperands.
//
// At the end a table "benchmark, figure, baseline, ratio" compares the two (time per operation).
// The text benchmarks also count heap allocations per call ("allocs").

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../battle/AllocationCounter.h"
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

// How the two operands of a wide pair relate.
enum class Mix {
    Similar,    // decimal exponents within 2 of each other
    Different,  // decimal exponents at least 20 apart, the larger one first or second by a coin
    Coin,       // which operand is larger is a coin flip, decided at every level: the decimal
                // exponents are equal or neighbours, so exponent, mantissa and (rarely)
                // fraction each decide some pairs
};

// 100,000 pairs from a seeded generator: mantissas uniform in [1, 10), decimal exponents
// uniform in 0 .. 3000, related as the mix says.
struct WideOperands {
    static constexpr size_t kCount = 100000;
    static constexpr int kTopExponent = 3000;
    std::vector<BigInt> left, right;
    std::vector<Baseline> plainLeft, plainRight;
    std::vector<double> factors;

    explicit WideOperands(Mix mix) {
        engine::Random random(mix == Mix::Similar ? 31 : (mix == Mix::Different ? 37 : 41));
        auto unit = [&random] { return static_cast<double>(random.NextBits() >> 11) * 0x1p-53; };
        auto decimalExponent = [&random](int low, int high) {
            return random.Range(std::max(low, 0), std::min(high, kTopExponent) + 1);
        };
        for (size_t i = 0; i < kCount; ++i) {
            int first = decimalExponent(0, kTopExponent);
            int second = first;
            switch (mix) {
                case Mix::Similar:
                    second = decimalExponent(first - 2, first + 2);
                    break;
                case Mix::Different: {
                    // The larger one at 20 or more, so that a partner 20 below it exists.
                    first = decimalExponent(20, kTopExponent);
                    second = decimalExponent(0, first - 20);
                    if (random.Range(0, 2) == 1) {
                        std::swap(first, second);
                    }
                    break;
                }
                case Mix::Coin:
                    second = decimalExponent(first - 1, first + 1);
                    break;
            }
            Push(left, plainLeft, 1.0 + 9.0 * unit(), first);
            Push(right, plainRight, 1.0 + 9.0 * unit(), second);
            factors.push_back(random.Range(0.5f, 3.0f));
        }
    }

    // digits * 10^decimal as both number types, with the same mantissa and fraction digits.
    static void Push(std::vector<BigInt>& big, std::vector<Baseline>& plain, double digits,
                     int decimal) {
        static constexpr double kScale[] = {1.0, 10.0, 100.0};
        double scaled = digits * kScale[decimal % 3];
        int mantissa = static_cast<int>(scaled);
        int fraction = std::min(static_cast<int>((scaled - mantissa) * BigInt::s_precision),
                                BigInt::s_precision - 1);
        big.push_back(BigInt(mantissa, decimal / 3, fraction));
        plain.push_back({mantissa + fraction * 1e-9, decimal / 3});
    }
};

const WideOperands& Wide(Mix mix) {
    static const WideOperands similar(Mix::Similar);
    static const WideOperands different(Mix::Different);
    static const WideOperands coin(Mix::Coin);
    return mix == Mix::Similar ? similar : (mix == Mix::Different ? different : coin);
}

template <class Value, class Op>
void RunWide(benchmark::State& state, const std::vector<Value>& left,
             const std::vector<Value>& right, const std::vector<double>& factors, Op op) {
    size_t i = 0;
    for (auto _ : state) {
        auto result = op(left[i], right[i], factors[i]);
        benchmark::DoNotOptimize(result);
        i = i + 1 == WideOperands::kCount ? 0 : i + 1;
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

#define BRUME_BIGINT_WIDE(name, mix, bigExpr, plainExpr)             \
    void BigInt_wide_##name(benchmark::State& state) {               \
        const WideOperands& o = Wide(mix);                           \
        RunWide(state, o.left, o.right, o.factors,                   \
                [](const BigInt& a, const BigInt& b, double f) {     \
                    (void)f, (void)b;                                \
                    return bigExpr;                                  \
                });                                                  \
    }                                                                \
    void Baseline_wide_##name(benchmark::State& state) {             \
        const WideOperands& o = Wide(mix);                           \
        RunWide(state, o.plainLeft, o.plainRight, o.factors,         \
                [](const Baseline& a, const Baseline& b, double f) { \
                    (void)f, (void)b;                                \
                    return plainExpr;                                \
                });                                                  \
    }                                                                \
    BENCHMARK(BigInt_wide_##name);                                   \
    BENCHMARK(Baseline_wide_##name)

// Every arithmetic operation and the comparison on every mix of the wide stream.
#define BRUME_BIGINT_WIDE_MIXES(name, bigExpr, plainExpr)                    \
    BRUME_BIGINT_WIDE(name##_similar, Mix::Similar, bigExpr, plainExpr);     \
    BRUME_BIGINT_WIDE(name##_different, Mix::Different, bigExpr, plainExpr); \
    BRUME_BIGINT_WIDE(name##_coin, Mix::Coin, bigExpr, plainExpr)

BRUME_BIGINT_PAIR(add_same, SameMagnitude, a + b, Add(a, b));
BRUME_BIGINT_PAIR(add_mixed, MixedMagnitudes, a + b, Add(a, b));
BRUME_BIGINT_PAIR(subtract_mixed, MixedMagnitudes, a - b,
                  Add(a, Baseline{-b.mantissa, b.exponent}));
BRUME_BIGINT_PAIR(multiply, MixedMagnitudes, a* b, Multiply(a, b));
BRUME_BIGINT_PAIR(divide, MixedMagnitudes, a / b, Divide(a, b));
BRUME_BIGINT_PAIR(compare, MixedMagnitudes, a < b, Less(a, b));
BRUME_BIGINT_PAIR(multiply_double, MixedMagnitudes, a* f, MultiplyDouble(a, f));
BRUME_BIGINT_WIDE_MIXES(add, a + b, Add(a, b));
BRUME_BIGINT_WIDE_MIXES(subtract, a - b, Add(a, Baseline{-b.mantissa, b.exponent}));
BRUME_BIGINT_WIDE_MIXES(multiply, a* b, Multiply(a, b));
BRUME_BIGINT_WIDE_MIXES(divide, a / b, Divide(a, b));
BRUME_BIGINT_WIDE_MIXES(compare, a < b, Less(a, b));
BRUME_BIGINT_WIDE(multiply_double, Mix::Similar, a* f, MultiplyDouble(a, f));

// The text of a value, with the heap allocations one call makes: short texts fit the string
// itself, so the figure should be 0.
template <class Value, class Op>
void RunText(benchmark::State& state, const std::vector<Value>& values, Op op) {
    size_t i = 0;
    const long before = bench_support::g_allocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        std::string text = op(values[i]);
        benchmark::DoNotOptimize(text);
        i = (i + 1) & kMask;
    }
    const long allocations = bench_support::g_allocations.load(std::memory_order_relaxed) - before;
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations) /
                                                  static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations());
}

void BigInt_to_string(benchmark::State& state) {
    RunText(state, MixedMagnitudes().big, [](const BigInt& a) { return a.ToString(); });
}
void Baseline_to_string(benchmark::State& state) {
    RunText(state, MixedMagnitudes().plain, [](const Baseline& a) { return Text(a); });
}
BENCHMARK(BigInt_to_string);
BENCHMARK(Baseline_to_string);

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
        std::printf("\n%-28s %12s %12s %8s\n", "benchmark,", "figure (ns),", "baseline (ns),",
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
            std::printf("%-28s %12.2f, %12.2f, %8.2f\n", (op + ",").c_str(), time, baseline->second,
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
