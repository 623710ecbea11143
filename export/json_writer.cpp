// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/json_writer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "export/json_number.h"
#include "export/utf8_scan.h"

namespace vantorel {

namespace {

// Turns JSON values into indented text along two paths that share one layout. appendValue walks a
// finished tree recursively, while JsonWriter takes calls one at a time and keeps a stack of the
// open objects and arrays. JsonWriter::value joins the two: it checks the whole tree for UTF-8,
// lets startValue write the separator and indent, then hands the tree to appendValue at the
// current depth. Sorted keys come from JsonObject::insert in a tree, but must come from the caller
// in a stream. The first fault is stored in error_, and later calls then append nothing.
constexpr std::size_t kIndentWidth = 4;

void appendIndent(std::string& out, std::size_t level) { out.append(level * kIndentWidth, ' '); }

// The first text in the value that is not UTF-8 (a key or a string), or null.
const std::string* firstNonUtf8(const JsonValue& value) {
    // The result points into the value itself, so it is good only while that value lives.
    if (const auto* s = std::get_if<std::string>(&value.data())) {
        return isUtf8(*s) ? nullptr : s;
    }
    if (const auto* array = std::get_if<JsonArray>(&value.data())) {
        for (const JsonValue& element : *array) {
            if (const std::string* bad = firstNonUtf8(element)) {
                return bad;
            }
        }
    }
    if (const auto* object = std::get_if<JsonObject>(&value.data())) {
        for (const JsonMember& m : *object) {
            if (!isUtf8(m.key)) {
                return &m.key;
            }
            if (const std::string* bad = firstNonUtf8(m.value)) {
                return bad;
            }
        }
    }
    return nullptr;
}

// Appends the value as Qt writes it at `level` (the level of the line it starts on): the
// lines inside an array or object one level deeper, the closing bracket at `level`.
void appendValue(std::string& out, const JsonValue& value, std::size_t level) {
    // std::visit needs an overload for each alternative of JsonValue::Data, so a new alternative
    // needs one here too.
    struct Visitor {
        std::string& out;
        std::size_t level;
        void operator()(std::nullptr_t) const { out += "null"; }
        void operator()(bool b) const { out += b ? "true" : "false"; }
        void operator()(std::int64_t i) const { appendJsonInteger(out, i); }
        void operator()(double d) const { appendJsonNumber(out, d); }
        void operator()(const std::string& s) const { appendJsonString(out, s); }
        void operator()(const JsonArray& array) const {
            // The caller has already written the indent or the key, so the bracket goes where the
            // line stands. At level 1 the elements get 8 spaces and the closing bracket 4.
            out += "[\n";
            for (std::size_t i = 0; i < array.size(); ++i) {
                appendIndent(out, level + 1);
                appendValue(out, array[i], level + 1);
                out += i + 1 < array.size() ? ",\n" : "\n";
            }
            appendIndent(out, level);
            out += ']';
        }
        void operator()(const JsonObject& object) const {
            out += "{\n";
            std::size_t i = 0;
            for (const JsonMember& m : object) {
                appendIndent(out, level + 1);
                appendJsonString(out, m.key);
                out += ": ";
                appendValue(out, m.value, level + 1);
                // The increment counts the member just written: with two members, 1 < 2 gives a
                // comma and 2 < 2 the bare line break.
                out += ++i < object.size() ? ",\n" : "\n";
            }
            appendIndent(out, level);
            out += '}';
        }
    };
    std::visit(Visitor{out, level}, value.data());
}

}  // namespace

// Copies runs of unchanged bytes at once: plainFrom is the start of the run not yet copied, which
// goes out when a byte needs replacing and at the end. For a"b the quote at 1 sends out a, then
// the escape, and sets plainFrom to 2; the last append adds b.
void appendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t plainFrom = 0;
    for (std::size_t i = 0; i < text.size();) {
        // Without the cast, a signed char would make bytes from 0x80 up negative, and they would
        // be taken for control characters.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const Utf8Char character = utf8CharAt(text, i);
            if (character.wellFormed) {
                i += character.length;
                continue;
            }
            out.append(text, plainFrom, i - plainFrom);
            out += "\xEF\xBF\xBD";  // U+FFFD REPLACEMENT CHARACTER, for the one byte
            // Only the one byte is skipped, so the byte after it is examined afresh and an ASCII
            // quote there is still escaped.
            plainFrom = ++i;
            continue;
        }
        if (c >= 0x20 && c != '"' && c != '\\') {
            ++i;
            continue;
        }
        out.append(text, plainFrom, i - plainFrom);
        plainFrom = ++i;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
        }
    }
    out.append(text, plainFrom, std::string_view::npos);
    out += '"';
}

