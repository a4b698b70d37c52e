/*
 * Binds dotted text paths to fields of a GameData tree and checks what comes back, through
 * accessor components driven by Update and through DataPath objects polled with UpdateData. A test
 * gives the reader a root and a path, changes a field, drives the reader by hand and compares the
 * values its callback collected. A reader given no root uses the shared GameData instance, which
 * is static state, so tests that touch it install a balancing source first and clear it at the
 * end.
 */
#include "core/DataAccessor.h"

#include <gtest/gtest.h>

#include "balancing/Balancing.h"
#include "core/DataPath.h"
#include "core/GameData.h"
#include "engine/Log.h"

namespace VorlApp {
namespace {

using engine::LogLevel;
using VorlLib::BigInt;

// GoogleTest builds a new fixture object for each test, so the data and the captured log start
// fresh and no reset is needed between tests.
class DataAccessorTest : public ::testing::Test {
protected:
    // Accessors stay silent until this flag is true, so without it the tests that expect a report
    // would collect nothing.
    void SetUp() override { data.state.appIsReady = true; }

    // Nothing is read here; the first report comes with the next Update. The callback keeps a
    // reference to the sink, so the sink must stay alive until the last Update of the accessor.
    template <class Accessor>
    void Bind(Accessor& accessor, const std::string& path, auto& sink) {
        // With an explicit root the accessor reads the fixture's own data instead of the shared
        // instance.
        accessor.SetRoot(&data);
        accessor.DataPath = path;
        accessor.Response.push_back([&sink](const auto& value) { sink.push_back(value); });
    }

