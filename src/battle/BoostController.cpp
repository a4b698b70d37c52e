/*
 * Recomputes the player's compound boosts from talent levels, quest boosts and ad boosts. Start
 * and Update both go through TryStart, which waits until the application is ready and the
 * balancing is complete, then caches pointers into the balancing and the player's data. From then
 * on each Update lets UpdateBoosts pass the current values behind those pointers to Combine and
 * overwrite the result in the player's data. Combine itself uses no member state, so the
 * arithmetic can be run without a started controller.
 */
#include "battle/BoostController.h"

#include "balancing/Balancing.h"
#include "balancing/TalentAttributes.h"
#include "balancing/TalentsBalancing.h"
#include "balancing/ZapBalancing.h"
#include "core/GameData.h"
#include "engine/Log.h"

namespace VorlApp {

namespace {

// Rates below this count as no automatic Zap at all.
constexpr float kMinAutoZapsPerSecond = 0.001f;

// A null record means the talent is not owned and counts as level 0.
int LevelOf(const Player::TalentSaveData* talent) {
    return talent != nullptr ? talent->level : 0;
}

}  // namespace

BoostController::BoostController(GameData* gameData) : _gameData(gameData) {}

// Only the settings and the game data pointer are copied. The state and the cached pointers keep
// their defaults, so a clone waits for the application and takes its own references.
BoostController::BoostController(const BoostController& other)
    : engine::Component(other),
      GoldPerCoinMultiplier(other.GoldPerCoinMultiplier),
      AutoZapTalent(other.AutoZapTalent),
      _gameData(other._gameData) {}

std::unique_ptr<engine::Component> BoostController::Clone() const {
    return std::make_unique<BoostController>(*this);
}

// Call this before the controller runs: TryStart reads both settings once and returns early
// afterwards.
void BoostController::BindTalents(const Balancing& balancing) {
    GoldPerCoinMultiplier = balancing.assets.talents.Find("GoldPerCoinMultiplier");
    AutoZapTalent = balancing.assets.talents.Find("AutoZapTalent");
}

void BoostController::Start() {
    TryStart();
}

void BoostController::Update(const engine::FrameClock& clock) {
    (void)clock;
    // TryStart is retried each frame until it succeeds, and the boosts are computed in that same
    // frame.
    if (TryStart()) {
        UpdateBoosts();
    }
}

bool BoostController::TryStart() {
    if (_state == State::Running) {
        return true;
    }
    GameData& data = GameData::Or(_gameData);
    if (!data.state.appIsReady) {
        return false;
    }
    const Balancing* root = data.Balancing;
    if (root == nullptr || root->Talents == nullptr || root->Zap == nullptr) {
        // The retry comes every frame, so the flag keeps the log to one entry. The state stays
        // WaitingForApp, and balancing that is completed later still starts the controller.
        if (!_reportedIncompleteBalancing) {
            engine::LogError(kIncompleteBalancing);
            _reportedIncompleteBalancing = true;
        }
        return false;
    }
    _talentsBalancing = root->Talents;
    _zapBalancing = root->Zap;
    // These point into the live player data, which must stay in place while the controller runs.
    _playerData = &data.player;
    _compoundBoosts = &data.player.compoundBoosts;
    _questBoosts = &data.player.quest.activeQuestBoosts;
    _adBoosts = &data.player.ads.addBoosts;

    // The two talents are looked up once: a talent bought later counts from the next start.
    _goldPerCoinTalentAsset = GoldPerCoinMultiplier;
    const TalentAttributes* autoZap =
        AutoZapTalent != nullptr ? AutoZapTalent : _zapBalancing->AutoZapTalent;
    _talentGoldPerCoin = GoldPerCoinMultiplier != nullptr
                             ? _playerData->FindTalent(GoldPerCoinMultiplier->name)
                             : nullptr;
    _talentAutoZap = autoZap != nullptr ? _playerData->FindTalent(autoZap->name) : nullptr;
    _state = State::Running;
    return true;
}

void BoostController::UpdateBoosts() {
    if (_state != State::Running) {
        return;
    }
    *_compoundBoosts =
        Combine(*_talentsBalancing, *_zapBalancing, _goldPerCoinTalentAsset,
                LevelOf(_talentGoldPerCoin), LevelOf(_talentAutoZap), *_questBoosts, *_adBoosts);
}

Player::CompoundBoosts BoostController::Combine(const TalentsBalancing& talentsBalancing,
                                                const ZapBalancing& zapBalancing,
                                                const TalentAttributes* goldPerCoinTalent,
                                                int goldPerCoinLevel, int autoZapLevel,
                                                const Player::Quest::QuestBoosts& questBoosts,
                                                const Player::Ads::AdBoosts& adBoosts) {
    Player::CompoundBoosts boosts;
    // Rates are added, not intervals: 0.3 from the talent and 0.2 from ads make 0.5 Zaps per
    // second, one every 2 seconds.
    const float autoZapsPerSecond =
        ZapBalancing::CalcAutoZapsPerSecond(zapBalancing, autoZapLevel) +
        adBoosts.autoZapsPerSecond;
    // Zero stands for no automatic Zap, so readers must not take it for a zero-length interval.
    // The threshold also keeps the division away from zero.
    boosts.secondsPerAutoZap =
        autoZapsPerSecond < kMinAutoZapsPerSecond ? 0.0f : 1.0f / autoZapsPerSecond;

    // Without its talent asset the gold talent is neutral: a zero factor would take every
    // coin's gold away.
    const float talentGold = goldPerCoinTalent != nullptr
                                 ? TalentsBalancing::CalcGoldPerCoinMultiplier(
                                       talentsBalancing, goldPerCoinTalent, goldPerCoinLevel)
                                 : 1.0f;
    // The sources multiply: quest 2, ad 1.5 and talent 1.2 give 3.6.
    boosts.goldPerCoinMultiplier =
        questBoosts.goldPerCoinMultiplier * adBoosts.goldPerCoinMultiplier * talentGold;

    boosts.zapDamageMultiplier = questBoosts.zapMultiplier;
    boosts.jellyDamageMultiplier = questBoosts.jellyDamageMultiplier;
    boosts.jellyAttackSpeedMultiplier = adBoosts.jellyAttackSpeedMultiplier;
    return boosts;
}

}  // namespace VorlApp
