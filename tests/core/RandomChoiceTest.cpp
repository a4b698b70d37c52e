/*
 * Checks the helpers that pick an index or element from a list, by weight or uniformly. Most tests
 * replace the random source with one that gives a fixed answer, so the pick can be worked out by
 * hand and the draws counted; the last test uses a seeded generator and looks at the spread. Lists
 * that are empty, missing or wholly refused have their own results, which differ between the plain
 * and the nullable forms.
 */
#include "core/RandomChoice.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Random.h"

namespace {

using VorlLib::Random;

// A source that answers a fixed unit value and counts the draws.
struct FixedSource {
    float value = 0.0f;
    int rangeAnswer = 0;
    int draws = 0;

    float Value() {
        ++draws;
        return value;
    }
    // The bounds are ignored, so a test can make the source answer outside the range it was asked
    // for.
    int Range(int, int) {
        ++draws;
        return rangeAnswer;
    }
};

// The defaults describe an accepted candidate of weight 1, so a table row spells out just what
// differs.
struct Candidate {
    std::string name;
    float weight = 1.0f;
    bool allowed = true;
};

float WeightOf(const Candidate& c) {
    return c.weight;
}
bool Allowed(const Candidate& c) {
    return c.allowed;
}

// The expected value is an index, or the number of candidates when none is accepted.
struct WeightedCase {
    const char* label;
    std::vector<Candidate> candidates;
    float r;
    int expected;
};

class WeightedIndexTest : public ::testing::TestWithParam<WeightedCase> {};

TEST_P(WeightedIndexTest, PicksTheFirstAcceptedCandidateReachingTheDrawnShare) {
    const WeightedCase& c = GetParam();
    FixedSource source{c.r};
    // The draw is scaled by the total accepted weight, and the first accepted candidate whose
    // running sum is at least that large wins.
    EXPECT_EQ(Random::ChooseIndexWeighted(source, c.candidates, WeightOf, Allowed), c.expected);
}

// In RefusedWeightNotCounted the total is 2, so 0.6 gives 1.2: above the 1 of the first candidate
// and within the 2 reached by the third. The labels become test names, so they must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, WeightedIndexTest,
    ::testing::Values(
        // total 4: r = 0.5 -> 2 <= 1 + 3 -> index 1.
        WeightedCase{"Middle", {{"a", 1}, {"b", 3}}, 0.5f, 1},
        WeightedCase{"LowerEdgeTakesFirst", {{"a", 1}, {"b", 3}}, 0.0f, 0},
        WeightedCase{"UpperEdgeTakesLast", {{"a", 1}, {"b", 3}}, 1.0f, 1},
        WeightedCase{"ExactBoundaryStaysOnEarlier", {{"a", 1}, {"b", 1}}, 0.5f, 0},
        // 0 <= 0: a weightless first candidate is chosen when r is 0 ...
        WeightedCase{"ZeroWeightAtZero", {{"a", 0}, {"b", 5}}, 0.0f, 0},
        // ... and never otherwise.
        WeightedCase{"ZeroWeightAboveZero", {{"a", 0}, {"b", 5}}, 0.01f, 1},
        // Refused candidates add no weight and are never returned.
        WeightedCase{"RefusedSkipped", {{"a", 5, false}, {"b", 1}, {"c", 1}}, 0.0f, 1},
        WeightedCase{"RefusedWeightNotCounted", {{"a", 1}, {"b", 100, false}, {"c", 1}}, 0.6f, 2},
        WeightedCase{"NoneAcceptedGivesCount", {{"a", 1, false}, {"b", 1, false}}, 0.3f, 2},
        WeightedCase{"EmptyGivesZero", {}, 0.3f, 0},
        // A single candidate: its weight is not looked at.
        WeightedCase{"SingleWeightless", {{"a", 0}}, 0.9f, 0},
        WeightedCase{"SingleRefused", {{"a", 5, false}}, 0.0f, 1}),
    [](const ::testing::TestParamInfo<WeightedCase>& info) { return info.param.label; });

