#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "balancing/UnitType.h"

namespace VorlApp {

struct BattleConnector;

// One wave's Bots: type entries spawn before connector entries.
struct EncounterEnemySet {
    struct TypeEntry {
        UnitType type = UnitType::Robot_Assault;
        int count = 0;
    };
    struct ConnectorEntry {
        const BattleConnector* connector = nullptr;
        int count = 0;
    };

    std::string name;
    // Identity saved in the stage's played sets: a hash of the name, so it stays the same
    // when sets are added or reordered in the data (the loader refuses two sets that collide).
    int32_t id = 0;
    std::vector<TypeEntry> TypeEntries;
    std::vector<ConnectorEntry> ConnectorEntries;

    static int32_t IdFromName(const std::string& name);
};

// The sets one encounter draws from, each equally likely, played ones skipped.
struct EncounterEnemyCollection {
    struct Entry {
        const EncounterEnemySet* set = nullptr;
    };
    std::string name;
    std::vector<Entry> EnemySets;
};

// The intro, middle and final collections of a stage's encounters.
struct EncounterBalancing {
    struct SequenceEntry {
        const EncounterEnemyCollection* collection = nullptr;
    };
    std::string name;
    std::vector<SequenceEntry> IntroSequence;
    std::vector<SequenceEntry> MiddleSequence;
    std::vector<SequenceEntry> FinalSequence;

    // The collection of encounter k (from 0) of a stage of numEncounters: intro entries
    // first, final entries last, the middle ones cycling in between. None when the middle
    // sequence is empty and k falls into it.
    const SequenceEntry* GetSequenceEntry(int k, int numEncounters) const;
};

}  // namespace VorlApp
