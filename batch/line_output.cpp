// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/line_output.h"

#include <vector>

#include "batch/csv.h"
#include "geodesy/joined.h"

namespace vantorel::batch {

std::string_view modeName(SolveMode mode) { return mode == SolveMode::CenterKnown ? "center" : "endpoint"; }

Result<SolveMode> modeFromName(std::string_view name) {
    if (name == "endpoint") {
        return SolveMode::EndpointKnown;
    }
    if (name == "center" || name == "centre") {
        return SolveMode::CenterKnown;
    }
    return refused(joined({"Mode: ", quoted(name), " is not a mode; write endpoint or center."}));
}

std::string plainText(const LineTexts& texts, std::string_view error) {
    std::string out;
    for (const Column& column : kColumns) {
        out.append(column.name).append(": ").append(texts.*column.text).push_back('\n');
    }
    out.append(kErrorColumn).append(": ").append(error).push_back('\n');
    return out;
}

namespace {

// The length of the valid UTF-8 sequence at the start of `text`, or 0 when it does not start
// with one (overlong forms, surrogates and code points past U+10FFFF are not valid).
std::size_t utf8SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80;  // the range of the second byte
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text.front());
        std::size_t used = 1;
        switch (c) {
            case '"': out.append("\\\""); break;
            case '\\': out.append("\\\\"); break;
            case '\b': out.append("\\b"); break;
            case '\f': out.append("\\f"); break;
            case '\n': out.append("\\n"); break;
            case '\r': out.append("\\r"); break;
            case '\t': out.append("\\t"); break;
            default:
                if (c < 0x20) {
                    out.append("\\u00").push_back(kHex[c >> 4]);
                    out.push_back(kHex[c & 0xF]);
                } else if (c < 0x80) {
                    out.push_back(static_cast<char>(c));
                } else if ((used = utf8SequenceLength(text)) != 0) {
                    out.append(text.substr(0, used));
                } else {
                    used = 1;
                    out.append("\xEF\xBF\xBD");  // U+FFFD REPLACEMENT CHARACTER
                }
        }
        text.remove_prefix(used);
    }
    out.push_back('"');
}

std::string jsonText(SolveMode mode, const LineTexts& texts, std::string_view error) {
    std::string out = "{\"mode\": ";
    appendJsonString(out, modeName(mode));
    for (const Column& column : kColumns) {
        out.append(", ");
        appendJsonString(out, column.name);
        out.append(": ");
        appendJsonString(out, texts.*column.text);
    }
    out.append(", ");
    appendJsonString(out, kErrorColumn);
    out.append(": ");
    appendJsonString(out, error);
    out.append("}\n");
    return out;
}

const std::string& csvHeader() {
    static const std::string header = [] {
        std::vector<std::string_view> names;
        for (const Column& column : kColumns) {
            names.push_back(column.name);
        }
        names.push_back(kErrorColumn);
        std::string out;
        csv::appendRecord(out, names);
        return out;
    }();
    return header;
}

void appendCsvRow(std::string& out, const LineTexts& texts, std::string_view error) {
    for (const Column& column : kColumns) {
        csv::appendField(out, texts.*column.text);
        out.push_back(',');
    }
    csv::appendField(out, error);
    out.push_back('\n');
}

void appendCsvRow(std::string& out, std::string_view error) {
    out.append(kColumns.size(), ',');  // each empty text is only its comma
    csv::appendField(out, error);
    out.push_back('\n');
}

}  // namespace vantorel::batch
