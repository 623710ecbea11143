// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The texts that every face (the window, the page) shows around a line in the same words: the
// sample line, the guards of the commands that need the line shown, and Copy Line's text.

#include <string>
#include <string_view>

#include "solver/line_solution.h"

namespace vantorel {

// The sample line: endpoint 1 and, to the shown precision, the centre of the line from it with
// heading "240" and length "3300" feet. The mode switch fills the given point with the mode's.
struct SamplePoint {
    std::string_view lat, lon;
};
inline constexpr SamplePoint kSampleEndpoint{"42:07.173N", "076:54.106W"};
inline constexpr SamplePoint kSampleCenter{"42:07.037N", "076:54.423W"};
inline constexpr std::string_view kSampleHeading = "240";
inline constexpr std::string_view kSampleLength = "3300";

constexpr SamplePoint samplePoint(SolveMode mode) {
    return mode == SolveMode::CenterKnown ? kSampleCenter : kSampleEndpoint;
}

// A command that needs the line shown, before any Calculate.
inline constexpr std::string_view kNoLineShown = "Press Calculate first";

// The same command once the inputs changed since the line shown was calculated; `command`
// names it ("Copy Line", "Export").
std::string inputsChangedMessage(std::string_view command);

// The line as plain text for the clipboard, one labelled row per fact with a tab between
// the label and each text, so that it reads in an e-mail and fills cells in a spreadsheet:
//   Heading (degrees true)<TAB>240
//   Length (feet)<TAB>3300
//   Endpoint 1<TAB>42:07.173N<TAB>076:54.106W
//   Endpoint 1 whole second<TAB>N420710<TAB>W0765407
//   Center<TAB>42:07.037N<TAB>076:54.423W
//   Endpoint 2<TAB>42:06.902N<TAB>076:54.740W
//   Endpoint 2 whole second<TAB>N420655<TAB>W0765444
// Every row ends with a line feed.
std::string copyLineText(const LineTexts& texts);

}  // namespace vantorel
