#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace testsupport {

// Rows of a parameterised table print as their names in test output rather than as
// raw bytes. Bring it into a test file's namespace with `using testsupport::PrintTo;`.
template <class Row>
requires requires(const Row& row) { *static_cast<std::ostream*>(nullptr) << row.name; }
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// Names the instances of a parameterised test after their rows:
// `INSTANTIATE_TEST_SUITE_P(Suite, Test, ::testing::ValuesIn(kRows), testsupport::RowName{});`
struct RowName {
    template <class Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
        return std::string(info.param.name);
    }
};

}  // namespace testsupport
