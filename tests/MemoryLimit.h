#pragma once

// Memory that runs out on purpose, for tests of what a program does then. The test program that
// links MemoryLimit.cpp takes its operator new and operator delete from there.

#include <cstddef>

// From now on, every request of operator new for "largest" bytes or more fails with
// std::bad_alloc; with "nothingAfter", once one has failed, every request after it fails too, as
// when memory is gone.
void LimitMemory(std::size_t largest, bool nothingAfter);

// Lifts the limit; returns whether a request failed under it.
bool EndMemoryLimit();
