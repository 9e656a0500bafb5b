#pragma once

#include <cstdint>

namespace bench {

// Heap allocations made by this process so far. The benchmark binary replaces the
// global operator new to count them, so a benchmark can prove that a steady frame
// allocates nothing.
std::uint64_t AllocationCount();

}  // namespace bench
