#pragma once

// Fills in what the C++20 standard library of Debian's WebAssembly toolchain
// (an older libc++) leaves out, so that the engine and the game compile as
// they are. Included before every source of the browser build; a library that
// has the feature keeps its own.

#include <version>

#if !defined(__cpp_lib_bit_cast)
#include <type_traits>

namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>) constexpr To
    bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
