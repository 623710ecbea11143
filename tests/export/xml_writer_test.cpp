// SPDX-License-Identifier: GPL-3.0-or-later
// The XML writer against Qt's QXmlStreamWriter with auto-formatting, byte for byte: the same
// calls made on both.
#include "export/xml_writer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringDecoder>
#include <QXmlStreamWriter>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace vantorel {
namespace {

// The writer's first fault, or nothing.
std::string errorOf(const XmlWriter& xml) {
    // An empty string stands for no fault, so a failure text built from it stays blank when the
    // status is good.
    const Result<void> status = xml.status();
    return status ? std::string() : status.refusal().message;
}

// One writer call kept as data, so that the same list can be run on both writers and printed when
// they differ. For an attribute or a text element, a is the name and b the value or text; a start
// tag, a namespace and characters use a alone; the other kinds leave both empty.
struct Call {
    // The order counts: described() uses the value as an index into its table of names. A new kind
    // also needs a case in make() and in qts().
    enum Kind {
        StartDocument,
        StartElement,
        DefaultNamespace,
        Attribute,
        TextElement,
        Characters,
        EndElement,
        EndDocument
    };
    Kind kind;
    std::string a;
    std::string b;
};
using Calls = std::vector<Call>;

Call startDocument() { return {Call::StartDocument, {}, {}}; }
Call start(std::string name) { return {Call::StartElement, std::move(name), {}}; }
Call defaultNamespace(std::string uri) { return {Call::DefaultNamespace, std::move(uri), {}}; }
Call attribute(std::string name, std::string value) { return {Call::Attribute, std::move(name), std::move(value)}; }
Call textElement(std::string name, std::string text) { return {Call::TextElement, std::move(name), std::move(text)}; }
Call characters(std::string text) { return {Call::Characters, std::move(text), {}}; }
Call end() { return {Call::EndElement, {}, {}}; }
Call endDocument() { return {Call::EndDocument, {}, {}}; }

// What a writer made of a list of calls. The bytes count even when error is set, because both
// writers go on after leaving out a character.
struct Written {
    std::string bytes;
    bool error = false;
};

// Runs one call on the writer under test without looking at its status. A list therefore runs to
// its end after a fault, and the caller reads the status when it needs it.
void make(XmlWriter& xml, const Call& c) {
    switch (c.kind) {
        case Call::StartDocument: xml.writeStartDocument(); break;
        case Call::StartElement: xml.writeStartElement(c.a); break;
        case Call::DefaultNamespace: xml.writeDefaultNamespace(c.a); break;
        case Call::Attribute: xml.writeAttribute(c.a, c.b); break;
        case Call::TextElement: xml.writeTextElement(c.a, c.b); break;
        case Call::Characters: xml.writeCharacters(c.a); break;
        case Call::EndElement: xml.writeEndElement(); break;
        case Call::EndDocument: xml.writeEndDocument(); break;
    }
}

// The status is read once, after the last call, so a fault anywhere in the list sets the flag.
Written ours(const Calls& calls) {
    Written out;
    XmlWriter xml(out.bytes);
    for (const Call& c : calls) {
        make(xml, c);
    }
    out.error = !xml.status().ok();
    return out;
}

// UTF-8 to a QString, a leading U+FEFF kept (QString::fromUtf8 drops it).
QString q(const std::string& s) {
    // Random texts can begin with U+FEFF. Without the flag the decoder would take it for a byte
    // order mark, and Qt would get another text than the writer under test.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    // The length is passed along, so a zero byte inside the text, as in the U+0000 case, does not
    // cut it short.
    return decoder(QByteArrayView(s.data(), static_cast<qsizetype>(s.size())));
}

// The reference side: the cases of make() on Qt's writer, with the auto-formatting whose line
// breaks and indentation the other writer has to match.
Written qts(const Calls& calls) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    for (const Call& c : calls) {
        switch (c.kind) {
            case Call::StartDocument: xml.writeStartDocument(); break;
            case Call::StartElement: xml.writeStartElement(q(c.a)); break;
            case Call::DefaultNamespace: xml.writeDefaultNamespace(q(c.a)); break;
            case Call::Attribute: xml.writeAttribute(q(c.a), q(c.b)); break;
            case Call::TextElement: xml.writeTextElement(q(c.a), q(c.b)); break;
            case Call::Characters: xml.writeCharacters(q(c.a)); break;
            case Call::EndElement: xml.writeEndElement(); break;
            case Call::EndDocument: xml.writeEndDocument(); break;
        }
    }
    return {bytes.toStdString(), xml.hasError()};
}

