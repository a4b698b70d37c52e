#include "balancing/BalancingLoader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <functional>
#include <initializer_list>
#include <set>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "balancing/JsonReader.h"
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
constexpr std::array kEnvironments{
    EnumName<Environment>{"Lab", Environment::Lab},
    EnumName<Environment>{"City", Environment::City},
    EnumName<Environment>{"Beach", Environment::Beach},
    EnumName<Environment>{"Airport", Environment::Airport},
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

// "-10", "2.5": a computed number as short as it reads back.
std::string ShortestText(double value) {
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof(text), value);
    return error == std::errc() ? std::string(text, end) : std::string("a number");
}

std::string KindList(std::initializer_list<std::string_view> kinds) {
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

class Loader {
public:
    explicit Loader(fs::path dataDir) : _dir(std::move(dataDir)) {}

    BalancingLoadResult Run();

private:
    struct Document {
        std::string file;
        json root;
    };

    BalancingAssets& Assets() { return _balancing->assets; }

    // Reads and parses one file; reports a missing file or malformed JSON.
    bool ReadDocument(const std::string& file, json& out);
    void DeclareDocument(const Document& document);
    void ReadRoot(JsonReader& root);

    template <class T>
    void DeclareFamily(const std::string& file, const json& list, const std::string& path,
                       AssetTable<T>& table);
    void DeclareFunctions(const std::string& file, const json& list, const std::string& path);
    void DeclarePlayerUnits(const std::string& file, const json& list, const std::string& path);
    // Checks the element is an object with a fresh non-empty name; returns the name.
    std::optional<std::string> DeclaredName(JsonReader& element, std::string_view typeName,
                                            bool taken);

    // A function reference of one of `kinds` (all kinds when empty).
    const BalancingFunction* FunctionRef(JsonReader& r, std::string_view key,
                                         std::initializer_list<std::string_view> kinds,
                                         std::string_view use);

    // Once every record is read: checks that `function`, evaluated as the field `key` of `r`
    // uses it over the first steps of play, gives finite values (and none below 0 when
    // `nonNegative`). `evaluate` gets x over [xFrom, xTo] and y over [yFrom, yTo].
    struct Domain {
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

    // Nested records.
    RangedFloat ReadRange(JsonReader& parent, std::string_view key);
    FloatCurve ReadCurve(JsonReader& parent, std::string_view key);
    UnitFilter ReadFilter(JsonReader& r);
    std::optional<UnitFilter> ReadOptionalFilter(JsonReader& parent, std::string_view key);
    VorlLib::EffectAttributes ReadEffect(JsonReader& r);

    // Assets, one reader per record type.
    void Read(JsonReader& r, RewardAttributes& a);
    void Read(JsonReader& r, CurrencyDefinition& a);
    void Read(JsonReader& r, CurrencyBalancing& a);
    void Read(JsonReader& r, CoinsBalancing& a);
    void Read(JsonReader& r, MergeGridBalancing& a);
    void Read(JsonReader& r, MergeCardDefinition& a);
    void Read(JsonReader& r, MergeSequenceAttributes& a);
    void Read(JsonReader& r, MergeSequencesBalancing& a);
    void Read(JsonReader& r, CardProgressionBalancing& a);
    void Read(JsonReader& r, PlayerProgressionBalancing& a);
    void Read(JsonReader& r, UpgradeCardBalancing& a);
    void Read(JsonReader& r, TalentAttributes& a);
    void Read(JsonReader& r, TalentsBalancing& a);
    void Read(JsonReader& r, AudioEvent& a);
    void Read(JsonReader& r, MusicTrackAttributes& a);
    void Read(JsonReader& r, SkillAttributes& a);
    void Read(JsonReader& r, ProjectileAttributes& a);
    void Read(JsonReader& r, BulletPattern& a);
    void Read(JsonReader& r, UnitBalancing& a);
    void Read(JsonReader& r, PlayerUnitBalancing& a);
    void Read(JsonReader& r, BattleConnector& a);
    void Read(JsonReader& r, EncounterEnemySet& a);
    void Read(JsonReader& r, EncounterEnemyCollection& a);
    void Read(JsonReader& r, EncounterBalancing& a);
    void Read(JsonReader& r, EncounterUnitBalancing& a);
    void Read(JsonReader& r, StageBalancing& a);
    void Read(JsonReader& r, ZapBalancing& a);
    void Read(JsonReader& r, QuestBoostDefinition& a);
    void Read(JsonReader& r, QuestDefinition& a);
    void Read(JsonReader& r, QuestBalancing& a);
    void Read(JsonReader& r, PrestigeBalancing& a);
    void Read(JsonReader& r, TimeRewardBalancing& a);
    void Read(JsonReader& r, AdBoostDefinition& a);
    void Read(JsonReader& r, AdBoostsBalancing& a);
    void Read(JsonReader& r, TutorialMonologue& a);
    void Read(JsonReader& r, TutorialBalancing& a);

    // Checks across records, run once every asset is read.
    void CheckEnemySetIds();

    fs::path _dir;
    LoadProblems _problems;
    std::unique_ptr<Balancing> _balancing = std::make_unique<Balancing>();
    std::deque<Document> _documents;
    // Pass 2: field readers of the declared assets, in definition order.
    std::vector<std::function<void()>> _pending;
    // Pass 3: checks that need other records read first.
    std::vector<std::function<void()>> _checks;
};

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
                files.resize(kMaxBalancingFiles);
            }
            for (size_t i = 0; i < files.size(); ++i) {
                std::string path = "/Files/" + std::to_string(i);
                fs::path relative(files[i]);
                bool safe = !relative.empty() && relative.is_relative() &&
                            std::none_of(relative.begin(), relative.end(),
                                         [](const fs::path& part) { return part == ".."; });
                if (!safe) {
                    _problems.Add(rootDocument.file, path,
                                  "found " + DescribeJson(files[i]) +
                                      " (expected the name of a file inside the data folder)");
                    continue;
                }
                std::string file = relative.generic_string();
                if (file == kBalancingRootFile || !listed.insert(file).second) {
                    _problems.Add(rootDocument.file, path,
                                  "\"" + file + "\" is listed twice (expected each file once)");
                    continue;
                }
                Document& document = _documents.emplace_back();
                document.file = file;
                if (ReadDocument(file, document.root)) {
                    DeclareDocument(document);
                }
            }
            // Pass 2: fields and references.
            for (auto& read : _pending) {
                read();
            }
            ReadRoot(root);
            root.Finish();
            // Pass 3.
            for (auto& check : _checks) {
                check();
            }
            CheckEnemySetIds();
        }
    }
    result.problems = _problems.Texts();
    if (result.problems.empty()) {
        result.balancing = std::move(_balancing);
    }
    return result;
}

