// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <string>

namespace vantorel {

// A field's text as UTF-8, for the engine's readers. Plain ASCII (a position, a number, the
// usual case) is copied straight into the string, which holds a short text without an
// allocation; anything else goes through Qt's conversion.
inline std::string utf8Text(const QString& text) {
    std::string out(static_cast<std::size_t>(text.size()), '\0');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80) {
            return text.toStdString();
        }
        out[static_cast<std::size_t>(i)] = static_cast<char>(c);
    }
    return out;
}

}  // namespace vantorel
