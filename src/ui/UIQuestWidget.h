#pragma once

#include <array>
#include <string>

#include "art/ArtImage.h"
#include "balancing/QuestBalancing.h"
#include "ui/UIQuestBoost.h"

namespace engine::ui {
class Button;
class Image;
class Node;
}  // namespace engine::ui

namespace VorlApp {

class FancyBar;
class FancyText;
class GameData;
struct State;

// The running quest over the fight: its goal ("Merge 4 Jellys"), a bar of how far it has come
// and the boost it pays; when it is done the panel says so and fades, and the quest boost
// badges beside the battle take their new values a moment later. The quest rules fill
// `UI.questUIData`; this only shows it.
class UIQuestWidget {
public:
    // Seconds the panel takes to come in, the objective's pulse when its number changes, and
    // how long a completed quest stays on screen before the panel fades.
    static constexpr float kShowSeconds = 0.35f;
    static constexpr float kPulseSeconds = 0.3f;
    static constexpr float kCompleteSeconds = 2.4f;
    static constexpr float kFadeSeconds = 0.3f;
    static constexpr int kBoosts = 3;

    // Seconds after a completion until the boost badges show the new values.
    float UpdateQuestBoostsDelay = 1.0f;

    // Makes the panel and the boost badges under `battleArea` (canvas units from its upper
    // corners).
    void Build(engine::ui::Node& battleArea);
    void Update(GameData& data, float unscaledDeltaSeconds);

    // A tap on the boost badges: each shows its name for a while.
    void OnTapToExtendQuestBoosts();

    // The goal's text for a quest of `type` with the objective's number `objective`.
    static std::string ObjectiveText(QuestDefinition::QuestType type, const std::string& objective);
    // The picture of a quest boost.
    static ArtImage::Kind BoostIcon(QuestBoostDefinition::Type type);

    engine::ui::Image* Root() const { return _panel; }
    // The quest the panel shows (kept while its completion plays); null when hidden.
    const QuestDefinition* ShownQuest() const { return _shownQuest; }
    bool IsShown() const;
    // A completed quest's panel is on screen.
    bool IsCompleting() const { return _completeTime > 0.0f; }
    const FancyText* Objective() const { return _objective; }
    const FancyText* RewardValue() const { return _rewardValue; }
    const ArtImage* RewardIcon() const { return _rewardIcon; }
    const FancyBar* ProgressBar() const { return _bar; }
    const UIQuestBoost& Boost(int i) const { return _questBoosts[static_cast<size_t>(i)]; }

private:
    void Start(GameData& data);
    // Hands the active boosts to their badges: each one above 1 with a definition shows.
    void ShowActiveBoosts(const State& state);
    void SetObjectiveText(const std::string& objective);
    // The panel's texts, reward and bar for the quest that just began.
    void ShowQuestUpdateData(const GameData& data);
    void Animate(const GameData& data, float dt);

    engine::ui::Image* _panel = nullptr;
    FancyText* _objective = nullptr;
    FancyBar* _bar = nullptr;
    ArtImage* _rewardIcon = nullptr;
    FancyText* _rewardValue = nullptr;
    engine::ui::Node* _questBoostsContainer = nullptr;
    engine::ui::Button* _boostsButton = nullptr;
    std::array<UIQuestBoost, kBoosts> _questBoosts;

    const QuestBoostDefinition* _definitions[kBoosts] = {nullptr, nullptr, nullptr};
    const QuestDefinition* _shownQuest = nullptr;
    bool _initialized = false;
    bool _showQuest = false;
    std::string _currentQuestObjective;
    // Quests completed when the shown quest began: a quest that ends without adding one (a
    // prestige clears it) leaves without the completion.
    int _completedAtShow = 0;
    float _showTime = 0.0f;
    float _pulseTime = 0.0f;
    float _completeTime = 0.0f;
    float _fadeTime = 0.0f;
    float _boostsDelay = -1.0f;
    float _highlightTime = 0.0f;
};

}  // namespace VorlApp
