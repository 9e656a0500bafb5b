#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/engine/StableSort.h"

namespace {

// Each case sorts (order, arrival) pairs by order alone: the result must be what the
// standard stable sort gives, equal orders in the order they came.
TEST(StableSort, SortsByOrderKeepingEqualOnesAsTheyCame) {
    struct Row {
        const char* name;
        std::vector<int> orders;
    };
    const Row rows[] = {
        {"nothing", {}},
        {"one", {5}},
        {"already in order", {-3, 0, 0, 2, 9}},
        {"backwards", {9, 4, 2, 0, -1}},
        {"all equal", {7, 7, 7, 7}},
        {"runs of equals out of order", {3, 1, 3, 1, 2, 3, 1, 2}},
        {"a late one far to the front", {0, 1, 2, 3, 4, 5, -10}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::pair<int, int>> items;
        for (const int order : row.orders) items.emplace_back(order, static_cast<int>(items.size()));
        std::vector<std::pair<int, int>> expected = items;
        const auto byOrder = [](const auto& left, const auto& right) { return left.first < right.first; };
        std::stable_sort(expected.begin(), expected.end(), byOrder);
        engine::StableSort(items.begin(), items.end(), byOrder);
        EXPECT_EQ(items, expected);
    }
}

}  // namespace