bool Loader::ReadDocument(const std::string& file, json& out) {
    const fs::path path = _dir / file;
    constexpr std::string_view expected = " (expected a readable file in the data folder)";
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
    auto [line, column] = LineAndColumn(text, failure->byte);
    std::string detail = failure->detail;
    if (auto at = detail.find("column "); at != std::string::npos) {
        if (auto colon = detail.find(": ", at); colon != std::string::npos) {
            detail = detail.substr(colon + 2);
        }
    } else if (auto bracket = detail.find("] "); bracket != std::string::npos) {
        detail = detail.substr(bracket + 2);
    }
    _problems.AddText(file + ": line " + std::to_string(line) + ", column " +
                      std::to_string(column) + ": malformed JSON: " + detail);
    return false;
}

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
    auto family = [this](auto& table) -> Declarer {
        return [this, &table](const std::string& file, const json& list, const std::string& path) {
            DeclareFamily(file, list, path, table);
        };
    };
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
        path += EscapePointerToken(key);
        auto match = std::find_if(families.begin(), families.end(),
                                  [&key = key](const auto& f) { return f.first == key; });
        if (match == families.end()) {
            _problems.Add(document.file, path,
                          "unknown record type \"" + key +
                              "\" (expected a record type such as \"StageBalancing\")");
            continue;
        }
        if (!list.is_array()) {
            _problems.Add(
                document.file, path,
                "found " + DescribeJson(list) + " (expected a list of " + key + " records)");
            continue;
        }
        match->second(document.file, list, path);
    }
}

std::optional<std::string> Loader::DeclaredName(JsonReader& element, std::string_view typeName,
                                                bool taken) {
    std::string name = element.String("name");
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
        bool taken = element.contains("name") && element["name"].is_string() &&
                     table.Find(element["name"].get_ref<const std::string&>()) != nullptr;
        if constexpr (std::is_same_v<T, UnitBalancing>) {
            taken =
                taken || (element.contains("name") && element["name"].is_string() &&
                          Assets().playerUnits.Find(element["name"].get_ref<const std::string&>()));
        }
        auto name = DeclaredName(probe, table.TypeName(), taken);
        if (!name) {
            continue;
        }
        T& asset = table.Add(*name, std::make_unique<T>());
        if constexpr (std::is_same_v<T, UnitBalancing>) {
            asset.assetName = *name;
        } else {
            asset.name = *name;
        }
        _pending.push_back([this, &file, &element, elementPath, &asset] {
            JsonReader r(_problems, file, element, elementPath);
            r.String("name");
            Read(r, asset);
            r.Finish();
        });
    }
}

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
        bool taken = element.contains("name") && element["name"].is_string() &&
                     a.units.Find(element["name"].get_ref<const std::string&>()) != nullptr;
        auto name = DeclaredName(probe, "UnitBalancing", taken);
        if (!name) {
            continue;
        }
        PlayerUnitBalancing& asset =
            a.playerUnits.Add(*name, std::make_unique<PlayerUnitBalancing>());
        asset.assetName = *name;
        a.units.Index(*name, &asset);
        _pending.push_back([this, &file, &element, elementPath, &asset] {
            JsonReader r(_problems, file, element, elementPath);
            r.String("name");
            Read(r, asset);
            r.Finish();
        });
    }
}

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
        std::string kind = probe.String("kind");
        std::unique_ptr<BalancingFunction> function = MakeBalancingFunction(kind);
        if (function == nullptr && probe.Has("kind") && element["kind"].is_string()) {
            probe.ReportAt("kind", "unknown kind \"" + kind + "\" (expected one of " +
                                       std::string(BalancingFunctionKindNames()) + ")");
        }
        if (name && function == nullptr) {
            table.MarkBroken(*name);
        }
        if (!name || function == nullptr) {
            continue;
        }
        function->name = *name;
        BalancingFunction& asset = table.Add(*name, std::move(function));
        _pending.push_back([this, &file, &element, elementPath, &asset] {
            JsonReader r(_problems, file, element, elementPath);
            r.String("name");
            r.String("kind");
            asset.ReadFields(r);
            r.Finish();
        });
    }
}

const BalancingFunction* Loader::FunctionRef(JsonReader& r, std::string_view key,
                                             std::initializer_list<std::string_view> kinds,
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
    return function;
}

void Loader::CheckFinite(const JsonReader& r, std::string_view key,
                         const BalancingFunction* function, Domain domain,
                         std::function<double(int, int)> evaluate) {
    if (function == nullptr) {
        return;
    }
    std::string file = r.File();
    std::string path = r.Path() + "/" + EscapePointerToken(key);
    _checks.push_back([this, file, path, function, domain, evaluate = std::move(evaluate)] {
        for (int y = domain.yFrom; y <= domain.yTo; ++y) {
            for (int x = domain.xFrom; x <= domain.xTo; ++x) {
                double value = evaluate(x, y);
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
                if (!domain.yName.empty() && domain.yFrom != domain.yTo) {
                    range += " and " + std::string(domain.yName) + " " +
                             std::to_string(domain.yFrom) + " to " + std::to_string(domain.yTo);
                }
                std::string found = std::isnan(value) ? std::string("NaN")
                                    : std::isinf(value)
                                        ? (value > 0 ? "infinity" : "minus infinity")
                                        : ShortestText(value);
                _problems.Add(file, path,
                              "BalancingFunction \"" + function->name + "\" gives " + found +
                                  " at " + at + " (expected a finite value" +
                                  (domain.nonNegative ? " of at least 0" : "") + " for " + range +
                                  ": check its parameters)");
                return;
            }
        }
    });
}

