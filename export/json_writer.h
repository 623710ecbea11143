// SPDX-License-Identifier: GPL-3.0-or-later
// JSON in the layout of Qt 6's QJsonDocument::toJson(QJsonDocument::Indented), byte for
// byte, standard library only: UTF-8 in, UTF-8 out.
//
// The layout: four spaces a level; `"key": value`; every element and member on a line of its
// own, a comma ending each but the last; an empty array as "[", a line break, the closing
// indent and "]" (an empty object alike); a line break after the document's last bracket.
// An object's members come sorted by key, in the order of the keys' UTF-16 code units
// (U+E000 to U+FFFF after U+10000 and up). Strings: `"` and `\` with a backslash, U+0008,
// U+0009, U+000A, U+000C and U+000D as \b \t \n \f \r, the other characters below U+0020 as
// \u00XX (lower-case hex); everything else as it is (no "\/", U+007F and non-ASCII as their
// UTF-8). Numbers: see appendJsonNumber.
//
// Text that is not UTF-8 is refused (Qt would have taken in U+FFFD in its place when the
// text was made a QString).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/result.h"

namespace vantorel {

class JsonValue;
struct JsonMember;

// An array's elements, in order.
using JsonArray = std::vector<JsonValue>;

// Whether key `a` comes before key `b` in an object: the order of their UTF-16 code units,
// which is Qt's. Both must be UTF-8.
bool jsonKeyLess(std::string_view a, std::string_view b);

// An object's members, kept sorted by key (jsonKeyLess), each key once.
class JsonObject {
   public:
    JsonObject() = default;
    // Members in any order; a key given twice keeps its last value, as QJsonObject does.
    JsonObject(std::initializer_list<JsonMember> members);

    // Adds the member, or replaces the value of the member with this key.
    void insert(std::string key, JsonValue value);

    [[nodiscard]] std::size_t size() const;
    [[nodiscard]] bool empty() const;
    [[nodiscard]] std::vector<JsonMember>::const_iterator begin() const;
    [[nodiscard]] std::vector<JsonMember>::const_iterator end() const;

   private:
    std::vector<JsonMember> members_;
};

// One value of the tree: null, true or false, an integer, a double, a string (UTF-8), an
// array or an object. A double that is a whole number from -2^53 to 2^53 is written as an
// integer, as Qt writes it.
class JsonValue {
   public:
    using Data = std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, JsonArray, JsonObject>;

    JsonValue();
    JsonValue(std::nullptr_t);
    JsonValue(bool value);
    JsonValue(int value);
    JsonValue(std::int64_t value);
    JsonValue(double value);
    JsonValue(const char* value);
    JsonValue(std::string_view value);
    JsonValue(std::string value);
    JsonValue(JsonArray value);
    JsonValue(JsonObject value);

    [[nodiscard]] const Data& data() const { return data_; }

   private:
    Data data_;
};

struct JsonMember {
    std::string key;
    JsonValue value;
};

// Defined here, where JsonMember is complete: the standard library may need its size for
// anything that builds or destroys an object's members, a JsonValue's variant included.
inline std::size_t JsonObject::size() const { return members_.size(); }
inline bool JsonObject::empty() const { return members_.empty(); }
inline std::vector<JsonMember>::const_iterator JsonObject::begin() const { return members_.begin(); }
inline std::vector<JsonMember>::const_iterator JsonObject::end() const { return members_.end(); }

inline JsonValue::JsonValue() : data_(nullptr) {}
inline JsonValue::JsonValue(std::nullptr_t) : data_(nullptr) {}
inline JsonValue::JsonValue(bool value) : data_(value) {}
inline JsonValue::JsonValue(int value) : data_(std::int64_t{value}) {}
inline JsonValue::JsonValue(std::int64_t value) : data_(value) {}
inline JsonValue::JsonValue(double value) : data_(value) {}
inline JsonValue::JsonValue(const char* value) : data_(std::string(value)) {}
inline JsonValue::JsonValue(std::string_view value) : data_(std::string(value)) {}
inline JsonValue::JsonValue(std::string value) : data_(std::move(value)) {}
inline JsonValue::JsonValue(JsonArray value) : data_(std::move(value)) {}
inline JsonValue::JsonValue(JsonObject value) : data_(std::move(value)) {}

// Writes one JSON document as it goes, appending to `out`. Between any two calls the caller
// may take the bytes from `out` (to a file, say) and clear it, so that a long array is
// written one element at a time, in the memory of one element:
//
//     JsonWriter json(out);
//     json.beginObject();
//     json.key("features");
//     json.beginArray();
//     for (...) { json.value(feature); flush(out); }
//     json.endArray();
//     json.member("type", "FeatureCollection");
//     json.endObject();
//
// The document is one object or array. An object's keys must be given in the order the
// file holds them (jsonKeyLess), each once: Qt sorts them, and a streamed object cannot be.
// The first fault (text that is not UTF-8, a key out of order or given twice, a call in the
// wrong place) is kept (status()) and ends the writing: nothing more is appended, and what
// `out` holds is no document.
class JsonWriter {
   public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    // Opens an object or array: the document itself, the next element of the open array, or
    // the value of the key just given.
    void beginObject();
    void beginArray();
    // Closes the innermost open object or array; closing the document adds its last line
    // break.
    void endObject();
    void endArray();

    // The key of the next member of the open object.
    void key(std::string_view key);
    // A value, whole: the document itself (an object or array), the next element of the
    // open array, or the value of the key just given.
    void value(const JsonValue& value);
    // key(k), then value(v).
    void member(std::string_view key, const JsonValue& value);

    // Nothing failed, or the refusal of the first fault.
    [[nodiscard]] Result<void> status() const {
        if (error_.empty()) {
            return {};
        }
        return refused(error_);
    }
    // Whether the document has been closed (and nothing failed).
    [[nodiscard]] bool finished() const { return error_.empty() && finished_; }

   private:
    struct Level {
        bool object = false;
        std::size_t count = 0;  // elements or members begun
        bool keyGiven = false;  // an object's key written, its value not yet
        std::string lastKey;
    };

    // Writes what comes before a value here, or fails and returns false.
    bool startValue(const char* what);
    void close(bool object);
    void fail(std::string message);

    std::string& out_;
    std::vector<Level> levels_;
    bool finished_ = false;
    std::string error_;
};

// Appends `text` as a JSON string in quotes, with Qt's escapes: quotes, backslashes and control
// characters escaped, UTF-8 copied as it is; each byte that is not part of a well-formed UTF-8
// character becomes U+FFFD, so the output is always UTF-8 (the writer refuses such texts before
// it writes them; the command line's JSON lines write them so).
void appendJsonString(std::string& out, std::string_view text);

// A whole document's bytes (an object or array at its top), or why there are none.
Result<std::string> jsonDocumentBytes(const JsonValue& document);

}  // namespace vantorel
