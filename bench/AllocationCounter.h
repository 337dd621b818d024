#pragma once

// Counts heap allocations: a benchmark program that links
// allocation_counter.cpp has every global operator new counted.

namespace bench {

/// Allocations made through operator new since the program started.
unsigned long allocationCount();

}  // namespace bench