RangedFloat Loader::ReadRange(JsonReader& parent, std::string_view key) {
    JsonReader r = parent.Object(key);
    RangedFloat range;
    range.min = r.Float("min");
    range.max = r.Float("max");
    if (r.IsValid() && range.min > range.max) {
        r.ReportAt("max", "found " + json(range.max).dump() + " (expected at least min, " +
                              json(range.min).dump() + ")");
    }
    r.Finish();
    return range;
}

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
            curve.keys.push_back(k);
        },
        true);
    return curve;
}

UnitFilter Loader::ReadFilter(JsonReader& r) {
    UnitFilter filter;
    filter.filterType = r.Enum("filterType", kFilterTypes);
    // Only the attributes of the filter's own type are needed.
    if (filter.filterType == UnitFilter::FilterType::Distance || r.Has("distanceAttributes")) {
        JsonReader d = r.Object("distanceAttributes");
        filter.distanceAttributes.Min = d.FloatAtLeast("Min", 0.0f);
        filter.distanceAttributes.Max = d.FloatAtLeast("Max", 0.0f);
        d.Finish();
    }
    if (filter.filterType == UnitFilter::FilterType::Cone || r.Has("coneAttributes")) {
        JsonReader c = r.Object("coneAttributes");
        filter.coneAttributes.Angle = c.FloatAtLeast("Angle", 0.0f);
        filter.coneAttributes.MinDistance = c.FloatAtLeast("MinDistance", 0.0f);
        filter.coneAttributes.MaxDistance = c.FloatAtLeast("MaxDistance", 0.0f);
        c.Finish();
    }
    filter.Layers = r.Flags("Layers", kLayers);
    filter.UnitStatus = r.Enum("UnitStatus", kUnitStatuses);
    filter.IncludeSelf = r.Bool("IncludeSelf");
    filter.ExcludeOthers = r.Bool("ExcludeOthers");
    filter.Fallback = r.Enum("Fallback", kFallbacks);
    return filter;
}

std::optional<UnitFilter> Loader::ReadOptionalFilter(JsonReader& parent, std::string_view key) {
    std::optional<UnitFilter> filter;
    parent.OptionalObject(key, [&](JsonReader& r) { filter = ReadFilter(r); });
    return filter;
}

VorlLib::EffectAttributes Loader::ReadEffect(JsonReader& r) {
    VorlLib::EffectAttributes e;
    e.element = r.Enum("element", kElements);
    e.activeEffects = r.Flags("activeEffects", kEffectTypes);
    // A part is needed only when it is active; an inactive part may still be written.
    auto part = [&](int type, std::string_view key, const std::function<void(JsonReader&)>& read) {
        if (e.IsActive(type) || r.Has(key)) {
            JsonReader p = r.Object(key);
            read(p);
            p.Finish();
        }
    };
    part(EffectType::InstantDamage, "instantDamage", [&](JsonReader& p) {
        e.instantDamage.damage = p.Big("damage");
        e.instantDamage.critChance = p.Chance("critChance");
    });
    part(EffectType::DamageOverTime, "damageOverTime", [&](JsonReader& p) {
        e.damageOverTime.effectLifetime = p.FloatAtLeast("effectLifetime", 0.0f);
        e.damageOverTime.duration = p.FloatAtLeast("duration", 0.0f);
        e.damageOverTime.damagePerTick = p.Big("damagePerTick");
        e.damageOverTime.tick = p.FloatAtLeast("tick", 0.0f);
    });
    part(EffectType::InstantHeal, "instantHeal", [&](JsonReader& p) {
        e.instantHeal.absoluteHeal = p.Big("absoluteHeal");
        e.instantHeal.relativeHeal = p.FloatAtLeast("relativeHeal", 0.0f);
    });
    part(EffectType::HealOverTime, "healOverTime", [&](JsonReader& p) {
        e.healOverTime.effectLifetime = p.FloatAtLeast("effectLifetime", 0.0f);
        e.healOverTime.duration = p.FloatAtLeast("duration", 0.0f);
        e.healOverTime.amountPerTick = p.Big("amountPerTick");
        e.healOverTime.tick = p.FloatAtLeast("tick", 0.0f);
    });
    part(EffectType::Shield, "shield", [&](JsonReader& p) {
        e.shield.absoluteShield = p.Big("absoluteShield");
        e.shield.relativeShield = p.FloatAtLeast("relativeShield", 0.0f);
    });
    part(EffectType::Stun, "stun", [&](JsonReader& p) {
        e.stun.duration = p.FloatAtLeast("duration", 0.0f);
        e.stun.chance = p.Chance("chance");
    });
    part(EffectType::Tempo, "tempo", [&](JsonReader& p) {
        e.tempo.duration = p.FloatAtLeast("duration", 0.0f);
        e.tempo.factor = p.FloatAtLeast("factor", 0.0f);
    });
    part(EffectType::MindControl, "mindControl", [&](JsonReader& p) {
        e.mindControl.duration = p.FloatAtLeast("duration", 0.0f);
        e.mindControl.chance = p.Chance("chance");
    });
    part(EffectType::AttackModify, "attackModify", [&](JsonReader& p) {
        e.attackModify.duration = p.FloatAtLeast("duration", 0.0f);
        e.attackModify.factor = p.FloatAtLeast("factor", 0.0f);
    });
    part(EffectType::DefenseModify, "defenseModify", [&](JsonReader& p) {
        e.defenseModify.duration = p.FloatAtLeast("duration", 0.0f);
        e.defenseModify.factor = p.FloatAtLeast("factor", 0.0f);
    });
    part(EffectType::CritModify, "critModify", [&](JsonReader& p) {
        e.critModify.duration = p.FloatAtLeast("duration", 0.0f);
        e.critModify.addend = p.Float("addend");
    });
    part(EffectType::Revive, "revive", [&](JsonReader& p) {
        e.revive.absoluteHeal = p.Big("absoluteHeal");
        e.revive.relativeHeal = p.FloatAtLeast("relativeHeal", 0.0f);
    });
    return e;
}

void Loader::Read(JsonReader& r, RewardAttributes& a) {
    a.Gold = r.Big("Gold");
    a.Gems = r.Big("Gems");
    a.Bolts = r.Big("Bolts");
    a.CurrencyAdMultiplier = r.FloatAtLeast("CurrencyAdMultiplier", 0.0f);
    a.RegularSlots = r.Count("RegularSlots");
    a.SpawnSlots = r.Count("SpawnSlots");
    a.Feature = r.Flags("Feature", kFeatures);
}

