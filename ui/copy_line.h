// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "solver/line_solution.h"

namespace vantorel {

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
QString copyLineText(const LineTexts& texts);

}  // namespace vantorel
