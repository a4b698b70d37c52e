/*
 * Evaluates the tunable curves of the balancing data and turns their results into BigInt amounts.
 * A kind name from the data is looked up in kKinds to create the matching object with its default
 * parameters, and ReadFields then replaces those from JSON. After that, callers use Evaluate for a
 * raw double or one of the conversion helpers for an economy number. The helpers share one flag
 * per function, so a curve that leaves the finite range is logged once.
 */
#include "balancing/BalancingFunction.h"

#include <cmath>
#include <cstdint>

#include "balancing/JsonReader.h"
#include "engine/Log.h"

namespace VorlApp {

// A call with the wrong number of arguments for a kind ends up here and gives 0 silently, because
// ToBigInt warns only about non-finite values.
double BalancingFunction::Evaluate(double) const {
    return 0.0;
}
double BalancingFunction::Evaluate(double, double) const {
    return 0.0;
}

// With the defaults, a level 3 card after 2 purchases costs 10 * 2 + 10 * 4 * 1.1025 = 64.1. Level
// 1 with nothing bought costs exactly StartValue.
double BalancingFunctionCardCost::Evaluate(double cardLevel, double numCardsBought) const {
    return Addend * numCardsBought +
           StartValue * std::pow(2.0, cardLevel - 1.0) * std::pow(Scale, numCardsBought);
}

void BalancingFunctionCardCost::ReadFields(JsonReader& reader) {
    StartValue = reader.Double("StartValue");
    Addend = reader.Double("Addend");
    Scale = reader.Double("Scale");
}

namespace {
// Counts the steps above StartValue, so the first level costs StartValue whether levels start at 1
// or at 0.
double CostSteps(double x, bool is1Based) {
    return is1Based ? x - 1.0 : x;
}
}  // namespace

double BalancingFunctionCost::Evaluate(double x) const {
    return StartValue * std::pow(Base, CostSteps(x, Is1Based) * Scale);
}

// The argument multiplies the Scale field instead of replacing it. With the defaults, x = 2 and
// scale = 2 give 1.5^4 = 5.0625, and scale = 1 matches the one-argument form.
double BalancingFunctionCost::Evaluate(double x, double scale) const {
    return StartValue * std::pow(Base, Scale * (CostSteps(x, Is1Based) * scale));
}

void BalancingFunctionCost::ReadFields(JsonReader& reader) {
    StartValue = reader.Double("StartValue");
    Scale = reader.Double("Scale");
    Is1Based = reader.Bool("Is1Based");
}

double BalancingFunctionExponential::Evaluate(double exponent) const {
    return std::pow(Base, ExponentMultiplier * exponent + ExponentAddend) * Multiplier + Addend;
}

void BalancingFunctionExponential::ReadFields(JsonReader& reader) {
    Base = reader.Double("Base");
    Multiplier = reader.Double("Multiplier");
    Addend = reader.Double("Addend");
    ExponentMultiplier = reader.Double("ExponentMultiplier");
    ExponentAddend = reader.Double("ExponentAddend");
}

double BalancingFunctionLinear::Evaluate(double x) const {
    return (XMultiplier * x + XAddend) * Multiplier + Addend;
}

void BalancingFunctionLinear::ReadFields(JsonReader& reader) {
    Multiplier = reader.Double("Multiplier");
    Addend = reader.Double("Addend");
    XMultiplier = reader.Double("XMultiplier");
    XAddend = reader.Double("XAddend");
}

// Each step past 1 adds BaseValue * Multiplier: 10 and 0.5 give 10, 15 and 20 for x = 1, 2 and 3.
double BalancingFunctionLinearSimple::Evaluate(double x) const {
    return BaseValue * ((x - 1.0) * Multiplier + 1.0);
}

void BalancingFunctionLinearSimple::ReadFields(JsonReader& reader) {
    BaseValue = reader.Double("BaseValue");
    Multiplier = reader.Double("Multiplier");
}

// With the defaults, levels 1 and 2 give 0.1 and 0.19. The absolute value lets a negative Limit
// work with a positive Percentage: a Limit of -1 gives -0.1 and -0.19.
double BalancingFunctionPercentageLimit::Evaluate(double level) const {
    return Limit - Limit * std::pow(1.0 - Percentage / std::fabs(Limit), level);
}

void BalancingFunctionPercentageLimit::ReadFields(JsonReader& reader) {
    Percentage = reader.Double("Percentage");
    Limit = reader.Double("Limit");
    if (Limit == 0.0 && reader.IsValid()) {
        // The step divides by |Limit|: a zero limit would turn every value into NaN.
        reader.ReportAt("Limit", "found 0 (expected a finite number other than 0)");
    }
}

// std::pow returns NaN for a negative finite base with a fractional exponent, so BaseMultiplier *
// baseValue + BaseAddend has to stay at 0 or above unless Exponent is whole.
double BalancingFunctionPower::Evaluate(double baseValue) const {
    return std::pow(BaseMultiplier * baseValue + BaseAddend, Exponent) * Multiplier + Addend;
}

void BalancingFunctionPower::ReadFields(JsonReader& reader) {
    Exponent = reader.Double("Exponent");
    Multiplier = reader.Double("Multiplier");
    Addend = reader.Double("Addend");
    BaseMultiplier = reader.Double("BaseMultiplier");
    BaseAddend = reader.Double("BaseAddend");
}

// Stages compound but prestiges add up linearly. With the defaults, stage 3 after 2 prestiges
// gives 30 * 1.5 * (0.5 * 2 + 1) = 90.
double BalancingFunctionStageBoltsReward::Evaluate(double stageNumber, double prestigeCount) const {
    return StartValue * std::pow(StageBase, (stageNumber - 1.0) * Scale) *
           ((PrestigeFactor - 1.0) * prestigeCount + 1.0);
}

void BalancingFunctionStageBoltsReward::ReadFields(JsonReader& reader) {
    StageBase = reader.Double("StageBase");
    PrestigeFactor = reader.Double("PrestigeFactor");
    StartValue = reader.Double("StartValue");
    Scale = reader.Double("Scale");
}

double BalancingFunctionTalentSimple::Evaluate(double level) const {
    return StartValue + IncreasePerLevel * level;
}

void BalancingFunctionTalentSimple::ReadFields(JsonReader& reader) {
    StartValue = reader.Double("StartValue");
    IncreasePerLevel = reader.Double("IncreasePerLevel");
}

// Before the first milestone the product is 0, which would wipe out the talent, so it is raised to
// 1. With the defaults, level 25 and 2 milestones give (1 + 2.5) * 4 = 14.
double BalancingFunctionTalentWithMilestones::Evaluate(double level, double milestone) const {
    double multiplier = MilestoneMultiplier * milestone;
    if (!(multiplier >= 1.0)) {  // also catches NaN
        multiplier = 1.0;
    }
    double addend = MilestoneAddend * milestone;
    // Written as a negated comparison so that NaN also becomes 0.
    if (!(addend >= 0.0)) {
        addend = 0.0;
    }
    return (StartValue + IncreasePerLevel * level) * multiplier + addend;
}

void BalancingFunctionTalentWithMilestones::ReadFields(JsonReader& reader) {
    StartValue = reader.Double("StartValue");
    IncreasePerLevel = reader.Double("IncreasePerLevel");
    MilestoneMultiplier = reader.Double("MilestoneMultiplier");
    MilestoneAddend = reader.Double("MilestoneAddend");
}

namespace {

// Gives each kind a plain function with the same signature, so that its address fits in KindEntry.
template <class T>
std::unique_ptr<BalancingFunction> Make() {
    return std::make_unique<T>();
}

struct KindEntry {
    std::string_view name;
    std::unique_ptr<BalancingFunction> (*make)();
};

// A new kind needs a row here, or its name is rejected and missing from the list of names. The
// text is matched exactly against the kind name passed in.
constexpr KindEntry kKinds[] = {
    {"BalancingFunctionCardCost", &Make<BalancingFunctionCardCost>},
    {"BalancingFunctionCost", &Make<BalancingFunctionCost>},
    {"BalancingFunctionExponential", &Make<BalancingFunctionExponential>},
    {"BalancingFunctionLinear", &Make<BalancingFunctionLinear>},
    {"BalancingFunctionLinearSimple", &Make<BalancingFunctionLinearSimple>},
    {"BalancingFunctionPercentageLimit", &Make<BalancingFunctionPercentageLimit>},
    {"BalancingFunctionPower", &Make<BalancingFunctionPower>},
    {"BalancingFunctionStageBoltsReward", &Make<BalancingFunctionStageBoltsReward>},
    {"BalancingFunctionTalentSimple", &Make<BalancingFunctionTalentSimple>},
    {"BalancingFunctionTalentWithMilestones", &Make<BalancingFunctionTalentWithMilestones>},
};

}  // namespace

std::unique_ptr<BalancingFunction> MakeBalancingFunction(std::string_view kind) {
    for (const auto& entry : kKinds) {
        if (entry.name == kind) {
            return entry.make();
        }
    }
    return nullptr;
}

// The text is built on the first call and kept in a static, so the returned view stays valid after
// the function returns.
std::string_view BalancingFunctionKindNames() {
    static const std::string names = [] {
        std::string text;
        for (const auto& entry : kKinds) {
            if (!text.empty()) {
                text += ", ";
            }
            text += '"';
            text += entry.name;
            text += '"';
        }
        return text;
    }();
    return names;
}

VorlLib::BigInt ToBigInt(const BalancingFunction& function, double value) {
    // The order matters: the flag is set only once a value is non-finite, so finite results don't
    // use up the warning. The atomic exchange lets a single caller log even if several threads
    // arrive together.
    if (!std::isfinite(value) && !function.warnedNonFinite.exchange(true)) {
        engine::LogWarning("Balancing function '" + function.name + "' gave " +
                           (std::isnan(value)
                                ? "NaN, counted as 0"
                                : (value > 0 ? "infinity, counted as the largest number"
                                             : "minus infinity, counted as 0")));
    }
    return VorlLib::BigInt(value);
}

VorlLib::BigInt ExactBigInt(double value) {
    constexpr double kLastExactWhole = 9007199254740992.0;  // 2^53
    // NaN, negative numbers and fractions fail this test and take the ordinary conversion. The
    // upper bound also keeps the cast to int64_t in range.
    if (value >= 0.0 && value < kLastExactWhole && std::trunc(value) == value) {
        return VorlLib::BigInt::FromParts(static_cast<int64_t>(value), 0, 0);
    }
    return VorlLib::BigInt(value);
}

VorlLib::BigInt ToWholeBigInt(const BalancingFunction& function, double value) {
    // Checked before truncating because std::trunc leaves NaN and infinity unchanged, and
    // ExactBigInt would convert them without the warning. A finite 1416.9 becomes exactly 1416.
    if (!std::isfinite(value)) {
        return ToBigInt(function, value);
    }
    return ExactBigInt(std::trunc(value));
}

VorlLib::BigInt EvaluateToBigInt(const BalancingFunction& function, double x) {
    return ToBigInt(function, function.Evaluate(x));
}

VorlLib::BigInt EvaluateToBigInt(const BalancingFunction& function, double x, double y) {
    return ToBigInt(function, function.Evaluate(x, y));
}

}  // namespace VorlApp