void Loader::Read(JsonReader& r, CurrencyDefinition& a) {
    a.Icon = r.OptionalString("Icon");
    a.type = r.Enum("type", kCurrencyTypes);
    a.Name = r.String("Name");
}

void Loader::Read(JsonReader& r, CurrencyBalancing& a) {
    BalancingAssets& s = Assets();
    a.InitialGold = r.DoubleAtLeast("InitialGold", 0.0);
    a.InitialBolts = r.DoubleAtLeast("InitialBolts", 0.0);
    a.InitialGems = r.DoubleAtLeast("InitialGems", 0.0);
    a.GoldDefinition = r.Ref("GoldDefinition", s.currencyDefinitions);
    a.BoltsDefinition = r.Ref("BoltsDefinition", s.currencyDefinitions);
    a.GemsDefinition = r.Ref("GemsDefinition", s.currencyDefinitions);
}

void Loader::Read(JsonReader& r, CoinsBalancing& a) {
    a.CoinPrefab = r.String("CoinPrefab");
    a.GoldStart = r.DoubleAtLeast("GoldStart", 0.0);
    a.GoldScale = r.DoubleAtLeast("GoldScale", 0.0);
    a.GoldAddend = r.DoubleAtLeast("GoldAddend", 0.0);
    a.BossMultiplier = r.DoubleAtLeast("BossMultiplier", 0.0);
}

void Loader::Read(JsonReader& r, MergeGridBalancing& a) {
    a.NumInitialSpawnSlots = r.Count("NumInitialSpawnSlots");
    a.MaxSpawnSlots = r.Int("MaxSpawnSlots", std::max(a.NumInitialSpawnSlots, 1));
    a.NumInitialRegularSlots = r.Count("NumInitialRegularSlots");
    a.MaxRegularSlots = r.Int("MaxRegularSlots", a.NumInitialRegularSlots);
    a.HealthPotionBaseChance = r.Chance("HealthPotionBaseChance");
    a.HealthPotionChanceCurve = ReadCurve(r, "HealthPotionChanceCurve");
    a.HealthPotionAmountFalloff = r.FloatAtLeast("HealthPotionAmountFalloff", 0.0f);
    a.MaxPotions = r.Int("MaxPotions", -1);
    a.BuyItem_RestockDuration = r.FloatAtLeast("BuyItem_RestockDuration", 0.0f);
    a.BuyItem_CardCountdown = r.FloatAtLeast("BuyItem_CardCountdown", 0.0f);
    a.BuyItem_CostFunction =
        FunctionRef(r, "BuyItem_CostFunction", {"BalancingFunctionCardCost"},
                    "a card's cost is evaluated with (cardLevel, numCardsBought)");
    CheckFinite(
        r, "BuyItem_CostFunction", a.BuyItem_CostFunction,
        {"cardLevel", 1, kCheckedSteps, "numCardsBought", 0, kCheckedSteps, true},
        [f = a.BuyItem_CostFunction](int level, int bought) { return f->Evaluate(level, bought); });
}

void Loader::Read(JsonReader& r, MergeCardDefinition& a) {
    a.Icon = r.OptionalString("Icon");
    a.Name = r.String("Name");
    a.Description = r.String("Description");
}

void Loader::Read(JsonReader& r, MergeSequenceAttributes& a) {
    r.Objects(
        "Entries",
        [&](JsonReader& e, size_t) {
            MergeSequenceAttributes::Entry entry;
            entry.GridDefinition = e.Ref("GridDefinition", Assets().cardDefinitions);
            entry.BattlePrefab = e.Ref("BattlePrefab", Assets().connectors, true);
            std::vector<double> color = e.DoubleList("VfxColor", 4);
            for (size_t i = 0; i < color.size(); ++i) {
                entry.VfxColor[i] = static_cast<float>(color[i]);
            }
            a.Entries.push_back(entry);
        },
        true);
}

void Loader::Read(JsonReader& r, MergeSequencesBalancing& a) {
    BalancingAssets& s = Assets();
    a.JellySequence = r.Ref("JellySequence", s.mergeSequences);
    a.RobotAssaultSequence = r.Ref("RobotAssaultSequence", s.mergeSequences);
    a.RobotAreaSequence = r.Ref("RobotAreaSequence", s.mergeSequences);
    a.RobotHeavySequence = r.Ref("RobotHeavySequence", s.mergeSequences);
    a.RobotBoss1Sequence = r.Ref("RobotBoss1Sequence", s.mergeSequences);
    a.HealthPotionSequence = r.Ref("HealthPotionSequence", s.mergeSequences);
    // Every Jelly level must be a Jelly the battle can spawn.
    if (const MergeSequenceAttributes* jelly = a.JellySequence) {
        std::string file = r.File();
        std::string path = r.Path() + "/JellySequence";
        _checks.push_back([this, jelly, file, path] {
            for (size_t i = 0; i < jelly->Entries.size(); ++i) {
                const BattleConnector* prefab = jelly->Entries[i].BattlePrefab;
                // A Jelly connector's own check makes sure it has Jelly attributes.
                if (prefab == nullptr || prefab->UnitType != UnitType::Jelly) {
                    _problems.Add(file, path,
                                  "MergeSequenceAttributes \"" + jelly->name + "\" entry " +
                                      std::to_string(i) +
                                      " has no Jelly to spawn (expected a BattlePrefab of "
                                      "UnitType \"Jelly\")");
                }
            }
        });
    }
}

void Loader::Read(JsonReader& r, CardProgressionBalancing& a) {
    a.CardCostScale = r.DoubleAtLeast("CardCostScale", 0.0);
    // Also bounds the reward sum's loop.
    a.CardCount = r.DoubleAtLeast("CardCount", 0.0);
    if (a.CardCount > 1000.0) {
        r.ReportAt("CardCount",
                   "found " + json(a.CardCount).dump() + " (expected at most 1000 cards)");
    }
    a.CardLevelScale = r.DoubleAtLeast("CardLevelScale", 0.0);
    a.AdMultiplier = r.Int("AdMultiplier", 1);
}

