// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/copy_line.h"

#include <QStringList>
#include <initializer_list>
#include <string>

namespace vantorel {

// Builds the rows through one local lambda that appends to the captured result, so the order of
// the calls is the order of the rows.
QString copyLineText(const LineTexts& t) {
    QString text;
    // Values come as pointers into t because an initializer_list of strings would copy each one.
    const auto row = [&text](const char* label, std::initializer_list<const std::string*> values) {
        QStringList cells{QLatin1StringView(label)};
        for (const std::string* value : values) {
            cells << QString::fromStdString(*value);
        }
        text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    };
    row("Heading (degrees true)", {&t.FTdir});
    row("Length (feet)", {&t.Lwidth});
    row("Endpoint 1", {&t.Elat1, &t.Elon1});
    row("Endpoint 1 whole second", {&t.NSlat1, &t.NSlon1});
    row("Center", {&t.CenterLat, &t.CenterLon});
    row("Endpoint 2", {&t.Elat2, &t.Elon2});
    row("Endpoint 2 whole second", {&t.NSlat2, &t.NSlon2});
    return text;
}

}  // namespace vantorel
