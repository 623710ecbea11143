// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The questions that the window asks before it writes a file, and what each offers: the page
// shows the same questions as the captions of its export's fields. Standard library only.

#include <string_view>

namespace vantorel {

inline constexpr std::string_view kFileNamePrompt = "File Name (do not include the .txt extension)";
inline constexpr std::string_view kOfferedFileName = "Vantorel";
inline constexpr std::string_view kLineNamePrompt = "Name of the line in the file";  // offers kDefaultLineName
inline constexpr std::string_view kMinimumHeightPrompt = "What is the minimun finish height in feet MSL";
inline constexpr std::string_view kMaximumHeightPrompt = "What is the maximum finish height in feet MSL";
inline constexpr std::string_view kCorridorPrompt = "What is the corridor's total width in feet";
// A width that strict readers take as a real polygon and that still looks like a line on a map.
inline constexpr std::string_view kOfferedCorridorFeet = "100";

}  // namespace vantorel