// Both checks are EXPECT, so a difference in the bytes does not hide one in the error flag, and
// the caller goes on with its next case. Calls that the writer refuses outright are tested without
// Qt, in Refusals.
void expectSameAsQt(const Calls& calls) {
    const Written expected = qts(calls);
    const Written got = ours(calls);
    EXPECT_EQ(got.bytes, expected.bytes);
    EXPECT_EQ(got.error, expected.error);
}

struct LayoutCase {
    const char* what;
    Calls calls;
    const char* xml;  // as Qt writes it
};

TEST(XmlWriter, LayoutAsQtWritesIt) {
    // The rule behind the cases: a tag goes on a new line, indented four blanks for each element
    // around it, unless characters, even empty ones, came just before it. In the mixed case <c>
    // stays on the line of t3, but </c> follows the end of <d> and gets its own line with four
    // blanks. An element ended right after its start tag closes with />, while a text element with
    // empty text keeps both tags.
    const LayoutCase cases[] = {
        {"the declaration alone", {startDocument(), endDocument()}, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"},
        {"no declaration: a line break first", {start("a"), endDocument()}, "\n<a/>\n"},
        {"no writeEndDocument: no last line break",
         {startDocument(), start("a"), end()},
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a/>"},
        {"empty elements",
         {startDocument(), start("a"), start("b"), end(), textElement("c", ""), start("d"), attribute("x", "1"), end(),
          endDocument()},
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\n    <b/>\n    <c></c>\n    <d x=\"1\"/>\n</a>\n"},
        {"writeEndDocument closes what is open",
         {startDocument(), start("a"), start("b"), textElement("c", "t"), endDocument()},
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\n    <b>\n        <c>t</c>\n    </b>\n</a>\n"},
        {"mixed content stays on its line",
         {startDocument(), start("a"), characters("t1"), start("b"), characters("t2"), end(), characters("t3"),
          start("c"), start("d"), end(), end(), end(), endDocument()},
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>t1<b>t2</b>t3<c>\n        <d/>\n    </c>\n</a>\n"},
        {"characters after a child",
         {start("a"), start("b"), end(), characters("x"), end(), endDocument()},
         "\n<a>\n    <b/>x</a>\n"},
        {"empty characters, then a child",
         {start("a"), characters(""), start("b"), end(), end(), endDocument()},
         "\n<a><b/>\n</a>\n"},
        {"the namespace where it is called, between attributes",
         {startDocument(), start("gpx"), attribute("version", "1.1"),
          defaultNamespace("http://www.topografix.com/GPX/1/1"), attribute("creator", "Vantorel"), start("wpt"), end(),
          endDocument()},
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\" "
         "creator=\"Vantorel\">\n    <wpt/>\n</gpx>\n"},
        {"a namespace before the root element, written on it first",
         {defaultNamespace("urn:x"), start("a"), attribute("k", "v"), endDocument()},
         "\n<a xmlns=\"urn:x\" k=\"v\"/>\n"},
        {"deep nesting",
         {start("a"), start("b"), start("c"), start("d"), textElement("e", "1"), end(), end(), start("f"), end(),
          endDocument()},
         "\n<a>\n    <b>\n        <c>\n            <d>\n                <e>1</e>\n            </d>\n        </c>\n"
         "        <f/>\n    </b>\n</a>\n"},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Qt is held to the literal first. A failure here means that the expected text does not
        // fit the Qt in use; a failure of the next line alone means that the two writers differ.
        EXPECT_EQ(qts(c.calls).bytes, c.xml);
        expectSameAsQt(c.calls);
    }
}

struct TextCase {
    const char* what;
    // A std::string because one case holds a zero byte, at which a plain literal would end; that
    // case gives its length, 3.
    std::string text;
    const char* inText;       // as Qt writes it between tags
    const char* inAttribute;  // and in an attribute
    bool error;               // Qt marks an error (and leaves the character out)
};

// Puts each text into an element, into an attribute and between tags, because tab, LF and CR are
// written differently in an attribute. A character that XML 1.0 cannot carry drops out alone and
// sets the error flag.
TEST(XmlWriter, EscapesAsQtWritesThem) {
    const TextCase cases[] = {
        {"markup", "a<b>c&d", "a&lt;b&gt;c&amp;d", "a&lt;b&gt;c&amp;d", false},
        {"quotes: \" escaped everywhere, ' nowhere", "\"'", "&quot;'", "&quot;'", false},
        {"a CDATA end", "]]>", "]]&gt;", "]]&gt;", false},
        {"tab, LF, CR: as they are in text, as references in attributes", "\t\n\r", "\t\n\r", "&#9;&#10;&#13;", false},
        {"the degree sign", "42°07.173'N", "42°07.173'N", "42°07.173'N", false},
        {"exotic blanks", "\u00a0\u2009\u202f", "\u00a0\u2009\u202f", "\u00a0\u2009\u202f", false},
        {"DEL and C1 controls as they are", "\x7f\u0080\u009f", "\x7f\u0080\u009f", "\x7f\u0080\u009f", false},
        {"beyond the BMP, BOM, U+FFFD", "\U0001F600\ufeff\ufffd", "\U0001F600\ufeff\ufffd", "\U0001F600\ufeff\ufffd",
         false},
        {"U+0000 left out", std::string("a\0b", 3), "ab", "ab", true},
        {"U+0001 left out", "a\x01z", "az", "az", true},
        {"vertical tab and form feed left out", "a\v\fz", "az", "az", true},
        {"U+001F left out", "a\x1fz", "az", "az", true},
        {"U+FFFE and U+FFFF left out", "a\xef\xbf\xbe\xef\xbf\xbfz", "az", "az", true},
        {"the rest is written", "<\x01>", "&lt;&gt;", "&lt;&gt;", true},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The second element shows that a left-out character does not stop the writing: "a\x01z"
        // gives <t>az</t>, then <u>after</u>, with the error set.
        const Calls inText = {start("r"), textElement("t", c.text), textElement("u", "after"), end()};
        const Calls inAttribute = {start("r"), attribute("v", c.text), textElement("u", "after"), end()};
        const Written qtText = qts(inText);
        const Written qtAttribute = qts(inAttribute);
        // The line break at the front comes from the missing declaration. None follows </r>
        // because the list has no endDocument().
        EXPECT_EQ(qtText.bytes, std::string("\n<r>\n    <t>") + c.inText + "</t>\n    <u>after</u>\n</r>");
        EXPECT_EQ(qtAttribute.bytes, std::string("\n<r v=\"") + c.inAttribute + "\">\n    <u>after</u>\n</r>");
        EXPECT_EQ(qtText.error, c.error);
        expectSameAsQt(inText);
        expectSameAsQt(inAttribute);
        // Two calls with no tag between them: anything the first left behind would show in the
        // second.
        expectSameAsQt({start("r"), characters(c.text), characters(c.text), end()});
    }
    // Covers each ASCII code, zero included. From 0x80 on a single byte is not UTF-8, so the loop
    // cannot go further this way. The x and y keep the character away from both ends of the text.
    for (int c = 0; c < 0x80; ++c) {
        SCOPED_TRACE(c);
        const std::string text = "x" + std::string(1, static_cast<char>(c)) + "y";
        expectSameAsQt({start("r"), attribute("v", text), textElement("t", text), end()});
    }
}

TEST(XmlWriter, LeftOutCharactersAreNamed) {
    std::string out;
    XmlWriter xml(out);
    // The literal is in two pieces because b is a hex digit: written as one, the escape would be
    // read as \x0bb, too large for a char.
    xml.writeTextElement("t",
                         "a\x0b"
                         "b");
    EXPECT_EQ(out, "\n<t>ab</t>");
    // The message names the code point and quotes the text with the character as the four
    // printable characters \x0B, so it can be shown or logged as it is.
    EXPECT_EQ(errorOf(xml),
              "XML: the character U+000B in \"a\\x0Bb\" is none that XML 1.0 can carry; it was left out.");
}

// ASSERT cannot be used in a function that returns a value, so a file that does not open is
// reported by EXPECT and read as empty. It is opened without QIODevice::Text, which keeps the line
// ends as they are for the comparison byte for byte.
std::string readFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return file.readAll().toStdString();
}

// Turns references back into characters in a single pass, so what comes out is not read again:
// "&amp;lt;" becomes "&lt;" and not "<". A number reference becomes one byte, which fits codes
// below 128, such as &#10; for a line feed.
std::string unescaped(const std::string& text) {
    static const std::regex kEntity("&(lt|gt|amp|quot|apos|#[0-9]+);");
    std::string out;
    auto from = text.cbegin();
    for (std::sregex_iterator it(text.begin(), text.end(), kEntity), last; it != last; ++it) {
        out.append(from, (*it)[0].first);
        const std::string name = (*it)[1];
        out += name == "lt"     ? "<"
               : name == "gt"   ? ">"
               : name == "amp"  ? "&"
               : name == "quot" ? "\""
               : name == "apos" ? "'"
                                : std::string(1, static_cast<char>(std::stoi(name.substr(1))));
        from = (*it)[0].second;
    }
    // Adds what follows the last reference, or the whole text when there was none.
    out.append(from, text.cend());
    return out;
}

// The calls that give a file of the line-per-element layout the KML and GPX exports have:
// a declaration, start tags with attributes, text elements, end tags.
Calls callsOf(const std::string& file) {
    static const std::regex kTextElement(R"(<([A-Za-z]+)>(.*)</\1>)");
    // The attributes are caught as one piece, since a repeated group keeps only its last match;
    // kAttribute then takes the piece apart.
    static const std::regex kStart(R"(<([A-Za-z]+)((?: [A-Za-z:]+="[^"]*")*)>)");
    static const std::regex kEnd(R"(</[A-Za-z]+>)");
    // The backslash keeps the closing parenthesis and the quote apart, because the two together
    // would end the raw string. To the regex, \" is a plain quote.
    static const std::regex kAttribute(R"( ([A-Za-z:]+)="([^"]*)\")");
    Calls calls;
    std::size_t from = 0;
    while (from < file.size()) {
        const std::size_t lineEnd = file.find('\n', from);
        const std::string line = file.substr(from, lineEnd - from);
        from = lineEnd + 1;
        // The indentation is cut off and not recorded in the calls, so the writers have to bring
        // it back by themselves.
        const std::string tag = line.substr(line.find_first_not_of(' '));
        std::smatch m;
        if (tag.rfind("<?xml", 0) == 0) {
            calls.push_back(startDocument());
        } else if (std::regex_match(tag, m, kTextElement)) {
            calls.push_back(textElement(m[1], unescaped(m[2])));
        } else if (std::regex_match(tag, m, kStart)) {
            calls.push_back(start(m[1]));
            // A named string, because the regex iterator keeps positions in it and a temporary
            // would be gone before the loop runs.
            const std::string attributes = m[2];
            for (std::sregex_iterator it(attributes.begin(), attributes.end(), kAttribute), last; it != last; ++it) {
                // The namespace has its own call and keeps its place among the attributes, which
                // decides where it is written. A name with a prefix, such as xmlns:x, stays an
                // ordinary attribute.
                calls.push_back((*it)[1] == "xmlns" ? defaultNamespace(unescaped((*it)[2]))
                                                    : attribute((*it)[1], unescaped((*it)[2])));
            }
        } else if (std::regex_match(tag, kEnd)) {
            calls.push_back(end());
        } else {
            // Only the shapes above are known: a tag closed with />, or a text element with
            // attributes, ends up here and fails the test, and reading goes on with the next line.
            ADD_FAILURE() << "unexpected line: " << line;
        }
    }
    // The root's end tag is already among the calls, so this one adds only the last line break.
    calls.push_back(endDocument());
    return calls;
}

// Every KML and GPX file of the export tests, made again with the calls that give it: the
// same bytes from both writers, also when the bytes are taken away after every call.
TEST(XmlWriter, TheExportsKmlAndGpxFiles) {
    for (const char* name : {"sample", "across-180", "across-equator"}) {
        for (const char* suffix : {".kml", ".gpx"}) {
            SCOPED_TRACE(std::string(name) + suffix);
            // VANTOREL_EXPECTED_DIR has to be a string literal, as it is joined with "/" at
            // compile time.
            const std::string file = readFile(std::string(VANTOREL_EXPECTED_DIR "/") + name + suffix);
            const Calls calls = callsOf(file);
            // Qt giving the file back shows that callsOf() read it fully, so a failure of the next
            // line alone points to the writer.
            EXPECT_EQ(qts(calls).bytes, file);
            EXPECT_EQ(ours(calls).bytes, file);
            std::string out;
            std::string streamed;
            XmlWriter xml(out);
            for (const Call& c : calls) {
                make(xml, c);
                streamed += out;
                // Emptying the string works only if the writer keeps what it must know, such as
                // the open elements and whether a start tag can still take attributes, in itself
                // and does not read it back from the output.
                out.clear();
            }
            EXPECT_EQ(streamed, file);
            EXPECT_TRUE(xml.status().ok()) << errorOf(xml);
        }
    }
}

// Joins up to five pieces, all of them well-formed UTF-8. Some hold characters that XML cannot
// carry, which set the error flag in both writers but are not refused as bad encoding.
std::string randomText(std::mt19937_64& random) {
    // clang-format off
    static const char* const kPieces[] = {
        "a", "Z", " ", "<", ">", "&", "\"", "'", "]]>", "\t", "\n", "\r", "\x01", "\x0b", "\x1f", "\x7f",
        "\u0085", "\u00a0", "\u00b0", "\u2009", "\u202f", "\u2028", "\ufeff", "\ufffd", "\xef\xbf\xbe",
        "\xef\xbf\xbf", "\U0001F600",
    };
    // clang-format on
    std::string out;
    // A remainder of 0 gives an empty text, which matters because empty characters still change
    // where the next tag goes.
    const auto pieces = random() % 6;
    for (std::uint64_t i = 0; i < pieces; ++i) {
        out += kPieces[random() % std::size(kPieces)];
    }
    return out;
}

// Calls in any order the writer takes: elements opened and closed, attributes right after a
// start tag, text elements and characters inside the root, one namespace on a start tag.
Calls randomCalls(std::mt19937_64& random) {
    static const char* const kNames[] = {"a", "Placemark", "coordinates", "gpx", "x:y", "n-1", "\u00e9l\u00e9ment"};
    const auto name = [&] { return std::string(kNames[random() % std::size(kNames)]); };
    Calls calls;
    if (random() % 2 == 0) {
        calls.push_back(startDocument());
    }
    calls.push_back(start(name()));
    // Counts the open elements. The loop below stops at 0, when the root is closed, because a
    // second root element would be refused.
    int open = 1;
    bool inStartTag = true;
    int attributes = 0;
    const auto steps = 1 + random() % 30;
    for (std::uint64_t i = 0; i < steps && open > 0; ++i) {
        // Right after a start tag 0 and 1 give an attribute; elsewhere they fall through and open
        // a child, as 2 and 3 do. 4 and 5 give a text element, 6 and 7 characters, 8 and 9 an end
        // tag. With six elements open no child is opened, and 0 to 3 also become text elements.
        const auto choice = random() % 10;
        if (choice < 2 && inStartTag) {
            // The counter makes the names k0, k1 and so on, since the writer refuses the same
            // attribute twice on one element. It starts again at 0 once the start tag is left.
            calls.push_back(attribute("k" + std::to_string(attributes++), randomText(random)));
            // The counter is 1 only just after the first attribute, so a start tag gets at most
            // one namespace; a second would be refused.
            if (random() % 8 == 0 && attributes == 1) {
                calls.push_back(defaultNamespace("urn:v" + std::to_string(random() % 9)));
            }
            // Skips the reset below, so the start tag stays open for more attributes.
            continue;
        }
        inStartTag = false;
        attributes = 0;
        if (choice < 4 && open < 6) {
            calls.push_back(start(name()));
            inStartTag = true;
            ++open;
        } else if (choice < 6) {
            calls.push_back(textElement(name(), randomText(random)));
        } else if (choice < 8) {
            calls.push_back(characters(randomText(random)));
        } else {
            calls.push_back(end());
            --open;
        }
    }
    // About one document in four is left without its end, perhaps with elements still open, so
    // that unfinished output is compared too.
    if (random() % 4 != 0) {
        calls.push_back(endDocument());
    }
    return calls;
}

// The calls, one a line, their texts' bytes outside printable ASCII as \xNN.
std::string described(const Calls& calls) {
    // Has to stay in the order of Call::Kind, whose values index it.
    static const char* const kNames[] = {"writeStartDocument", "writeStartElement", "writeDefaultNamespace",
                                         "writeAttribute",     "writeTextElement",  "writeCharacters",
                                         "writeEndElement",    "writeEndDocument"};
    // Meant for reading: the degree sign shows as \xC2\xB0, while quotes and backslashes in the
    // text are printed unchanged.
    const auto shown = [](const std::string& text) {
        std::string out = "\"";
        for (const char c : text) {
            // Where char is signed, a byte such as 0xC2 would be negative and its shifted value no
            // valid index into kHex.
            const auto u = static_cast<unsigned char>(c);
            if (u >= 0x20 && u < 0x7F) {
                out += c;
            } else {
                static constexpr char kHex[] = "0123456789ABCDEF";
                out += "\\x";
                out += kHex[u >> 4];
                out += kHex[u & 0xF];
            }
        }
        return out + "\"";
    };
    std::string out;
    for (const Call& c : calls) {
        out += std::string(kNames[c.kind]) + " " + shown(c.a) + " " + shown(c.b) + "\n";
    }
    return out;
}

TEST(XmlWriter, RandomDocumentsAsQtWritesThem) {
    // The fixed seed brings the same documents back on the next run, so the number in a failure
    // message can be found again.
    std::mt19937_64 random(4242);
    for (int i = 0; i < 20000; ++i) {
        const Calls calls = randomCalls(random);
        const Written expected = qts(calls);
        const Written got = ours(calls);
        // ASSERT stops at the first document that differs. The description is built only on a
        // failure, so it costs nothing in the other rounds.
        ASSERT_EQ(got.bytes, expected.bytes) << "document " << i << ":\n" << described(calls);
        ASSERT_EQ(got.error, expected.error) << "document " << i << ":\n" << described(calls);
    }
}

// The calls in before have to be accepted; faulty is then the first one refused, with a message
// that contains error.
struct Refusal {
    const char* what;
    Calls before;
    Call faulty;
    const char* error;  // a part of the message
};

TEST(XmlWriter, Refusals) {
    // In the encoding cases 0xFF and 0xFE occur nowhere in UTF-8, 0xC3 opens a sequence of two
    // bytes that never comes, and ED A0 80 would be the surrogate U+D800, which UTF-8 forbids.
    const Refusal cases[] = {
        {"text that is not UTF-8", {start("a")}, characters("a\xff"), "is not UTF-8"},
        {"an encoded surrogate in a text element", {start("a")}, textElement("b", "\xed\xa0\x80"), "is not UTF-8"},
        {"an attribute value that is not UTF-8", {start("a")}, attribute("k", "\xc3"), "is not UTF-8"},
        {"a name that is not UTF-8", {}, start("a\xfe"), "is not UTF-8"},
        {"an empty name", {}, start(""), "empty element name"},
        {"a name starting with a digit", {}, start("1a"), "is no XML name"},
        {"a name with a blank", {start("a")}, textElement("b c", "t"), "is no XML name"},
        {"a name with markup", {start("a")}, attribute("k\"", "v"), "is no XML name"},
        {"a namespace with a quote", {start("a")}, defaultNamespace("urn:\"x"), "cannot be written as they are"},
        {"a namespace with a control", {start("a")}, defaultNamespace("urn:\x01"), "cannot be written as they are"},
        {"an attribute after characters", {start("a"), characters("x")}, attribute("k", "v"), "outside a start tag"},
        {"an attribute before any element", {}, attribute("k", "v"), "outside a start tag"},
        {"an attribute twice", {start("a"), attribute("k", "1")}, attribute("k", "2"), "twice on <a>"},
        {"a second default namespace",
         {start("a"), defaultNamespace("urn:x")},
         defaultNamespace("urn:y"),
         "second default namespace"},
        {"xmlns as an attribute after the namespace",
         {start("a"), defaultNamespace("urn:x")},
         attribute("xmlns", "urn:y"),
         "twice"},
        {"a namespace inside an element, between tags",
         {start("a"), characters("t")},
         defaultNamespace("urn:x"),
         "neither in a start tag"},
        {"a second root element", {start("a"), end()}, start("b"), "second root element"},
        {"a second root text element", {start("a"), end()}, textElement("b", "t"), "second root element"},
        {"characters before the root", {startDocument()}, characters("x"), "outside the root element"},
        {"characters after the root", {start("a"), end()}, characters("x"), "outside the root element"},
        {"an end with none open", {start("a"), end()}, end(), "no element open"},
        {"a declaration after an element", {start("a")}, startDocument(), "after the document began"},
        {"a declaration twice", {startDocument()}, startDocument(), "after the document began"},
        {"anything after writeEndDocument", {start("a"), endDocument()}, start("b"), "after writeEndDocument"},
        {"writeEndDocument twice", {start("a"), endDocument()}, endDocument(), "after writeEndDocument"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        std::string out;
        XmlWriter xml(out);
        for (const Call& call : c.before) {
            make(xml, call);
        }
        // The status keeps the first fault, so one from the preparing calls would hide the one
        // being tested.
        ASSERT_TRUE(xml.status().ok()) << errorOf(xml);
        const std::string before = out;
        make(xml, c.faulty);
        EXPECT_FALSE(xml.status().ok());
        EXPECT_NE(errorOf(xml).find(c.error), std::string::npos) << errorOf(xml);
        // A refused call must leave the output untouched, unlike one that leaves out a character
        // and writes the rest. So a text element has to have its name and text checked before its
        // start tag is written: with a bad text not even <b> may appear.
        EXPECT_EQ(out, before) << "the refused call wrote";
    }
}

}  // namespace
}  // namespace vantorel
