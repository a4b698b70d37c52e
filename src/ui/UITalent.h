#pragma once

#include <functional>

#include "art/ArtImage.h"
#include "art/IconArt.h"
#include "core/Player.h"
#include "meta/TalentsController.h"
#include "presentation/VFX_UI_Glint.h"
#include "ui/FancyButton.h"

namespace engine::ui {
class Button;
class Image;
class Node;
}  // namespace engine::ui

namespace VorlApp {

class Blink;
class FancyBar;
class FancyText;
class FancyUnlockBar;
class UIBurst;
struct AudioEvent;

// One row of the talents page: the talent's icon, name and description, its value, the level
// bar (towards the top level, or towards the next milestone for a talent without one) and the
// upgrade button with the price in Bolts. A talent not yet unlocked shows, instead of the button,
// its unlock bar: the stage it unlocks at and, while the player fights the stage that unlocks
// it, how far that stage is done, with a blinking glow. A bought level flashes the row, a talent
// that unlocks while the row shows it bursts, and a milestone reached glints along the bar.
class UITalent {
public:
    static constexpr float kHeight = 104.0f;
    // Seconds the row's upgrade flash takes to fade.
    static constexpr float kUpgradeFlashSeconds = 0.45f;

    // What the row shows of its talent.
    struct UIData {
        int level = 0;
        bool showMilestone = false;
        float milestoneProgress = 0.0f;
        int currentMilestoneLevel = 0;
        int nextMilestoneLevel = -1;
        int maxLevel = 0;
        float maxLevelProgress = 0.0f;
        bool isMaxed = false;
        bool showMaxLevel = false;
    };
    // Where the player's run stands, for the unlock bar of the talent the current stage unlocks.
    struct StageProgress {
        int stageIndex = 0;
        int encounterIndex = 0;
        int numStageEncounters = 0;
    };

    // The row's data for a talent at `level`.
    static UIData MakeUIData(const TalentAttributes& attributes, int level);

    // Plays once when a milestone is reached while the row shows the talent; none is silent.
    const AudioEvent* MilestoneSfx = nullptr;

    // Makes the row under `parent`; a press on the upgrade button calls `onUpgrade`.
    void Build(engine::ui::Node& parent, std::function<void()> onUpgrade);
    // Shows `talent`; `bolts` decides whether the upgrade can be paid.
    void UpdateData(const TalentsController::Talent& talent, const VorlLib::BigInt& bolts,
                    const StageProgress& stage);
    void UpdateData(const TalentsController::Talent& talent, const VorlLib::BigInt& bolts) {
        UpdateData(talent, bolts, StageProgress{});
    }
    // The unlock bar's words for a talent that the first victory of `requiredStage` unlocks: the
    // stage the player then stands in. The bar itself hides for the first stage.
    void UpdateBar(int requiredStage);
    // One frame of the level bar and the upgrade flash, in real time.
    void Update(float unscaledDeltaSeconds);
    // Flashes the row: a level was bought.
    void StartUpgradeVfx();
    // Bursts over the upgrade button: the talent has just unlocked.
    void StartUnlockVfx();

    // The picture that stands for a talent: its own, by the talent's asset name.
    static TalentIcon IconFor(const TalentAttributes& attributes);
    // A description too long for one line of the row, broken into two balanced lines.
    static std::string WrapDescription(const std::string& description);

    engine::ui::Image* Root() const { return _root; }
    FancyButton* UpgradeButton() const { return _button; }
    FancyUnlockBar* UnlockBar() const { return _unlockBar; }
    // The glow behind the unlock bar of the talent the current stage unlocks.
    const Blink* UnlockGlow() const { return _unlockGlow; }
    const FancyText* DescriptionText() const { return _description; }
    const ArtImage* Icon() const { return _icon; }
    const FancyText* ValueText() const { return _value; }
    const FancyText* LevelText() const { return _level; }
    FancyBar* ProgressBar() const { return _progressBar; }
    const FancyText* ProgressBarEndText() const { return _progressBarEnd; }
    engine::ui::Image* ProgressBarEndBadge() const { return _progressBarEndBadge; }
    const UIData& Data() const { return _uiData; }
    // How strong the upgrade flash is now: 1 when it starts, 0 when it has faded.
    float UpgradeFlash() const;
    const UIBurst* UnlockBurst() const { return _unlockBurst; }
    const VFX_UI_Glint& MilestoneGlint() const { return _milestoneGlint; }
    // The unlock bar's words.
    const FancyText* UnlockText() const;
    // Whether the upgrade button takes presses now.
    bool CanUpgrade() const;

private:
    void ShowLevelBar(const TalentAttributes& attributes, bool unlocked);

    engine::ui::Image* _root = nullptr;
    ArtImage* _icon = nullptr;
    FancyText* _name = nullptr;
    FancyText* _description = nullptr;
    FancyText* _value = nullptr;
    // "Lv. 5 / 10" over the level bar.
    FancyText* _level = nullptr;
    FancyBar* _progressBar = nullptr;
    FancyText* _progressBarEnd = nullptr;
    engine::ui::Image* _progressBarEndBadge = nullptr;
    engine::ui::Image* _upgradeFlash = nullptr;
    float _upgradeFlashTime = 0.0f;
    UIBurst* _unlockBurst = nullptr;
    VFX_UI_Glint _milestoneGlint;
    UIData _uiData;
    // The saved level, status and milestone last shown; the level is -1 before the first fill.
    int _shownLevel = -1;
    bool _shownUnlocked = false;
    int _shownMilestoneLevel = -1;
    FancyUnlockBar* _unlockBar = nullptr;
    ArtImage* _unlockIcon = nullptr;
    Blink* _unlockGlow = nullptr;
    int _shownRequiredStage = -1;
    FancyButton* _button = nullptr;
    // The Bolts the button compares its price with.
    Player::Currencies _wallet;
};

}  // namespace VorlApp