TEST(RandomChoiceTest, SingleCandidateDrawsNothing) {
    FixedSource source{0.5f};
    std::vector<Candidate> one{{"a", 0.0f}};
    EXPECT_EQ(Random::ChooseIndexWeighted(source, one, WeightOf), 0);
    // With one candidate there is nothing to decide. Drawing anyway would advance a seeded source
    // and shift the picks that follow.
    EXPECT_EQ(source.draws, 0);
}

TEST(RandomChoiceTest, EntryFormsGiveTheElementOrNothing) {
    FixedSource source{0.0f};
    std::vector<int> values{7, 8, 9};
    auto weight = [](int) { return 1.0f; };
    EXPECT_EQ(Random::ChooseEntryWeighted(source, values, weight), 7);
    EXPECT_EQ(Random::ChooseEntryWeightedNullable(source, values, weight), std::optional<int>(7));

    auto none = [](int) { return false; };
    // With everything refused, the plain form returns a default int, which a caller cannot tell
    // from a real 0 in the list. The nullable form keeps the two apart.
    EXPECT_EQ(Random::ChooseEntryWeighted(source, values, weight, none), 0);
    EXPECT_EQ(Random::ChooseEntryWeightedNullable(source, values, weight, none), std::nullopt);

    // An empty std::function accepts everything, like no predicate at all.
    std::function<bool(int)> empty;
    // A draw of 1 gives the full weight of 3, reached at the last entry. Calling an empty
    // std::function throws, so it has to be tested before use.
    source.value = 1.0f;
    EXPECT_EQ(Random::ChooseEntryWeighted(source, values, weight, empty), 9);
}

TEST(RandomChoiceTest, UniformChoiceHandlesMissingAndEmptyLists) {
    FixedSource source;
    const std::vector<int>* missing = nullptr;
    std::vector<int> empty;
    EXPECT_EQ(Random::ChooseRandom(source, missing), 0);
    EXPECT_EQ(Random::ChooseRandomNullable(source, missing), std::nullopt);
    EXPECT_EQ(Random::ChooseRandomNullable(source, empty), std::nullopt);
    // Nothing to choose from means no draw, for a null list as well as an empty one.
    EXPECT_EQ(source.draws, 0);

    std::vector<int> values{4, 5, 6};
    source.rangeAnswer = 2;
    EXPECT_EQ(Random::ChooseRandom(source, values), 6);
    EXPECT_EQ(Random::ChooseRandom(source, &values), 6);
    // A source answering outside the range cannot index past the list.
    source.rangeAnswer = 3;
    // The answer is brought back to the nearest valid index: 3 becomes 2 and gives 6, and -1
    // becomes 0 and gives 4.
    EXPECT_EQ(Random::ChooseRandomNullable(source, values), std::optional<int>(6));
    source.rangeAnswer = -1;
    EXPECT_EQ(Random::ChooseRandomNullable(source, values), std::optional<int>(4));
}

TEST(RandomChoiceTest, SeededDrawsReplayAndFollowTheWeights) {
    std::vector<Candidate> candidates{{"a", 1}, {"b", 3}, {"c", 0}};
    // Each run starts its own generator, so equal seeds must give equal picks.
    auto run = [&](uint64_t seed) {
        engine::Random random(seed);
        std::vector<int> picks;
        for (int i = 0; i < 4000; ++i) {
            picks.push_back(Random::ChooseIndexWeighted(random, candidates, WeightOf));
        }
        return picks;
    };
    std::vector<int> first = run(11);
    EXPECT_EQ(first, run(11));

    std::map<int, int> counts;
    for (int pick : first) {
        ++counts[pick];
    }
    // The weightless candidate comes last, where the running sum has already reached the total of
    // 4, so it gets no share.
    EXPECT_EQ(counts[2], 0);
    // About a quarter against three quarters.
    EXPECT_NEAR(static_cast<double>(counts[0]) / 4000.0, 0.25, 0.04);
    // The tolerance of 0.04 is 160 picks out of 4000, several times the usual random spread.
    EXPECT_NEAR(static_cast<double>(counts[1]) / 4000.0, 0.75, 0.04);
}

}  // namespace
