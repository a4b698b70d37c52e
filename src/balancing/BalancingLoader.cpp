/*
 * Turns the JSON files of a data folder into one Balancing object made of typed records that point
 * at each other, or into a list of problem texts. Loader::Run reads the root file and then works
 * in passes: it declares the named records of the listed files, fills them through queued readers,
 * and runs queued checks that need other records complete. What a record holds is described by its
 * kFields table, a list of steps that ReadRecord walks in order with a JsonReader. Faults are
 * gathered in one shared LoadProblems and do not stop the load, so a single run can report many.
 * The Balancing is handed out when that list is still empty at the end.
 */
#include "balancing/BalancingLoader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <set>
#include <type_traits>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "balancing/JsonReader.h"
#include "core/Player.h"
#include "engine/CharConv.h"
#include "engine/SmallFile.h"

namespace VorlApp {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;
using VorlLib::EffectType;
using VorlLib::Element;

// Names of the enumerations as the data writes them.
constexpr std::array kUnitTypes{
    EnumName<UnitType>{"Jelly", UnitType::Jelly},
    EnumName<UnitType>{"Robot_Assault", UnitType::Robot_Assault},
    EnumName<UnitType>{"Robot_Area", UnitType::Robot_Area},
    EnumName<UnitType>{"Robot_Heavy", UnitType::Robot_Heavy},
    EnumName<UnitType>{"Robot_Boss_1", UnitType::Robot_Boss_1},
    EnumName<UnitType>{"Zap", UnitType::Zap},
};
constexpr std::array kFactions{
    EnumName<UnitFaction>{"Player", UnitFaction::Player},
    EnumName<UnitFaction>{"Enemy", UnitFaction::Enemy},
};
// Shared by the stage environment table and the environment monologue table, so a name added here
// is accepted in both places.
constexpr std::array kEnvironments{
    EnumName<Environment>{"Lab", Environment::Lab},
    EnumName<Environment>{"City", Environment::City},
    EnumName<Environment>{"Beach", Environment::Beach},
    EnumName<Environment>{"Airport", Environment::Airport},
    EnumName<Environment>{"Harbor", Environment::Harbor},
    EnumName<Environment>{"Glacier", Environment::Glacier},
};
constexpr std::array kCurrencyTypes{
    EnumName<CurrencyDefinition::CurrencyType>{"Gold", CurrencyDefinition::CurrencyType::Gold},
    EnumName<CurrencyDefinition::CurrencyType>{"Gems", CurrencyDefinition::CurrencyType::Gems},
    EnumName<CurrencyDefinition::CurrencyType>{"Bolts", CurrencyDefinition::CurrencyType::Bolts},
};
constexpr std::array kNumberFormats{
    EnumName<NumberFormat>{"None", NumberFormat::None},
    EnumName<NumberFormat>{"Number", NumberFormat::Number},
    EnumName<NumberFormat>{"PlusNumber", NumberFormat::PlusNumber},
    EnumName<NumberFormat>{"Percentage", NumberFormat::Percentage},
    EnumName<NumberFormat>{"PlusPercentage", NumberFormat::PlusPercentage},
    EnumName<NumberFormat>{"Multiplier", NumberFormat::Multiplier},
    EnumName<NumberFormat>{"PlusMultiplier", NumberFormat::PlusMultiplier},
    EnumName<NumberFormat>{"PerSecond", NumberFormat::PerSecond},
};
constexpr std::array kRoundings{
    EnumName<Rounding>{"None", Rounding::None},
    EnumName<Rounding>{"Round", Rounding::Round},
    EnumName<Rounding>{"Floor", Rounding::Floor},
    EnumName<Rounding>{"Ceil", Rounding::Ceil},
};
// Typed int, unlike the plain choices above, because FlagSet joins several of these names into one
// int member of bit flags.
constexpr std::array kFeatures{
    EnumName<int>{"Zap", RewardAttributes::Zap},
    EnumName<int>{"Quest", RewardAttributes::Quest},
    EnumName<int>{"AdBoosts", RewardAttributes::AdBoosts},
    EnumName<int>{"UpgradeCard", RewardAttributes::UpgradeCard},
    EnumName<int>{"OfflineTimeRewards", RewardAttributes::OfflineTimeRewards},
    EnumName<int>{"InstantTimeRewards", RewardAttributes::InstantTimeRewards},
    EnumName<int>{"Talents", RewardAttributes::Talents},
};
constexpr std::array kAffectedFactions{
    EnumName<SkillAttributes::AffectedFaction>{"Same", SkillAttributes::AffectedFaction::Same},
    EnumName<SkillAttributes::AffectedFaction>{"Other", SkillAttributes::AffectedFaction::Other},
};
constexpr std::array kFilterTypes{
    EnumName<UnitFilter::FilterType>{"None", UnitFilter::FilterType::None},
    EnumName<UnitFilter::FilterType>{"Distance", UnitFilter::FilterType::Distance},
    EnumName<UnitFilter::FilterType>{"Cone", UnitFilter::FilterType::Cone},
};
// Bit flags again: a filter's Layers may name several of these at once.
constexpr std::array kLayers{
    EnumName<int>{"Hero", UnitFilter::Hero},
    EnumName<int>{"Unit", UnitFilter::Unit},
    EnumName<int>{"OnGrnd", UnitFilter::OnGrnd},
    EnumName<int>{"UnderGrnd", UnitFilter::UnderGrnd},
    EnumName<int>{"AboveGrnd", UnitFilter::AboveGrnd},
};
constexpr std::array kUnitStatuses{
    EnumName<UnitFilter::UnitStatusFilter>{"Alive", UnitFilter::UnitStatusFilter::Alive},
    EnumName<UnitFilter::UnitStatusFilter>{"All", UnitFilter::UnitStatusFilter::All},
    EnumName<UnitFilter::UnitStatusFilter>{"Dead", UnitFilter::UnitStatusFilter::Dead},
};
constexpr std::array kFallbacks{
    EnumName<UnitFilter::FallbackType>{"None", UnitFilter::FallbackType::None},
    EnumName<UnitFilter::FallbackType>{"Closest", UnitFilter::FallbackType::Closest},
};
constexpr std::array kElements{
    EnumName<Element>{"Physical", Element::Physical},
    EnumName<Element>{"Fire", Element::Fire},
    EnumName<Element>{"Lightning", Element::Lightning},
    EnumName<Element>{"Poison", Element::Poison},
    EnumName<Element>{"Heal", Element::Heal},
    EnumName<Element>{"Ice", Element::Ice},
};
// Bit flags that end up in an effect's activeEffects. The same values are given to Active()
// further down, so a type added here also needs its Part in the effect table if it has data of its
// own.
constexpr std::array kEffectTypes{
    EnumName<int>{"InstantDamage", EffectType::InstantDamage},
    EnumName<int>{"DamageOverTime", EffectType::DamageOverTime},
    EnumName<int>{"InstantHeal", EffectType::InstantHeal},
    EnumName<int>{"HealOverTime", EffectType::HealOverTime},
    EnumName<int>{"Shield", EffectType::Shield},
    EnumName<int>{"Stun", EffectType::Stun},
    EnumName<int>{"Tempo", EffectType::Tempo},
    EnumName<int>{"MindControl", EffectType::MindControl},
    EnumName<int>{"AttackModify", EffectType::AttackModify},
    EnumName<int>{"DefenseModify", EffectType::DefenseModify},
    EnumName<int>{"Revive", EffectType::Revive},
    EnumName<int>{"CritModify", EffectType::CritModify},
};
constexpr std::array kMovementTypes{
    EnumName<ProjectileMovementType>{"Straight", ProjectileMovementType::Straight},
    EnumName<ProjectileMovementType>{"Trajectory", ProjectileMovementType::Trajectory},
};
constexpr std::array kQuestTypes{
    EnumName<QuestDefinition::QuestType>{"CompleteStage",
                                         QuestDefinition::QuestType::CompleteStage},
    EnumName<QuestDefinition::QuestType>{"ReachLevel", QuestDefinition::QuestType::ReachLevel},
    EnumName<QuestDefinition::QuestType>{"BuyUpgrade", QuestDefinition::QuestType::BuyUpgrade},
    EnumName<QuestDefinition::QuestType>{"DefeatEnemies",
                                         QuestDefinition::QuestType::DefeatEnemies},
    EnumName<QuestDefinition::QuestType>{"CollectGold", QuestDefinition::QuestType::CollectGold},
    EnumName<QuestDefinition::QuestType>{"ReachCardLevel",
                                         QuestDefinition::QuestType::ReachCardLevel},
    EnumName<QuestDefinition::QuestType>{"Merge", QuestDefinition::QuestType::Merge},
    EnumName<QuestDefinition::QuestType>{"ZapEnemies", QuestDefinition::QuestType::ZapEnemies},
    EnumName<QuestDefinition::QuestType>{"CompleteEncounter",
                                         QuestDefinition::QuestType::CompleteEncounter},
    EnumName<QuestDefinition::QuestType>{"None", QuestDefinition::QuestType::None},
};
constexpr std::array kQuestBoostTypes{
    EnumName<QuestBoostDefinition::Type>{"ZapDamage", QuestBoostDefinition::Type::ZapDamage},
    EnumName<QuestBoostDefinition::Type>{"JellyDamage", QuestBoostDefinition::Type::JellyDamage},
    EnumName<QuestBoostDefinition::Type>{"GoldPerCoinLoot",
                                         QuestBoostDefinition::Type::GoldPerCoinLoot},
};
constexpr std::array kAdBoostTypes{
    EnumName<AdBoostDefinition::Type>{"AutoZap", AdBoostDefinition::Type::AutoZap},
    EnumName<AdBoostDefinition::Type>{"JellySpeed", AdBoostDefinition::Type::JellySpeed},
    EnumName<AdBoostDefinition::Type>{"GoldPerCoinLoot", AdBoostDefinition::Type::GoldPerCoinLoot},
};
constexpr std::array kMotions{
    EnumName<TutorialMonologue::AdvisorMotion>{"Idle", TutorialMonologue::AdvisorMotion::Idle},
    EnumName<TutorialMonologue::AdvisorMotion>{"Approving",
                                               TutorialMonologue::AdvisorMotion::Approving},
    EnumName<TutorialMonologue::AdvisorMotion>{"Crazy", TutorialMonologue::AdvisorMotion::Crazy},
    EnumName<TutorialMonologue::AdvisorMotion>{"Cute", TutorialMonologue::AdvisorMotion::Cute},
};

// How far the data check evaluates each function: the first hundred levels, stages, cards
// bought and prestiges. Past them a curve may run out of numbers (the economy then counts the
// largest one); within them that is a fault of its parameters.
constexpr int kCheckedSteps = 100;

// Bounds of the counts the data holds: what the game and its save can hold.
// Slots the grid opens, per list: the save keeps no more.
constexpr int kMaxSlots = Player::MergeGrid::kMaxSlotsPerList;
// Card, Jelly, talent and player levels: the save clamps levels to this one.
constexpr int kMaxLevel = Player::MergeGrid::kMaxCardLevel;
// Stage numbers: the saved stage index is at most one less.
constexpr int kMaxStageNumber = Player::Battle::kMaxStageIndex + 1;
// Encounters of one stage (and so encounter numbers and skipped encounters).
constexpr int kMaxEncounters = 1000;
// Bots of one wave: they stand in the save's enemy list at once.
constexpr int kMaxUnitsPerWave = Player::Battle::kMaxUnitsPerList;
// Sets of one collection: a stage remembers the sets it has played.
constexpr int kMaxSetsPerCollection = Player::Battle::kMaxPlayedSets;
// Talents on the talent page: the save keeps one level per talent.
constexpr int kMaxTalents = Player::kMaxTalents;
// The ad boost timer's last segment ends within a day.
constexpr int kMaxBoostMinutes = 24 * 60;
// The smallest gold goal of a quest, as a multiple of the card cost.
constexpr double kSmallestGoal = 0.01;

// "-10", "2.5": a computed number as short as it reads back.
std::string ShortestText(double value) {
    // The longest text a double needs to read back exactly, such as -2.2250738585072014e-308,
    // takes 24 characters, so 32 leave room.
    char text[32];
    auto [end, error] = engine::ToChars(text, text + sizeof(text), value);
    // A failed conversion still gives words that fit into the message instead of an empty gap.
    return error == std::errc() ? std::string(text, end) : std::string("a number");
}

// Joins names for the "expected a ..." part of a message: one kind gives "A", two give "A or B",
// three give "A, B or C". An empty list gives an empty text.
std::string KindList(const std::vector<std::string_view>& kinds) {
    std::string text;
    size_t i = 0;
    for (std::string_view kind : kinds) {
        if (i > 0) {
            text += i + 1 == kinds.size() ? " or " : ", ";
        }
        text += kind;
        ++i;
    }
    return text;
}

// Line and column (from 1) of a byte offset, for malformed-JSON messages.
std::pair<size_t, size_t> LineAndColumn(const std::string& text, size_t byte) {
    size_t line = 1;
    size_t column = 1;
    size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

// Holds the state of a single load: the problem list, the parsed documents, the Balancing being
// filled and the two queues of work. The queued closures keep `this`, so the object has to stay in
// place until Run returns. Run is meant to be called once, since a successful run moves the
// Balancing out and leaves nothing to fill.
class Loader {
public:
    explicit Loader(fs::path dataDir) : _dir(std::move(dataDir)) {}

    // Goes through all passes and returns either the filled Balancing or the problem texts.
    BalancingLoadResult Run();

    // What the record tables below reach while they read.
    BalancingAssets& Assets() { return _balancing->assets; }
    LoadProblems& Problems() { return _problems; }
    // Pass 3: checks that need other records read first.
    void AddCheck(std::function<void()> check) { _checks.push_back(std::move(check)); }

    // A function reference of one of `kinds` (all kinds when empty).
    const BalancingFunction* FunctionRef(JsonReader& r, std::string_view key,
                                         const std::vector<std::string_view>& kinds,
                                         std::string_view use);

    // Once every record is read: checks that `function`, evaluated as the field `key` of `r`
    // uses it over the first steps of play, gives finite values (and none below 0 when
    // `nonNegative`). `evaluate` gets x over [xFrom, xTo] and y over [yFrom, yTo].
    struct Domain {
        // Both ranges include their ends. An argument with a fixed value is given as a range of
        // one, as the talents do with CostScale, and a one-argument use passes 0 to 0 so that the
        // loop over y still runs once.
        std::string_view xName;
        int xFrom;
        int xTo;
        std::string_view yName;  // empty for a one-argument use
        int yFrom;
        int yTo;
        bool nonNegative = false;
    };
    void CheckFinite(const JsonReader& r, std::string_view key, const BalancingFunction* function,
                     Domain domain, std::function<double(int, int)> evaluate);

    // Nested values with checks of their own.
    RangedFloat ReadRange(JsonReader& parent, std::string_view key);
    FloatCurve ReadCurve(JsonReader& parent, std::string_view key);

private:
    // The queued field readers keep references to `file` and to elements inside `root`, so a
    // Document must neither move nor change between its declaration and the end of pass 2.
    struct Document {
        std::string file;
        json root;
    };

    // Reads and parses one file; reports a missing file or malformed JSON.
    bool ReadDocument(const std::string& file, json& out);
    void DeclareDocument(const Document& document);

    template <class T>
    void DeclareFamily(const std::string& file, const json& list, const std::string& path,
                       AssetTable<T>& table);
    void DeclareFunctions(const std::string& file, const json& list, const std::string& path);
    void DeclarePlayerUnits(const std::string& file, const json& list, const std::string& path);
    // Checks the element is an object with a fresh non-empty name; returns the name.
    std::optional<std::string> DeclaredName(JsonReader& element, std::string_view typeName,
                                            bool taken);

    // Checks across records, run once every asset is read.
    void CheckEnemySetIds();

    fs::path _dir;
    // Every reader and check of this load writes here. Run looks at nothing else to decide whether
    // the load succeeded.
    LoadProblems _problems;
    // Created at once, because pass 1 already puts assets into its tables. Records take each
    // other's addresses while they are read, so the object is filled in place and never copied.
    std::unique_ptr<Balancing> _balancing = std::make_unique<Balancing>();
    // A deque, because adding an element at the end leaves references to the others valid. Run
    // holds the root document by reference and the queued readers hold parts of earlier files
    // while later files are still being added; a vector could move them all on growth.
    std::deque<Document> _documents;
    // Pass 2: field readers of the declared assets, in definition order.
    std::vector<std::function<void()>> _pending;
    // Pass 3: checks that need other records read first.
    std::vector<std::function<void()>> _checks;
};

// --- the records' fields ----------------------------------------------------------------------
//
// Every record type has one table of its fields, in reading order: the JSON key, the kind of
// value with its bounds, and the member it goes to. One reader walks the table; the kinds
// below are the only places that turn a JSON value into a record's value. A step with no key
// checks what the record holds so far.

template <class T>
struct Field {
    std::string_view key;
    // Gets the whole record, not just one member, so that a step can depend on what earlier steps
    // stored in it. The loader gives access to the asset tables and to the queue of later checks.
    std::function<void(Loader&, JsonReader&, T&)> read;
};

template <class T>
using Fields = std::vector<Field<T>>;

// The table of a record type; one specialisation per type, below. The tables are built when
// the program starts, before anything can load balancing data.
template <class T>
extern const Fields<T> kFields;

// Runs the steps strictly in table order, which many of them rely on: a part looks at the type
// read before it, a maximum at its minimum, and a check at the fields above it. Moving a line in a
// table can therefore change what is accepted. Finish is left to the caller, so that a table can
// be run as part of another one on the same reader, as the Jelly units do with the table of plain
// units.
template <class T>
void ReadRecord(Loader& loader, JsonReader& r, T& record) {
    for (const Field<T>& field : kFields<T>) {
        field.read(loader, r, record);
    }
}

// No lower bound.
constexpr double kAnyNumber = -std::numeric_limits<double>::infinity();

// A finite number of at least `min`, a float or a double as the member is.
template <class T, class V>
Field<T> Number(std::string_view key, V T::*member, double min = kAnyNumber) {
    // An int member does not compile here and has to go through Whole, which reads whole numbers
    // with both bounds.
    static_assert(std::is_same_v<V, float> || std::is_same_v<V, double>);
    return {key, [key, member, min](Loader&, JsonReader& r, T& a) {
                // Chosen at compile time by the member's type, so a float is range-checked as a
                // float. The default bound of minus infinity stays minus infinity when it is cast,
                // and so still means no bound.
                if constexpr (std::is_same_v<V, float>) {
                    a.*member = r.FloatAtLeast(key, static_cast<float>(min));
                } else {
                    a.*member = r.DoubleAtLeast(key, min);
                }
            }};
}

// A finite float of at least the value of the field `floor`, read before it.
template <class T>
Field<T> FloatAtLeastField(std::string_view key, float T::*member, float T::*floor) {
    // The floor is looked up in the record at reading time. With a floor of 30 stored, a value of
    // 30 passes and 20 is out of range. If the floor's own field stood later in the table, its
    // default value would be used instead.
    return {key, [key, member, floor](Loader&, JsonReader& r, T& a) {
                a.*member = r.FloatAtLeast(key, a.*floor);
            }};
}

// A whole number in [min, max].
template <class T>
Field<T> Whole(std::string_view key, int T::*member, int min = INT_MIN, int max = INT_MAX) {
    return {key, [key, member, min, max](Loader&, JsonReader& r, T& a) {
                a.*member = r.Int(key, min, max);
            }};
}

// A whole number in [min(record), max]: its lower bound follows from fields read before it.
template <class T>
Field<T> WholeFrom(std::string_view key, int T::*member,
                   std::type_identity_t<int (*)(const T&)> min, int max) {
    // type_identity_t keeps `min` out of the template deduction, so a table can pass a lambda
    // without captures, which then converts to the function pointer.
    return {key, [key, member, min, max](Loader&, JsonReader& r, T& a) {
                // Called when the record is read, not when the table is built: at program start
                // there is no record to take the bound from.
                a.*member = r.Int(key, min(a), max);
            }};
}

template <class T>
Field<T> Chance(std::string_view key, float T::*member) {
    return {key, [key, member](Loader&, JsonReader& r, T& a) { a.*member = r.Chance(key); }};
}

template <class T>
Field<T> Flag(std::string_view key, bool T::*member) {
    return {key, [key, member](Loader&, JsonReader& r, T& a) { a.*member = r.Bool(key); }};
}

template <class T>
Field<T> Text(std::string_view key, std::string T::*member) {
    return {key, [key, member](Loader&, JsonReader& r, T& a) { a.*member = r.String(key); }};
}

// A text that may be left out (icons, effects): "" then.
template <class T>
Field<T> OptionalText(std::string_view key, std::string T::*member) {
    return {key,
            [key, member](Loader&, JsonReader& r, T& a) { a.*member = r.OptionalString(key); }};
}

template <class T>
Field<T> Texts(std::string_view key, std::vector<std::string> T::*member) {
    return {key, [key, member](Loader&, JsonReader& r, T& a) { a.*member = r.StringList(key); }};
}

// Whole numbers in [min, max], each above the one before.
template <class T>
Field<T> AscendingWholes(std::string_view key, std::vector<int> T::*member, int min, int max) {
    // The last argument asks for rising values; the arpeggio of a sound layer uses the same
    // IntList without it, as its steps may go up and down.
    return {key, [key, member, min, max](Loader&, JsonReader& r, T& a) {
                a.*member = r.IntList(key, min, max, true);
            }};
}

template <class T>
Field<T> Big(std::string_view key, VorlLib::BigInt T::*member) {
    return {key, [key, member](Loader&, JsonReader& r, T& a) { a.*member = r.Big(key); }};
}

// One name of an enumeration.
template <class T, class E, size_t N>
Field<T> Choice(std::string_view key, E T::*member, const std::array<EnumName<E>, N>& names) {
    // The closure keeps the address of the array, not a copy, so `names` must live as long as the
    // tables do. The constexpr arrays at namespace scope do; a local array would not.
    return {key, [key, member, names = &names](Loader&, JsonReader& r, T& a) {
                a.*member = r.Enum(key, *names);
            }};
}

// A list of names of bit flags.
template <class T, class E, size_t N>
Field<T> FlagSet(std::string_view key, int T::*member, const std::array<EnumName<E>, N>& names) {
    // Keeps the array by address as Choice does, with the same need for static storage.
    return {key, [key, member, names = &names](Loader&, JsonReader& r, T& a) {
                a.*member = r.Flags(key, *names);
            }};
}

// The name of an asset of `table`; `optional` ones may be left out.
template <class T, class P, class U>
Field<T> Ref(std::string_view key, P T::*member, AssetTable<U> BalancingAssets::*table,
             bool optional = false) {
    // `table` is a pointer to a member of BalancingAssets rather than a table, because the field
    // tables are built at program start, when no assets exist yet. The loader supplies the actual
    // object while it reads. Since all names are declared in pass 1, the order in which files or
    // records come does not matter here.
    return {key, [key, member, table, optional](Loader& loader, JsonReader& r, T& a) {
                a.*member = r.Ref(key, loader.Assets().*table, optional);
            }};
}

// The name of a function of one of `kinds`, which `use` evaluates.
template <class T>
Field<T> Function(std::string_view key, const BalancingFunction* T::*member,
                  std::vector<std::string_view> kinds, std::string_view use) {
    // `kinds` and `use` are only views of text. The tables pass string literals, which last as
    // long as the program; a text built at run time would have to be kept alive by someone else.
    return {key, [key, member, kinds = std::move(kinds), use](Loader& loader, JsonReader& r, T& a) {
                a.*member = loader.FunctionRef(r, key, kinds, use);
            }};
}

template <class T>
Field<T> Range(std::string_view key, RangedFloat T::*member) {
    return {key, [key, member](Loader& loader, JsonReader& r, T& a) {
                a.*member = loader.ReadRange(r, key);
            }};
}

template <class T>
Field<T> Curve(std::string_view key, FloatCurve T::*member) {
    return {key, [key, member](Loader& loader, JsonReader& r, T& a) {
                a.*member = loader.ReadCurve(r, key);
            }};
}

// A list of nested records of at most `maxItems`, each read by its own table.
template <class T, class E>
Field<T> List(std::string_view key, std::vector<E> T::*member, bool nonEmpty = false,
              size_t maxItems = SIZE_MAX) {
    return {key, [key, member, nonEmpty, maxItems](Loader& loader, JsonReader& r, T& a) {
                r.Objects(
                    key,
                    [&](JsonReader& e, size_t) {
                        // Every element starts from a fresh default record, so nothing carries
                        // over from the one before. The entry is a local that is moved into the
                        // list afterwards, and the list may move it again as it grows: a step of
                        // an entry's table must not queue a check that keeps a reference to the
                        // record.
                        E entry;
                        ReadRecord(loader, e, entry);
                        (a.*member).push_back(std::move(entry));
                    },
                    nonEmpty, maxItems);
            }};
}

// A nested record that is needed when `needed` says so (the part of an active effect, the goal
// of a quest's type); one that is not needed may still be written, and is then read too.
template <class T, class P>
Field<T> Part(std::string_view key, P T::*member,
              std::type_identity_t<std::function<bool(const T&)>> needed) {
    return {key, [key, member, needed](Loader& loader, JsonReader& r, T& a) {
                // `needed` sees the record as read so far, so the field that decides, such as
                // filterType, activeEffects or questType, has to stand above its parts in the
                // table. A part that is neither needed nor written keeps its default values. One
                // that is written but not needed goes through the same checks as a needed one.
                if (needed(a) || r.Has(key)) {
                    JsonReader part = r.Object(key);
                    ReadRecord(loader, part, a.*member);
                    part.Finish();
                }
            }};
}

// A nested record that is always needed.
template <class T, class P>
Field<T> Nested(std::string_view key, P T::*member) {
    return Part<T, P>(key, member, [](const T&) { return true; });
}

// A nested record that may be left out or null.
template <class T, class P>
Field<T> OptionalPart(std::string_view key, std::optional<P> T::*member) {
    return {key, [key, member](Loader& loader, JsonReader& r, T& a) {
                // The value is built apart and stored at the end, so the optional is set only when
                // the object was there to read. Later steps can test it for presence, as the stage
                // list does with LaterStages.
                r.OptionalObject(key, [&](JsonReader& part) {
                    P value;
                    ReadRecord(loader, part, value);
                    a.*member = std::move(value);
                });
            }};
}

// A check of the record read so far.
template <class T>
Field<T> Step(std::function<void(Loader&, JsonReader&, T&)> step) {
    return {{}, std::move(step)};
}

// The kinds a one-argument evaluation can use.
const std::vector<std::string_view> kOneArgumentKinds = {
    "BalancingFunctionCost",         "BalancingFunctionExponential",     "BalancingFunctionLinear",
    "BalancingFunctionLinearSimple", "BalancingFunctionPercentageLimit", "BalancingFunctionPower",
    "BalancingFunctionTalentSimple"};

// --- economy

template <>
const Fields<RewardAttributes> kFields<RewardAttributes> = {
    Big("Gold", &RewardAttributes::Gold),
    Big("Gems", &RewardAttributes::Gems),
    Big("Bolts", &RewardAttributes::Bolts),
    Number("CurrencyAdMultiplier", &RewardAttributes::CurrencyAdMultiplier, 0),
    Whole("RegularSlots", &RewardAttributes::RegularSlots, 0, kMaxSlots),
    Whole("SpawnSlots", &RewardAttributes::SpawnSlots, 0, kMaxSlots),
    FlagSet("Feature", &RewardAttributes::Feature, kFeatures),
};

template <>
const Fields<CurrencyDefinition> kFields<CurrencyDefinition> = {
    OptionalText("Icon", &CurrencyDefinition::Icon),
    Choice("type", &CurrencyDefinition::type, kCurrencyTypes),
    Text("Name", &CurrencyDefinition::Name),
};

template <>
const Fields<CurrencyBalancing> kFields<CurrencyBalancing> = {
    Number("InitialGold", &CurrencyBalancing::InitialGold, 0),
    Number("InitialBolts", &CurrencyBalancing::InitialBolts, 0),
    Number("InitialGems", &CurrencyBalancing::InitialGems, 0),
    Ref("GoldDefinition", &CurrencyBalancing::GoldDefinition,
        &BalancingAssets::currencyDefinitions),
    Ref("BoltsDefinition", &CurrencyBalancing::BoltsDefinition,
        &BalancingAssets::currencyDefinitions),
    Ref("GemsDefinition", &CurrencyBalancing::GemsDefinition,
        &BalancingAssets::currencyDefinitions),
};

template <>
const Fields<CoinsBalancing> kFields<CoinsBalancing> = {
    Text("CoinPrefab", &CoinsBalancing::CoinPrefab),
    Number("GoldStart", &CoinsBalancing::GoldStart, 0),
    Number("GoldScale", &CoinsBalancing::GoldScale, 0),
    Number("GoldAddend", &CoinsBalancing::GoldAddend, 0),
    Number("BossMultiplier", &CoinsBalancing::BossMultiplier, 0),
    Ref("Sfx_Drop", &CoinsBalancing::Sfx_Drop, &BalancingAssets::audioEvents, true),
    Ref("Sfx_Collect", &CoinsBalancing::Sfx_Collect, &BalancingAssets::audioEvents, true),
};

// Each initial count stands before its maximum, because WholeFrom takes it as the lower bound.
// With NumInitialSpawnSlots 3, MaxSpawnSlots may run from 3 to kMaxSlots; with 0 it still has to
// be at least 1. The regular slots have no such floor, so 0 initial and 0 maximum pass.
template <>
const Fields<MergeGridBalancing> kFields<MergeGridBalancing> = {
    Whole("NumInitialSpawnSlots", &MergeGridBalancing::NumInitialSpawnSlots, 0, kMaxSlots),
    WholeFrom(
        "MaxSpawnSlots", &MergeGridBalancing::MaxSpawnSlots,
        [](const MergeGridBalancing& a) { return std::max(a.NumInitialSpawnSlots, 1); }, kMaxSlots),
    Whole("NumInitialRegularSlots", &MergeGridBalancing::NumInitialRegularSlots, 0, kMaxSlots),
    WholeFrom(
        "MaxRegularSlots", &MergeGridBalancing::MaxRegularSlots,
        [](const MergeGridBalancing& a) { return a.NumInitialRegularSlots; }, kMaxSlots),
    Chance("HealthPotionBaseChance", &MergeGridBalancing::HealthPotionBaseChance),
    Curve("HealthPotionChanceCurve", &MergeGridBalancing::HealthPotionChanceCurve),
    Number("HealthPotionAmountFalloff", &MergeGridBalancing::HealthPotionAmountFalloff, 0),
    // A limit the potions on the grid are compared with, never a number of things.
    Whole("MaxPotions", &MergeGridBalancing::MaxPotions, -1),
    Number("BuyItem_RestockDuration", &MergeGridBalancing::BuyItem_RestockDuration, 0),
    Number("BuyItem_CardCountdown", &MergeGridBalancing::BuyItem_CardCountdown, 0),
    Function("BuyItem_CostFunction", &MergeGridBalancing::BuyItem_CostFunction,
             {"BalancingFunctionCardCost"},
             "a card's cost is evaluated with (cardLevel, numCardsBought)"),
    Step<MergeGridBalancing>([](Loader& loader, JsonReader& r, MergeGridBalancing& a) {
        // Only queues the work: the function's own parameters may not be read yet at this point.
        // Levels 1 to 100 and 0 to 100 cards bought make 100 * 101 = 10,100 evaluations, and the
        // final `true` also refuses a cost below 0.
        loader.CheckFinite(
            r, "BuyItem_CostFunction", a.BuyItem_CostFunction,
            {"cardLevel", 1, kCheckedSteps, "numCardsBought", 0, kCheckedSteps, true},
            [f = a.BuyItem_CostFunction](int level, int bought) {
                return f->Evaluate(level, bought);
            });
    }),
};

template <>
const Fields<MergeCardDefinition> kFields<MergeCardDefinition> = {
    OptionalText("Icon", &MergeCardDefinition::Icon),
    Text("Name", &MergeCardDefinition::Name),
    Text("Description", &MergeCardDefinition::Description),
};

// BattlePrefab may be left out of an entry as such. The sequence used for Jellies has a check of
// its own in MergeSequencesBalancing that makes it necessary there.
template <>
const Fields<MergeSequenceAttributes::Entry> kFields<MergeSequenceAttributes::Entry> = {
    Ref("GridDefinition", &MergeSequenceAttributes::Entry::GridDefinition,
        &BalancingAssets::cardDefinitions),
    Ref("BattlePrefab", &MergeSequenceAttributes::Entry::BattlePrefab, &BalancingAssets::connectors,
        true),
    {"VfxColor",
     [](Loader&, JsonReader& r, MergeSequenceAttributes::Entry& a) {
         // The loop goes by the size of the list that came back, so when the reader returns an
         // empty one the colour keeps its defaults.
         std::vector<double> color = r.DoubleList("VfxColor", 4);
         for (size_t i = 0; i < color.size(); ++i) {
             a.VfxColor[i] = static_cast<float>(color[i]);
         }
     }},
};

template <>
const Fields<MergeSequenceAttributes> kFields<MergeSequenceAttributes> = {
    // One entry per card level; levels past the last wrap around.
    List("Entries", &MergeSequenceAttributes::Entries, true, kMaxLevel),
};

template <>
const Fields<MergeSequencesBalancing> kFields<MergeSequencesBalancing> = {
    Ref("JellySequence", &MergeSequencesBalancing::JellySequence, &BalancingAssets::mergeSequences),
    Ref("RobotAssaultSequence", &MergeSequencesBalancing::RobotAssaultSequence,
        &BalancingAssets::mergeSequences),
    Ref("RobotAreaSequence", &MergeSequencesBalancing::RobotAreaSequence,
        &BalancingAssets::mergeSequences),
    Ref("RobotHeavySequence", &MergeSequencesBalancing::RobotHeavySequence,
        &BalancingAssets::mergeSequences),
    Ref("RobotBoss1Sequence", &MergeSequencesBalancing::RobotBoss1Sequence,
        &BalancingAssets::mergeSequences),
    Ref("HealthPotionSequence", &MergeSequencesBalancing::HealthPotionSequence,
        &BalancingAssets::mergeSequences),
    // Every Jelly level must be a Jelly the battle can spawn.
    Step<MergeSequencesBalancing>([](Loader& loader, JsonReader& r, MergeSequencesBalancing& a) {
        const MergeSequenceAttributes* jelly = a.JellySequence;
        // Without a resolved sequence there are no entries to look at.
        if (jelly == nullptr) {
            return;
        }
        // File and path are copied because the reader is gone by the time the check runs. The
        // check has to wait: the sequence is known by address here, but its entries, and the
        // UnitType of the connectors they name, may still be unread.
        std::string file = r.File();
        std::string path = r.Path() + "/JellySequence";
        loader.AddCheck([&problems = loader.Problems(), jelly, file, path] {
            // Goes on after a bad entry, so each of them gets a message. The index counts from 0
            // as the JSON path does: "entry 2" is the third one.
            for (size_t i = 0; i < jelly->Entries.size(); ++i) {
                const BattleConnector* prefab = jelly->Entries[i].BattlePrefab;
                // A Jelly connector's own check makes sure it has Jelly attributes.
                if (prefab == nullptr || prefab->UnitType != UnitType::Jelly) {
                    problems.Add(file, path,
                                 "MergeSequenceAttributes \"" + jelly->name + "\" entry " +
                                     std::to_string(i) +
                                     " has no Jelly to spawn (expected a BattlePrefab of "
                                     "UnitType \"Jelly\")");
                }
            }
        });
    }),
};

template <>
const Fields<CardProgressionBalancing> kFields<CardProgressionBalancing> = {
    Number("CardCostScale", &CardProgressionBalancing::CardCostScale, 0),
    Number("CardCount", &CardProgressionBalancing::CardCount, 0),
    // Also bounds the reward sum's loop.
    Step<CardProgressionBalancing>([](Loader&, JsonReader& r, CardProgressionBalancing& a) {
        if (a.CardCount > 1000.0) {
            r.ReportAt("CardCount",
                       "found " + json(a.CardCount).dump() + " (expected at most 1000 cards)");
        }
    }),
    Number("CardLevelScale", &CardProgressionBalancing::CardLevelScale, 0),
    Whole("AdMultiplier", &CardProgressionBalancing::AdMultiplier, 1),
};

template <>
const Fields<PlayerProgressionBalancing::RewardEntry>
    kFields<PlayerProgressionBalancing::RewardEntry> = {
        Whole("level", &PlayerProgressionBalancing::RewardEntry::level, 1, kMaxLevel),
        Ref("reward", &PlayerProgressionBalancing::RewardEntry::reward, &BalancingAssets::rewards),
};

template <>
const Fields<PlayerProgressionBalancing> kFields<PlayerProgressionBalancing> = {
    List("Rewards", &PlayerProgressionBalancing::Rewards, false, kMaxLevel),
    Whole("StartXp", &PlayerProgressionBalancing::StartXp, 1),
    Number("XpScale", &PlayerProgressionBalancing::XpScale, 1),
};

// A difference from -kMaxLevel to kMaxLevel has 2 * kMaxLevel + 1 possible values, which is where
// the limit of the list below comes from. A highest level of 3 would give the seven values -3 to
// 3.
template <>
const Fields<UpgradeCardBalancing::Entry> kFields<UpgradeCardBalancing::Entry> = {
    Whole("MaxLevelDiff", &UpgradeCardBalancing::Entry::MaxLevelDiff, -kMaxLevel, kMaxLevel),
    Whole("LevelIncrease", &UpgradeCardBalancing::Entry::LevelIncrease, 0, kMaxLevel),
    Chance("Chance", &UpgradeCardBalancing::Entry::Chance),
};

template <>
const Fields<UpgradeCardBalancing> kFields<UpgradeCardBalancing> = {
    // At most one entry per level difference.
    List("Entries", &UpgradeCardBalancing::Entries, false, 2 * kMaxLevel + 1),
    Number("CooldownInSeconds", &UpgradeCardBalancing::CooldownInSeconds, 0),
};

// --- talents

template <>
const Fields<TalentAttributes> kFields<TalentAttributes> = {
    OptionalText("Icon", &TalentAttributes::Icon),
    Text("Name", &TalentAttributes::Name),
    Text("Description", &TalentAttributes::Description),
    Function("CostFunction", &TalentAttributes::CostFunction, {"BalancingFunctionCost"},
             "a talent's cost is evaluated with (level, CostScale)"),
    Big("BaseCost", &TalentAttributes::BaseCost),
    Whole("CostScale", &TalentAttributes::CostScale),
    AscendingWholes("Milestones", &TalentAttributes::Milestones, 1, kMaxLevel),
    // The evaluation, and so the kinds that fit, follow from the milestones.
    {"ValueFunction",
     [](Loader& loader, JsonReader& r, TalentAttributes& a) {
         // Milestones has to be read before this step. An empty list asks for one of the
         // one-argument kinds; a list such as [10, 25] asks for
         // BalancingFunctionTalentWithMilestones. The test sits here and not in a Function field
         // because a table line has one fixed set of kinds.
         a.ValueFunction =
             a.Milestones.empty()
                 ? loader.FunctionRef(r, "ValueFunction", kOneArgumentKinds,
                                      "a talent without milestones is evaluated with (level)")
                 : loader.FunctionRef(
                       r, "ValueFunction", {"BalancingFunctionTalentWithMilestones"},
                       "a talent with milestones is evaluated with (level, milestone)");
     }},
    Choice("NumberFormat", &TalentAttributes::NumberFormat, kNumberFormats),
    Choice("Rounding", &TalentAttributes::Rounding, kRoundings),
    Whole("DecimalPlaces", &TalentAttributes::DecimalPlaces, 0, 9),
    Text("MilestoneEffectText", &TalentAttributes::MilestoneEffectText),
    // 0 or less: no limit.
    Whole("MaxLevel", &TalentAttributes::MaxLevel, INT_MIN, kMaxLevel),
    Step<TalentAttributes>([](Loader& loader, JsonReader& r, TalentAttributes& a) {
        // A talent that stops below the checked levels is checked up to its last level.
        int last = a.MaxLevel > 0 ? std::min(a.MaxLevel, kCheckedSteps) : kCheckedSteps;
        // CostScale is given as a range of one value, the talent's own, so the loop over y runs
        // once. A MaxLevel of 20 checks levels 0 to 20, a MaxLevel of 0 checks 0 to 100. Values
        // below 0 are not refused here, since `nonNegative` is left at false.
        loader.CheckFinite(
            r, "CostFunction", a.CostFunction,
            {"level", 0, last, "CostScale", a.CostScale, a.CostScale},
            [f = a.CostFunction](int level, int scale) { return f->Evaluate(level, scale); });
        // Evaluates through the talent instead of the bare function, as the talent decides how its
        // milestones enter. The closure keeps a reference to the record, which works because a
        // talent is an asset of its own, filled in place in its table. The same capture in a
        // record that List reads would refer to a local that is gone by pass 3.
        loader.CheckFinite(r, "ValueFunction", a.ValueFunction, {"level", 0, last, {}, 0, 0},
                           [&a](int level, int) { return a.CalculateValue(level); });
    }),
};

template <>
const Fields<TalentsBalancing::TalentEntry> kFields<TalentsBalancing::TalentEntry> = {
    Whole("RequiredStage", &TalentsBalancing::TalentEntry::RequiredStage, 1, kMaxStageNumber),
    Ref("TalentAttributes", &TalentsBalancing::TalentEntry::TalentAttributes,
        &BalancingAssets::talents),
};

template <>
const Fields<TalentsBalancing> kFields<TalentsBalancing> = {
    List("Talents", &TalentsBalancing::Talents, true, kMaxTalents),
};

// --- sound

// Whether `clip` is a sound or a loop the synthesiser makes from the data.
bool IsSynthesisedClip(const BalancingAssets& assets, const std::string& clip) {
    // A music pattern makes one clip, named after the pattern itself, so a lookup by name is
    // enough.
    if (assets.musicPatterns.Find(clip) != nullptr) {
        return true;
    }
    // A synth clip can make several clips, and their names come from ClipNames rather than from
    // the table's index, so all of them are compared.
    for (const engine::SynthClip* synth : assets.synthClips.All()) {
        for (const std::string& name : synth->ClipNames()) {
            if (name == clip) {
                return true;
            }
        }
    }
    return false;
}

// Once every sound is read: each clip `key` names (at `path`) is made by the synthesiser.
void CheckClipsExist(Loader& loader, const JsonReader& r, std::string_view key,
                     std::vector<std::string> clips) {
    // Takes the file and path out of `r` now, since the reader does not live until pass 3. The
    // loader is kept by reference and outlives its own queue.
    loader.AddCheck([&loader, clips = std::move(clips), file = r.File(),
                     path = r.Path() + "/" + std::string(key)] {
        for (size_t i = 0; i < clips.size(); ++i) {
            // With several clips the position is added to the path, so the second one is reported
            // at ".../Clips/1". A single clip is reported at the key itself, which suits both a
            // list of one and the plain text of a music track.
            if (!IsSynthesisedClip(loader.Assets(), clips[i])) {
                loader.Problems().Add(
                    file, clips.size() > 1 ? path + "/" + std::to_string(i) : path,
                    "no SynthClip or MusicPattern makes a clip named \"" + clips[i] + "\"");
            }
        }
    });
}

template <>
const Fields<AudioEvent> kFields<AudioEvent> = {
    Texts("Clips", &AudioEvent::Clips),
    Range("Volume", &AudioEvent::Volume),
    Range("Pitch", &AudioEvent::Pitch),
    Step<AudioEvent>([](Loader& loader, JsonReader& r, AudioEvent& a) {
        // Played backwards or at no speed, a sound has no meaning; a negative loudness neither.
        if (r.Has("Pitch") && a.Pitch.min <= 0.0f) {
            // Testing min is enough: ReadRange has already reported a range whose max lies below
            // its min.
            r.ReportAt("Pitch",
                       "found min " + json(a.Pitch.min).dump() + " (expected a pitch above 0)");
        }
        // Unlike the pitch, a volume of exactly 0 is accepted. The Has test keeps the defaults of
        // an absent key from being judged as if they had been written.
        if (r.Has("Volume") && a.Volume.min < 0.0f) {
            r.ReportAt("Volume", "found min " + json(a.Volume.min).dump() +
                                     " (expected a volume of at least 0)");
        }
        CheckClipsExist(loader, r, "Clips", a.Clips);
    }),
};

template <>
const Fields<MusicTrackAttributes> kFields<MusicTrackAttributes> = {
    Text("AudioClip", &MusicTrackAttributes::AudioClip),
    Number("Volume", &MusicTrackAttributes::Volume, 0),
    Step<MusicTrackAttributes>([](Loader& loader, JsonReader& r, MusicTrackAttributes& a) {
        // An absent key has no clip name to look up; without this test it would add a second
        // message about a clip the data never named.
        if (r.Has("AudioClip")) {
            CheckClipsExist(loader, r, "AudioClip", {a.AudioClip});
        }
    }),
};

// A finite float in [min, max].
template <class T>
Field<T> FloatIn(std::string_view key, float T::*member, float min, float max) {
    // Built from FloatAtLeast for the lower end and a comparison of its own for the upper end.
    // Both ends themselves are accepted.
    return {key, [key, member, min, max](Loader&, JsonReader& r, T& a) {
                const float value = r.FloatAtLeast(key, min);
                if (r.Has(key) && value > max) {
                    r.ReportAt(key, "found " + json(value).dump() + " (expected at most " +
                                        json(max).dump() + ")");
                }
                // Clamped even though a value above the limit has been reported, because the load
                // goes on and later steps of the same record compute with it. A Duty of 0.99 is
                // reported and stored as its limit of 0.95.
                a.*member = std::min(value, max);
            }};
}

constexpr std::array kSynthWaves{
    EnumName<engine::SynthWave>{"Sine", engine::SynthWave::Sine},
    EnumName<engine::SynthWave>{"Square", engine::SynthWave::Square},
    EnumName<engine::SynthWave>{"Saw", engine::SynthWave::Saw},
    EnumName<engine::SynthWave>{"Triangle", engine::SynthWave::Triangle},
    EnumName<engine::SynthWave>{"Noise", engine::SynthWave::Noise},
};

// Each field has fixed limits on both sides, so the length check at the end of the table works
// with bounded numbers. That check needs all the fields above it and must stay last.
template <>
const Fields<engine::SynthLayer> kFields<engine::SynthLayer> = {
    Choice("Wave", &engine::SynthLayer::wave, kSynthWaves),
    FloatIn("Frequency", &engine::SynthLayer::frequency, 20.0f, 12000.0f),
    FloatIn("Sweep", &engine::SynthLayer::sweep, -48.0f, 48.0f),
    FloatIn("Attack", &engine::SynthLayer::attack, 0.0f, 5.0f),
    FloatIn("Decay", &engine::SynthLayer::decay, 0.0f, 5.0f),
    FloatIn("Sustain", &engine::SynthLayer::sustain, 0.0f, 1.0f),
    FloatIn("Hold", &engine::SynthLayer::hold, 0.0f, 5.0f),
    FloatIn("Release", &engine::SynthLayer::release, 0.0f, 5.0f),
    FloatIn("Noise", &engine::SynthLayer::noise, 0.0f, 1.0f),
    FloatIn("Lowpass", &engine::SynthLayer::lowpass, 0.0f, 20000.0f),
    FloatIn("LowpassEnd", &engine::SynthLayer::lowpassEnd, 0.0f, 20000.0f),
    {"Arpeggio",
     [](Loader&, JsonReader& r, engine::SynthLayer& a) {
         // Steps may repeat and fall, so the list is read without asking for rising values.
         a.arpeggio = r.IntList("Arpeggio", -36, 36);
         if (a.arpeggio.size() > 16) {
             r.ReportAt("Arpeggio", "found " + std::to_string(a.arpeggio.size()) +
                                        " steps (expected at most 16)");
             // The report has already failed the load. Cutting the list keeps what still runs on
             // this record to a bounded size.
             a.arpeggio.resize(16);
         }
     }},
    FloatIn("ArpeggioStep", &engine::SynthLayer::arpeggioStep, 0.005f, 2.0f),
    FloatIn("Duty", &engine::SynthLayer::duty, 0.05f, 0.95f),
    FloatIn("Volume", &engine::SynthLayer::volume, 0.0f, 1.0f),
    FloatIn("Delay", &engine::SynthLayer::delay, 0.0f, 5.0f),
    Step<engine::SynthLayer>([](Loader&, JsonReader& r, engine::SynthLayer& a) {
        // A cut-off far below the pitch leaves nothing to hear.
        if (a.lowpass > 0.0f && a.lowpassEnd == 0.0f) {
            // An end of 0 beside a set Lowpass is taken as "no change over time": Lowpass 800 with
            // LowpassEnd 0 becomes a constant 800. With Lowpass at 0 nothing is filled in.
            a.lowpassEnd = a.lowpass;
        }
        // Length() is taken without the delay, so the delay is added here: what counts is the
        // moment the layer falls silent.
        if (a.delay + a.Length() > engine::kMaxSynthSeconds) {
            // Reported for the record as a whole, because the length is a sum over several fields
            // and no single key is at fault.
            r.Report("lasts " + json(a.delay + a.Length()).dump() +
                     " s with its delay (expected at most " +
                     json(engine::kMaxSynthSeconds).dump() + ")");
        }
    }),
};

template <>
const Fields<engine::SynthClip> kFields<engine::SynthClip> = {
    Whole("Variants", &engine::SynthClip::variants, 1, engine::kMaxSynthVariants),
    FloatIn("VariantDetune", &engine::SynthClip::variantDetune, -12.0f, 12.0f),
    List("Layers", &engine::SynthClip::layers, true, engine::kMaxSynthLayers),
};

// Instrument stands before Notes because checking the notes needs the instrument's frequency.
template <>
const Fields<engine::SequencerTrack> kFields<engine::SequencerTrack> = {
    Nested("Instrument", &engine::SequencerTrack::instrument),
    FloatIn("Volume", &engine::SequencerTrack::volume, 0.0f, 1.0f),
    Text("Notes", &engine::SequencerTrack::notes),
    Step<engine::SequencerTrack>([](Loader&, JsonReader& r, engine::SequencerTrack& a) {
        if (!r.Has("Notes")) {
            return;
        }
        // Parsed here for its error text alone; the result is dropped. The pattern that owns the
        // track parses the notes again to find its length.
        const engine::ParsedNotes parsed =
            engine::ParseSequencerNotes(a.notes, a.instrument.frequency);
        if (!parsed.error.empty()) {
            r.ReportAt("Notes", parsed.error);
        }
    }),
};

template <>
const Fields<engine::MusicPattern> kFields<engine::MusicPattern> = {
    FloatIn("Tempo", &engine::MusicPattern::tempo, 30.0f, 300.0f),
    Whole("StepsPerBeat", &engine::MusicPattern::stepsPerBeat, 1, 8),
    List("Tracks", &engine::MusicPattern::tracks, true, engine::kMaxSequencerTracks),
    Step<engine::MusicPattern>([](Loader&, JsonReader& r, engine::MusicPattern& a) {
        // A loop longer than this would hold more memory than every other sound together.
        int longest = 0;
        // The tracks play side by side, so the loop is as long as its longest track, not as their
        // sum. With no tracks it stays 0.
        for (const engine::SequencerTrack& track : a.tracks) {
            longest = std::max(
                longest,
                engine::ParseSequencerNotes(track.notes, track.instrument.frequency).steps);
        }
        // 60 / tempo is the length of a beat in seconds, divided by the steps in a beat and
        // multiplied by the number of steps. Tempo 120 with 4 steps per beat and 64 steps gives
        // 0.5 / 4 * 64 = 8 seconds. An accepted tempo is at least 30 and an accepted StepsPerBeat
        // at least 1, so neither division is by zero.
        const float seconds =
            60.0f / a.tempo / static_cast<float>(a.stepsPerBeat) * static_cast<float>(longest);
        // Exactly 60 seconds passes. At the slowest setting, tempo 30 with one step per beat, a
        // step lasts 2 seconds, which leaves room for 30 steps.
        if (seconds > 60.0f) {
            r.Report("lasts " + json(seconds).dump() + " s (expected at most 60)");
        }
    }),
};

// --- skills and their effects

template <>
const Fields<UnitFilter::DistanceAttributes> kFields<UnitFilter::DistanceAttributes> = {
    Number("Min", &UnitFilter::DistanceAttributes::Min, 0),
    Number("Max", &UnitFilter::DistanceAttributes::Max, 0),
};

template <>
const Fields<UnitFilter::ConeAttributes> kFields<UnitFilter::ConeAttributes> = {
    Number("Angle", &UnitFilter::ConeAttributes::Angle, 0),
    Number("MinDistance", &UnitFilter::ConeAttributes::MinDistance, 0),
    Number("MaxDistance", &UnitFilter::ConeAttributes::MaxDistance, 0),
};

// filterType comes first because the two parts below ask for it. A Distance filter needs
// distanceAttributes, a Cone filter needs coneAttributes, and a filter of type None needs neither.
// Attributes of another type that are still written have to be well formed.
template <>
const Fields<UnitFilter> kFields<UnitFilter> = {
    Choice("filterType", &UnitFilter::filterType, kFilterTypes),
    // Only the attributes of the filter's own type are needed.
    Part("distanceAttributes", &UnitFilter::distanceAttributes,
         [](const UnitFilter& a) { return a.filterType == UnitFilter::FilterType::Distance; }),
    Part("coneAttributes", &UnitFilter::coneAttributes,
         [](const UnitFilter& a) { return a.filterType == UnitFilter::FilterType::Cone; }),
    FlagSet("Layers", &UnitFilter::Layers, kLayers),
    Choice("UnitStatus", &UnitFilter::UnitStatus, kUnitStatuses),
    Flag("IncludeSelf", &UnitFilter::IncludeSelf),
    Flag("ExcludeOthers", &UnitFilter::ExcludeOthers),
    Choice("Fallback", &UnitFilter::Fallback, kFallbacks),
};

using Effect = VorlLib::EffectAttributes;

template <>
const Fields<Effect::InstantDamageData> kFields<Effect::InstantDamageData> = {
    Big("damage", &Effect::InstantDamageData::damage),
    Chance("critChance", &Effect::InstantDamageData::critChance)};

template <>
const Fields<Effect::DamageOverTimeData> kFields<Effect::DamageOverTimeData> = {
    Number("effectLifetime", &Effect::DamageOverTimeData::effectLifetime, 0),
    Number("duration", &Effect::DamageOverTimeData::duration, 0),
    Big("damagePerTick", &Effect::DamageOverTimeData::damagePerTick),
    Number("tick", &Effect::DamageOverTimeData::tick, 0),
};

template <>
const Fields<Effect::InstantHealData> kFields<Effect::InstantHealData> = {
    Big("absoluteHeal", &Effect::InstantHealData::absoluteHeal),
    Number("relativeHeal", &Effect::InstantHealData::relativeHeal, 0)};

template <>
const Fields<Effect::HealOverTimeData> kFields<Effect::HealOverTimeData> = {
    Number("effectLifetime", &Effect::HealOverTimeData::effectLifetime, 0),
    Number("duration", &Effect::HealOverTimeData::duration, 0),
    Big("amountPerTick", &Effect::HealOverTimeData::amountPerTick),
    Number("tick", &Effect::HealOverTimeData::tick, 0),
};

template <>
const Fields<Effect::ShieldData> kFields<Effect::ShieldData> = {
    Big("absoluteShield", &Effect::ShieldData::absoluteShield),
    Number("relativeShield", &Effect::ShieldData::relativeShield, 0)};

template <>
const Fields<Effect::ChanceData> kFields<Effect::ChanceData> = {
    Number("duration", &Effect::ChanceData::duration, 0),
    Chance("chance", &Effect::ChanceData::chance)};

template <>
const Fields<Effect::FactorData> kFields<Effect::FactorData> = {
    Number("duration", &Effect::FactorData::duration, 0),
    Number("factor", &Effect::FactorData::factor, 0)};

// The addend has no lower bound, in contrast to the factor of FactorData, so an effect may also
// lower the critical chance.
template <>
const Fields<Effect::CritModifyData> kFields<Effect::CritModifyData> = {
    Number("duration", &Effect::CritModifyData::duration, 0),
    Number("addend", &Effect::CritModifyData::addend)};

template <>
const Fields<Effect::ReviveData> kFields<Effect::ReviveData> = {
    Big("absoluteHeal", &Effect::ReviveData::absoluteHeal),
    Number("relativeHeal", &Effect::ReviveData::relativeHeal, 0)};

// A part is needed only when it is active; an inactive part may still be written.
// The part of an effect type is needed when the effect has it active.
std::function<bool(const Effect&)> Active(int type) {
    // The returned test keeps the type and asks the effect when it is read, not when the table is
    // built.
    return [type](const Effect& e) { return e.IsActive(type); };
}

// activeEffects has to stay above the parts, since each part asks it whether it is needed. An
// effect with ["Stun", "Tempo"] must have "stun" and "tempo", while the other ten parts may be
// left out. A new effect type with data needs a name in kEffectTypes and a Part here.
template <>
const Fields<Effect> kFields<Effect> = {
    Choice("element", &Effect::element, kElements),
    FlagSet("activeEffects", &Effect::activeEffects, kEffectTypes),
    Part("instantDamage", &Effect::instantDamage, Active(EffectType::InstantDamage)),
    Part("damageOverTime", &Effect::damageOverTime, Active(EffectType::DamageOverTime)),
    Part("instantHeal", &Effect::instantHeal, Active(EffectType::InstantHeal)),
    Part("healOverTime", &Effect::healOverTime, Active(EffectType::HealOverTime)),
    Part("shield", &Effect::shield, Active(EffectType::Shield)),
    Part("stun", &Effect::stun, Active(EffectType::Stun)),
    Part("tempo", &Effect::tempo, Active(EffectType::Tempo)),
    Part("mindControl", &Effect::mindControl, Active(EffectType::MindControl)),
    Part("attackModify", &Effect::attackModify, Active(EffectType::AttackModify)),
    Part("defenseModify", &Effect::defenseModify, Active(EffectType::DefenseModify)),
    Part("critModify", &Effect::critModify, Active(EffectType::CritModify)),
    Part("revive", &Effect::revive, Active(EffectType::Revive)),
};

// Target, Attack and Execute are separate filters that may each be absent and then stay empty, so
// whoever uses a skill has to test them. The Effect is always needed.
template <>
const Fields<SkillAttributes> kFields<SkillAttributes> = {
    Choice("Faction", &SkillAttributes::Faction, kAffectedFactions),
    OptionalPart("Target", &SkillAttributes::Target),
    OptionalPart("Attack", &SkillAttributes::Attack),
    OptionalPart("Execute", &SkillAttributes::Execute),
    Nested("Effect", &SkillAttributes::Effect),
};

template <>
const Fields<ProjectileAttributes> kFields<ProjectileAttributes> = {
    Text("Prefab", &ProjectileAttributes::Prefab),
    Choice("MovementType", &ProjectileAttributes::MovementType, kMovementTypes),
    Number("Speed", &ProjectileAttributes::Speed, 0),
    Flag("AutoRotate", &ProjectileAttributes::AutoRotate),
    Ref("Sfx_Shoot", &ProjectileAttributes::Sfx_Shoot, &BalancingAssets::audioEvents, true),
    Ref("Sfx_HitObstacle", &ProjectileAttributes::Sfx_HitObstacle, &BalancingAssets::audioEvents,
        true),
    Ref("Sfx_HitUnit", &ProjectileAttributes::Sfx_HitUnit, &BalancingAssets::audioEvents, true),
};

template <>
const Fields<BulletPattern> kFields<BulletPattern> = {
    Ref("Projectile", &BulletPattern::Projectile, &BalancingAssets::projectiles),
    Flag("Symmetrical", &BulletPattern::Symmetrical),
    Flag("IgnoreUnitRotation", &BulletPattern::IgnoreUnitRotation),
    Whole("NumProjectiles", &BulletPattern::NumProjectiles, 1, 1000),
    Number("TotalAngle", &BulletPattern::TotalAngle, 0),
};

// --- units

template <>
const Fields<UnitBalancing> kFields<UnitBalancing> = {
    Text("DisplayName", &UnitBalancing::name),
    Text("description", &UnitBalancing::description),
    OptionalText("icon", &UnitBalancing::icon),
    Flag("isBoss", &UnitBalancing::isBoss),
    Flag("DisableAutoDestroy", &UnitBalancing::DisableAutoDestroy),
    Number("DestroyDelay", &UnitBalancing::DestroyDelay, 0),
    Number("radius", &UnitBalancing::radius, 0),
    Big("health", &UnitBalancing::health),
    Step<UnitBalancing>([](Loader&, JsonReader& r, UnitBalancing& a) {
        // Big lets a 0 through, so it is caught here. Has limits the message to a zero that was
        // really written, not the default left by an absent key.
        if (r.IsValid() && a.health == VorlLib::BigInt::zero && r.Has("health")) {
            r.ReportAt("health", "found 0 (expected a health above 0)");
        }
    }),
    Range("InitialAttackCooldown", &UnitBalancing::InitialAttackCooldown),
    Range("PrimaryAttackCooldown", &UnitBalancing::PrimaryAttackCooldown),
    Range("SecondaryAttackCooldown", &UnitBalancing::SecondaryAttackCooldown),
    Ref("PrimarySkill", &UnitBalancing::PrimarySkill, &BalancingAssets::skills),
    Ref("SecondarySkill", &UnitBalancing::SecondarySkill, &BalancingAssets::skills, true),
    Ref("PrimaryProjectile", &UnitBalancing::PrimaryProjectile, &BalancingAssets::projectiles,
        true),
    Ref("SecondaryProjectile", &UnitBalancing::SecondaryProjectile, &BalancingAssets::projectiles,
        true),
    Ref("PrimaryPattern", &UnitBalancing::PrimaryPattern, &BalancingAssets::bulletPatterns, true),
    Ref("SecondaryPattern", &UnitBalancing::SecondaryPattern, &BalancingAssets::bulletPatterns,
        true),
    OptionalText("OnHitVfx", &UnitBalancing::OnHitVfx),
};

// A Jelly's attributes: a unit's, then its own.
template <>
const Fields<PlayerUnitBalancing> kFields<PlayerUnitBalancing> = {
    Step<PlayerUnitBalancing>([](Loader& loader, JsonReader& r, PlayerUnitBalancing& a) {
        // The template argument has to be written out. Left to deduction, it would be
        // PlayerUnitBalancing, whose table starts with this very step, and the call would never
        // end. The unit's fields are read with the same reader, so in the JSON they stand beside
        // the Jelly's own fields, not in a nested object.
        ReadRecord<UnitBalancing>(loader, r, a);
    }),
    Number("KoTime", &PlayerUnitBalancing::KoTime, 0),
    Number("InvulnerabilityTime", &PlayerUnitBalancing::InvulnerabilityTime, 0),
    Ref("UnitSpawned", &PlayerUnitBalancing::UnitSpawned, &BalancingAssets::audioEvents, true),
};

template <>
const Fields<BattleConnector> kFields<BattleConnector> = {
    Text("Prefab", &BattleConnector::Prefab),
    Choice("UnitType", &BattleConnector::UnitType, kUnitTypes),
    Choice("Faction", &BattleConnector::Faction, kFactions),
    Ref("CustomBalancing", &BattleConnector::CustomBalancing, &BalancingAssets::units),
    Ref("Sfx_GetHit", &BattleConnector::Sfx_GetHit, &BalancingAssets::audioEvents, true),
    Ref("Sfx_GetHit_Ongoing", &BattleConnector::Sfx_GetHit_Ongoing, &BalancingAssets::audioEvents,
        true),
    Ref("Sfx_Die", &BattleConnector::Sfx_Die, &BalancingAssets::audioEvents, true),
    Ref("Sfx_Revive", &BattleConnector::Sfx_Revive, &BalancingAssets::audioEvents, true),
    Ref("Sfx_PrimaryAttack", &BattleConnector::Sfx_PrimaryAttack, &BalancingAssets::audioEvents,
        true),
    Ref("Sfx_SecondaryAttack", &BattleConnector::Sfx_SecondaryAttack, &BalancingAssets::audioEvents,
        true),
    Ref("Sfx_Footsteps", &BattleConnector::Sfx_Footsteps, &BalancingAssets::audioEvents, true),
    Step<BattleConnector>([](Loader&, JsonReader& r, BattleConnector& a) {
        // Only for a type written as "Jelly", not for the stand-in of an unknown name.
        bool jelly =
            r.IsValid() && r.Node().contains("UnitType") && r.Node()["UnitType"] == "Jelly";
        // Can be tested at once instead of in pass 3: the class and the assetName of a unit are
        // settled when it is declared, even if its fields are still unread. Jelly units can be
        // found here because DeclarePlayerUnits also indexes them in the table of plain units. An
        // unresolved reference is passed over.
        if (jelly && a.CustomBalancing != nullptr &&
            dynamic_cast<const PlayerUnitBalancing*>(a.CustomBalancing) == nullptr) {
            r.ReportAt("CustomBalancing", "\"" + a.CustomBalancing->assetName +
                                              "\" is a UnitBalancing (expected a "
                                              "PlayerUnitBalancing for a Jelly)");
        }
    }),
};

// --- encounters and stages

template <>
const Fields<EncounterEnemySet::TypeEntry> kFields<EncounterEnemySet::TypeEntry> = {
    Choice("type", &EncounterEnemySet::TypeEntry::type, kUnitTypes),
    Whole("count", &EncounterEnemySet::TypeEntry::count, 0, 100),
};

template <>
const Fields<EncounterEnemySet::ConnectorEntry> kFields<EncounterEnemySet::ConnectorEntry> = {
    Ref("connector", &EncounterEnemySet::ConnectorEntry::connector, &BalancingAssets::connectors),
    Whole("count", &EncounterEnemySet::ConnectorEntry::count, 0, 100),
};

template <>
const Fields<EncounterEnemySet> kFields<EncounterEnemySet> = {
    Step<EncounterEnemySet>([](Loader&, JsonReader&, EncounterEnemySet& a) {
        // The name was stored when the set was declared, so it is there before the first field.
        // The id follows from the name, which means that renaming a set can change its identity in
        // saves. CheckEnemySetIds compares the ids once all of them are set.
        a.id = EncounterEnemySet::IdFromName(a.name);
    }),
    List("TypeEntries", &EncounterEnemySet::TypeEntries, false, kMaxUnitsPerWave),
    List("ConnectorEntries", &EncounterEnemySet::ConnectorEntries, false, kMaxUnitsPerWave),
    // The whole wave stands on the battlefield and in the save at once.
    Step<EncounterEnemySet>([](Loader&, JsonReader& r, EncounterEnemySet& a) {
        // The limits on the two lists count entries, not units, and one entry may stand for up to
        // 100 units: three entries of 40 already make 120. So both lists are added up, in a type
        // wide enough that the sum cannot overflow.
        long long units = 0;
        for (const auto& entry : a.TypeEntries) {
            units += entry.count;
        }
        for (const auto& entry : a.ConnectorEntries) {
            units += entry.count;
        }
        if (units > kMaxUnitsPerWave) {
            r.Report(std::to_string(units) + " units in one wave (expected at most " +
                     std::to_string(kMaxUnitsPerWave) + ", the most units a save keeps)");
        }
    }),
};

template <>
const Fields<EncounterEnemyCollection::Entry> kFields<EncounterEnemyCollection::Entry> = {
    Ref("set", &EncounterEnemyCollection::Entry::set, &BalancingAssets::enemySets)};

template <>
const Fields<EncounterEnemyCollection> kFields<EncounterEnemyCollection> = {
    List("EnemySets", &EncounterEnemyCollection::EnemySets, true, kMaxSetsPerCollection),
};

template <>
const Fields<EncounterBalancing::SequenceEntry> kFields<EncounterBalancing::SequenceEntry> = {
    Ref("collection", &EncounterBalancing::SequenceEntry::collection,
        &BalancingAssets::enemyCollections)};

// Each of the three sequences may be empty here, because whether they suffice depends on the
// number of encounters of the stage that uses them. The stage tables check that in pass 3.
template <>
const Fields<EncounterBalancing> kFields<EncounterBalancing> = {
    List("IntroSequence", &EncounterBalancing::IntroSequence, false, kMaxEncounters),
    List("MiddleSequence", &EncounterBalancing::MiddleSequence, false, kMaxEncounters),
    List("FinalSequence", &EncounterBalancing::FinalSequence, false, kMaxEncounters),
};

template <>
const Fields<EncounterUnitBalancing> kFields<EncounterUnitBalancing> = {
    Number("LevelsPerStage", &EncounterUnitBalancing::LevelsPerStage, 0),
    Number("LevelScale", &EncounterUnitBalancing::LevelScale, 0),
    Number("LevelUpHealthFactor", &EncounterUnitBalancing::LevelUpHealthFactor, 0),
    Number("LevelUpDamageFactor", &EncounterUnitBalancing::LevelUpDamageFactor, 0),
};

// The same record type also arises without JSON: the later stages are made as StageAttributes and
// appended, and do not pass through this table. Their checks are therefore repeated in the table
// of the stage list.
template <>
const Fields<StageAttributes> kFields<StageAttributes> = {
    Whole("NumEncounters", &StageAttributes::NumEncounters, 1, kMaxEncounters),
    Ref("Encounter", &StageAttributes::Encounter, &BalancingAssets::encounters),
    Ref("EnemyUnits", &StageAttributes::EnemyUnits, &BalancingAssets::encounterUnits),
    Function("BoltsReward", &StageAttributes::BoltsReward, {"BalancingFunctionStageBoltsReward"},
             "a stage's Bolts are evaluated with (stageNumber, numberOfPrestigeConverts)"),
    Step<StageAttributes>([](Loader& loader, JsonReader& e, StageAttributes& stage) {
        // Keeps the function pointer and not the stage, which is a local entry of the list being
        // read. Stages 1 to 100 with 0 to 100 prestiges are tried, and a negative result is not
        // refused.
        loader.CheckFinite(
            e, "BoltsReward", stage.BoltsReward,
            {"stageNumber", 1, kCheckedSteps, "numberOfPrestigeConverts", 0, kCheckedSteps},
            [f = stage.BoltsReward](int stageNumber, int prestiges) {
                return f->Evaluate(stageNumber, prestiges);
            });
    }),
    // Every encounter of the stage must find a collection to draw from.
    Step<StageAttributes>([](Loader& loader, JsonReader& e, StageAttributes& stage) {
        if (stage.Encounter == nullptr) {
            return;
        }
        std::string file = e.File();
        std::string path = e.Path() + "/Encounter";
        // `stage` is copied into the closure. The one referred to here is about to be moved into
        // the list, which can move again when it grows or when later stages are added. The check
        // waits for pass 3 because the encounter's sequences may still be unread.
        loader.AddCheck([&problems = loader.Problems(), stage, file, path] {
            // k counts encounters from 0 as GetSequenceEntry expects, while the message shows k +
            // 1. An entry that exists but names no collection counts as a gap too.
            for (int k = 0; k < stage.NumEncounters; ++k) {
                const auto* entry = stage.Encounter->GetSequenceEntry(k, stage.NumEncounters);
                if (entry == nullptr || entry->collection == nullptr) {
                    problems.Add(file, path,
                                 "EncounterBalancing \"" + stage.Encounter->name +
                                     "\" has no collection for encounter " + std::to_string(k + 1) +
                                     " of " + std::to_string(stage.NumEncounters) +
                                     " (expected a MiddleSequence entry for every "
                                     "encounter between the intro and the final ones)");
                    // Stops at the first gap, so a stage gets at most one message from this check
                    // however many encounters lack a collection.
                    return;
                }
            }
        });
    }),
};

template <>
const Fields<StageEnvironmentAttributes> kFields<StageEnvironmentAttributes> = {
    Choice("Environment", &StageEnvironmentAttributes::Environment, kEnvironments),
    Ref("ChapterTrack", &StageEnvironmentAttributes::ChapterTrack, &BalancingAssets::musicTracks),
    Ref("AmbientTrack", &StageEnvironmentAttributes::AmbientTrack, &BalancingAssets::musicTracks),
};

template <>
const Fields<LaterStagesAttributes> kFields<LaterStagesAttributes> = {
    Whole("Count", &LaterStagesAttributes::Count, 0, kMaxStageNumber),
    Whole("NumEncounters", &LaterStagesAttributes::NumEncounters, 1, kMaxEncounters),
    Number("NumEncountersPerStage", &LaterStagesAttributes::NumEncountersPerStage, 0),
    Whole("MaxEncounters", &LaterStagesAttributes::MaxEncounters, 1, kMaxEncounters),
    Step<LaterStagesAttributes>([](Loader&, JsonReader& r, LaterStagesAttributes& a) {
        // Needs both counts, so it stands below them. Equal numbers pass: NumEncounters 10 with
        // MaxEncounters 10 is fine, with 8 it is reported.
        if (r.IsValid() && r.Has("MaxEncounters") && a.MaxEncounters < a.NumEncounters) {
            r.ReportAt("MaxEncounters", "found " + std::to_string(a.MaxEncounters) +
                                            " (expected at least NumEncounters, " +
                                            std::to_string(a.NumEncounters) + ")");
        }
    }),
    Ref("Encounter", &LaterStagesAttributes::Encounter, &BalancingAssets::encounters),
    Ref("EnemyUnits", &LaterStagesAttributes::EnemyUnits, &BalancingAssets::encounterUnits),
    Function("BoltsReward", &LaterStagesAttributes::BoltsReward,
             {"BalancingFunctionStageBoltsReward"},
             "a stage's Bolts are evaluated with (stageNumber, numberOfPrestigeConverts)"),
};

template <>
const Fields<StageBalancing> kFields<StageBalancing> = {
    Number("FirstTimeBoltsMultiplier", &StageBalancing::FirstTimeBoltsMultiplier, 0),
    List("StageAttributes", &StageBalancing::StageAttributes, true, kMaxStageNumber),
    List("StageEnvironmentAttributes", &StageBalancing::StageEnvironmentAttributes, true,
         kMaxStageNumber),
    OptionalPart("LaterStages", &StageBalancing::LaterStages),
    // The later stages join the list here; their count and their encounters are checked as
    // the authored ones are.
    Step<StageBalancing>([](Loader& loader, JsonReader& r, StageBalancing& a) {
        // Taken before the later stages are appended; afterwards the size of the list no longer
        // tells the two apart.
        a.NumAuthoredStages = static_cast<int>(a.StageAttributes.size());
        // Absent later stages and a Count of 0 both leave the list with the authored stages alone.
        if (!a.LaterStages || a.LaterStages->Count <= 0) {
            return;
        }
        const LaterStagesAttributes& later = *a.LaterStages;
        // Added as long long so that two large counts cannot overflow an int. The return below
        // comes before anything is appended, so a count over the limit is never expanded.
        if (static_cast<long long>(later.Count) + a.NumAuthoredStages > kMaxStageNumber) {
            r.ReportAt("LaterStages",
                       "Count " + std::to_string(later.Count) + " after " +
                           std::to_string(a.NumAuthoredStages) +
                           " authored stages makes more than " + std::to_string(kMaxStageNumber) +
                           " stages (expected at most " +
                           std::to_string(kMaxStageNumber - a.NumAuthoredStages) + ")");
            return;
        }
        // One allocation for the whole list. `later` lies in the optional, not in this vector, so
        // it stays valid while the vector grows.
        a.StageAttributes.reserve(a.StageAttributes.size() + static_cast<size_t>(later.Count));
        // k numbers the later stages from 0. After 40 authored stages, Make(0) gives the stage at
        // index 40, which is stage number 41.
        for (int k = 0; k < later.Count; ++k) {
            a.StageAttributes.push_back(later.Make(k));
        }
        if (later.BoltsReward != nullptr) {
            // The Bolts of every later stage, not only of the first hundred.
            const int last = a.NumAuthoredStages + later.Count;
            // With 40 authored stages and a Count of 60 this covers stage numbers 41 to 100, each
            // with 0 to 100 prestiges, or 60 * 101 = 6,060 evaluations. Problems are reported at
            // "LaterStages", because the made stages have no place of their own in the JSON.
            loader.CheckFinite(r, "LaterStages", later.BoltsReward,
                               {"stageNumber", a.NumAuthoredStages + 1, last,
                                "numberOfPrestigeConverts", 0, kCheckedSteps},
                               [f = later.BoltsReward](int stageNumber, int prestiges) {
                                   return f->Evaluate(stageNumber, prestiges);
                               });
        }
        if (later.Encounter == nullptr) {
            return;
        }
        std::string file = r.File();
        std::string path = r.Path() + "/LaterStages/Encounter";
        // The first later stage is taken as the one with the fewest encounters and the last as the
        // one with the most, so two calls give the range to check. This rests on the number not
        // falling from stage to stage; NumEncountersPerStage is read with a lower bound of 0.
        const int first = later.CalcNumEncounters(0);
        const int most = later.CalcNumEncounters(later.Count - 1);
        loader.AddCheck(
            [&problems = loader.Problems(), encounter = later.Encounter, first, most, file, path] {
                // Tries each encounter count in the range once rather than each stage, since many
                // stages can share a count. A range of 10 to 12 takes 10 + 11 + 12 = 33 lookups.
                // The first gap ends the check with one message.
                for (int n = first; n <= most; ++n) {
                    for (int k = 0; k < n; ++k) {
                        const auto* entry = encounter->GetSequenceEntry(k, n);
                        if (entry == nullptr || entry->collection == nullptr) {
                            problems.Add(file, path,
                                         "EncounterBalancing \"" + encounter->name +
                                             "\" has no collection for encounter " +
                                             std::to_string(k + 1) + " of " + std::to_string(n) +
                                             " (expected a MiddleSequence entry for every "
                                             "encounter between the intro and the final ones)");
                            return;
                        }
                    }
                }
            });
    }),
};

template <>
const Fields<ZapBalancing> kFields<ZapBalancing> = {
    Ref("ZapSkillAttributes", &ZapBalancing::ZapSkillAttributes, &BalancingAssets::skills),
    Number("LevelUpDamageFactor", &ZapBalancing::LevelUpDamageFactor, 0),
    Number("RechargeDelay", &ZapBalancing::RechargeDelay, 0),
    Number("StartEnergy", &ZapBalancing::StartEnergy, 0),
    Number("StartRechargeRate", &ZapBalancing::StartRechargeRate, 0),
    Number("StartTriggerRate", &ZapBalancing::StartTriggerRate, 0),
    Step<ZapBalancing>([](Loader&, JsonReader& r, ZapBalancing& a) {
        // Number's lower bound is inclusive and cannot rule out 0 itself, so the step does it.
        if (r.IsValid() && a.StartTriggerRate == 0.0f && r.Has("StartTriggerRate")) {
            // The held button's interval is 1 / rate.
            r.ReportAt("StartTriggerRate", "found 0 (expected a rate above 0)");
        }
    }),
    Ref("AutoZapTalent", &ZapBalancing::AutoZapTalent, &BalancingAssets::talents),
    Ref("ZapTriggerRateTalent", &ZapBalancing::ZapTriggerRateTalent, &BalancingAssets::talents),
    Ref("ZapRechargeRateTalent", &ZapBalancing::ZapRechargeRateTalent, &BalancingAssets::talents),
    Ref("ZapMaxEnergyTalent", &ZapBalancing::ZapMaxEnergyTalent, &BalancingAssets::talents),
};

// --- quests, prestige, time rewards, boosts, tutorials

template <>
const Fields<QuestBoostDefinition> kFields<QuestBoostDefinition> = {
    OptionalText("Icon", &QuestBoostDefinition::Icon),
    Text("Name", &QuestBoostDefinition::Name),
    Choice("BoostType", &QuestBoostDefinition::BoostType, kQuestBoostTypes),
    // A boost only raises its figure.
    Number("BaseValue", &QuestBoostDefinition::BaseValue, 0),
};

using Quest = QuestDefinition;

template <>
const Fields<Quest::CompleteStage> kFields<Quest::CompleteStage> = {
    Whole("stage", &Quest::CompleteStage::stage, 1, kMaxStageNumber),
    Whole("stageRange", &Quest::CompleteStage::stageRange, 0, kMaxStageNumber)};

template <>
const Fields<Quest::CompleteEncounter> kFields<Quest::CompleteEncounter> = {
    Whole("stage", &Quest::CompleteEncounter::stage, 1, kMaxStageNumber),
    Whole("encounter", &Quest::CompleteEncounter::encounter, 1, kMaxEncounters),
    Whole("encounterRange", &Quest::CompleteEncounter::encounterRange, 0, kMaxEncounters),
};

template <>
const Fields<Quest::ReachLevel> kFields<Quest::ReachLevel> = {
    Whole("level", &Quest::ReachLevel::level, 1, kMaxLevel),
    Whole("levelRange", &Quest::ReachLevel::levelRange, 0, kMaxLevel)};

// Goals the player's counters are compared with: any whole number of at least 1.
template <>
const Fields<Quest::DefeatEnemies> kFields<Quest::DefeatEnemies> = {
    Whole("enemies", &Quest::DefeatEnemies::enemies, 1)};

// A multiple of the card cost above 0: a goal of no gold would be met before it is shown.
template <>
const Fields<Quest::CollectGold> kFields<Quest::CollectGold> = {
    Number("percentage", &Quest::CollectGold::percentage, kSmallestGoal)};

template <>
const Fields<Quest::ReachCardLevel> kFields<Quest::ReachCardLevel> = {
    Whole("levelRange", &Quest::ReachCardLevel::levelRange, 1, kMaxLevel)};

template <>
const Fields<Quest::Merge> kFields<Quest::Merge> = {
    Whole("numberOfCards", &Quest::Merge::numberOfCards, 1)};

template <>
const Fields<Quest::ZapEnemies> kFields<Quest::ZapEnemies> = {
    Whole("numberOfZaps", &Quest::ZapEnemies::numberOfZaps, 1)};

// Only the goal of the quest's own type is needed; another may still be written.
// The goal of a quest type is needed by the quests of that type.
std::function<bool(const Quest&)> OfType(Quest::QuestType type) {
    // Compares at reading time, which needs questType to be stored already.
    return [type](const Quest& a) { return a.questType == type; };
}

// questType stands first because it decides which goal is needed. Eight of the ten types have a
// goal here; BuyUpgrade and None have none, so a quest of these types needs no nested goal at all.
template <>
const Fields<Quest> kFields<Quest> = {
    Choice("questType", &Quest::questType, kQuestTypes),
    Part("completeStage", &Quest::completeStage, OfType(Quest::QuestType::CompleteStage)),
    Part("completeEncounter", &Quest::completeEncounter,
         OfType(Quest::QuestType::CompleteEncounter)),
    Part("reachLevel", &Quest::reachLevel, OfType(Quest::QuestType::ReachLevel)),
    Part("defeatEnemies", &Quest::defeatEnemies, OfType(Quest::QuestType::DefeatEnemies)),
    Part("collectGold", &Quest::collectGold, OfType(Quest::QuestType::CollectGold)),
    Part("reachCardLevel", &Quest::reachCardLevel, OfType(Quest::QuestType::ReachCardLevel)),
    Part("merge", &Quest::merge, OfType(Quest::QuestType::Merge)),
    Part("zapEnemies", &Quest::zapEnemies, OfType(Quest::QuestType::ZapEnemies)),
    Ref("questBoost", &Quest::questBoost, &BalancingAssets::questBoosts),
    Number("questBoostValue", &Quest::questBoostValue, 0),
};

template <>
const Fields<QuestBalancing::QuestEntry> kFields<QuestBalancing::QuestEntry> = {
    Whole("priority", &QuestBalancing::QuestEntry::priority, 0),
    Ref("questDefinition", &QuestBalancing::QuestEntry::questDefinition,
        &BalancingAssets::questDefinitions),
};

template <>
const Fields<QuestBalancing> kFields<QuestBalancing> = {
    Ref("FirstQuest", &QuestBalancing::FirstQuest, &BalancingAssets::questDefinitions),
    Chance("QuestChance", &QuestBalancing::QuestChance),
    List("QuestEntries", &QuestBalancing::QuestEntries, true),
};

// BoltsScale and GoldScale take any finite number, also below 0, while the other decimal fields of
// this table stop at 0.
template <>
const Fields<PrestigeBalancing> kFields<PrestigeBalancing> = {
    Whole("SoftResetAvailableAtStage", &PrestigeBalancing::SoftResetAvailableAtStage, 1,
          kMaxStageNumber),
    Whole("SoftResetAvailableNumStagesPlayed",
          &PrestigeBalancing::SoftResetAvailableNumStagesPlayed, 0, kMaxStageNumber),
    // Compared with the defeats of a run.
    Whole("TimesDefeatedHint", &PrestigeBalancing::TimesDefeatedHint, 0),
    Number("TimeBrokeSecondsHint", &PrestigeBalancing::TimeBrokeSecondsHint, 0),
    Number("BoltsStart", &PrestigeBalancing::BoltsStart, 0),
    Number("BoltsBase", &PrestigeBalancing::BoltsBase, 0),
    Number("BoltsScale", &PrestigeBalancing::BoltsScale),
    Number("EncounterProgressFraction", &PrestigeBalancing::EncounterProgressFraction, 0),
    Whole("SkipEncountersMin", &PrestigeBalancing::SkipEncountersMin, 0, kMaxEncounters),
    Chance("SkipEncountersPercentage", &PrestigeBalancing::SkipEncountersPercentage),
    Number("HeadstartJellyCardsPerEncounter", &PrestigeBalancing::HeadstartJellyCardsPerEncounter,
           0),
    Whole("HeadstartJellyMinExtraLevels", &PrestigeBalancing::HeadstartJellyMinExtraLevels, 0,
          kMaxLevel),
    Number("GoldStart", &PrestigeBalancing::GoldStart, 0),
    Number("GoldScale", &PrestigeBalancing::GoldScale),
    Number("GoldAddend", &PrestigeBalancing::GoldAddend, 0),
    Number("GoldNumEnemies", &PrestigeBalancing::GoldNumEnemies, 0),
};

// Each minimum cooldown stands directly or closely above its maximum, which is read with the
// stored minimum as its floor: a MinCooldownNormal of 30 makes a MaxCooldownNormal of 20 a
// problem, while 30 gives a fixed cooldown.
template <>
const Fields<TimeRewardBalancing> kFields<TimeRewardBalancing> = {
    Ref("GoldReward", &TimeRewardBalancing::GoldReward, &BalancingAssets::rewards),
    Number("CardCostScale", &TimeRewardBalancing::CardCostScale, 0),
    Number("CardsPerHour", &TimeRewardBalancing::CardsPerHour, 0),
    Step<TimeRewardBalancing>([](Loader&, JsonReader& r, TimeRewardBalancing& a) {
        // Number has no upper bound, so the limit is a step of its own. Exactly 1000 passes.
        if (a.CardsPerHour > 1000.0) {
            r.ReportAt("CardsPerHour",
                       "found " + json(a.CardsPerHour).dump() + " (expected at most 1000 cards)");
        }
    }),
    Number("MaxCapInSeconds", &TimeRewardBalancing::MaxCapInSeconds, 0),
    Number("MinCapInSeconds", &TimeRewardBalancing::MinCapInSeconds, 0),
    Number("GoldAdMultiplier", &TimeRewardBalancing::GoldAdMultiplier, 0),
    Number("MinCooldownNormal", &TimeRewardBalancing::MinCooldownNormal, 0),
    FloatAtLeastField("MaxCooldownNormal", &TimeRewardBalancing::MaxCooldownNormal,
                      &TimeRewardBalancing::MinCooldownNormal),
    Number("FastForwardHoursNormal", &TimeRewardBalancing::FastForwardHoursNormal, 0),
    Number("BrokeDelay", &TimeRewardBalancing::BrokeDelay, 0),
    Number("MinCooldownBroke", &TimeRewardBalancing::MinCooldownBroke, 0),
    FloatAtLeastField("MaxCooldownBroke", &TimeRewardBalancing::MaxCooldownBroke,
                      &TimeRewardBalancing::MinCooldownBroke),
    Number("FastForwardHoursBroke", &TimeRewardBalancing::FastForwardHoursBroke, 0),
};

template <>
const Fields<AdBoostDefinition> kFields<AdBoostDefinition> = {
    Choice("BoostType", &AdBoostDefinition::BoostType, kAdBoostTypes),
    OptionalText("Icon", &AdBoostDefinition::Icon),
    Text("Name", &AdBoostDefinition::Name),
    Text("Description", &AdBoostDefinition::Description),
    Number("Value", &AdBoostDefinition::Value, 0),
};

template <>
const Fields<AdBoostsBalancing> kFields<AdBoostsBalancing> = {
    // Each segment ends after the one before, and the timer holds at most a day.
    {"Segments",
     [](Loader& loader, JsonReader& r, AdBoostsBalancing& a) {
         // Read by hand and not through List, because the lower bound of a segment depends on the
         // segment before it, which the table of a single entry could not see.
         r.Objects(
             "Segments",
             [&](JsonReader& e, size_t) {
                 AdBoostsBalancing::Segment segment;
                 segment.AdBoost = e.Ref("AdBoost", loader.Assets().adBoostDefinitions);
                 // The first segment starts from 0 and so may end at minute 1 to 1440. After a
                 // segment that ends at 30, the next one may end at 31 to 1440, so two segments
                 // can never end at the same minute.
                 int previous = a.Segments.empty() ? 0 : a.Segments.back().Minutes;
                 segment.Minutes = e.Int("Minutes", previous + 1, kMaxBoostMinutes);
                 a.Segments.push_back(segment);
             },
             true);
     }},
    // The desktop's bonus video: long enough to see, short enough not to bore.
    {"BonusVideoSeconds",
     [](Loader&, JsonReader& r, AdBoostsBalancing& a) {
         a.BonusVideoSeconds = r.FloatAtLeast("BonusVideoSeconds", 0.5f);
         if (a.BonusVideoSeconds > 60.0f) {
             r.ReportAt("BonusVideoSeconds", "expected at most 60 seconds");
         }
     }},
};

// The four monologue tables nest, and their keys repeat: "Monologues" holds "Sequences", a list
// whose items hold "Sentences", a list whose items hold "Sentences" once more, this time as a text
// beside its Motion. The list of sequences may be empty, the list inside each of them may not.
template <>
const Fields<TutorialMonologue::Clause> kFields<TutorialMonologue::Clause> = {
    Text("Sentences", &TutorialMonologue::Clause::Sentences),
    Choice("Motion", &TutorialMonologue::Clause::Motion, kMotions),
};

template <>
const Fields<TutorialMonologue::Sentence> kFields<TutorialMonologue::Sentence> = {
    List("Sentences", &TutorialMonologue::Sentence::Sentences, true)};

template <>
const Fields<TutorialMonologue::Sequence> kFields<TutorialMonologue::Sequence> = {
    List("Sequences", &TutorialMonologue::Sequence::Sequences)};

template <>
const Fields<TutorialMonologue> kFields<TutorialMonologue> = {
    Nested("Monologues", &TutorialMonologue::Monologues)};

template <>
const Fields<EnvironmentMonologueEntry> kFields<EnvironmentMonologueEntry> = {
    Choice("Environment", &EnvironmentMonologueEntry::Environment, kEnvironments),
    Ref("Monologue", &EnvironmentMonologueEntry::Monologue, &BalancingAssets::monologues),
};

template <>
const Fields<TutorialBalancing> kFields<TutorialBalancing> = {
    Whole("EncounterNumberUntilMergeTutorial",
          &TutorialBalancing::EncounterNumberUntilMergeTutorial, 1, kMaxEncounters),
    // Compared with the Zaps the player has used.
    Whole("NumberOfZaps", &TutorialBalancing::NumberOfZaps, 1),
    Ref("MergeGridTutorialMonologue", &TutorialBalancing::MergeGridTutorialMonologue,
        &BalancingAssets::monologues),
    Ref("ZapTutorialMonologue", &TutorialBalancing::ZapTutorialMonologue,
        &BalancingAssets::monologues),
    Ref("QuestTutorialMonologue", &TutorialBalancing::QuestTutorialMonologue,
        &BalancingAssets::monologues),
    Ref("UpgradesQuestTutorialMonologue", &TutorialBalancing::UpgradesQuestTutorialMonologue,
        &BalancingAssets::monologues),
    Ref("AdBoostsTutorialMonologue", &TutorialBalancing::AdBoostsTutorialMonologue,
        &BalancingAssets::monologues),
    Ref("PrestigeMonologue", &TutorialBalancing::PrestigeMonologue, &BalancingAssets::monologues),
    List("EnvironmentMonologues", &TutorialBalancing::EnvironmentMonologues),
};

// --- the root record

template <>
const Fields<Balancing> kFields<Balancing> = {
    Ref("PlayerProgression", &Balancing::PlayerProgression, &BalancingAssets::playerProgressions),
    Ref("JellyProgression", &Balancing::JellyProgression, &BalancingAssets::cardProgressions),
    Ref("MergeSequences", &Balancing::MergeSequences, &BalancingAssets::mergeSequenceSets),
    Ref("MergeGrid", &Balancing::MergeGrid, &BalancingAssets::mergeGrids),
    Ref("Stages", &Balancing::Stages, &BalancingAssets::stages),
    Ref("PlayerUnits", &Balancing::PlayerUnits, &BalancingAssets::encounterUnits),
    Ref("currencies", &Balancing::currencies, &BalancingAssets::currencies),
    Ref("Coins", &Balancing::Coins, &BalancingAssets::coins),
    Ref("Talents", &Balancing::Talents, &BalancingAssets::talentLists),
    Ref("Zap", &Balancing::Zap, &BalancingAssets::zaps),
    Ref("Quest", &Balancing::Quest, &BalancingAssets::quests),
    Ref("UpgradeCard", &Balancing::UpgradeCard, &BalancingAssets::upgradeCards),
    Ref("AdBoosts", &Balancing::AdBoosts, &BalancingAssets::adBoosts),
    Ref("TimeRewards", &Balancing::TimeRewards, &BalancingAssets::timeRewards),
    Ref("Tutorials", &Balancing::Tutorials, &BalancingAssets::tutorials),
    Ref("Prestige", &Balancing::Prestige, &BalancingAssets::prestiges),
};

// A fault in one place does not end the run, so the messages of one load cover as much of the data
// as possible. A file that cannot be read contributes no records, which can lead to further
// messages where other records refer to them; the first message is then the one to start with.
BalancingLoadResult Loader::Run() {
    Document& rootDocument = _documents.emplace_back();
    rootDocument.file = kBalancingRootFile;
    BalancingLoadResult result;
    if (ReadDocument(rootDocument.file, rootDocument.root)) {
        JsonReader root(_problems, rootDocument.file, rootDocument.root);
        if (!root.IsValid()) {
            _problems.Add(rootDocument.file, "",
                          "found " + DescribeJson(rootDocument.root) +
                              " (expected an object with \"Files\" and \"Balancing\")");
        } else {
            // Pass 1: every file is read and every asset name declared before any field, so
            // references resolve whatever order the files and assets come in.
            std::set<std::string> listed;
            std::vector<std::string> files = root.StringList("Files");
            if (files.size() > kMaxBalancingFiles) {
                root.ReportAt("Files", "found a list of " + std::to_string(files.size()) +
                                           " files (expected at most " +
                                           std::to_string(kMaxBalancingFiles) + ")");
                // The list is cut after the report, so the files within the limit are still read
                // and checked in the same run.
                files.resize(kMaxBalancingFiles);
            }
            for (size_t i = 0; i < files.size(); ++i) {
                std::string path = "/Files/" + std::to_string(i);
                fs::path relative(files[i]);
                // Looks at the parts of the path, not at the file system. "talents/base.json"
                // passes; an empty name, an absolute path and "../base.json" are refused, and so
                // is "a/../base.json", although it would lead back into the folder.
                bool safe = !relative.empty() && relative.is_relative() &&
                            std::none_of(relative.begin(), relative.end(),
                                         [](const fs::path& part) { return part == ".."; });
                if (!safe) {
                    _problems.Add(rootDocument.file, path,
                                  "found " + DescribeJson(files[i]) +
                                      " (expected the name of a file inside the data folder)");
                    continue;
                }
                // Forward slashes on each platform, so the duplicate test and the messages do not
                // depend on how the separators were written.
                std::string file = relative.generic_string();
                // The root file counts as listed from the start, as it has been read already. For
                // other names, insert reports whether the name is new.
                if (file == kBalancingRootFile || !listed.insert(file).second) {
                    _problems.Add(rootDocument.file, path,
                                  "\"" + file + "\" is listed twice (expected each file once)");
                    continue;
                }
                // Placed in the deque before it is read, so the JSON is parsed at its final
                // address and the readers queued by DeclareDocument can refer to it.
                Document& document = _documents.emplace_back();
                document.file = file;
                if (ReadDocument(file, document.root)) {
                    DeclareDocument(document);
                }
            }
            // Pass 2: fields and references.
            for (auto& read : _pending) {
                // Readers may add to _checks but not to _pending, which is being walked here.
                read();
            }
            // The root record is read like any other, through its table. It has to come before
            // pass 3, as its reading belongs to what the checks take for granted.
            JsonReader record = root.Object("Balancing");
            ReadRecord(*this, record, *_balancing);
            record.Finish();
            root.Finish();
            // Pass 3.
            for (auto& check : _checks) {
                // The checks report problems and queue nothing more; adding to _checks during this
                // loop would invalidate it.
                check();
            }
            CheckEnemySetIds();
        }
    }
    result.problems = _problems.Texts();
    // Any problem withholds the whole result, even one in a record nothing refers to. The steps
    // above store values that were reported as wrong, so a Balancing with problems must not be
    // used.
    if (result.problems.empty()) {
        // Moves the pointer, not the object, so the addresses the records hold of each other stay
        // valid.
        result.balancing = std::move(_balancing);
    }
    return result;
}

// Returns true when `out` holds the parsed file. Each way to fail adds one problem and returns
// false, and the caller then declares nothing from the document.
bool Loader::ReadDocument(const std::string& file, json& out) {
    const fs::path path = _dir / file;
    constexpr std::string_view expected = " (expected a readable file in the data folder)";
    // The size limit is given to the read itself, so an oversized file is reported by its status
    // instead of being parsed.
    engine::SmallFile::ReadResult read = engine::SmallFile::Read(path, kMaxBalancingFileBytes);
    switch (read.status) {
        case engine::SmallFile::Status::Read:
            break;
        case engine::SmallFile::Status::Missing:
            _problems.Add(file, "", "cannot open " + path.string() + std::string(expected));
            return false;
        case engine::SmallFile::Status::Failed:
            _problems.Add(
                file, "",
                "cannot open " + path.string() + ": " + read.error + std::string(expected));
            return false;
        case engine::SmallFile::Status::NotRegular:
            _problems.Add(
                file, "",
                path.string() + " is not a regular file but " + read.kind + std::string(expected));
            return false;
        case engine::SmallFile::Status::TooLarge:
            _problems.Add(file, "",
                          path.string() + " is larger than " +
                              std::to_string(kMaxBalancingFileBytes) +
                              " bytes (expected a balancing file of at most that size)");
            return false;
    }
    const std::string& text = read.content;
    std::optional<JsonParseFailure> failure = ParseJson(text, out);
    if (!failure) {
        return true;
    }
    if (failure->overflow) {
        // Well-formed text, but a number no double can hold: named by its path like any other
        // value out of range.
        _problems.Add(
            file, failure->path,
            "found " + failure->token + ", beyond the largest number (expected a finite number)");
        return false;
    }
    // The position is worked out from the byte offset here, so the message always uses the same
    // form of line and column whatever the library's own text says.
    auto [line, column] = LineAndColumn(text, failure->byte);
    std::string detail = failure->detail;
    if (auto at = detail.find("column "); at != std::string::npos) {
        if (auto colon = detail.find(": ", at); colon != std::string::npos) {
            detail = detail.substr(colon + 2);
        }
    } else if (auto bracket = detail.find("] "); bracket != std::string::npos) {
        // A text without a column still starts with its bracketed identifier, which is all that is
        // removed here.
        detail = detail.substr(bracket + 2);
    }
    // Added as a finished text, because malformed JSON has a line and a column but no path to a
    // value.
    _problems.AddText(file + ": line " + std::to_string(line) + ", column " +
                      std::to_string(column) + ": malformed JSON: " + detail);
    return false;
}

// Takes the keys of the document's object as record types and hands each list to the declarer of
// that type. Nothing but names, and the kinds of functions, is read here. A new record type needs
// an asset table, a kFields specialisation and an entry in the list below; without the entry its
// key is reported as unknown.
void Loader::DeclareDocument(const Document& document) {
    JsonReader reader(_problems, document.file, document.root);
    if (!reader.IsValid()) {
        _problems.Add(document.file, "",
                      "found " + DescribeJson(document.root) +
                          " (expected an object of record lists by record type)");
        return;
    }
    BalancingAssets& a = Assets();
    using Declarer = std::function<void(const std::string&, const json&, const std::string&)>;
    // Wraps a table of any asset type in the one signature the list below can hold. The table is
    // kept by reference and belongs to the Balancing, which outlives this call.
    auto family = [this](auto& table) -> Declarer {
        return [this, &table](const std::string& file, const json& list, const std::string& path) {
            DeclareFamily(file, list, path, table);
        };
    };
    // Two types do not use `family`: functions need their kind to pick a class, and Jelly units
    // have to be entered in two tables. The keys must match the data exactly, as they are compared
    // as plain text.
    const std::vector<std::pair<std::string_view, Declarer>> families = {
        {"BalancingFunction",
         [this](const std::string& file, const json& list, const std::string& path) {
             DeclareFunctions(file, list, path);
         }},
        {"RewardAttributes", family(a.rewards)},
        {"CurrencyDefinition", family(a.currencyDefinitions)},
        {"CurrencyBalancing", family(a.currencies)},
        {"CoinsBalancing", family(a.coins)},
        {"MergeGridBalancing", family(a.mergeGrids)},
        {"MergeCardDefinition", family(a.cardDefinitions)},
        {"MergeSequenceAttributes", family(a.mergeSequences)},
        {"MergeSequencesBalancing", family(a.mergeSequenceSets)},
        {"CardProgressionBalancing", family(a.cardProgressions)},
        {"PlayerProgressionBalancing", family(a.playerProgressions)},
        {"UpgradeCardBalancing", family(a.upgradeCards)},
        {"TalentAttributes", family(a.talents)},
        {"TalentsBalancing", family(a.talentLists)},
        {"AudioEvent", family(a.audioEvents)},
        {"MusicTrackAttributes", family(a.musicTracks)},
        {"SynthClip", family(a.synthClips)},
        {"MusicPattern", family(a.musicPatterns)},
        {"SkillAttributes", family(a.skills)},
        {"ProjectileAttributes", family(a.projectiles)},
        {"BulletPattern", family(a.bulletPatterns)},
        {"UnitBalancing", family(a.units)},
        {"PlayerUnitBalancing",
         [this](const std::string& file, const json& list, const std::string& path) {
             DeclarePlayerUnits(file, list, path);
         }},
        {"BattleConnector", family(a.connectors)},
        {"EncounterEnemySet", family(a.enemySets)},
        {"EncounterEnemyCollection", family(a.enemyCollections)},
        {"EncounterBalancing", family(a.encounters)},
        {"EncounterUnitBalancing", family(a.encounterUnits)},
        {"StageBalancing", family(a.stages)},
        {"ZapBalancing", family(a.zaps)},
        {"QuestBoostDefinition", family(a.questBoosts)},
        {"QuestDefinition", family(a.questDefinitions)},
        {"QuestBalancing", family(a.quests)},
        {"PrestigeBalancing", family(a.prestiges)},
        {"TimeRewardBalancing", family(a.timeRewards)},
        {"AdBoostDefinition", family(a.adBoostDefinitions)},
        {"AdBoostsBalancing", family(a.adBoosts)},
        {"TutorialMonologue", family(a.monologues)},
        {"TutorialBalancing", family(a.tutorials)},
    };
    for (const auto& [key, list] : document.root.items()) {
        std::string path = "/";
        // In a JSON Pointer a "/" inside a key is written "~1" and a "~" is written "~0". Without
        // this, an unknown key such as "a/b" would look like two steps of the path.
        path += EscapePointerToken(key);
        auto match = std::find_if(families.begin(), families.end(),
                                  [&key = key](const auto& f) { return f.first == key; });
        if (match == families.end()) {
            _problems.Add(document.file, path,
                          "unknown record type \"" + key +
                              "\" (expected a record type such as \"StageBalancing\")");
            // The other record types of the file are still declared.
            continue;
        }
        if (!list.is_array()) {
            _problems.Add(
                document.file, path,
                "found " + DescribeJson(list) + " (expected a list of " + key + " records)");
            continue;
        }
        // `list` refers into document.root and is not a copy, which matters because the declarers
        // keep references to its elements until pass 2.
        match->second(document.file, list, path);
    }
}

// Gives no name in four cases: the key is absent, it is not a text, it is empty, or it is taken.
// The caller then skips the element, so its fields are not looked at in this run. Whether a name
// is taken is decided by the caller, because units and Jelly units share their names across two
// tables.
std::optional<std::string> Loader::DeclaredName(JsonReader& element, std::string_view typeName,
                                                bool taken) {
    std::string name = element.String("name");
    // Adds no message of its own for an absent or wrongly typed name, unlike the two cases below.
    if (!element.Has("name") || !element.Node()["name"].is_string()) {
        return std::nullopt;
    }
    if (name.empty()) {
        element.ReportAt("name", "found \"\" (expected a name)");
        return std::nullopt;
    }
    if (taken) {
        element.ReportAt("name", "duplicate name \"" + name + "\" (expected each " +
                                     std::string(typeName) + " to have its own name)");
        return std::nullopt;
    }
    return name;
}

// Creates an empty asset for each properly named element and queues the reader that will fill it.
// Elements that are not objects or have no usable name are reported and skipped, and the rest of
// the list goes on.
template <class T>
void Loader::DeclareFamily(const std::string& file, const json& list, const std::string& path,
                           AssetTable<T>& table) {
    for (size_t i = 0; i < list.size(); ++i) {
        const json& element = list[i];
        std::string elementPath = path + "/" + std::to_string(i);
        if (!element.is_object()) {
            _problems.Add(file, elementPath,
                          "found " + DescribeJson(element) + " (expected " +
                              WithArticle(table.TypeName()) + ")");
            continue;
        }
        JsonReader probe(_problems, file, element, elementPath);
        // The order of the tests matters: indexing a constant JSON object needs the key to exist,
        // and get_ref throws when the value is not a text.
        bool taken = element.contains("name") && element["name"].is_string() &&
                     table.Find(element["name"].get_ref<const std::string&>()) != nullptr;
        // Plain units and Jelly units share one set of names, because a connector's
        // CustomBalancing finds both through the units table. The name is therefore looked for in
        // both tables, whichever list was declared first.
        if constexpr (std::is_same_v<T, UnitBalancing>) {
            taken =
                taken || (element.contains("name") && element["name"].is_string() &&
                          Assets().playerUnits.Find(element["name"].get_ref<const std::string&>()));
        }
        auto name = DeclaredName(probe, table.TypeName(), taken);
        if (!name) {
            continue;
        }
        // Still holds its defaults, but its address is final. Other records may take it before its
        // own fields have been read, which is what lets records refer to each other in any order.
        T& asset = table.Add(*name, std::make_unique<T>());
        if constexpr (std::is_same_v<T, UnitBalancing>) {
            // For units the JSON key "name" goes to assetName, because the member `name` receives
            // "DisplayName" from the unit's table.
            asset.assetName = *name;
        } else {
            asset.name = *name;
        }
        // The file name, the element and the asset are kept by reference: the first two live in
        // _documents, the third in its table. elementPath is a local of this loop and is copied.
        _pending.push_back([this, &file, &element, elementPath, &asset] {
            JsonReader r(_problems, file, element, elementPath);
            // The value is dropped, as it was stored at the declaration; this reader is a new one
            // that has not met the key before.
            r.String("name");
            ReadRecord(*this, r, asset);
            r.Finish();
        });
    }
}

// Does for Jelly units what DeclareFamily does for the other types, with one addition: the asset
// belongs to playerUnits but can also be found among the plain units.
void Loader::DeclarePlayerUnits(const std::string& file, const json& list,
                                const std::string& path) {
    BalancingAssets& a = Assets();
    for (size_t i = 0; i < list.size(); ++i) {
        const json& element = list[i];
        std::string elementPath = path + "/" + std::to_string(i);
        if (!element.is_object()) {
            _problems.Add(
                file, elementPath,
                "found " + DescribeJson(element) + " (expected a PlayerUnitBalancing record)");
            continue;
        }
        JsonReader probe(_problems, file, element, elementPath);
        // Looking in `units` is enough to find earlier Jelly units as well, since each of them is
        // indexed there below.
        bool taken = element.contains("name") && element["name"].is_string() &&
                     a.units.Find(element["name"].get_ref<const std::string&>()) != nullptr;
        // Names the type "UnitBalancing" so that a message about a duplicate fits a clash with a
        // plain unit too.
        auto name = DeclaredName(probe, "UnitBalancing", taken);
        if (!name) {
            continue;
        }
        PlayerUnitBalancing& asset =
            a.playerUnits.Add(*name, std::make_unique<PlayerUnitBalancing>());
        asset.assetName = *name;
        // Enters the same object under its name a second time, as a plain pointer; playerUnits
        // keeps the ownership. Without this line a BattleConnector could not refer to a Jelly's
        // attributes, and its check for a PlayerUnitBalancing could never succeed.
        a.units.Index(*name, &asset);
        _pending.push_back([this, &file, &element, elementPath, &asset] {
            JsonReader r(_problems, file, element, elementPath);
            r.String("name");
            ReadRecord(*this, r, asset);
            r.Finish();
        });
    }
}

// Functions differ from other assets in that their class depends on the data, so "kind" has to be
// read in pass 1 already. This also lets FunctionRef judge the kind while other records are being
// read.
void Loader::DeclareFunctions(const std::string& file, const json& list, const std::string& path) {
    AssetTable<BalancingFunction>& table = Assets().functions;
    for (size_t i = 0; i < list.size(); ++i) {
        const json& element = list[i];
        std::string elementPath = path + "/" + std::to_string(i);
        if (!element.is_object()) {
            _problems.Add(
                file, elementPath,
                "found " + DescribeJson(element) + " (expected a BalancingFunction record)");
            continue;
        }
        JsonReader probe(_problems, file, element, elementPath);
        bool taken = element.contains("name") && element["name"].is_string() &&
                     table.Find(element["name"].get_ref<const std::string&>()) != nullptr;
        auto name = DeclaredName(probe, "BalancingFunction", taken);
        // Read even when the name was refused, so that a record with both faults gets both
        // messages in one run.
        std::string kind = probe.String("kind");
        std::unique_ptr<BalancingFunction> function = MakeBalancingFunction(kind);
        // A null function means the kind is unknown. The message is limited to a kind that was
        // written as a text.
        if (function == nullptr && probe.Has("kind") && element["kind"].is_string()) {
            probe.ReportAt("kind", "unknown kind \"" + kind + "\" (expected one of " +
                                       std::string(BalancingFunctionKindNames()) + ")");
        }
        if (name && function == nullptr) {
            // Remembers the name although there is no function behind it: the record was declared,
            // and only its kind failed.
            table.MarkBroken(*name);
        }
        if (!name || function == nullptr) {
            continue;
        }
        // Has to happen before the next line, which moves the pointer into the table.
        function->name = *name;
        BalancingFunction& asset = table.Add(*name, std::move(function));
        _pending.push_back([this, &file, &element, elementPath, &asset] {
            JsonReader r(_problems, file, element, elementPath);
            r.String("name");
            r.String("kind");
            // A function reads its parameters itself instead of through a kFields table, since
            // each kind has its own.
            asset.ReadFields(r);
            r.Finish();
        });
    }
}

// Resolves the name and then compares the function's kind with the accepted ones. The kind is
// known from pass 1, so this works even if the function's parameters have not been read yet.
const BalancingFunction* Loader::FunctionRef(JsonReader& r, std::string_view key,
                                             const std::vector<std::string_view>& kinds,
                                             std::string_view use) {
    const BalancingFunction* function = r.Ref(key, Assets().functions);
    if (function == nullptr || kinds.size() == 0) {
        return function;
    }
    if (std::find(kinds.begin(), kinds.end(), function->Kind()) == kinds.end()) {
        r.ReportAt(key, "BalancingFunction \"" + function->name + "\" is a " +
                            std::string(function->Kind()) + " (expected a " + KindList(kinds) +
                            ": " + std::string(use) + ")");
    }
    // Returned even when the kind was refused. The report alone fails the load, and the caller can
    // go on with a pointer that is not null.
    return function;
}

// Queues one trial run of the function over the whole domain for pass 3, when its parameters are
// in place. What is tried is `evaluate`, so each use is checked with the arguments it will really
// pass, and the same function can be checked several times for different fields.
void Loader::CheckFinite(const JsonReader& r, std::string_view key,
                         const BalancingFunction* function, Domain domain,
                         std::function<double(int, int)> evaluate) {
    // An unresolved reference leaves nothing to evaluate.
    if (function == nullptr) {
        return;
    }
    // Copied because the reader is gone when the check runs.
    std::string file = r.File();
    std::string path = r.Path() + "/" + EscapePointerToken(key);
    _checks.push_back([this, file, path, function, domain, evaluate = std::move(evaluate)] {
        // y is the outer loop, so the value named in the message is the lowest failing x for the
        // lowest y that has one. The bounds are inclusive: x from 0 to 100 gives 101 values.
        for (int y = domain.yFrom; y <= domain.yTo; ++y) {
            for (int x = domain.xFrom; x <= domain.xTo; ++x) {
                double value = evaluate(x, y);
                // A comparison with NaN is false, so NaN is not caught here but by isfinite in the
                // next test.
                bool negative = domain.nonNegative && value < 0.0;
                if (std::isfinite(value) && !negative) {
                    continue;
                }
                std::string at = "(" + std::string(domain.xName) + " " + std::to_string(x);
                if (!domain.yName.empty()) {
                    at += ", " + std::string(domain.yName) + " " + std::to_string(y);
                }
                at += ")";
                std::string range = std::string(domain.xName) + " " + std::to_string(domain.xFrom) +
                                    " to " + std::to_string(domain.xTo);
                // A second argument with a single value is already named in `at` and is left out
                // of the range. For a talent's cost this reads "at (level 57, CostScale 3)" and
                // then "for level 0 to 100".
                if (!domain.yName.empty() && domain.yFrom != domain.yTo) {
                    range += " and " + std::string(domain.yName) + " " +
                             std::to_string(domain.yFrom) + " to " + std::to_string(domain.yTo);
                }
                // A plain number appears here only when a finite value below 0 was refused.
                std::string found = std::isnan(value) ? std::string("NaN")
                                    : std::isinf(value)
                                        ? (value > 0 ? "infinity" : "minus infinity")
                                        : ShortestText(value);
                _problems.Add(file, path,
                              "BalancingFunction \"" + function->name + "\" gives " + found +
                                  " at " + at + " (expected a finite value" +
                                  (domain.nonNegative ? " of at least 0" : "") + " for " + range +
                                  ": check its parameters)");
                // One message per use is enough: a curve that runs out of numbers at level 60
                // would otherwise be reported for each of the 41 levels from 60 to 100.
                return;
            }
        }
    });
}

// Reads an object with "min" and "max". Equal values are accepted and give a fixed value. Limits
// on the values themselves are left to the caller, as the audio table sets them for pitch and
// volume.
RangedFloat Loader::ReadRange(JsonReader& parent, std::string_view key) {
    JsonReader r = parent.Object(key);
    RangedFloat range;
    range.min = r.Float("min");
    range.max = r.Float("max");
    // Compared only when the key really held an object, so the defaults of an unreadable range are
    // not judged.
    if (r.IsValid() && range.min > range.max) {
        r.ReportAt("max", "found " + json(range.max).dump() + " (expected at least min, " +
                              json(range.min).dump() + ")");
    }
    r.Finish();
    return range;
}

// Reads a list of at least one key, each with a time and a value. Times must not fall, but two
// keys may share one: 0, 0.5, 0.5, 1 passes, while in 0, 0.5, 0.4 the third key is reported.
FloatCurve Loader::ReadCurve(JsonReader& parent, std::string_view key) {
    FloatCurve curve;
    parent.Objects(
        key,
        [&](JsonReader& r, size_t) {
            FloatCurve::Key k;
            k.time = r.Float("time");
            k.value = r.Float("value");
            if (!curve.keys.empty() && k.time < curve.keys.back().time) {
                r.ReportAt("time",
                           "found " + json(k.time).dump() + " (expected keys in order of time)");
            }
            // Kept even when it was out of order, and the next key is compared with it: 0, 0.5,
            // 0.4, 0.45 gives one message, not two.
            curve.keys.push_back(k);
        },
        true);
    return curve;
}

// Two different names can lead to the same 32-bit id, and a save that stores the id could not tell
// such sets apart. The ids are set in pass 2, so this has to run after it.
void Loader::CheckEnemySetIds() {
    std::unordered_map<int32_t, const EncounterEnemySet*> seen;
    for (const EncounterEnemySet* set : Assets().enemySets.All()) {
        // emplace leaves an existing entry as it is, so `it` then points at the set that had the
        // id first. Three sets with one id give two messages, both naming that first set.
        auto [it, added] = seen.emplace(set->id, set);
        if (!added) {
            _problems.AddText("EncounterEnemySet \"" + set->name + "\" and \"" + it->second->name +
                              "\" have the same saved identity (expected names that differ "
                              "more: rename one of them)");
        }
    }
}

}  // namespace

// The entry point for the rest of the program. The loader lives for this call alone: the parsed
// JSON and the queued closures go with it, and the result carries the Balancing or the problems
// out.
BalancingLoadResult LoadBalancing(const std::filesystem::path& dataDir) {
    Loader loader(dataDir);
    return loader.Run();
}

}  // namespace VorlApp
