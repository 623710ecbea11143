// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The words of the picture of a line, the same in the desktop picture and the page's: its
// title, the caption under it and the scale bar's lengths. Standard library only.

#include <string>
#include <string_view>

namespace vantorel::picture {

// "Vantorel finish line" for a line nobody named (an empty name), else the name before
// " finish line".
std::string pictureTitle(std::string_view lineName);

// The caption's texts: "Heading 240° true" (the heading within 0 to below 360) and "Length
// 3300 ft (1006 m)" for texts that are one plain decimal number; any other text is shown as
// typed, in quotes, with its unit named.
std::string headingCaption(const std::string& headingText);
std::string lengthCaption(const std::string& lengthText);

// A length of the scale bar with its unit ("500 ft", "0.5 km"): whole numbers from 1 on, one
// decimal below 1 and two below 0.1.
std::string scaleText(double value, std::string_view unit);

}  // namespace vantorel::picture
