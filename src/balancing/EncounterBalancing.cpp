/*
 * Derives a set's id from its name and maps an encounter index to an entry of the three sequences.
 */
#include "balancing/EncounterBalancing.h"

namespace VorlApp {

int32_t EncounterEnemySet::IdFromName(const std::string& name) {
    // FNV-1a, 32 bits: stable across runs, machines and data edits.
    uint32_t hash = 2166136261u;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    // Hashes above INT_MAX turn into negative ids, so a negative id is valid.
    return static_cast<int32_t>(hash);
}

const EncounterBalancing::SequenceEntry* EncounterBalancing::GetSequenceEntry(
    int k, int numEncounters) const {
    if (k < 0) {
        return nullptr;
    }
    const auto intro = static_cast<long long>(IntroSequence.size());
    const auto middle = static_cast<long long>(MiddleSequence.size());
    const auto final = static_cast<long long>(FinalSequence.size());
    if (k < intro) {
        return &IntroSequence[static_cast<size_t>(k)];
    }
    // Intro was tested first and wins in a short stage. With 3 intro, 2 middle and 2 final entries
    // and 10 encounters, k = 7 gives middle entry 0 and k = 8 final entry 0.
    if (final > 0 && k >= numEncounters - final) {
        long long index = k - (numEncounters - final);
        return index < final ? &FinalSequence[static_cast<size_t>(index)] : nullptr;
    }
    if (middle == 0) {
        return nullptr;
    }
    return &MiddleSequence[static_cast<size_t>((k - intro) % middle)];
}

}  // namespace VorlApp
