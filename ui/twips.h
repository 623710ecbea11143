// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

namespace vantorel {

// Window places and sizes are laid out in twips, 1/1440 inch: 15 twips make one pixel at
// 96 dots per inch. Qt scales device-independent pixels for other screens.
inline constexpr double kTwipsPerPixel = 15.0;

constexpr int twips(int n) { return qRound(n / kTwipsPerPixel); }

}  // namespace vantorel
