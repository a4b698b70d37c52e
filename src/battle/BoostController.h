#pragma once

#include <cstdint>
#include <memory>

#include "core/Player.h"
#include "engine/Component.h"

namespace VorlApp {

class GameData;
struct Balancing;
struct TalentAttributes;
struct TalentsBalancing;
struct ZapBalancing;

// Combines the talents, the active quest's boosts and the ad boosts into the multipliers the
// battle reads (Player::compoundBoosts), every frame once the application is ready.
class BoostController : public engine::Component {
public:
    enum class State : int32_t {
        WaitingForApp = 0,  // the application is not ready yet
        Running = 1,        // references taken; the boosts are recomputed every frame
    };

    static constexpr const char* kIncompleteBalancing =
        "BoostController::Start > the balancing data lacks the talents or the Zap!";

    // `gameData` defaults to the shared instance.
    explicit BoostController(GameData* gameData = nullptr);
    BoostController(const BoostController& other);
    std::unique_ptr<engine::Component> Clone() const override;

    // Settings. An unset AutoZapTalent falls back to the Zap balancing's auto-zap talent.
    const TalentAttributes* GoldPerCoinMultiplier = nullptr;
    const TalentAttributes* AutoZapTalent = nullptr;

    // Sets both talents to the assets named "GoldPerCoinMultiplier" and "AutoZapTalent".
    void BindTalents(const Balancing& balancing);

    void Start() override;
    void Update(const engine::FrameClock& clock) override;

    // Takes the references when the application is ready (true once running).
    bool TryStart();
    // One recomputation of the compound boosts (nothing before the controller runs).
    void UpdateBoosts();

    // The pure rule: talent levels (0 for talents not owned) and the two boost records.
    static Player::CompoundBoosts Combine(const TalentsBalancing& talentsBalancing,
                                          const ZapBalancing& zapBalancing,
                                          const TalentAttributes* goldPerCoinTalent,
                                          int goldPerCoinLevel, int autoZapLevel,
                                          const Player::Quest::QuestBoosts& questBoosts,
                                          const Player::Ads::AdBoosts& adBoosts);

    State GetState() const { return _state; }

private:
    GameData* _gameData = nullptr;
    State _state = State::WaitingForApp;

    Player* _playerData = nullptr;
    Player::CompoundBoosts* _compoundBoosts = nullptr;
    const Player::Quest::QuestBoosts* _questBoosts = nullptr;
    const Player::Ads::AdBoosts* _adBoosts = nullptr;
    const TalentsBalancing* _talentsBalancing = nullptr;
    const ZapBalancing* _zapBalancing = nullptr;
    const TalentAttributes* _goldPerCoinTalentAsset = nullptr;
    const Player::TalentSaveData* _talentGoldPerCoin = nullptr;
    const Player::TalentSaveData* _talentAutoZap = nullptr;
    bool _reportedIncompleteBalancing = false;
};

}  // namespace VorlApp
