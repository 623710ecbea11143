// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the digits of a double come from, for the number writers (json_number.cpp,
// number_text.cpp): std::to_chars where the standard library writes doubles, and {fmt}
// (header-only) where it does not, as in the libc++ of the WebAssembly build. The tests build
// both writers a second time with VANTOREL_DIGITS_FMT_COPY, which takes the {fmt} path under
// other names (appendJsonNumberWithFmt, numberTextWithFmt, fixedTextWithFmt), and compare them.

#include <version>  // __cpp_lib_to_chars

#if defined(VANTOREL_DIGITS_FMT_COPY) || !defined(__cpp_lib_to_chars)
#define VANTOREL_DIGITS_WITH_FMT 1
#ifndef FMT_HEADER_ONLY
#define FMT_HEADER_ONLY
#endif
#include <fmt/compile.h>
#include <fmt/format.h>
#endif
