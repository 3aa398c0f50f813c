#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

// The one source of chance of a run. Only the engine's raw numbers are used, never the
// library's distributions or shuffle, whose results differ between standard libraries:
// the same seed plays the same run wherever tbsim is built.
class TSimRandom {
public:
    explicit TSimRandom(std::uint32_t seed) : Engine(seed) {}

    // 0 to count - 1; count must not be 0.
    [[nodiscard]] std::uint32_t Pick(std::uint32_t count) { return static_cast<std::uint32_t>(Engine() % count); }
    [[nodiscard]] std::int32_t Between(std::int32_t low, std::int32_t high)
    {
        return low + static_cast<std::int32_t>(Pick(static_cast<std::uint32_t>(high - low + 1)));
    }
    [[nodiscard]] bool Chance(std::uint32_t percent) { return Pick(100) < percent; }

    template <typename T>
    void Shuffle(std::vector<T>& items)
    {
        for (std::size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[Pick(static_cast<std::uint32_t>(i))]);
    }

private:
    std::mt19937 Engine;
};

// Draws every item of a fixed set once, in a fresh random order each round, so that a run
// of a few rounds is sure to have played each of them.
template <typename T>
class TShuffledDeck {
public:
    explicit TShuffledDeck(std::vector<T> items) : Items(std::move(items)) {}

    [[nodiscard]] T Draw(TSimRandom& random)
    {
        if (Next == 0)
            random.Shuffle(Items);
        const T item = Items[Next];
        Next = (Next + 1) % Items.size();
        return item;
    }

private:
    std::vector<T> Items;
    std::size_t Next = 0;
};
