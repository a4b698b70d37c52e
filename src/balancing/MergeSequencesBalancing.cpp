/*
 * Finds what a card or unit looks like at a given level. A content type or unit type first selects
 * a sequence, then the level selects an entry in it. Null stands for "nothing there" and passes
 * through both steps, so callers must check the result. Returned pointers refer into the balancing
 * data and are not owned by the caller.
 */
#include "balancing/MergeSequencesBalancing.h"

namespace VorlApp {

const MergeSequenceAttributes::Entry* MergeSequenceAttributes::GetEntry(
    const MergeSequenceAttributes* sequence, int level) {
    if (sequence == nullptr || sequence->Entries.empty()) {
        return nullptr;
    }
    // Computed in 64 bits with a non-negative remainder, so level 0 or a negative level from
    // a damaged save picks an entry instead of reading outside the list.
    const auto n = static_cast<long long>(sequence->Entries.size());
    // Widening before the subtraction keeps the lowest int level from overflowing. With 3 entries,
    // level 4 gives 3 % 3 = 0, the first entry again.
    long long index = (static_cast<long long>(level) - 1) % n;
    // The remainder takes the sign of the dividend: with 3 entries, level 0 gives -1, which
    // becomes 2, the last entry.
    if (index < 0) {
        index += n;
    }
    return &sequence->Entries[static_cast<size_t>(index)];
}

const MergeSequenceAttributes* MergeSequencesBalancing::GetMergeSequence(
    const MergeSequencesBalancing& balancing, ContentType contentType) {
    switch (contentType) {
        case ContentType::HealthPotion:
            return balancing.HealthPotionSequence;
        case ContentType::Jelly:
            return balancing.JellySequence;
        // Empty slots, buy buttons and time rewards have no sequence.
        default:
            return nullptr;
    }
}

const MergeSequenceAttributes* MergeSequencesBalancing::GetMergeSequence(
    const MergeSequencesBalancing& balancing, UnitType unitType) {
    switch (unitType) {
        case UnitType::Jelly:
            return balancing.JellySequence;
        case UnitType::Robot_Assault:
            return balancing.RobotAssaultSequence;
        case UnitType::Robot_Area:
            return balancing.RobotAreaSequence;
        case UnitType::Robot_Heavy:
            return balancing.RobotHeavySequence;
        case UnitType::Robot_Boss_1:
            return balancing.RobotBoss1Sequence;
        default:
            return nullptr;
    }
}

const MergeSequenceAttributes::Entry* MergeSequencesBalancing::GetMergeSequenceEntry(
    const MergeSequencesBalancing& balancing, ContentType content, int level) {
    return MergeSequenceAttributes::GetEntry(GetMergeSequence(balancing, content), level);
}

const MergeSequenceAttributes::Entry* MergeSequencesBalancing::GetMergeSequenceEntry(
    const MergeSequencesBalancing& balancing, UnitType unitType, int level) {
    return MergeSequenceAttributes::GetEntry(GetMergeSequence(balancing, unitType), level);
}

}  // namespace VorlApp