void Loader::Read(JsonReader& r, PlayerProgressionBalancing& a) {
    r.Objects("Rewards", [&](JsonReader& e, size_t) {
        PlayerProgressionBalancing::RewardEntry entry;
        entry.level = e.Int("level", 1);
        entry.reward = e.Ref("reward", Assets().rewards);
        a.Rewards.push_back(entry);
    });
    a.StartXp = r.Int("StartXp", 1);
    a.XpScale = r.DoubleAtLeast("XpScale", 1.0);
}

void Loader::Read(JsonReader& r, UpgradeCardBalancing& a) {
    r.Objects("Entries", [&](JsonReader& e, size_t) {
        UpgradeCardBalancing::Entry entry;
        entry.MaxLevelDiff = e.Int("MaxLevelDiff");
        entry.LevelIncrease = e.Int("LevelIncrease", 0);
        entry.Chance = e.Chance("Chance");
        a.Entries.push_back(entry);
    });
    a.CooldownInSeconds = r.FloatAtLeast("CooldownInSeconds", 0.0f);
}

void Loader::Read(JsonReader& r, TalentAttributes& a) {
    a.Icon = r.OptionalString("Icon");
    a.Name = r.String("Name");
    a.Description = r.String("Description");
    a.CostFunction = FunctionRef(r, "CostFunction", {"BalancingFunctionCost"},
                                 "a talent's cost is evaluated with (level, CostScale)");
    a.BaseCost = r.Big("BaseCost");
    a.CostScale = r.Int("CostScale");
    a.Milestones = r.IntList("Milestones", 1, INT_MAX, true);
    if (a.Milestones.empty()) {
        a.ValueFunction = FunctionRef(
            r, "ValueFunction",
            {"BalancingFunctionCost", "BalancingFunctionExponential", "BalancingFunctionLinear",
             "BalancingFunctionLinearSimple", "BalancingFunctionPercentageLimit",
             "BalancingFunctionPower", "BalancingFunctionTalentSimple"},
            "a talent without milestones is evaluated with (level)");
    } else {
        a.ValueFunction =
            FunctionRef(r, "ValueFunction", {"BalancingFunctionTalentWithMilestones"},
                        "a talent with milestones is evaluated with (level, milestone)");
    }
    a.NumberFormat = r.Enum("NumberFormat", kNumberFormats);
    a.Rounding = r.Enum("Rounding", kRoundings);
    a.DecimalPlaces = r.Int("DecimalPlaces", 0, 9);
    a.MilestoneEffectText = r.String("MilestoneEffectText");
    a.MaxLevel = r.Int("MaxLevel");
    // A talent that stops below the checked levels is checked up to its last level.
    int lastLevel = a.MaxLevel > 0 ? std::min(a.MaxLevel, kCheckedSteps) : kCheckedSteps;
    CheckFinite(r, "CostFunction", a.CostFunction,
                {"level", 0, lastLevel, "CostScale", a.CostScale, a.CostScale},
                [f = a.CostFunction](int level, int scale) { return f->Evaluate(level, scale); });
    CheckFinite(r, "ValueFunction", a.ValueFunction, {"level", 0, lastLevel, {}, 0, 0},
                [&a](int level, int) { return a.CalculateValue(level); });
}

void Loader::Read(JsonReader& r, TalentsBalancing& a) {
    r.Objects(
        "Talents",
        [&](JsonReader& e, size_t) {
            TalentsBalancing::TalentEntry entry;
            entry.RequiredStage = e.Int("RequiredStage", 1);
            entry.TalentAttributes = e.Ref("TalentAttributes", Assets().talents);
            a.Talents.push_back(entry);
        },
        true);
}

void Loader::Read(JsonReader& r, AudioEvent& a) {
    a.Clips = r.StringList("Clips");
    a.Volume = ReadRange(r, "Volume");
    a.Pitch = ReadRange(r, "Pitch");
}

void Loader::Read(JsonReader& r, MusicTrackAttributes& a) {
    a.AudioClip = r.String("AudioClip");
    a.Volume = r.FloatAtLeast("Volume", 0.0f);
}

void Loader::Read(JsonReader& r, SkillAttributes& a) {
    a.Faction = r.Enum("Faction", kAffectedFactions);
    a.Target = ReadOptionalFilter(r, "Target");
    a.Attack = ReadOptionalFilter(r, "Attack");
    a.Execute = ReadOptionalFilter(r, "Execute");
    JsonReader effect = r.Object("Effect");
    a.Effect = ReadEffect(effect);
    effect.Finish();
}

void Loader::Read(JsonReader& r, ProjectileAttributes& a) {
    a.Prefab = r.String("Prefab");
    a.MovementType = r.Enum("MovementType", kMovementTypes);
    a.Speed = r.FloatAtLeast("Speed", 0.0f);
    a.AutoRotate = r.Bool("AutoRotate");
}

void Loader::Read(JsonReader& r, BulletPattern& a) {
    a.Projectile = r.Ref("Projectile", Assets().projectiles);
    a.Symmetrical = r.Bool("Symmetrical");
    a.IgnoreUnitRotation = r.Bool("IgnoreUnitRotation");
    a.NumProjectiles = r.Int("NumProjectiles", 1, 1000);
    a.TotalAngle = r.FloatAtLeast("TotalAngle", 0.0f);
}

void Loader::Read(JsonReader& r, UnitBalancing& a) {
    BalancingAssets& s = Assets();
    a.name = r.String("DisplayName");
    a.description = r.String("description");
    a.icon = r.OptionalString("icon");
    a.isBoss = r.Bool("isBoss");
    a.DisableAutoDestroy = r.Bool("DisableAutoDestroy");
    a.DestroyDelay = r.FloatAtLeast("DestroyDelay", 0.0f);
    a.radius = r.FloatAtLeast("radius", 0.0f);
    a.health = r.Big("health");
    if (r.IsValid() && a.health == VorlLib::BigInt::zero && r.Has("health")) {
        r.ReportAt("health", "found 0 (expected a health above 0)");
    }
    a.InitialAttackCooldown = ReadRange(r, "InitialAttackCooldown");
    a.PrimaryAttackCooldown = ReadRange(r, "PrimaryAttackCooldown");
    a.SecondaryAttackCooldown = ReadRange(r, "SecondaryAttackCooldown");
    a.PrimarySkill = r.Ref("PrimarySkill", s.skills);
    a.SecondarySkill = r.Ref("SecondarySkill", s.skills, true);
    a.PrimaryProjectile = r.Ref("PrimaryProjectile", s.projectiles, true);
    a.SecondaryProjectile = r.Ref("SecondaryProjectile", s.projectiles, true);
    a.PrimaryPattern = r.Ref("PrimaryPattern", s.bulletPatterns, true);
    a.SecondaryPattern = r.Ref("SecondaryPattern", s.bulletPatterns, true);
    a.OnHitVfx = r.OptionalString("OnHitVfx");
}

