#pragma once

#include <ostream>

namespace testsupport {

// Rows of a parameterised table print as their names in test output rather than as
// raw bytes. Bring it into a test file's namespace with `using testsupport::PrintTo;`.
template <class Row>
    requires requires(const Row& row) { *static_cast<std::ostream*>(nullptr) << row.name; }
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

}  // namespace testsupport