bool jsonKeyLess(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    const auto differ = std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(common), b.begin());
    if (differ.first == a.begin() + static_cast<std::ptrdiff_t>(common)) {
        // One key is a prefix of the other, so the shorter comes first. Equal keys give false,
        // which lower_bound and the duplicate check in JsonWriter::key both need.
        return a.size() < b.size();
    }
    const auto x = static_cast<unsigned char>(*differ.first);
    const auto y = static_cast<unsigned char>(*differ.second);
    // UTF-8 bytes sort as code points do, and so as UTF-16 code units do, except that
    // U+E000 to U+FFFF (lead bytes EE and EF) come after U+10000 and up (F0 to F4), whose
    // UTF-16 surrogates are D800 to DFFF. The texts agree up to here, so x and y are both
    // lead bytes or both the same sequence's continuation bytes.
    const bool xHigh = x == 0xEE || x == 0xEF;
    const bool yHigh = y == 0xEE || y == 0xEF;
    // For U+FFFD (EF BF BD) against U+10000 (F0 90 80 80), x is high and y is not, so the result
    // is false and U+10000 comes first. Continuation bytes end at BF and never meet this
    // condition.
    if (xHigh != yHigh && (x >= 0xF0 || y >= 0xF0)) {
        return yHigh;
    }
    return x < y;
}

JsonObject::JsonObject(std::initializer_list<JsonMember> members) {
    for (const JsonMember& m : members) {
        insert(m.key, m.value);
    }
}

// The binary search finds either the member with this key or the place where it belongs. Inserting
// there keeps members_ sorted, and appendValue relies on that, since it writes members as they
// stand.
void JsonObject::insert(std::string key, JsonValue value) {
    const auto at = std::lower_bound(members_.begin(), members_.end(), key,
                                     [](const JsonMember& m, const std::string& k) { return jsonKeyLess(m.key, k); });
    if (at != members_.end() && at->key == key) {
        at->value = std::move(value);
        return;
    }
    members_.insert(at, JsonMember{std::move(key), std::move(value)});
}

void JsonWriter::fail(std::string message) {
    // A non-empty error_ is also the mark of failure, so a message must never be empty.
    if (error_.empty()) {
        error_ = std::move(message);
    }
}

bool JsonWriter::startValue(const char* what) {
    if (!error_.empty()) {
        return false;
    }
    if (finished_) {
        fail(std::string("JSON: ") + what + " after the end of the document.");
        return false;
    }
    if (levels_.empty()) {
        return true;
    }
    Level& level = levels_.back();
    if (level.object) {
        if (!level.keyGiven) {
            fail(std::string("JSON: ") + what + " in an object without its key.");
            return false;
        }
        // key() has already written the comma, the indent and the colon, so nothing is added here;
        // clearing the flag makes the next call need a new key.
        level.keyGiven = false;
        return true;
    }
    // The comma that ends the previous line waits until another element begins, because a stream
    // cannot know which element is its last.
    out_ += level.count++ == 0 ? "" : ",\n";
    appendIndent(out_, levels_.size());
    return true;
}

