#pragma once

#include <cstdint>

// A binary that links the counting allocator replaces the global operator new and delete with
// versions that count every allocation, so a test or benchmark can show that a steady frame
// allocates nothing: read the count before and after.
namespace test_support {

std::uint64_t HeapAllocations();

} // namespace test_support