void Loader::Read(JsonReader& r, PlayerUnitBalancing& a) {
    Read(r, static_cast<UnitBalancing&>(a));
    a.KoTime = r.FloatAtLeast("KoTime", 0.0f);
    a.InvulnerabilityTime = r.FloatAtLeast("InvulnerabilityTime", 0.0f);
    a.UnitSpawned = r.Ref("UnitSpawned", Assets().audioEvents, true);
}

void Loader::Read(JsonReader& r, BattleConnector& a) {
    a.Prefab = r.String("Prefab");
    size_t before = r.Problems().Count();
    a.UnitType = r.Enum("UnitType", kUnitTypes);
    bool typeKnown = r.Problems().Count() == before;
    a.Faction = r.Enum("Faction", kFactions);
    a.CustomBalancing = r.Ref("CustomBalancing", Assets().units);
    if (typeKnown && a.UnitType == UnitType::Jelly && a.CustomBalancing != nullptr &&
        dynamic_cast<const PlayerUnitBalancing*>(a.CustomBalancing) == nullptr) {
        r.ReportAt("CustomBalancing", "\"" + a.CustomBalancing->assetName +
                                          "\" is a UnitBalancing (expected a "
                                          "PlayerUnitBalancing for a Jelly)");
    }
}

void Loader::Read(JsonReader& r, EncounterEnemySet& a) {
    a.id = EncounterEnemySet::IdFromName(a.name);
    r.Objects("TypeEntries", [&](JsonReader& e, size_t) {
        EncounterEnemySet::TypeEntry entry;
        entry.type = e.Enum("type", kUnitTypes);
        entry.count = e.Int("count", 0, 100);
        a.TypeEntries.push_back(entry);
    });
    r.Objects("ConnectorEntries", [&](JsonReader& e, size_t) {
        EncounterEnemySet::ConnectorEntry entry;
        entry.connector = e.Ref("connector", Assets().connectors);
        entry.count = e.Int("count", 0, 100);
        a.ConnectorEntries.push_back(entry);
    });
}

void Loader::Read(JsonReader& r, EncounterEnemyCollection& a) {
    r.Objects(
        "EnemySets",
        [&](JsonReader& e, size_t) { a.EnemySets.push_back({e.Ref("set", Assets().enemySets)}); },
        true);
}

void Loader::Read(JsonReader& r, EncounterBalancing& a) {
    auto sequence = [&](std::string_view key, std::vector<EncounterBalancing::SequenceEntry>& out) {
        r.Objects(key, [&](JsonReader& e, size_t) {
            out.push_back({e.Ref("collection", Assets().enemyCollections)});
        });
    };
    sequence("IntroSequence", a.IntroSequence);
    sequence("MiddleSequence", a.MiddleSequence);
    sequence("FinalSequence", a.FinalSequence);
}

void Loader::Read(JsonReader& r, EncounterUnitBalancing& a) {
    a.LevelsPerStage = r.FloatAtLeast("LevelsPerStage", 0.0f);
    a.LevelScale = r.FloatAtLeast("LevelScale", 0.0f);
    a.LevelUpHealthFactor = r.FloatAtLeast("LevelUpHealthFactor", 0.0f);
    a.LevelUpDamageFactor = r.FloatAtLeast("LevelUpDamageFactor", 0.0f);
}

void Loader::Read(JsonReader& r, StageBalancing& a) {
    BalancingAssets& s = Assets();
    a.FirstTimeBoltsMultiplier = r.DoubleAtLeast("FirstTimeBoltsMultiplier", 0.0);
    r.Objects(
        "StageAttributes",
        [&](JsonReader& e, size_t) {
            StageAttributes stage;
            stage.NumEncounters = e.Int("NumEncounters", 1, 1000);
            stage.Encounter = e.Ref("Encounter", s.encounters);
            stage.EnemyUnits = e.Ref("EnemyUnits", s.encounterUnits);
            stage.BoltsReward = FunctionRef(
                e, "BoltsReward", {"BalancingFunctionStageBoltsReward"},
                "a stage's Bolts are evaluated with (stageNumber, numberOfPrestigeConverts)");
            CheckFinite(
                e, "BoltsReward", stage.BoltsReward,
                {"stageNumber", 1, kCheckedSteps, "numberOfPrestigeConverts", 0, kCheckedSteps},
                [f = stage.BoltsReward](int stageNumber, int prestiges) {
                    return f->Evaluate(stageNumber, prestiges);
                });
            a.StageAttributes.push_back(stage);
            // Every encounter of the stage must find a collection to draw from.
            if (stage.Encounter != nullptr) {
                std::string file = e.File();
                std::string path = e.Path() + "/Encounter";
                _checks.push_back([this, stage, file, path] {
                    for (int k = 0; k < stage.NumEncounters; ++k) {
                        const auto* entry =
                            stage.Encounter->GetSequenceEntry(k, stage.NumEncounters);
                        if (entry == nullptr || entry->collection == nullptr) {
                            _problems.Add(file, path,
                                          "EncounterBalancing \"" + stage.Encounter->name +
                                              "\" has no collection for encounter " +
                                              std::to_string(k + 1) + " of " +
                                              std::to_string(stage.NumEncounters) +
                                              " (expected a MiddleSequence entry for every "
                                              "encounter between the intro and the final ones)");
                            return;
                        }
                    }
                });
            }
        },
        true);
    r.Objects(
        "StageEnvironmentAttributes",
        [&](JsonReader& e, size_t) {
            StageEnvironmentAttributes environment;
            environment.Environment = e.Enum("Environment", kEnvironments);
            environment.ChapterTrack = e.Ref("ChapterTrack", s.musicTracks);
            environment.AmbientTrack = e.Ref("AmbientTrack", s.musicTracks);
            a.StageEnvironmentAttributes.push_back(environment);
        },
        true);
}

