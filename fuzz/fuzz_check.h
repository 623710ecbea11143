// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Checks shared by the fuzz targets: a failed check prints what broke and aborts, which
// libFuzzer reports as a finding and saves the input that caused it.

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace vantorel::fuzz {

[[noreturn]] inline void fail(const char* file, int line, const char* what, std::string_view detail) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n  %.*s\n", file, line, what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

}  // namespace vantorel::fuzz

// FUZZ_CHECK(condition, detail): detail is any std::string_view-convertible text that helps
// reading the finding (the input, the output).
#define FUZZ_CHECK(cond, detail)                                                  \
    do {                                                                          \
        if (!(cond)) ::vantorel::fuzz::fail(__FILE__, __LINE__, #cond, (detail)); \
    } while (false)
