#pragma once

#include <cstdio>
#include <cstdlib>

namespace vardelo::fuzz {

// Reports a broken property and stops, so that the fuzzer keeps the input that broke it.
[[noreturn]] inline void propertyBroken(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, condition);
  std::abort();
}

}  // namespace vardelo::fuzz

// Stops the run when a property does not hold; checked in every build.
#define CHECK(condition)              \
  ((condition) ? static_cast<void>(0) \
               : ::vardelo::fuzz::propertyBroken(#condition, __FILE__, __LINE__))
