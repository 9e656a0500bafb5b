#pragma once

#include <iterator>
#include <utility>

namespace engine {

// Sorts [first, last) by `less`, equal elements keeping the order they came in, without
// the heap (std::stable_sort asks it for a buffer on every call, which a frame must
// not). An insertion sort: its cost is how far the elements stand from their places,
// small for the lists a frame sorts (gathered in scene order, where neighbours mostly
// share a drawing order or a canvas).
template <typename Iterator, typename Less>
void StableSort(Iterator first, Iterator last, Less less) {
    if (first == last) return;
    for (Iterator next = std::next(first); next != last; ++next) {
        if (!less(*next, *std::prev(next))) continue;
        auto value = std::move(*next);
        Iterator hole = next;
        do {
            *hole = std::move(*std::prev(hole));
            --hole;
        } while (hole != first && less(value, *std::prev(hole)));
        *hole = std::move(value);
    }
}

}  // namespace engine
