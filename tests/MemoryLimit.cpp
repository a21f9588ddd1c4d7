#include "tests/MemoryLimit.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The replacements of operator new and operator delete live in a file of their own, away from
// the code that calls them: the compiler, seeing both, would take free() for a mismatch.

namespace {

std::atomic<bool> limited{false};
std::atomic<std::size_t> largestAllowed{0};
std::atomic<bool> failEverythingAfter{false};
std::atomic<bool> failed{false};

}  // namespace

void LimitMemory(std::size_t largest, bool nothingAfter) {
  largestAllowed = largest;
  failEverythingAfter = nothingAfter;
  failed = false;
  limited = true;
}

bool EndMemoryLimit() {
  limited = false;
  return failed;
}

void* operator new(std::size_t size) {
  if (limited && (size >= largestAllowed || (failed && failEverythingAfter))) {
    failed = true;
    throw std::bad_alloc();
  }
  if (void* memory = std::malloc(size > 0 ? size : 1)) return memory;
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }

void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

// The forms that return nothing instead of throwing (std::stable_sort's buffer takes one) go the
// same way, so that every block the deletes above free came from malloc.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
