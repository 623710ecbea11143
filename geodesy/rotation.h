// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "geodesy/line_state.h"

namespace vantorel {

// Turns state.ArmPoint about state.Pivot by rota degrees (32-bit; positive is clockwise
// seen from above, toward increasing true bearing) and writes the turned point to
// state.RotatedPoint. Pivot and ArmPoint are left alone.
//
// Returns false, leaving RotatedPoint as it was, when the arm has no arc (arm point on the
// pivot): callers must not read RotatedPoint then.
//
// An arm point due north or due south of the pivot (same longitude) is turned like an arm
// that lies east of it, which gives the geometrically right point: north turned by 90
// lands due east.
[[nodiscard]] bool RotateLine(LineState& state, float rota);

}  // namespace vantorel