void JsonWriter::beginObject() {
    if (startValue("an object")) {
        out_ += "{\n";
        // Pushed only after startValue, which must indent by the outer depth.
        levels_.push_back(Level{true, 0, false, {}});
    }
}

void JsonWriter::beginArray() {
    if (startValue("an array")) {
        out_ += "[\n";
        levels_.push_back(Level{false, 0, false, {}});
    }
}

void JsonWriter::close(bool object) {
    if (!error_.empty()) {
        return;
    }
    const char* const what = object ? "the end of an object" : "the end of an array";
    if (levels_.empty() || levels_.back().object != object) {
        fail(std::string("JSON: ") + what +
             (levels_.empty() ? " with nothing open." : " where the other kind is open."));
        return;
    }
    if (levels_.back().keyGiven) {
        fail(std::string("JSON: ") + what + " after a key without its value.");
        return;
    }
    const bool empty = levels_.back().count == 0;
    levels_.pop_back();
    // The opening bracket brought its own line break, so only a container with content still has
    // an unfinished last line.
    out_ += empty ? "" : "\n";
    appendIndent(out_, levels_.size());
    out_ += object ? '}' : ']';
    if (levels_.empty()) {
        out_ += '\n';
        finished_ = true;
    }
}

void JsonWriter::endObject() { close(true); }
void JsonWriter::endArray() { close(false); }

void JsonWriter::key(std::string_view key) {
    if (!error_.empty()) {
        return;
    }
    if (levels_.empty() || !levels_.back().object || levels_.back().keyGiven) {
        fail("JSON: the key \"" + shownBytes(key) + "\" " +
             (levels_.empty() || !levels_.back().object ? "outside an object." : "right after another key."));
        return;
    }
    // Must come before the order check, because jsonKeyLess takes only UTF-8.
    if (!isUtf8(key)) {
        fail("JSON: the key \"" + shownBytes(key) + "\" is not UTF-8.");
        return;
    }
    Level& level = levels_.back();
    // The order is strict, so a repeated key fails here as well as one that sorts earlier.
    if (level.count > 0 && !jsonKeyLess(level.lastKey, key)) {
        fail("JSON: the key \"" + shownBytes(key) + "\" " +
             (level.lastKey == key ? "is given twice" : "comes after \"" + shownBytes(level.lastKey) + "\"") +
             " in one object; the keys are written sorted.");
        return;
    }
    out_ += level.count++ == 0 ? "" : ",\n";
    appendIndent(out_, levels_.size());
    appendJsonString(out_, key);
    out_ += ": ";
    level.keyGiven = true;
    level.lastKey.assign(key);
}

void JsonWriter::value(const JsonValue& value) {
    if (!error_.empty()) {
        return;
    }
    const bool container =
        std::holds_alternative<JsonArray>(value.data()) || std::holds_alternative<JsonObject>(value.data());
    // After the end of the document this is passed over, so that startValue reports the misplaced
    // value instead.
    if (levels_.empty() && !finished_ && !container) {
        fail("JSON: a document is an object or an array.");
        return;
    }
    // The whole tree is checked before any of it is appended, so a refused value leaves no
    // half-written part in out_.
    if (const std::string* bad = firstNonUtf8(value)) {
        fail("JSON: the text \"" + shownBytes(*bad) + "\" is not UTF-8.");
        return;
    }
    if (!startValue("a value")) {
        return;
    }
    appendValue(out_, value, levels_.size());
    if (levels_.empty()) {
        out_ += '\n';
        finished_ = true;
    }
}

void JsonWriter::member(std::string_view key, const JsonValue& value) {
    // If the key is refused, error_ is set and value() returns at once, so no check is needed
    // between the two.
    this->key(key);
    this->value(value);
}

Result<std::string> jsonDocumentBytes(const JsonValue& document) {
    std::string bytes;
    JsonWriter writer(bytes);
    writer.value(document);
    if (Result<void> written = writer.status(); !written) {
        return std::move(written).refusal();
    }
    return bytes;
}

}  // namespace vantorel
