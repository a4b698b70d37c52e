/*
 * Draws the development panel with Dear ImGui and passes its clicks on to the running game. Build
 * runs once per frame while the panel is open and fills one window with the cheat buttons and the
 * battle controls. Both parts look their scene object up anew each frame and show a line of text
 * until it exists and has started. Buttons raise events of the CheatsController, while the speed
 * slider and camera button call DebugUi directly.
 */
#include "client/CheatsPanel.h"

#include <imgui.h>

#include <string>

#include "core/GameData.h"
#include "debug/CheatsController.h"
#include "debug/DebugUi.h"
#include "engine/SceneManager.h"
#include "game/HeadlessGame.h"

namespace VorlApp {

namespace {

// Two buttons to a row. The panel sizes itself to its content, so the buttons give it its width.
constexpr float kButtonWidth = 150.0f;

// Height 0 lets ImGui fit the button to its text.
bool HalfButton(const char* label) {
    return ImGui::Button(label, ImVec2(kButtonWidth, 0.0f));
}

// A cheat whose event is not set leaves its button without effect.
void Raise(GameEvent* event) {
    if (event != nullptr) {
        event->Raise();
    }
}

// ImGui finds a popup by this text, so opening and drawing it must use the same string.
constexpr const char* kResetPopup = "Reset progress?";

}  // namespace

void CheatsPanel::Build() {
    if (!_open) {
        return;
    }
    // Applies only while ImGui has no position for this window, so a panel the user has moved
    // stays there.
    ImGui::SetNextWindowPos(ImVec2(12.0f, 12.0f), ImGuiCond_FirstUseEver);
    // Readable over the bright battle behind it.
    ImGui::SetNextWindowBgAlpha(0.92f);
    // Passing _open gives the window a close box that clears the flag; Build then returns early
    // from the next frame on.
    if (ImGui::Begin("Cheats (F1)", &_open, ImGuiWindowFlags_AlwaysAutoResize)) {
        BuildCheats();
        ImGui::Separator();
        BuildBattleOverlay();
    }
    // ImGui wants End after every Begin, even when Begin returned false for a collapsed window.
    ImGui::End();
}

void CheatsPanel::BuildCheats() {
    // Fetched each frame instead of kept, so no pointer outlives a change of scene.
    CheatsController* cheats = _game.Runner().Scenes().FindObjectOfType<CheatsController>(true);
    if (cheats == nullptr || !cheats->IsStarted()) {
        ImGui::TextUnformatted("The cheats start with the game.");
        return;
    }
    const Player& player = _game.Data().player;
    ImGui::Text("Gold %s   Bolts %s", player.currencies.gold.ToString().c_str(),
                player.currencies.bolts.ToString().c_str());
    // The indices count from 0: stage index 0 and encounter index 4 read "Stage 1, encounter 5".
    ImGui::Text("Stage %d, encounter %d", player.battle.stage.stageIndex + 1,
                player.battle.stage.encounterIndex + 1);

    if (HalfButton("Give gold")) {
        Raise(cheats->GiveGoldEvent);
    }
    ImGui::SameLine();
    if (HalfButton("Give bolts")) {
        Raise(cheats->GiveBoltsEvent);
    }
    if (HalfButton("Unlock talents")) {
        Raise(cheats->UnlockTalentsEvent);
    }
    ImGui::SameLine();
    if (HalfButton("Next chapter")) {
        Raise(cheats->NextChapterEvent);
    }
    if (HalfButton("Skip tutorials")) {
        Raise(cheats->SkipTutorialsEvent);
    }
    ImGui::SameLine();
    if (HalfButton("Jelly levels +1")) {
        Raise(cheats->IncJellyLevelsEvent);
    }
    if (HalfButton("Unlock spawn slots")) {
        Raise(cheats->UnlockSpawnSlotsEvent);
    }
    ImGui::SameLine();
    if (HalfButton("Unlock prestige")) {
        Raise(cheats->UnlockPrestigeEvent);
    }
    if (HalfButton("Give ticket")) {
        Raise(cheats->GiveTicketEvent);
    }

    ImGui::Separator();
    const State::QualitySettings& quality = _game.Data().state.qualitySettings;
    // The string copy gives the %s below a terminated text.
    const std::string level(State::QualitySettings::GetQualityStr(quality.GetQuality()));
    ImGui::Text("Quality: %s%s", level.c_str(), quality.qualityOverride ? " (set here)" : "");
    if (HalfButton("Quality -")) {
        Raise(cheats->DecQualityEvent);
    }
    ImGui::SameLine();
    if (HalfButton("Quality +")) {
        Raise(cheats->IncQualityEvent);
    }

    ImGui::Separator();
    // A width of -1 stretches the button to the window's right edge.
    if (ImGui::Button("Reset progress...", ImVec2(-1.0f, 0.0f))) {
        ImGui::OpenPopup(kResetPopup);
    }
    // Asked every frame, but true only while the popup is open; EndPopup belongs to that case
    // alone.
    if (ImGui::BeginPopupModal(kResetPopup, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::TextUnformatted("All progress starts over.");
        ImGui::TextUnformatted("The old save is kept beside the new one,");
        ImGui::TextUnformatted("and the next start asks for consent again.");
        if (ImGui::Button("Reset", ImVec2(120.0f, 0.0f))) {
            // The only place that raises the reset, so the first button alone never loses
            // progress.
            Raise(cheats->ResetProgressEvent);
            ImGui::CloseCurrentPopup();
        }
        ImGui::SameLine();
        if (ImGui::Button("Cancel", ImVec2(120.0f, 0.0f))) {
            ImGui::CloseCurrentPopup();
        }
        ImGui::EndPopup();
    }
}

void CheatsPanel::BuildBattleOverlay() {
    DebugUi* debug = _game.Runner().Scenes().FindObjectOfType<DebugUi>(true);
    if (debug == nullptr || !debug->IsStarted()) {
        ImGui::TextUnformatted("Game speed and cameras come with the battle.");
        return;
    }
    // The slider edits a local copy; the overlay learns of a new speed only through its handler,
    // and only in a frame where the value changed.
    float speed = debug->GameSpeedSlider.value;
    ImGui::SetNextItemWidth(-1.0f);
    // The ## hides the label and leaves it as the slider's ID.
    if (ImGui::SliderFloat("##GameSpeed", &speed, debug->GameSpeedSlider.minValue,
                           debug->GameSpeedSlider.maxValue, debug->GameSpeedText.c_str())) {
        debug->OnGameSpeedSliderChanged(speed);
    }
    const std::string camera =
        "Camera: " + (debug->CameraTypeText.empty() ? std::string("none") : debug->CameraTypeText);
    if (ImGui::Button(camera.c_str(), ImVec2(-1.0f, 0.0f))) {
        debug->OnCameraButton();
    }
}

}  // namespace VorlApp
