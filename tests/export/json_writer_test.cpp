// SPDX-License-Identifier: GPL-3.0-or-later
// The JSON writer against Qt's QJsonDocument, byte for byte, and the {fmt} path of its
// numbers against the std::to_chars path.
#include "export/json_writer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "export/json_number.h"

namespace vantorel {

// json_number.cpp built on the {fmt} path (the vantorel_json_number_fmt object library).
void appendJsonNumberWithFmt(std::string& out, double value);

namespace {

// The writer's first fault, or nothing.
std::string errorOf(const JsonWriter& json) {
    // A status converts to true while no call has been refused, so an empty string means no fault
    // so far; refusal() is read only on the failed branch.
    const Result<void> status = json.status();
    return status ? std::string() : status.refusal().message;
}

// ---- Qt's side ----------------------------------------------------------------------

// UTF-8 to a QString, a leading U+FEFF kept (QString::fromUtf8 drops it).
QString q(const std::string& s) {
    // Without ConvertInitialBom the decoder takes a leading EF BB BF for a signature and drops it,
    // and the row that begins with U+FEFF would differ on Qt's side. The size is passed explicitly
    // in the next line so that a NUL byte inside the text does not end it.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(s.data(), static_cast<qsizetype>(s.size())));
}

// Rebuilds our tree as Qt's by recursion: containers call back here for each element or member,
// scalars end it. Both writers are thus fed from the same tree, and a difference in the bytes
// comes from the writing and not from the input.
QJsonValue toQt(const JsonValue& value) {
    struct Visitor {
        QJsonValue operator()(std::nullptr_t) const { return QJsonValue(QJsonValue::Null); }
        QJsonValue operator()(bool b) const { return QJsonValue(b); }
        // The cast picks the 64-bit integer constructor where std::int64_t and qint64 are
        // different types of the same width, a call that would else be ambiguous. Staying an
        // integer also keeps 9007199254740993 exact, which a double would round to
        // 9007199254740992.
        QJsonValue operator()(std::int64_t i) const { return QJsonValue(static_cast<qint64>(i)); }
        QJsonValue operator()(double d) const { return QJsonValue(d); }
        QJsonValue operator()(const std::string& s) const { return QJsonValue(q(s)); }
        QJsonValue operator()(const JsonArray& array) const {
            QJsonArray out;
            for (const JsonValue& element : array) {
                out.append(toQt(element));
            }
            return out;
        }
        QJsonValue operator()(const JsonObject& object) const {
            QJsonObject out;
            for (const JsonMember& m : object) {
                // QJsonObject sorts its keys itself and replaces the value of a repeated one, so
                // Qt's text does not depend on the order in which the members arrive here.
                out.insert(q(m.key), toQt(m.value));
            }
            return out;
        }
    };
    return std::visit(Visitor{}, value.data());
}

std::string qtDocument(const JsonValue& document) {
    const QJsonValue v = toQt(document);
    // A QJsonDocument holds an array or an object and nothing else. A scalar would pass through
    // toObject() as an empty object and compare as "{\n}\n", so callers must wrap scalars in an
    // array first.
    const QJsonDocument doc = v.isArray() ? QJsonDocument(v.toArray()) : QJsonDocument(v.toObject());
    return doc.toJson(QJsonDocument::Indented).toStdString();
}

std::string qtNumber(double value) {
    // Qt writes no bare number as a document, so the value goes into a one-element array and the
    // brackets are cut off: 0.1 gives "[0.1]", five bytes, and mid(1, 3) leaves "0.1".
    const QByteArray compact = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return compact.mid(1, compact.size() - 2).toStdString();  // without [ and ]
}

// A parsed file as the builders will make it: every number a double.
JsonValue fromQt(const QJsonValue& v) {
    switch (v.type()) {
        case QJsonValue::Bool: return v.toBool();
        // A whole number in the file also becomes a double here, so writing it back tests that
        // 100.0 comes out as "100" without a point or an exponent.
        case QJsonValue::Double: return v.toDouble();
        case QJsonValue::String: return v.toString().toStdString();
        case QJsonValue::Array: {
            JsonArray out;
            for (const QJsonValue& element : v.toArray()) {
                out.push_back(fromQt(element));
            }
            return out;
        }
        case QJsonValue::Object: {
            JsonObject out;
            const QJsonObject o = v.toObject();
            for (auto it = o.begin(); it != o.end(); ++it) {
                out.insert(it.key().toStdString(), fromQt(it.value()));
            }
            return out;
        }
        // Null lands here, and so would Qt's undefined value.
        default: return nullptr;
    }
}

// ---- ours ---------------------------------------------------------------------------

std::string ours(double value) {
    std::string out;
    appendJsonNumber(out, value);
    return out;
}

std::string oursWithFmt(double value) {
    std::string out;
    appendJsonNumberWithFmt(out, value);
    return out;
}

// A refusal is recorded as a test failure with its message, and an empty string is returned so
// that the caller goes on without reading a value that is not there.
std::string document(const JsonValue& value) {
    const Result<std::string> bytes = jsonDocumentBytes(value);
    EXPECT_TRUE(bytes.ok()) << bytes.refusal().message;
    return bytes ? *bytes : std::string();
}

// The bit pattern names a failing double exactly where decimal text might not: 1.0 gives
// 0x3ff0000000000000, and two NaNs with different payloads stay apart. Sixteen hex digits at most
// fit easily in the 32 characters.
std::string bitsText(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, bits, 16).ptr;
    return "0x" + std::string(text, end);
}

// ---- numbers ------------------------------------------------------------------------

struct NumberCase {
    const char* what;
    double value;
    const char* text;  // what Qt 6.4.2 writes
};

// The rows fix the choice of form. A whole number within ±2^53 is written as an integer however
// long it is; beyond that, or with a fraction, the shorter of plain and exponent form wins and a
// tie goes to plain. For 0.001 both "0.001" and "1e-03" take 5 characters, so plain; for 0.0005 it
// is 6 against 5, so "5e-04". The exponent has a sign and at least two digits.
const NumberCase kNumbers[] = {
    {"a whole number", 100000.0, "100000"},
    {"zero", 0.0, "0"},
    {"negative zero is 0", -0.0, "0"},
    {"2^53 as an integer", 9007199254740992.0, "9007199254740992"},
    {"-2^53 as an integer", -9007199254740992.0, "-9007199254740992"},
    {"1e15, kept as an integer", 1e15, "1000000000000000"},
    {"9e15, below 2^53, kept as an integer", 9e15, "9000000000000000"},
    {"2^53 + 2, a double, plain is shorter", 9007199254740994.0, "9007199254740994"},
    {"1e16 above 2^53, a double: the exponent is shorter", 1e16, "1e+16"},
    {"1.25e16", 1.25e16, "1.25e+16"},
    {"1e19", 1e19, "1e+19"},
    {"2^64: plain, 20 characters against 22", 18446744073709551616.0, "18446744073709552000"},
    {"1e21", 1e21, "1e+21"},
    {"as long plain as with an exponent: plain", 1.2345678901234568e21, "1234567890123456800000"},
    {"0.1", 0.1, "0.1"},
    {"0.5", 0.5, "0.5"},
    {"0.001, as long both ways: plain", 0.001, "0.001"},
    {"0.0005: the exponent is shorter", 0.0005, "5e-04"},
    {"0.0001", 0.0001, "1e-04"},
    {"0.000123, as long both ways: plain", 0.000123, "0.000123"},
    {"-0.000123", -0.000123, "-0.000123"},
    {"1e-7 with a two-digit exponent", 1e-7, "1e-07"},
    {"-1.5e-7", -1.5e-7, "-1.5e-07"},
    {"1e-99", 1e-99, "1e-99"},
    {"1e-100, three exponent digits", 1e-100, "1e-100"},
    {"1.5e300", 1.5e300, "1.5e+300"},
    {"the largest double", std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
    {"the smallest normal double", std::numeric_limits<double>::min(), "2.2250738585072014e-308"},
    {"the smallest denormal", std::numeric_limits<double>::denorm_min(), "5e-324"},
    {"a denormal", 1.23e-310, "1.23e-310"},
    {"a longitude", -76.901944, "-76.901944"},
    {"a latitude", 42.11955, "42.11955"},
    {"a half above 100000", 100000.5, "100000.5"},
    {"2^51 + 0.5, 17 digits", 2251799813685248.5, "2251799813685248.5"},
    {"12 digits before the point", 123456789012.5, "123456789012.5"},
    {"NaN is null", std::numeric_limits<double>::quiet_NaN(), "null"},
    {"infinity is null", std::numeric_limits<double>::infinity(), "null"},
    {"minus infinity is null", -std::numeric_limits<double>::infinity(), "null"},
};

TEST(JsonNumber, TableAsQtWritesIt) {
    for (const NumberCase& c : kNumbers) {
        SCOPED_TRACE(c.what);
        // Qt is checked against the table first: if this line alone fails, the linked Qt writes
        // numbers differently from the table, and our two paths still agree with it.
        EXPECT_EQ(qtNumber(c.value), c.text);
        EXPECT_EQ(ours(c.value), c.text);
        EXPECT_EQ(oursWithFmt(c.value), c.text);
    }
}

TEST(JsonNumber, IntegersAsQtWritesThem) {
    // The smallest value is here because its magnitude, 9223372036854775808, does not fit in a
    // signed 64-bit integer, so code that negates before writing the digits would overflow on it.
    const std::int64_t integers[] = {0,
                                     -5,
                                     9007199254740993,  // 2^53 + 1: every digit, not rounded to a double
                                     -9007199254740993,
                                     std::numeric_limits<std::int64_t>::max(),
                                     std::numeric_limits<std::int64_t>::min()};
    for (const std::int64_t i : integers) {
        SCOPED_TRACE(i);
        const JsonValue array = JsonArray{i};
        EXPECT_EQ(document(array), qtDocument(array));
        std::string text;
        appendJsonInteger(text, i);
        // The direct call is held against std::to_string, which ties the digits to something other
        // than Qt.
        EXPECT_EQ(text, std::to_string(i));
    }
}

// Doubles of every kind the files can hold and the forms' edges: any bit pattern, decimal
// numbers of 1 to 17 digits at every scale, coordinates to the microdegree, whole numbers
// around 2^53 and 2^64, and numbers near the lengths where plain and exponent forms tie.
double randomDouble(std::mt19937_64& random) {
    // Both bounds are included.
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const auto decimal = [&](int digits, int exponent) {
        std::uint64_t mantissa = 0;
        for (int i = 0; i < digits; ++i) {
            // The first digit is drawn from 1 to 9, so the mantissa has exactly the number of
            // digits asked for. With 17 digits it stays below 10^17, far inside 64 bits.
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(pick(i == 0 ? 1 : 0, 9));
        }
        const std::string text = std::to_string(mantissa) + "e" + std::to_string(exponent);
        double value = 0;
        // On a result out of range std::from_chars leaves its target as it was, so 5e-330 or 9e310
        // yields the 0 set above and not infinity. Infinities and NaNs come from the raw bit
        // patterns instead.
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    };
    double value = 0;
    switch (pick(0, 5)) {
        case 0: {
            // Any 64 bits form some double, including NaNs, infinities and denormals. The sign bit
            // is random already, so this case returns at once and skips the sign draw at the end.
            const std::uint64_t bits = random();
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        case 1: value = decimal(pick(1, 17), pick(-330, 310)); break;
        // Rounding to a whole count of millionths and dividing again gives the double nearest to a
        // six-decimal coordinate: -76.9017671 becomes -76901767 and then -76.901767.
        case 2: value = std::round(std::uniform_real_distribution<double>(-180.0, 180.0)(random) * 1e6) / 1e6; break;
        case 3: {
            const double base = pick(0, 1) == 0 ? 9007199254740992.0 : 18446744073709551616.0;
            // The offset reaches 64 · 2^12 = 262144 either way. The wide scale is needed at 2^64,
            // where neighbouring doubles lie 2048 apart below and 4096 above, so an offset of 1
            // rounds back to 2^64 itself; around 2^53 small offsets already move the value.
            value = base + std::ldexp(static_cast<double>(pick(-64, 64)), pick(0, 12));
            break;
        }
        case 4: {
            const int digits = pick(1, 17);
            // Subtracting the digit count sets the size of the value apart from its length: a draw
            // of E gives a number from 10^(E-1) up to 10^E. Three digits 123 with E = -3 give
            // 123e-6, or 0.000123, where both forms take 8 characters.
            value = decimal(digits, pick(0, 1) == 0 ? pick(-8, 0) - digits : pick(14, 24) - digits);
            break;
        }
        // Shifting by 11 leaves 53 bits, which a double holds exactly, and scaling by a power of
        // two adds no rounding in this range.
        default: value = std::ldexp(static_cast<double>(random() >> 11), pick(-80, 80)); break;
    }
    // A zero can turn into -0.0 here, which is wanted: it has to be written as "0".
    return pick(0, 1) == 0 ? value : -value;
}

TEST(JsonNumber, RandomDoublesAsQtWritesThem) {
    // The fixed seed repeats the same values from run to run of one build. The standard leaves the
    // distributions' algorithms and the order of argument evaluation open, so another compiler or
    // library may draw different ones.
    std::mt19937_64 random(20240611);
    int mismatches = 0;
    // ADD_FAILURE does not end the test, so the loop itself stops after ten mismatches; a
    // systematic fault would else print hundreds of thousands of lines.
    for (int i = 0; i < 300000 && mismatches < 10; ++i) {
        const double value = randomDouble(random);
        const std::string expected = qtNumber(value);
        const std::string got = ours(value);
        if (got != expected) {
            ++mismatches;
            ADD_FAILURE() << bitsText(value) << ": Qt " << expected << ", ours " << got;
        }
    }
}

TEST(JsonNumber, FmtPathGivesTheSameText) {
    std::mt19937_64 random(77);
    int mismatches = 0;
    for (int i = 0; i < 500000 && mismatches < 10; ++i) {
        const double value = randomDouble(random);
        // The other path serves as the reference here, without Qt, and the texts are compared
        // rather than the doubles, so a NaN matches as "null" on both sides.
        const std::string expected = ours(value);
        const std::string got = oursWithFmt(value);
        if (got != expected) {
            ++mismatches;
            ADD_FAILURE() << bitsText(value) << ": std::to_chars path " << expected << ", {fmt} path " << got;
        }
    }
}

// ---- strings and keys ---------------------------------------------------------------

struct StringCase {
    const char* what;
    std::string text;
    const char* json;  // as Qt writes it
};

const StringCase kStrings[] = {
    {"empty", "", R"("")"},
    {"quote and backslash", R"(a"b\c)", R"("a\"b\\c")"},
    {"the solidus as it is", "a/b</c>", R"("a/b</c>")"},
    {"named control escapes", "\b\t\n\f\r", R"("\b\t\n\f\r")"},
    {"other controls as \\u00XX, lower-case hex", std::string("\0\x01\x0b\x1a\x1f", 5),
     R"("\u0000\u0001\u000b\u001a\u001f")"},
    {"DEL as it is", "\x7f", "\"\x7f\""},
    {"the degree sign", "42°07.173'N", "\"42°07.173'N\""},
    {"no-break space U+00A0", "a\u00a0b", "\"a\u00a0b\""},
    {"thin space U+2009", "a\u2009b", "\"a\u2009b\""},
    {"narrow no-break space U+202F", "a\u202fb", "\"a\u202fb\""},
    {"line and paragraph separators as they are", "\u2028\u2029", "\"\u2028\u2029\""},
    {"C1 controls as they are", "\u0080\u009f", "\"\u0080\u009f\""},
    {"byte order mark, replacement character", "\ufeff\ufffd", "\"\ufeff\ufffd\""},
    {"U+FFFE and U+FFFF as they are", "\xef\xbf\xbe\xef\xbf\xbf", "\"\xef\xbf\xbe\xef\xbf\xbf\""},
    {"beyond the BMP", "\U0001F600\U0010FFFF", "\"\U0001F600\U0010FFFF\""},
};

TEST(JsonString, EscapesAsQtWritesThem) {
    for (const StringCase& c : kStrings) {
        SCOPED_TRACE(c.what);
        const JsonValue array = JsonArray{c.text};
        // The indented layout of a one-element array, with four spaces before the element and a
        // newline after the closing bracket.
        const std::string expected = std::string("[\n    ") + c.json + "\n]\n";
        EXPECT_EQ(qtDocument(array), expected);
        EXPECT_EQ(document(array), expected);
        // The same text serves as key and as value, so escaping is checked in both places.
        const JsonValue object = JsonObject{{c.text, c.text}};
        EXPECT_EQ(document(object), qtDocument(object));
    }
    std::string everyAscii;
    // Starts at 0, so the string begins with a NUL and both sides must go by its length.
    for (int c = 0; c < 0x80; ++c) {
        everyAscii += static_cast<char>(c);
    }
    EXPECT_EQ(document(JsonArray{everyAscii}), qtDocument(JsonArray{everyAscii}));
}

TEST(JsonObject, KeysInQtsOrder) {
    // U+E000 to U+FFFF after U+10000 and up: UTF-16 code units, not code points.
    const std::vector<std::string> keys = {
        "",           "Z",          "a",          "a\x01",  "ab",     "a\U0001F600", "a\uff61",
        "b",          "\x7f",       "\u00a0",     "\u00e9", "\u07ff", "\u0800",      "\ud7ff",
        "\U00010000", "\U0001F600", "\U0010FFFF", "\ue000", "\uff61", "\ufffd",      "\xef\xbf\xbf",
    };
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        // The list is in ascending order, so each neighbouring pair must compare as less one way
        // and not the other, and no key may be less than itself. U+10000 is D800 DC00 in UTF-16
        // and so precedes U+E000, although its UTF-8 form starts with F0 against EE and a byte
        // comparison would put it after.
        EXPECT_TRUE(jsonKeyLess(keys[i], keys[i + 1])) << i;
        EXPECT_FALSE(jsonKeyLess(keys[i + 1], keys[i])) << i;
        EXPECT_FALSE(jsonKeyLess(keys[i], keys[i])) << i;
    }
    std::vector<std::string> shuffled = keys;
    // Inserting out of order shows that the object does the sorting and does not simply keep the
    // order it was given.
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937_64(5));
    JsonObject object;
    for (std::size_t i = 0; i < shuffled.size(); ++i) {
        // Each key gets a different number, so a value that strayed to another key during sorting
        // would show in the comparison with Qt.
        object.insert(shuffled[i], static_cast<int>(i));
    }
    std::size_t at = 0;
    for (const JsonMember& m : object) {
        EXPECT_EQ(m.key, keys[at++]);
    }
    EXPECT_EQ(document(object), qtDocument(object));
}

TEST(JsonObject, AKeyGivenTwiceKeepsItsLastValue) {
    // The second "a" replaces the 1 by 2 without adding a member, as Qt's own initialiser list
    // does below.
    const JsonValue ours = JsonObject{{"a", 1}, {"b", true}, {"a", 2}};
    const QJsonObject qt{{"a", 1}, {"b", true}, {"a", 2}};
    EXPECT_EQ(document(ours), QJsonDocument(qt).toJson().toStdString());
    EXPECT_EQ(document(ours), "{\n    \"a\": 2,\n    \"b\": true\n}\n");
}

// ---- layout -------------------------------------------------------------------------

struct TreeCase {
    const char* what;
    JsonValue tree;
    const char* json;  // as Qt writes it, where the row shows a layout; else empty
};

TEST(JsonLayout, ContainersAsQtWritesThem) {
    const TreeCase cases[] = {
        {"empty object", JsonObject{}, "{\n}\n"},
        {"empty array", JsonArray{}, "[\n]\n"},
        {"empty containers inside",
         JsonObject{{"a", JsonArray{}}, {"b", JsonObject{}}, {"c", JsonArray{JsonValue(JsonArray{}), JsonObject{}}}},
         "{\n    \"a\": [\n    ],\n    \"b\": {\n    },\n    \"c\": [\n        [\n        ],\n        {\n        }\n   "
         " ]\n}\n"},
        {"scalars", JsonObject{{"f", false}, {"n", nullptr}, {"t", true}, {"x", 1.5}, {"s", "x"}},
         "{\n    \"f\": false,\n    \"n\": null,\n    \"s\": \"x\",\n    \"t\": true,\n    \"x\": 1.5\n}\n"},
        {"arrays of arrays", JsonArray{JsonValue(JsonArray{JsonValue(JsonArray{1, 2}), JsonArray{3}}), JsonArray{}},
         ""},
        {"objects in arrays in objects",
         JsonObject{{"k", JsonArray{JsonObject{{"x", JsonObject{{"y", JsonArray{nullptr}}}}}, JsonObject{}}}}, ""},
        {"a key with escapes", JsonObject{{"a\"\n\u00b0", JsonArray{"\\"}}}, ""},
    };
    for (const TreeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string expected = qtDocument(c.tree);
        // Rows with an empty text still compare the two writers with each other; only the literal
        // check is skipped.
        if (*c.json != '\0') {
            EXPECT_EQ(expected, c.json);
        }
        EXPECT_EQ(document(c.tree), expected);
    }
    JsonValue deep = JsonArray{};
    for (int i = 0; i < 12; ++i) {
        // Even steps wrap the tree in an object and odd steps in an array, which makes 13 nested
        // containers with the first, empty array innermost. Its closing bracket stands 12 levels
        // deep, behind 48 spaces. "level" is given before "inner" but has to be written after it.
        deep = i % 2 == 0 ? JsonValue(JsonObject{{"level", i}, {"inner", deep}}) : JsonValue(JsonArray{i, deep});
    }
    EXPECT_EQ(document(deep), qtDocument(deep));
}

std::string readFile(const QString& path) {
    // Opened without the Text flag, so line ends are not translated and the comparison is of the
    // bytes as stored. If opening fails, the text is empty and the caller's check for an object
    // stops the test.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll().toStdString();
}

// Every GeoJSON file of the export tests, read back with every number as a double (as the
// builders hold them) and written again: the same bytes.
TEST(JsonLayout, TheExportsGeoJsonFiles) {
    for (const char* name : {"sample", "across-180", "across-equator"}) {
        SCOPED_TRACE(name);
        const std::string file = readFile(QStringLiteral(VANTOREL_EXPECTED_DIR "/%1.geojson").arg(QLatin1String(name)));
        const QJsonDocument parsed = QJsonDocument::fromJson(QByteArray::fromStdString(file));
        ASSERT_TRUE(parsed.isObject());
        const JsonValue tree = fromQt(parsed.object());
        // If this line and the next both fail, the stored file itself is not in the form Qt
        // writes; if only this one fails, our writer departs from Qt.
        EXPECT_EQ(document(tree), file);
        EXPECT_EQ(qtDocument(tree), file);
    }
}

// A feature shaped as the GeoJSON export's, built with the value type.
JsonValue pointFeature(const std::string& role, double lon, double lat, const std::string& latText,
                       const std::string& lonText) {
    // The members are listed in reading order, but the object sorts them, so "geometry" is written
    // first and "type" last. Longitude comes before latitude in the coordinates, as GeoJSON
    // requires.
    return JsonObject{
        {"type", "Feature"},
        {"geometry", JsonObject{{"type", "Point"}, {"coordinates", JsonArray{lon, lat}}}},
        {"properties", JsonObject{{"name", "VANTOREL"}, {"role", role}, {"lat_text", latText}, {"lon_text", lonText}}},
    };
}

// A long FeatureCollection written one feature at a time, the bytes taken away after each:
// the same bytes as Qt's for the whole tree, and never more than a feature's bytes held.
TEST(JsonWriter, StreamsAFeatureCollection) {
    std::vector<JsonValue> features;
    for (int i = 0; i < 2000; ++i) {
        features.push_back(pointFeature("point " + std::to_string(i), -76.901767 + i * 1e-6, 42.11955 - i * 1e-6,
                                        "42°07.173'N", "076°54.106'W"));
    }
    std::string out;
    std::string file;
    std::size_t mostHeld = 0;
    const auto flush = [&] {
        // The size is taken before the buffer is emptied, so it is the most that piled up between
        // two calls. Because the buffer is cleared, the writer cannot look back into it to decide
        // on a comma; it has to carry that in its own state.
        mostHeld = std::max(mostHeld, out.size());
        file += out;
        out.clear();
    };
    JsonWriter json(out);
    json.beginObject();
    // "features" goes before "type" because a streaming writer cannot sort what it has already
    // written: the caller must give keys in ascending order.
    json.key("features");
    json.beginArray();
    flush();
    for (const JsonValue& feature : features) {
        json.value(feature);
        flush();
    }
    json.endArray();
    json.member("type", "FeatureCollection");
    json.endObject();
    flush();
    ASSERT_TRUE(json.finished()) << errorOf(json);
    const JsonValue whole = JsonObject{{"type", "FeatureCollection"}, {"features", JsonArray(features)}};
    EXPECT_EQ(file, qtDocument(whole));
    // One feature with its indentation takes between 400 and 500 bytes, so two held at once would
    // pass this limit.
    EXPECT_LT(mostHeld, 600u);
}

// ---- random trees -------------------------------------------------------------------

std::string randomText(std::mt19937_64& random, int maxPieces) {
    static const char* const kPieces[] = {
        "a",      "Z",      "0",      " ",      "\"",           "\\",         "/",
        "\b",     "\t",     "\n",     "\f",     "\r",           "\x01",       "\x1f",
        "\x7f",   "\u00a0", "\u00b0", "\u00e9", "\u2009",       "\u202f",     "\u2028",
        "\ud7ff", "\ue000", "\uff61", "\ufffd", "\xef\xbf\xbf", "\U0001F600", "\U0010FFFF",
    };
    std::string out;
    const int pieces = std::uniform_int_distribution<int>(0, maxPieces)(random);
    for (int i = 0; i < pieces; ++i) {
        // The pieces mix characters that need an escape with ones on either side of the surrogate
        // range, which also exercises the key order. Zero pieces give an empty string, valid as a
        // key too.
        out += kPieces[random() % std::size(kPieces)];
    }
    return out;
}

JsonValue randomTree(std::mt19937_64& random, int depth) {
    // Containers are more likely near the top, so that trees have some size.
    const int kind = depth == 0          ? static_cast<int>(random() % 7)
                     : random() % 3 == 0 ? 7 + static_cast<int>(random() % 2)
                                         : static_cast<int>(random() % 9);
    switch (kind) {
        case 0: return nullptr;
        case 1: return random() % 2 == 0;
        // A right shift by 0 to 63 spreads the integers over all magnitudes and keeps the sign;
        // the full shift leaves 0 or -1.
        case 2: return static_cast<std::int64_t>(random()) >> (random() % 64);
        case 3:
        case 4: return randomDouble(random);
        case 5:
        case 6: return randomText(random, 6);
        case 7: {
            JsonArray array;
            const auto size = random() % 5;
            for (std::uint64_t i = 0; i < size; ++i) {
                array.push_back(randomTree(random, depth - 1));
            }
            return array;
        }
        default: {
            JsonObject object;
            const auto size = random() % 6;
            for (std::uint64_t i = 0; i < size; ++i) {
                // Keys of at most three pieces can repeat, so an object may end up with fewer
                // members than were drawn, the last value of a key staying.
                object.insert(randomText(random, 3), randomTree(random, depth - 1));
            }
            return object;
        }
    }
}

// Writes the value through the streaming calls: containers opened and closed, members one
// by one.
void stream(JsonWriter& json, const JsonValue& value) {
    if (const auto* array = std::get_if<JsonArray>(&value.data())) {
        json.beginArray();
        for (const JsonValue& element : *array) {
            stream(json, element);
        }
        json.endArray();
    } else if (const auto* object = std::get_if<JsonObject>(&value.data())) {
        json.beginObject();
        for (const JsonMember& m : *object) {
            // The object yields its members in sorted order, which is what key() demands; feeding
            // them in any other order would be refused.
            json.key(m.key);
            stream(json, m.value);
        }
        json.endObject();
    } else {
        json.value(value);
    }
}

TEST(JsonWriter, RandomTreesAsQtWritesThem) {
    std::mt19937_64 random(31337);
    for (int i = 0; i < 3000; ++i) {
        JsonValue tree = randomTree(random, 5);
        if (!std::holds_alternative<JsonArray>(tree.data()) && !std::holds_alternative<JsonObject>(tree.data())) {
            // Neither writer takes a scalar as a whole document, so it becomes the one element of
            // an array.
            tree = JsonArray{tree};
        }
        const std::string expected = qtDocument(tree);
        ASSERT_EQ(document(tree), expected) << "tree " << i;
        std::string streamed;
        JsonWriter json(streamed);
        stream(json, tree);
        ASSERT_TRUE(json.finished()) << errorOf(json);
        // The whole-tree call and the single calls must give identical bytes, which shows that
        // both keep the same commas, line breaks and indentation.
        ASSERT_EQ(streamed, expected) << "tree " << i << ", streamed";
    }
}

// ---- refusals -----------------------------------------------------------------------

struct Refusal {
    const char* what;
    // A plain function pointer, so the lambdas in the table can capture nothing and work only on
    // the writer they are given.
    void (*calls)(JsonWriter&);  // the last call is the faulty one
    const char* error;           // a part of the message
};

const Refusal kRefusals[] = {
    {"a string that is not UTF-8",
     [](JsonWriter& j) {
         j.beginArray();
         j.value("a\xff");
     },
     "is not UTF-8"},
    {"an encoded surrogate",
     [](JsonWriter& j) {
         j.beginArray();
         // ED A0 80 follows the three-byte pattern but would decode to U+D800, a surrogate, which
         // UTF-8 does not allow. The text sits inside a nested value, so the check has to reach
         // members too.
         j.value(JsonObject{{"k", "\xed\xa0\x80"}});
     },
     "is not UTF-8"},
    {"a key that is not UTF-8",
     [](JsonWriter& j) {
         j.beginObject();
         // C0 AF is a two-byte spelling of "/", which fits in one byte; UTF-8 forbids such
         // overlong forms.
         j.key("\xc0\xaf");
     },
     "is not UTF-8"},
    {"a key out of order",
     [](JsonWriter& j) {
         j.beginObject();
         j.member("type", 1);
         j.key("features");
     },
     "comes after \"type\""},
    {"a key given twice",
     [](JsonWriter& j) {
         j.beginObject();
         j.member("a", 1);
         // JsonObject replaces the value of a repeated key, but here the first value is already in
         // the output, so the repeat has to be refused.
         j.key("a");
     },
     "given twice"},
    {"a supplementary key after U+FF61",
     [](JsonWriter& j) {
         j.beginObject();
         j.member("\uff61", 1);
         // In UTF-16 this key starts with D83D, below FF61, so it should have come first although
         // its code point is higher.
         j.key("\U0001F600");
     },
     "comes after"},
    {"a value without its key",
     [](JsonWriter& j) {
         j.beginObject();
         j.value(1);
     },
     "without its key"},
    {"a key in an array",
     [](JsonWriter& j) {
         j.beginArray();
         j.key("a");
     },
     "outside an object"},
    {"two keys in a row",
     [](JsonWriter& j) {
         j.beginObject();
         j.key("a");
         j.key("b");
     },
     "right after another key"},
    {"an object closed after a key",
     [](JsonWriter& j) {
         j.beginObject();
         j.key("a");
         j.endObject();
     },
     "after a key without its value"},
    {"an array closed where an object is open",
     [](JsonWriter& j) {
         j.beginObject();
         j.endArray();
     },
     "where the other kind is open"},
    {"a close with nothing open", [](JsonWriter& j) { j.endObject(); }, "with nothing open"},
    {"a number as the document", [](JsonWriter& j) { j.value(1.5); }, "is an object or an array"},
    {"a value after the document",
     [](JsonWriter& j) {
         // An empty array opens and closes the document in one call, so the next container has no
         // place left.
         j.value(JsonArray{});
         j.beginArray();
     },
     "after the end of the document"},
};

TEST(JsonWriter, RefusesAndStops) {
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.what);
        std::string out;
        JsonWriter json(out);
        r.calls(json);
        EXPECT_FALSE(json.status().ok());
        EXPECT_FALSE(json.finished());
        EXPECT_NE(errorOf(json).find(r.error), std::string::npos) << errorOf(json);
        const std::string held = out;
        const std::string firstError = errorOf(json);
        // These calls would be faults or output of their own in a working writer. After the first
        // fault they must do nothing, so the message still names the original cause.
        json.endArray();
        json.endObject();
        json.value(JsonArray{});
        EXPECT_EQ(out, held) << "written after the fault";
        EXPECT_EQ(errorOf(json), firstError);
    }
    // The faulty call itself writes nothing: here, what was written before it.
    std::string out;
    JsonWriter json(out);
    json.beginArray();
    json.value(1);
    const std::string before = out;
    json.value("\xff");
    EXPECT_EQ(out, before);

    // The one-shot function reports the fault in its result, even from a text nested two levels
    // down, and the message shows the bad byte as an escape so that it stays printable itself.
    const Result<std::string> bytes = jsonDocumentBytes(JsonObject{{"k", JsonArray{"ok", "\x80"}}});
    ASSERT_FALSE(bytes.ok());
    EXPECT_EQ(bytes.refusal().message, "JSON: the text \"\\x80\" is not UTF-8.");
}

}  // namespace
}  // namespace vantorel