void Loader::Read(JsonReader& r, ZapBalancing& a) {
    BalancingAssets& s = Assets();
    a.ZapSkillAttributes = r.Ref("ZapSkillAttributes", s.skills);
    a.LevelUpDamageFactor = r.FloatAtLeast("LevelUpDamageFactor", 0.0f);
    a.RechargeDelay = r.FloatAtLeast("RechargeDelay", 0.0f);
    a.StartEnergy = r.FloatAtLeast("StartEnergy", 0.0f);
    a.StartRechargeRate = r.FloatAtLeast("StartRechargeRate", 0.0f);
    a.StartTriggerRate = r.FloatAtLeast("StartTriggerRate", 0.0f);
    if (r.IsValid() && a.StartTriggerRate == 0.0f && r.Has("StartTriggerRate")) {
        // The held button's interval is 1 / rate.
        r.ReportAt("StartTriggerRate", "found 0 (expected a rate above 0)");
    }
    a.AutoZapTalent = r.Ref("AutoZapTalent", s.talents);
    a.ZapTriggerRateTalent = r.Ref("ZapTriggerRateTalent", s.talents);
    a.ZapRechargeRateTalent = r.Ref("ZapRechargeRateTalent", s.talents);
    a.ZapMaxEnergyTalent = r.Ref("ZapMaxEnergyTalent", s.talents);
}

void Loader::Read(JsonReader& r, QuestBoostDefinition& a) {
    a.Icon = r.OptionalString("Icon");
    a.Name = r.String("Name");
    a.BoostType = r.Enum("BoostType", kQuestBoostTypes);
    a.BaseValue = r.Float("BaseValue");
}

void Loader::Read(JsonReader& r, QuestDefinition& a) {
    using Type = QuestDefinition::QuestType;
    a.questType = r.Enum("questType", kQuestTypes);
    // Only the goal of the quest's own type is needed; another may still be written.
    auto goal = [&](Type type, std::string_view key, const std::function<void(JsonReader&)>& read) {
        if (a.questType == type || r.Has(key)) {
            JsonReader g = r.Object(key);
            read(g);
            g.Finish();
        }
    };
    goal(Type::CompleteStage, "completeStage", [&](JsonReader& g) {
        a.completeStage.stage = g.Int("stage", 1);
        a.completeStage.stageRange = g.Count("stageRange");
    });
    goal(Type::CompleteEncounter, "completeEncounter", [&](JsonReader& g) {
        a.completeEncounter.stage = g.Int("stage", 1);
        a.completeEncounter.encounter = g.Int("encounter", 1);
        a.completeEncounter.encounterRange = g.Count("encounterRange");
    });
    goal(Type::ReachLevel, "reachLevel", [&](JsonReader& g) {
        a.reachLevel.level = g.Int("level", 1);
        a.reachLevel.levelRange = g.Count("levelRange");
    });
    goal(Type::DefeatEnemies, "defeatEnemies",
         [&](JsonReader& g) { a.defeatEnemies.enemies = g.Int("enemies", 1); });
    goal(Type::CollectGold, "collectGold",
         [&](JsonReader& g) { a.collectGold.percentage = g.DoubleAtLeast("percentage", 0.0); });
    goal(Type::ReachCardLevel, "reachCardLevel",
         [&](JsonReader& g) { a.reachCardLevel.levelRange = g.Int("levelRange", 1); });
    goal(Type::Merge, "merge",
         [&](JsonReader& g) { a.merge.numberOfCards = g.Int("numberOfCards", 1); });
    goal(Type::ZapEnemies, "zapEnemies",
         [&](JsonReader& g) { a.zapEnemies.numberOfZaps = g.Int("numberOfZaps", 1); });
    a.questBoost = r.Ref("questBoost", Assets().questBoosts);
    a.questBoostValue = r.FloatAtLeast("questBoostValue", 0.0f);
}

void Loader::Read(JsonReader& r, QuestBalancing& a) {
    a.FirstQuest = r.Ref("FirstQuest", Assets().questDefinitions);
    a.QuestChance = r.Chance("QuestChance");
    r.Objects(
        "QuestEntries",
        [&](JsonReader& e, size_t) {
            QuestBalancing::QuestEntry entry;
            entry.priority = e.Int("priority", 0);
            entry.questDefinition = e.Ref("questDefinition", Assets().questDefinitions);
            a.QuestEntries.push_back(entry);
        },
        true);
}

void Loader::Read(JsonReader& r, PrestigeBalancing& a) {
    a.SoftResetAvailableAtStage = r.Int("SoftResetAvailableAtStage", 1);
    a.SoftResetAvailableNumStagesPlayed = r.Count("SoftResetAvailableNumStagesPlayed");
    a.TimesDefeatedHint = r.Count("TimesDefeatedHint");
    a.TimeBrokeSecondsHint = r.FloatAtLeast("TimeBrokeSecondsHint", 0.0f);
    a.BoltsStart = r.DoubleAtLeast("BoltsStart", 0.0);
    a.BoltsBase = r.DoubleAtLeast("BoltsBase", 0.0);
    a.BoltsScale = r.Double("BoltsScale");
    a.EncounterProgressFraction = r.FloatAtLeast("EncounterProgressFraction", 0.0f);
    a.SkipEncountersMin = r.Count("SkipEncountersMin");
    a.SkipEncountersPercentage = r.Chance("SkipEncountersPercentage");
    a.HeadstartJellyCardsPerEncounter = r.FloatAtLeast("HeadstartJellyCardsPerEncounter", 0.0f);
    a.HeadstartJellyMinExtraLevels = r.Count("HeadstartJellyMinExtraLevels");
    a.GoldStart = r.DoubleAtLeast("GoldStart", 0.0);
    a.GoldScale = r.Double("GoldScale");
    a.GoldAddend = r.DoubleAtLeast("GoldAddend", 0.0);
    a.GoldNumEnemies = r.DoubleAtLeast("GoldNumEnemies", 0.0);
}