    GameData data;
    engine::FrameClock clock;
    engine::LogCapture log;
};

TEST_F(DataAccessorTest, ReportsOnceAtStartAndAgainOnlyWhenTheValueChanges) {
    BigIntDataAccessor gold;
    std::vector<BigInt> seen;
    Bind(gold, "player.currencies.gold", seen);
    data.player.currencies.gold = BigInt(5);
    // The first Update reports 5 although there is no earlier value to differ from. The second
    // finds 5 again and stays silent, so four updates give two reports.
    gold.Update(clock);
    gold.Update(clock);
    data.player.currencies.gold = BigInt(7);
    gold.Update(clock);
    gold.Update(clock);
    EXPECT_EQ(seen, (std::vector<BigInt>{BigInt(5), BigInt(7)}));
}

TEST_F(DataAccessorTest, WaitsForTheAppToBeReady) {
    data.state.appIsReady = false;
    IntDataAccessor stage;
    std::vector<int32_t> seen;
    Bind(stage, "player.battle.stage.stageIndex", seen);
    stage.Update(clock);
    EXPECT_TRUE(seen.empty());
    // The value is set before the app becomes ready, so the first report is already 3; the update
    // made while not ready leaves no report behind.
    data.player.battle.stage.stageIndex = 3;
    data.state.appIsReady = true;
    stage.Update(clock);
    EXPECT_EQ(seen, (std::vector<int32_t>{3}));
}

TEST_F(DataAccessorTest, EveryAccessorTypeReadsItsOwnKind) {
    // The values differ from the zero, false or empty default of their type, so a failed lookup
    // that falls back to the default cannot pass for a good one.
    data.player.playerId = "abc";
    data.player.offlineTimeInSeconds = 2.5f;
    data.player.ads.adBoostActiveSeconds = 60.0;
    data.ui.isAdVideoAvailable = true;
    data.state.mergeGrid.currentCardCost = BigInt(12);
    data.player.progression.level = 8;  // a field that is not saved is still bindable

    StringDataAccessor text;
    FloatDataAccessor real;
    DoubleDataAccessor wide;
    BoolDataAccessor flag;
    BigIntDataAccessor cost;
    IntDataAccessor level;
    std::vector<std::string> texts;
    std::vector<float> reals;
    std::vector<double> wides;
    std::vector<bool> flags;
    std::vector<BigInt> costs;
    std::vector<int32_t> levels;
    Bind(text, "player.playerId", texts);
    Bind(real, "player.offlineTimeInSeconds", reals);
    Bind(wide, "player.ads.adBoostActiveSeconds", wides);
    Bind(flag, "ui.isAdVideoAvailable", flags);
    Bind(cost, "state.mergeGrid.currentCardCost", costs);
    Bind(level, "player.progression.level", levels);
    // The element type is spelled out because braces holding pointers to different classes give
    // the compiler no single type to deduce. Going through the base class also checks that Update
    // reaches the right accessor.
    for (engine::Component* a :
         std::initializer_list<engine::Component*>{&text, &real, &wide, &flag, &cost, &level}) {
        a->Update(clock);
    }
    EXPECT_EQ(texts, std::vector<std::string>{"abc"});
    EXPECT_EQ(reals, std::vector<float>{2.5f});
    EXPECT_EQ(wides, std::vector<double>{60.0});
    EXPECT_EQ(flags, std::vector<bool>{true});
    EXPECT_EQ(costs, std::vector<BigInt>{BigInt(12)});
    EXPECT_EQ(levels, std::vector<int32_t>{8});
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

// A path that names nothing (misspelt, empty names, past a plain value, the wrong kind) reports
// the type's default once, logs one warning, and never crashes.
TEST_F(DataAccessorTest, BadPathsReportTheDefaultOnceAndWarn) {
    // Among the less obvious entries, "player.currencies" stops on a record and
    // "player.mergeGrid.spawnSlots" on a list, so both exist but neither can be read as an int.
    const char* paths[] = {
        "player.currencies.glod",          "player..gold",      ".player", "player.",
        "player.currencies.gold.mantissa", "player.currencies", "nothing", "player.talents.id",
        "player.mergeGrid.spawnSlots"};
    for (const char* path : paths) {
        // One log serves the whole fixture, so it is emptied per path to keep the warning count
        // from adding up across the loop.
        log.Clear();
        IntDataAccessor accessor;
        std::vector<int32_t> seen;
        Bind(accessor, path, seen);
        // Three updates show that the failure is remembered: looking the path up afresh and
        // reporting it on each frame would give three defaults and three warnings.
        for (int frame = 0; frame < 3; ++frame) {
            accessor.Update(clock);
        }
        EXPECT_EQ(seen, std::vector<int32_t>{0}) << path;
        EXPECT_LE(log.Count(LogLevel::Warning), 1u) << path;
    }
    // The direct lookup tells a failure through IsResolved, whereas an accessor's callback just
    // sees the default value.
    EXPECT_FALSE(DataAccessor::GetData(data, "").IsResolved());
    EXPECT_FALSE(DataAccessor::GetData(data, "player.currencies.glod").IsResolved());
    log.Clear();
    IntDataAccessor misspelt;
    std::vector<int32_t> seen;
    Bind(misspelt, "player.currencies.glod", seen);
    misspelt.Update(clock);
    misspelt.Update(clock);
    // The message quotes the whole path, which lets a misspelling be found in the log, and the
    // second Update must not repeat it.
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning,
                     "DataAccessor.GetData > no field at the path 'player.currencies.glod'."));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(DataAccessorTest, ChangingThePathResolvesAgain) {
    IntDataAccessor accessor;
    std::vector<int32_t> seen;
    Bind(accessor, "player.lifeTimeSeconds", seen);
    data.player.lifeTimeSeconds = 11;
    data.player.battle.numCompletedEncounters = 22;
    accessor.Update(clock);
    // Assigning the path is enough; no call announces the change. An accessor that kept its old
    // field would read 11 again and report nothing.
    accessor.DataPath = "player.battle.numCompletedEncounters";
    accessor.Update(clock);
    EXPECT_EQ(seen, (std::vector<int32_t>{11, 22}));
}

TEST_F(DataAccessorTest, ReplacedRecordsAreReadInTheirPlace) {
    // The records are values inside GameData, so a replaced player is read at once.
    IntDataAccessor accessor;
    std::vector<int32_t> seen;
    Bind(accessor, "player.lifeTimeSeconds", seen);
    // This update makes the accessor find its field and report the default 0 before the player is
    // replaced.
    accessor.Update(clock);
    Player replaced;
    replaced.lifeTimeSeconds = 77;
    data.player = replaced;
    accessor.Update(clock);
    EXPECT_EQ(seen, (std::vector<int32_t>{0, 77}));
}

TEST_F(DataAccessorTest, DataPathComparesValuesAndRaisesOnChange) {
    DataPath<std::string> id;
    id.SetRoot(&data);
    std::vector<std::string> raised;
    // The event binds a member function to the address of an object, hence a small struct instead
    // of a lambda. The object must outlive the last UpdateData call that can raise the event.
    struct Sink {
        std::vector<std::string>* out;
        void On(const std::string& v) { out->push_back(v); }
    } sink{&raised};
    id.OnDataChanged->Add(EventWithData<std::string>::Action::Of<&Sink::On>(&sink));

    data.player.playerId = "one";
    EXPECT_EQ(id.UpdateData("player.playerId"), std::optional<std::string>("one"));
    // A new string object with the same text is no change.
    data.player.playerId = std::string("o") + "ne";
    id.UpdateData("player.playerId");
    data.player.playerId = "two";
    id.UpdateData("player.playerId");
    id.UpdateData("player.playerId");
    EXPECT_EQ(raised, (std::vector<std::string>{"one", "two"}));
}

TEST_F(DataAccessorTest, DataPathResolvesAsFarAsThePathGoes) {
    data.player.currencies.gold = BigInt(9);
    DataPath<BigInt> gold;
    gold.SetRoot(&data);
    // The walk ends on gold, the last field the path can reach, and the extra name is ignored.
    // That field holds a BigInt, so 9 is returned.
    EXPECT_EQ(gold.UpdateData("player.currencies.gold.extra"), std::optional<BigInt>(BigInt(9)));

    DataPath<int32_t> misspelt;
    misspelt.SetRoot(&data);
    // The unknown last name leaves the walk on the currencies record, whose kind does not match
    // int32_t, so the result is empty. An empty path and one made of dots alone name no field at
    // all.
    EXPECT_FALSE(misspelt.UpdateData("player.currencies.glod")) << "a record is not an int";
    EXPECT_FALSE(misspelt.UpdateData(""));
    EXPECT_FALSE(misspelt.UpdateData("...."));
}

// A path that now ends on a field of another kind (or breaks off after a record) has no value:
// it must not keep reporting what the previous path read.
TEST_F(DataAccessorTest, DataPathOfAnotherKindReadsAsNone) {
    data.player.currencies.gold = BigInt(9);
    DataPath<BigInt> gold;
    gold.SetRoot(&data);
    std::vector<BigInt> raised;
    struct Sink {
        std::vector<BigInt>* out;
        void On(const BigInt& v) { out->push_back(v); }
    } sink{&raised};
    gold.OnDataChanged->Add(EventWithData<BigInt>::Action::Of<&Sink::On>(&sink));

    // The reads give 9, none, 9, none. The second 9 is raised although it equals the first, so a
    // failed read must also clear the remembered value.
    EXPECT_EQ(gold.UpdateData("player.currencies.gold"), std::optional<BigInt>(BigInt(9)));
    EXPECT_FALSE(gold.UpdateData("player.version")) << "an int is not a big number";
    EXPECT_EQ(gold.UpdateData("player.currencies.gold"), std::optional<BigInt>(BigInt(9)));
    EXPECT_FALSE(gold.UpdateData("player.currencies.glod")) << "ends on the record before";
    EXPECT_EQ(raised, (std::vector<BigInt>{BigInt(9), BigInt(9)}))
        << "the value is reported again once a path finds it after none";
}

// A bound field is found again in a new root: after the shared instance is reset (the old
// records are freed) and after SetRoot. Reading on through the old field would read freed or
// foreign records.
TEST_F(DataAccessorTest, ANewRootIsResolvedAgain) {
    // The source goes in before the reset, so the next call to Instance builds its data with this
    // balancing and not with what an earlier test left.
    GameData::SetBalancingSource([] { return std::make_unique<Balancing>(); });
    GameData::ResetInstance();
    GameData::Instance().state.appIsReady = true;

    BoolDataAccessor flag;
    DataPath<bool> polled;
    std::vector<bool> seen;
    // Neither reader gets a root here, so both follow the shared instance.
    flag.DataPath = "ui.isAdVideoAvailable";
    flag.Response.push_back([&seen](bool value) { seen.push_back(value); });
    flag.Update(clock);
    EXPECT_EQ(polled.UpdateData("ui.isAdVideoAvailable"), std::optional<bool>(false));

    // The flag goes from false to true and later back to false, so each change of root shows up as
    // a changed value in the callback.
    GameData::ResetInstance();
    GameData::Instance().state.appIsReady = true;
    GameData::Instance().ui.isAdVideoAvailable = true;
    flag.Update(clock);
    EXPECT_EQ(polled.UpdateData("ui.isAdVideoAvailable"), std::optional<bool>(true));

    data.ui.isAdVideoAvailable = false;
    flag.SetRoot(&data);
    polled.SetRoot(&data);
    flag.Update(clock);
    EXPECT_EQ(polled.UpdateData("ui.isAdVideoAvailable"), std::optional<bool>(false));
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);

    // The instance and its source outlive the test, so both are dropped to keep later tests
    // independent.
    GameData::ResetInstance();
    GameData::SetBalancingSource(nullptr);
}

TEST(GameDataInstance, IsMadeOnceWithItsBalancingAndCanBeReset) {
    int made = 0;
    // The source holds a reference to a local counter, so it must be removed before this test
    // returns.
    GameData::SetBalancingSource([&made] {
        ++made;
        return std::make_unique<Balancing>();
    });
    GameData::ResetInstance();
    GameData& first = GameData::Instance();
    EXPECT_EQ(&GameData::Instance(), &first);
    EXPECT_NE(first.Balancing, nullptr);
    first.player.lifeTimeSeconds = 5;
    // From here on the earlier reference is dangling and must not be used; the new instance is
    // fetched again.
    GameData::ResetInstance();
    EXPECT_EQ(GameData::Instance().player.lifeTimeSeconds, 0);
    // Two instances were handed out, one after each of the first two resets, and each asked the
    // source once.
    EXPECT_EQ(made, 2);
    GameData::ResetInstance();
    GameData::SetBalancingSource(nullptr);
}

}  // namespace
}  // namespace VorlApp
