// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/drawing.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vantorel::picture {

// Shapes go into the last group, so the clip in force is the one begun most recently; with no
// group yet, an unclipped one is begun first.
void Drawing::add(Shape shape) {
    if (groups.empty()) {
        groups.emplace_back();
    }
    groups.back().shapes.push_back(std::move(shape));
}

// Begins a new group rather than changing the current one, so shapes already added keep their
// clip. Clips replace one another and do not nest.
void Drawing::clipTo(const PixelRect& rect) { groups.push_back(ShapeGroup{rect, {}}); }

void Drawing::unclipped() { groups.push_back(ShapeGroup{std::nullopt, {}}); }

TextShape textInBox(const PixelRect& box, std::string text, const Font& font, std::uint32_t rgb, Vertical vertical,
                    Anchor anchor) {
    double baseline = box.y + ascentPx(font);
    if (vertical == Vertical::Middle) {
        // Centres the span from ascent to descent: box y 10, height 20, ascent 9 and descent 3
        // give baseline 23, with the text from 14 to 26.
        baseline = box.y + (box.height + ascentPx(font) - descentPx(font)) / 2.0;
    } else if (vertical == Vertical::Bottom) {
        baseline = box.bottom() - descentPx(font);
    }
    const double x = anchor == Anchor::Middle ? box.x + box.width / 2.0 : box.x;
    return TextShape{{x, baseline}, std::move(text), font, rgb, anchor};
}

std::uint32_t darker(std::uint32_t rgb, int percent) {
    const auto channel = [&](int shift) { return static_cast<int>((rgb >> shift) & 0xffU); };
    const int value = std::max({channel(16), channel(8), channel(0)});
    // Black would divide by zero in the scaling below, as would a zero percent here.
    if (value == 0 || percent <= 0) {
        return rgb;
    }
    const int newValue = value * 100 / percent;
    const auto scaled = [&](int shift) {
        // One common ratio keeps hue and saturation, up to rounding: 0x804020 at 200 percent takes
        // the largest channel from 128 to 64, giving 0x402010.
        return static_cast<std::uint32_t>(std::lround(channel(shift) * static_cast<double>(newValue) / value));
    };
    return (scaled(16) << 16) | (scaled(8) << 8) | scaled(0);
}

}  // namespace vantorel::picture