void Loader::Read(JsonReader& r, TimeRewardBalancing& a) {
    a.GoldReward = r.Ref("GoldReward", Assets().rewards);
    a.CardCostScale = r.DoubleAtLeast("CardCostScale", 0.0);
    a.CardsPerHour = r.DoubleAtLeast("CardsPerHour", 0.0);
    if (a.CardsPerHour > 1000.0) {
        r.ReportAt("CardsPerHour",
                   "found " + json(a.CardsPerHour).dump() + " (expected at most 1000 cards)");
    }
    a.MaxCapInSeconds = r.FloatAtLeast("MaxCapInSeconds", 0.0f);
    a.MinCapInSeconds = r.FloatAtLeast("MinCapInSeconds", 0.0f);
    a.GoldAdMultiplier = r.FloatAtLeast("GoldAdMultiplier", 0.0f);
    a.MinCooldownNormal = r.FloatAtLeast("MinCooldownNormal", 0.0f);
    a.MaxCooldownNormal = r.FloatAtLeast("MaxCooldownNormal", a.MinCooldownNormal);
    a.FastForwardHoursNormal = r.FloatAtLeast("FastForwardHoursNormal", 0.0f);
    a.BrokeDelay = r.FloatAtLeast("BrokeDelay", 0.0f);
    a.MinCooldownBroke = r.FloatAtLeast("MinCooldownBroke", 0.0f);
    a.MaxCooldownBroke = r.FloatAtLeast("MaxCooldownBroke", a.MinCooldownBroke);
    a.FastForwardHoursBroke = r.FloatAtLeast("FastForwardHoursBroke", 0.0f);
}

void Loader::Read(JsonReader& r, AdBoostDefinition& a) {
    a.BoostType = r.Enum("BoostType", kAdBoostTypes);
    a.Icon = r.OptionalString("Icon");
    a.Name = r.String("Name");
    a.Description = r.String("Description");
    a.Value = r.FloatAtLeast("Value", 0.0f);
}

void Loader::Read(JsonReader& r, AdBoostsBalancing& a) {
    int previous = 0;
    r.Objects(
        "Segments",
        [&](JsonReader& e, size_t) {
            AdBoostsBalancing::Segment segment;
            segment.AdBoost = e.Ref("AdBoost", Assets().adBoostDefinitions);
            segment.Minutes = e.Int("Minutes", previous + 1);
            previous = segment.Minutes;
            a.Segments.push_back(segment);
        },
        true);
}

void Loader::Read(JsonReader& r, TutorialMonologue& a) {
    JsonReader monologues = r.Object("Monologues");
    monologues.Objects("Sequences", [&](JsonReader& s, size_t) {
        TutorialMonologue::Sentence sentence;
        s.Objects(
            "Sentences",
            [&](JsonReader& c, size_t) {
                TutorialMonologue::Clause clause;
                clause.Sentences = c.String("Sentences");
                clause.Motion = c.Enum("Motion", kMotions);
                sentence.Sentences.push_back(clause);
            },
            true);
        a.Monologues.Sequences.push_back(sentence);
    });
    monologues.Finish();
}

void Loader::Read(JsonReader& r, TutorialBalancing& a) {
    BalancingAssets& s = Assets();
    a.EncounterNumberUntilMergeTutorial = r.Int("EncounterNumberUntilMergeTutorial", 1);
    a.NumberOfZaps = r.Int("NumberOfZaps", 1);
    a.MergeGridTutorialMonologue = r.Ref("MergeGridTutorialMonologue", s.monologues);
    a.ZapTutorialMonologue = r.Ref("ZapTutorialMonologue", s.monologues);
    a.QuestTutorialMonologue = r.Ref("QuestTutorialMonologue", s.monologues);
    a.UpgradesQuestTutorialMonologue = r.Ref("UpgradesQuestTutorialMonologue", s.monologues);
    a.AdBoostsTutorialMonologue = r.Ref("AdBoostsTutorialMonologue", s.monologues);
    a.PrestigeMonologue = r.Ref("PrestigeMonologue", s.monologues);
    r.Objects("EnvironmentMonologues", [&](JsonReader& e, size_t) {
        EnvironmentMonologueEntry entry;
        entry.Environment = e.Enum("Environment", kEnvironments);
        entry.Monologue = e.Ref("Monologue", s.monologues);
        a.EnvironmentMonologues.push_back(entry);
    });
}

void Loader::ReadRoot(JsonReader& root) {
    JsonReader r = root.Object("Balancing");
    BalancingAssets& s = Assets();
    Balancing& b = *_balancing;
    b.PlayerProgression = r.Ref("PlayerProgression", s.playerProgressions);
    b.JellyProgression = r.Ref("JellyProgression", s.cardProgressions);
    b.MergeSequences = r.Ref("MergeSequences", s.mergeSequenceSets);
    b.MergeGrid = r.Ref("MergeGrid", s.mergeGrids);
    b.Stages = r.Ref("Stages", s.stages);
    b.PlayerUnits = r.Ref("PlayerUnits", s.encounterUnits);
    b.currencies = r.Ref("currencies", s.currencies);
    b.Coins = r.Ref("Coins", s.coins);
    b.Talents = r.Ref("Talents", s.talentLists);
    b.Zap = r.Ref("Zap", s.zaps);
    b.Quest = r.Ref("Quest", s.quests);
    b.UpgradeCard = r.Ref("UpgradeCard", s.upgradeCards);
    b.AdBoosts = r.Ref("AdBoosts", s.adBoosts);
    b.TimeRewards = r.Ref("TimeRewards", s.timeRewards);
    b.Tutorials = r.Ref("Tutorials", s.tutorials);
    b.Prestige = r.Ref("Prestige", s.prestiges);
    r.Finish();
}

void Loader::CheckEnemySetIds() {
    std::unordered_map<int32_t, const EncounterEnemySet*> seen;
    for (const EncounterEnemySet* set : Assets().enemySets.All()) {
        auto [it, added] = seen.emplace(set->id, set);
        if (!added) {
            _problems.AddText("EncounterEnemySet \"" + set->name + "\" and \"" + it->second->name +
                              "\" have the same saved identity (expected names that differ "
                              "more: rename one of them)");
        }
    }
}

}  // namespace

BalancingLoadResult LoadBalancing(const std::filesystem::path& dataDir) {
    Loader loader(dataDir);
    return loader.Run();
}

}  // namespace VorlApp
