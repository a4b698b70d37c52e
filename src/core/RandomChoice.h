#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/Random.h"

namespace VorlLib {

// Weighted and uniform choice over an indexable list (anything with size() and operator[]),
// shared by the encounter draws, the Bots' target choice, the Zap, the quests and the grid.
// Every draw goes through the injected random source (engine::Random, or anything with its
// Value() and Range(int, int)), so a seeded battle replays exactly.
//
// `toChance` maps an element to its float weight; `predicate` maps an element to bool and may
// be `nullptr` (or an empty std::function) to accept every element.
class Random {
private:
    template <class List>
    using Element = std::remove_cvref_t<decltype(std::declval<const List&>()[0])>;

    template <class T>
    struct IsStdFunction : std::false_type {};
    template <class R, class... A>
    struct IsStdFunction<std::function<R(A...)>> : std::true_type {};

    template <class Predicate, class T>
    static bool Accepts(const Predicate& predicate, const T& element) {
        using P = std::remove_cvref_t<Predicate>;
        if constexpr (std::is_same_v<P, std::nullptr_t>) {
            (void)predicate;
            (void)element;
            return true;
        } else if constexpr (IsStdFunction<P>::value) {
            return !predicate || static_cast<bool>(predicate(element));
        } else {
            return static_cast<bool>(predicate(element));
        }
    }

public:
    Random() = delete;

    // Index of the chosen candidate, or the number of candidates when none is accepted.
    // A single candidate is chosen whenever the predicate accepts it, whatever its weight (no
    // draw is made). With more candidates one unit value r in [0, 1] is drawn and the first
    // accepted candidate whose running weight sum reaches total x r is chosen; so a candidate
    // of weight 0 can still be chosen when r is 0.
    template <class Source, class List, class ToChance, class Predicate = std::nullptr_t>
    static int ChooseIndexWeighted(Source& random, const List& candidates, ToChance&& toChance,
                                   Predicate&& predicate = nullptr) {
        const auto count = static_cast<int>(candidates.size());
        if (count == 1) {
            return Accepts(predicate, candidates[0]) ? 0 : 1;
        }
        if (count < 1) {
            return count < 0 ? 0 : count;
        }
        float total = 0.0f;
        for (int i = 0; i < count; ++i) {
            const auto& candidate = candidates[static_cast<std::size_t>(i)];
            if (Accepts(predicate, candidate)) {
                total += static_cast<float>(toChance(candidate));
            }
        }
        const float pick = total * random.Value();
        float running = 0.0f;
        for (int i = 0; i < count; ++i) {
            const auto& candidate = candidates[static_cast<std::size_t>(i)];
            if (!Accepts(predicate, candidate)) {
                continue;
            }
            running += static_cast<float>(toChance(candidate));
            if (pick <= running) {
                return i;
            }
        }
        return count;
    }

    // The chosen candidate, or the element type's default when none is accepted.
    template <class Source, class List, class ToChance, class Predicate = std::nullptr_t>
    static auto ChooseEntryWeighted(Source& random, const List& candidates, ToChance&& toChance,
                                    Predicate&& predicate = nullptr) -> Element<List> {
        int index = ChooseIndexWeighted(random, candidates, std::forward<ToChance>(toChance),
                                        std::forward<Predicate>(predicate));
        if (index < 0 || index >= static_cast<int>(candidates.size())) {
            return Element<List>{};
        }
        return candidates[static_cast<std::size_t>(index)];
    }

    // The chosen candidate, or empty when none is accepted.
    template <class Source, class List, class ToChance, class Predicate = std::nullptr_t>
    static auto ChooseEntryWeightedNullable(Source& random, const List& candidates,
                                            ToChance&& toChance, Predicate&& predicate = nullptr)
        -> std::optional<Element<List>> {
        int index = ChooseIndexWeighted(random, candidates, std::forward<ToChance>(toChance),
                                        std::forward<Predicate>(predicate));
        if (index < 0 || index >= static_cast<int>(candidates.size())) {
            return std::nullopt;
        }
        return candidates[static_cast<std::size_t>(index)];
    }

    // An element at an index drawn uniformly from [0, count), or the default for an empty
    // list (no draw is made then).
    template <class Source, class List>
    requires(!std::is_pointer_v<List>) static auto ChooseRandom(Source& random, const List& from)
        -> Element<List> {
        std::optional<Element<List>> chosen = ChooseRandomNullable(random, from);
        return chosen ? std::move(*chosen) : Element<List>{};
    }
    template <class Source, class List>
    static auto ChooseRandom(Source& random, const List* from) -> Element<List> {
        return from == nullptr ? Element<List>{} : ChooseRandom(random, *from);
    }

    template <class Source, class List>
    requires(!std::is_pointer_v<List>) static auto ChooseRandomNullable(Source& random,
                                                                        const List& from)
        -> std::optional<Element<List>> {
        const int count = static_cast<int>(from.size());
        if (count <= 0) {
            return std::nullopt;
        }
        int index = ClampIndex(random.Range(0, count), count);
        return from[static_cast<std::size_t>(index)];
    }
    template <class Source, class List>
    static auto ChooseRandomNullable(Source& random, const List* from)
        -> std::optional<Element<List>> {
        return from == nullptr ? std::nullopt : ChooseRandomNullable(random, *from);
    }

private:
    // A drawn index kept inside [0, count), count >= 1, whatever the source answered.
    static int ClampIndex(int index, int count);
};

}  // namespace VorlLib
