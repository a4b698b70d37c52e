/*
 * Runs the balancing loader and turns its outcome into text and a return code. Problems from the
 * loader and from the tutorials are gathered in one list first. Only when that list is empty does
 * control reach the table counts, so the output holds either problems or counts, never both.
 */
#include "balancing/DataCheck.h"

#include "balancing/BalancingLoader.h"

namespace VorlApp {

namespace {

// The label comes from the table itself, so one template serves tables of different record types.
template <class T>
void PrintCount(std::ostream& out, const AssetTable<T>& table) {
    out << "  " << table.TypeName() << ": " << table.Size() << "\n";
}

}  // namespace

int RunDataCheck(const std::filesystem::path& dataDir, std::ostream& out) {
    BalancingLoadResult result = LoadBalancing(dataDir);
    // Data that loads may still lack a line the tutorials say.
    if (result.balancing != nullptr) {
        // Added to the loader's own problems, so a missing line fails the check just as a load
        // error does.
        for (const TutorialBalancing* tutorials : result.balancing->assets.tutorials.All()) {
            for (std::string& problem : tutorials->MissingLines()) {
                result.problems.push_back("TutorialBalancing \"" + tutorials->name +
                                          "\": " + std::move(problem));
            }
        }
    }
    if (!result.problems.empty()) {
        for (const std::string& problem : result.problems) {
            out << problem << "\n";
        }
        // One entry prints "1 problem", two print "2 problems".
        out << result.problems.size() << (result.problems.size() == 1 ? " problem" : " problems")
            << " in the balancing data in " << dataDir.string() << "\n";
        return 1;
    }
    // Relies on the loader reporting at least one problem whenever it returns no balancing.
    const BalancingAssets& a = result.balancing->assets;
    out << "balancing data OK\n";
    // The tables are listed by hand: a new one stays out of the printed counts until it gets its
    // own line here.
    PrintCount(out, a.functions);
    PrintCount(out, a.rewards);
    PrintCount(out, a.currencyDefinitions);
    PrintCount(out, a.currencies);
    PrintCount(out, a.coins);
    PrintCount(out, a.mergeGrids);
    PrintCount(out, a.cardDefinitions);
    PrintCount(out, a.mergeSequences);
    PrintCount(out, a.mergeSequenceSets);
    PrintCount(out, a.cardProgressions);
    PrintCount(out, a.playerProgressions);
    PrintCount(out, a.upgradeCards);
    PrintCount(out, a.talents);
    PrintCount(out, a.talentLists);
    PrintCount(out, a.audioEvents);
    PrintCount(out, a.musicTracks);
    PrintCount(out, a.synthClips);
    PrintCount(out, a.musicPatterns);
    PrintCount(out, a.skills);
    PrintCount(out, a.projectiles);
    PrintCount(out, a.bulletPatterns);
    PrintCount(out, a.units);
    PrintCount(out, a.playerUnits);
    PrintCount(out, a.connectors);
    PrintCount(out, a.enemySets);
    PrintCount(out, a.enemyCollections);
    PrintCount(out, a.encounters);
    PrintCount(out, a.encounterUnits);
    PrintCount(out, a.stages);
    PrintCount(out, a.zaps);
    PrintCount(out, a.questBoosts);
    PrintCount(out, a.questDefinitions);
    PrintCount(out, a.quests);
    PrintCount(out, a.prestiges);
    PrintCount(out, a.timeRewards);
    PrintCount(out, a.adBoostDefinitions);
    PrintCount(out, a.adBoosts);
    PrintCount(out, a.monologues);
    PrintCount(out, a.tutorials);
    return 0;
}

}  // namespace VorlApp
