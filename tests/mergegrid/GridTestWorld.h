#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include "core/GameData.h"
#include "core/SaveFormat.h"
#include "engine/FrameClock.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "mergegrid/GridTestBalancing.h"
#include "mergegrid/MergeGridController.h"

namespace VorlApp::GridTest {

using ContentType = Player::MergeGrid::ContentType;
using Slot = MergeGridController::Slot;
using SlotSaveData = MergeGridController::SlotSaveData;
using SlotType = Slot::Type;
using VorlLib::BigInt;

// A card to put on a slot: content, level and health in percent of the level's maximum.
struct Card {
    ContentType content = ContentType::Empty;
    int level = 0;
    int hpPercent = 100;
};

inline Card Empty() {
    return {};
}
inline Card Jelly(int level, int hpPercent = 100) {
    return {ContentType::Jelly, level, hpPercent};
}
inline Card Potion() {
    return {ContentType::HealthPotion, 1, 100};
}
inline Card BuyButton(int level = 1) {
    return {ContentType::BuyButton, level, 100};
}
inline Card TimeReward() {
    return {ContentType::InstantTimeReward, 0, 100};
}

// The game data, the small economy and a grid controller stepped with a fixed frame time. The
// controller is made by Start() and goes before the records it subscribed to.
struct World {
    Economy economy;
    std::unique_ptr<GameData> data = std::make_unique<GameData>();
    engine::Random random{7};
    engine::FrameClock clock;
    std::unique_ptr<MergeGridController> grid;

    explicit World(float frameTime = 0.25f) {
        data->Balancing = &economy.balancing;
        data->state.appIsReady = true;
        data->player.currencies.gold = BigInt(1000000);
        clock.SetFixedStep(frameTime);
    }

    ~World() { grid.reset(); }

    MergeGridController& Start() {
        grid = std::make_unique<MergeGridController>(random, data.get());
        grid->GridRestockSpeedTalent = &economy.restockSpeed;
        grid->InitialCardLevelIncreaseTalent = &economy.initialLevel;
        grid->LevelPlus1ChanceTalent = &economy.levelPlus1;
        grid->LevelPlus2ChanceTalent = &economy.levelPlus2;
        grid->CardCostMultiplierTalent = &economy.cardCostTalent;
        grid->CardForFreeTalent = &economy.cardForFree;
        grid->UnitMaxHpMultiplierTalent = &economy.unitMaxHp;
        grid->Start();
        return *grid;
    }

    // Starts a grid that puts up no buy buttons by itself, so drops see only what a test puts.
    MergeGridController& StartQuiet() {
        data->state.tutorialData.canSpawnNewCards = false;
        return Start();
    }

    // Writes the save file's text, then starts again from it, as a new launch does: fresh
    // runtime records, the player read back, a new controller. Returns the text.
    std::string Relaunch() {
        std::string text = SaveFormat::Write(data->player);
        const bool canSpawnNewCards = data->state.tutorialData.canSpawnNewCards;
        grid.reset();
        data = std::make_unique<GameData>();
        data->Balancing = &economy.balancing;
        data->state.appIsReady = true;
        data->state.tutorialData.canSpawnNewCards = canSpawnNewCards;
        SaveFormat::ReadResult read = SaveFormat::Read(text, data->player);
        EXPECT_EQ(read.status, SaveFormat::Status::Loaded) << read.error;
        Start();
        return text;
    }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            clock.BeginFrame();
            grid->Update(clock);
        }
    }

    Player& player() { return data->player; }
    State& state() { return data->state; }
    Player::MergeGrid& saved() { return data->player.mergeGrid; }

    Slot& S(int index) { return *grid->FindSlot(SlotType::Spawn, index); }
    Slot& R(int index) { return *grid->FindSlot(SlotType::Regular, index); }

    void SetTalent(const TalentAttributes& talent, int level) {
        if (Player::TalentSaveData* found = data->player.FindTalent(talent.name)) {
            found->level = level;
            return;
        }
        data->player.talents.push_back({talent.name, level});
    }

    // Puts a card on a slot (keeping the slot's id), with health from the economy.
    void Put(Slot& slot, const Card& card, int maxHpTalentLevel = 0) {
        SlotSaveData& saved = *slot.saved;
        saved.content = card.content;
        saved.level = card.level;
        saved.maxHp = BigInt::zero;
        saved.currentHp = BigInt::zero;
        saved.goldCost = BigInt::zero;
        saved.countdownTime = 0.0f;
        saved.countdownDuration = 0.0f;
        if (card.content == ContentType::Jelly) {
            saved.maxHp = card.level == Economy::kLevelWithoutUnit
                              ? BigInt::zero
                              : Economy::JellyHp(card.level, maxHpTalentLevel);
            saved.currentHp = saved.maxHp * (card.hpPercent / 100.0);
        } else if (card.content == ContentType::BuyButton) {
            saved.goldCost = grid->CardCost(card.level);
        }
    }

    // The card on a slot, with its health as a percentage of its maximum.
    static Card Read(const Slot& slot) {
        const SlotSaveData& saved = *slot.saved;
        Card card{saved.content, saved.level, 100};
        if (saved.content == ContentType::Jelly && saved.maxHp != BigInt::zero) {
            card.hpPercent = static_cast<int>(
                std::lround(saved.currentHp.ToDouble() / saved.maxHp.ToDouble() * 100.0));
        }
        return card;
    }
};

inline bool operator==(const Card& a, const Card& b) {
    if (a.content != b.content) {
        return false;
    }
    if (a.content == ContentType::Empty || a.content == ContentType::InstantTimeReward) {
        return true;
    }
    if (a.level != b.level) {
        return false;
    }
    return a.content != ContentType::Jelly || a.hpPercent == b.hpPercent;
}

inline std::ostream& operator<<(std::ostream& out, const Card& card) {
    static const char* names[] = {"Empty", "BuyButton", "Potion", "Jelly", "TimeReward"};
    int content = static_cast<int>(card.content);
    out << (content >= 0 && content <= 4 ? names[content] : "?");
    if (card.content == ContentType::Jelly || card.content == ContentType::BuyButton) {
        out << " L" << card.level;
    }
    if (card.content == ContentType::Jelly) {
        out << " " << card.hpPercent << "%";
    }
    return out;
}

}  // namespace VorlApp::GridTest
