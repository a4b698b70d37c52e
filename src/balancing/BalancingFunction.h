#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "core/BigInt.h"

namespace VorlApp {

class JsonReader;

// A small tunable formula: the data decides whether a cost grows linearly, exponentially or
// towards a limit. Every function is a named asset of the balancing data and is never changed
// at run time. Each kind defines one of the two evaluations (the cost kind both); the other one
// gives 0.
class BalancingFunction {
public:
    virtual ~BalancingFunction() = default;

    virtual double Evaluate(double x) const;
    virtual double Evaluate(double x, double y) const;

    // Name of the kind as the data writes it, "BalancingFunctionCardCost".
    virtual std::string_view Kind() const = 0;
    // Reads this kind's parameters; every parameter must be present.
    virtual void ReadFields(JsonReader& reader) = 0;

    // The asset's name, used in warnings so the curve at fault can be found in the data.
    std::string name;

    // Whether the non-finite warning of EvaluateToBigInt has been logged for this function.
    // Formulas are evaluated every frame; one line per function is enough to find the fault.
    mutable std::atomic<bool> warnedNonFinite{false};
};

// Builds the function of a kind with the parameters a new asset holds, or null for a name that
// is no kind.
std::unique_ptr<BalancingFunction> MakeBalancingFunction(std::string_view kind);
// The names of all kinds, comma separated, for error messages.
std::string_view BalancingFunctionKindNames();

// Turns a formula result into an economy number. NaN becomes zero and +infinity the largest
// value (so a runaway curve never hands out a wrapped or random amount); either logs one
// warning per function naming it.
VorlLib::BigInt ToBigInt(const BalancingFunction& function, double value);
// A whole number as an economy number, exactly: BigInt(double) divides by 1000^e in double
// and can land a billionth short (1416 would become 1415.999999999). Exact for whole values
// up to 2^53, where doubles stop holding every whole number; anything else is BigInt(double).
VorlLib::BigInt ExactBigInt(double value);
// A formula result truncated toward zero to a whole number (ExactBigInt); NaN and infinity as
// ToBigInt, with its warning.
VorlLib::BigInt ToWholeBigInt(const BalancingFunction& function, double value);
// Evaluate(x) or Evaluate(x, y) of the function converted with ToBigInt.
VorlLib::BigInt EvaluateToBigInt(const BalancingFunction& function, double x);
VorlLib::BigInt EvaluateToBigInt(const BalancingFunction& function, double x, double y);

class BalancingFunctionCardCost final : public BalancingFunction {
public:
    double StartValue = 10;
    double Addend = 10;
    double Scale = 1.05;

    // Each level doubles the base cost; every card bought before adds Addend and multiplies
    // by Scale.
    using BalancingFunction::Evaluate;
    double Evaluate(double cardLevel, double numCardsBought) const override;
    std::string_view Kind() const override { return "BalancingFunctionCardCost"; }
    void ReadFields(JsonReader& reader) override;
};

class BalancingFunctionCost final : public BalancingFunction {
public:
    // Growth per step; fixed, not part of the data.
    static constexpr double Base = 1.5;
    double StartValue = 1;
    double Scale = 1;
    bool Is1Based = false;

    double Evaluate(double x) const override;
    // The second argument stretches the exponent.
    double Evaluate(double x, double scale) const override;
    std::string_view Kind() const override { return "BalancingFunctionCost"; }
    void ReadFields(JsonReader& reader) override;
};

class BalancingFunctionExponential final : public BalancingFunction {
public:
    double Base = 2;
    double Multiplier = 1;
    double Addend = 0;
    double ExponentMultiplier = 1;
    double ExponentAddend = 0;

    using BalancingFunction::Evaluate;
    double Evaluate(double exponent) const override;
    std::string_view Kind() const override { return "BalancingFunctionExponential"; }
    void ReadFields(JsonReader& reader) override;
};

class BalancingFunctionLinear final : public BalancingFunction {
public:
    double Multiplier = 1;
    double Addend = 0;
    double XMultiplier = 1;
    double XAddend = 0;

    using BalancingFunction::Evaluate;
    double Evaluate(double x) const override;
    std::string_view Kind() const override { return "BalancingFunctionLinear"; }
    void ReadFields(JsonReader& reader) override;
};

class BalancingFunctionLinearSimple final : public BalancingFunction {
public:
    double BaseValue = 1;
    double Multiplier = 1;

    // Exactly BaseValue at x = 1.
    using BalancingFunction::Evaluate;
    double Evaluate(double x) const override;
    std::string_view Kind() const override { return "BalancingFunctionLinearSimple"; }
    void ReadFields(JsonReader& reader) override;
};

class BalancingFunctionPercentageLimit final : public BalancingFunction {
public:
    double Percentage = 0.1;
    double Limit = 1;

    // 0 at level 0, approaching Limit; each level closes the same share of the remaining gap.
    using BalancingFunction::Evaluate;
    double Evaluate(double level) const override;
    std::string_view Kind() const override { return "BalancingFunctionPercentageLimit"; }
    void ReadFields(JsonReader& reader) override;
};

class BalancingFunctionPower final : public BalancingFunction {
public:
    double Exponent = 2;
    double Multiplier = 1;
    double Addend = 0;
    double BaseMultiplier = 1;
    double BaseAddend = 0;

    using BalancingFunction::Evaluate;
    double Evaluate(double baseValue) const override;
    std::string_view Kind() const override { return "BalancingFunctionPower"; }
    void ReadFields(JsonReader& reader) override;
};

class BalancingFunctionStageBoltsReward final : public BalancingFunction {
public:
    double StageBase = 1.5;
    double PrestigeFactor = 1.5;
    double StartValue = 30;
    double Scale = 0.5;

    // Stage numbers count from 1; each prestige adds (PrestigeFactor - 1) base rewards.
    using BalancingFunction::Evaluate;
    double Evaluate(double stageNumber, double prestigeCount) const override;
    std::string_view Kind() const override { return "BalancingFunctionStageBoltsReward"; }
    void ReadFields(JsonReader& reader) override;
};

class BalancingFunctionTalentSimple final : public BalancingFunction {
public:
    double StartValue = 1;
    double IncreasePerLevel = 0.1;

    using BalancingFunction::Evaluate;
    double Evaluate(double level) const override;
    std::string_view Kind() const override { return "BalancingFunctionTalentSimple"; }
    void ReadFields(JsonReader& reader) override;
};

class BalancingFunctionTalentWithMilestones final : public BalancingFunction {
public:
    double StartValue = 1;
    double IncreasePerLevel = 0.1;
    double MilestoneMultiplier = 2;
    double MilestoneAddend = 0;

    // milestone is the number of milestones the level has reached; a milestone never lowers
    // the value (the multiplier is at least 1, the addend at least 0).
    using BalancingFunction::Evaluate;
    double Evaluate(double level, double milestone) const override;
    std::string_view Kind() const override { return "BalancingFunctionTalentWithMilestones"; }
    void ReadFields(JsonReader& reader) override;
};

}  // namespace VorlApp
