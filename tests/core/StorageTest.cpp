/*
 * Checks a container that separates live entries from the memory behind them. A live count marks
 * how much of the entry vector is in use; Clear and Remove lower the count without shrinking the
 * vector, and Add overwrites what lies beyond it. The tests read both views, the live one by
 * iteration and the raw one through Entries().
 */
#include "core/Storage.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/UnitStorage.h"

namespace VorlApp {
namespace {

std::vector<std::string> Live(const Storage<std::string>& storage) {
    std::vector<std::string> live;
    for (const std::string& entry : storage) {
        live.push_back(entry);
    }
    return live;
}

Storage<std::string> Abc() {
    Storage<std::string> storage;
    for (const char* s : {"a", "b", "c"}) {
        storage.Add(s);
    }
    return storage;
}

TEST(Storage, RemoveReplacesWithTheLastLiveEntry) {
    Storage<std::string> storage = Abc();
    // The last live entry fills the hole, so order is not kept: a, b, c becomes c, b. Removing
    // index 1 next hits the last entry itself and just drops it.
    storage.Remove(0);
    EXPECT_EQ(Live(storage), (std::vector<std::string>{"c", "b"}));
    storage.Remove(1);
    EXPECT_EQ(Live(storage), (std::vector<std::string>{"c"}));
}

TEST(Storage, RemoveOutsideTheLiveEntriesIsIgnored) {
    // Index 3 is the first one past three live entries.
    for (int index : {-1, 3, 7}) {
        Storage<std::string> storage = Abc();
        storage.Remove(index);
        EXPECT_EQ(Live(storage), (std::vector<std::string>{"a", "b", "c"})) << index;
    }
    Storage<std::string> storage = Abc();
    storage.Clear();
    storage.Remove(0);  // a stale entry is not live
    EXPECT_EQ(storage.Length(), 0);
    Storage<std::string> empty;
    empty.Remove(0);
    EXPECT_EQ(empty.Length(), 0);
}

TEST(Storage, ClearKeepsMemoryAndAddOverwritesStaleEntries) {
    Storage<std::string> storage = Abc();
    storage.Clear();
    EXPECT_EQ(storage.Length(), 0);
    EXPECT_EQ(storage.Entries().size(), 3u);
    storage.Add("x");
    // With a live count of 0, Add writes to index 0, and the old b and c remain behind it.
    EXPECT_EQ(storage.Entries(), (std::vector<std::string>{"x", "b", "c"}));
    EXPECT_EQ(Live(storage), (std::vector<std::string>{"x"}));
}

TEST(Storage, EnumerationReadsTheLiveCountAtEachStep) {
    Storage<std::string> storage = Abc();
    std::vector<std::string> seen;
    for (const std::string& entry : storage) {
        seen.push_back(entry);
        if (entry == "a") {
            // Removing index 2 drops c and lowers the count to 2, so the running loop stops after
            // b.
            storage.Remove(2);
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
}

TEST(Storage, UnitStorageWrapsTheStorage) {
    struct Entry {
        float distance;
        int so;
    };
    UnitStorage<Entry> units;
    EXPECT_FALSE(units.Any());
    units.Add({1.5f, 1});
    units.Add({0.5f, 2});
    EXPECT_TRUE(units.Any());
    int sum = 0;
    for (const Entry& e : units) {
        sum += e.so;
    }
    EXPECT_EQ(sum, 3);
    units.Reset();
    EXPECT_FALSE(units.Any());
}

}  // namespace
}  // namespace VorlApp
