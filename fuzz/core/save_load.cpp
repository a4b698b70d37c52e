// Arbitrary bytes as the save file: reading never crashes, and whatever it gives is a player
// the game can run on, which writes back (the same text by either writer) and reads again to
// the same record.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "core/FieldTable.h"
#include "core/Player.h"
#include "core/SaveFormat.h"

namespace {

using VorlApp::Player;

// Calls abort itself rather than assert, so the checks still run in a build where NDEBUG removes
// assertions.
void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// A value has to pass both tests: being normalised does not bound its size, so the exponent is
// held to the save format's limit as well. There is no lower limit here.
void CheckBigInt(const VorlLib::BigInt& value) {
    Check(value.IsNormalized());
    Check(value.exponent <= VorlApp::kMaxSavedExponent);
}

// JSON has no number for NaN or infinity, and NaN is unequal even to itself, so either one would
// break the write-and-read-again comparison at the end.
void CheckFloat(double value) {
    Check(std::isfinite(value));
}

void CheckPlayer(const Player& p) {
    Check(p.lifeTimeSeconds >= 0 && p.timeStampOfLastSaveInSeconds >= 0);
    CheckFloat(p.offlineTimeInSeconds);
    for (const auto* value :
         {&p.currencies.gold, &p.currencies.bolts, &p.currencies.gems, &p.statistic.totalGoldEarned,
          &p.quest.questObjectives.goldToCollect, &p.quest.questObjectives.currentGoldEarned}) {
        CheckBigInt(*value);
    }
    Check(p.progression.xp >= 0);
    // One set serves both slot lists, so an id must be unique across the whole grid: a spawn slot
    // 3 and a regular slot 3 fail just as two spawn slots 3 do.
    std::set<int32_t> ids;
    for (const auto* list : {&p.mergeGrid.spawnSlots, &p.mergeGrid.regularSlots}) {
        Check(list->size() <= 256);
        for (const auto& slot : *list) {
            Check(slot.id >= 0 && ids.insert(slot.id).second);
            Check(static_cast<int>(slot.content) >= 0 && static_cast<int>(slot.content) <= 4);
            Check(slot.level >= 0);
            // Level 0 is allowed for the other kinds of content, but a jelly starts at level 1.
            if (slot.content == Player::MergeGrid::ContentType::Jelly) {
                Check(slot.level >= 1);
            }
            CheckBigInt(slot.maxHp);
            CheckBigInt(slot.currentHp);
            CheckBigInt(slot.goldCost);
            CheckFloat(slot.countdownTime);
            CheckFloat(slot.countdownDuration);
        }
    }
    Check(p.mergeGrid.rewardedSpawnSlots >= 0 && p.mergeGrid.rewardedRegularSlots >= 0);
    Check(p.battle.stage.stageIndex >= 0 && p.battle.stage.encounterIndex >= 0);
    for (const auto* list : {&p.battle.playerUnits, &p.battle.enemyUnits}) {
        for (const auto& unit : *list) {
            Check(unit.level >= 1 && unit.positionIndex >= 0);
            CheckBigInt(unit.hp);
        }
    }
    // A minimum, not an exact length: a longer list passes, a shorter one does not.
    Check(p.statistic.totalNumberOfCardLevelsReached.size() >= 20);
    for (int32_t count : p.statistic.totalNumberOfCardLevelsReached) {
        Check(count >= 0);
    }
    // Masking with the complement leaves just the unknown bits. If the known mask were 7, a saved
    // 9 would leave 8 and fail.
    Check((static_cast<int>(p.unlockedFeatures) & ~Player::kAllUnlockedFeatures) == 0);
    Check((static_cast<int>(p.passedTutorials) & ~Player::kAllPassedTutorials) == 0);
    for (float f :
         {p.zap.currentZapEnergy, p.compoundBoosts.zapDamageMultiplier,
          p.ads.addBoosts.goldPerCoinMultiplier, p.quest.activeQuestBoosts.zapMultiplier}) {
        CheckFloat(f);
    }
    CheckFloat(p.ads.adBoostActiveSeconds);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Player player;
    VorlApp::SaveFormat::ReadResult result = VorlApp::SaveFormat::Read(text, player);
    if (result.status != VorlApp::SaveFormat::Status::Loaded) {
        // A read that does not end in Loaded must leave the record as a fresh Player, with no
        // fields filled in halfway.
        Check(player == Player{});
        return 0;
    }
    CheckPlayer(player);

    // The rules that index by saved values must hold up.
    player.battle.stage.CountStageVictory(player.battle.stage.stageIndex + 1);
    // Asks for one level above the highest jelly on the grid. This and the stage victory change
    // the record before it is written, so the round trip below covers the changed values too.
    player.statistic.RecordCardLevel(player.mergeGrid.GetMaxJellyLvl() + 1);
    (void)player.mergeGrid.IsDefeated();

    // The direct writer gives exactly the JSON tree's text, whatever the record holds.
    const std::string written = VorlApp::SaveFormat::Write(player);
    Check(written == VorlApp::SaveFormat::WriteThroughTree(player));

    // Written back and read again, the record stays the same.
    Player again;
    VorlApp::SaveFormat::ReadResult second = VorlApp::SaveFormat::Read(written, again);
    Check(second.status == VorlApp::SaveFormat::Status::Loaded);
    // The writer's own text must need no repair, so even a warning on the second read counts as a
    // failure.
    Check(second.warnings.empty());
    Check(again == player);
    return 0;
}
