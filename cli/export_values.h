// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace vantorel::cli {

// --output given as the empty text.
inline constexpr std::string_view kEmptyOutputMessage =
    "Output path: the path is empty; give a file path, or leave --output out for standard output.";

}  // namespace vantorel::cli
