// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/xml_writer.h"

#include <algorithm>
#include <array>
#include <utility>

#include "export/utf8_scan.h"

namespace vantorel {

namespace {

constexpr std::size_t kIndentWidth = 4;

// Four digits cover everything up to U+FFFF and six the rest. For U+FFFE the shift runs 12, 8, 4,
// 0, one hexadecimal digit each, leading zeros kept, so a tab would be "U+0009".
std::string codePointName(char32_t c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "U+";
    const int digits = c > 0xFFFF ? 6 : 4;
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
        out += kHex[(c >> shift) & 0xF];
    }
    return out;
}

// XML 1.0's NameStartChar and NameChar.
struct CodeRange {
    char32_t first;
    char32_t last;
};
// Both ends of a range belong to it, and the gaps matter: 0xD7 and 0xF7, the multiplication and
// division signs, fall between ranges and so cannot be in a name. The table goes on in
// kNameStartHigh, and isNameStart asks both.
constexpr std::array<CodeRange, 13> kNameStart{{{':', ':'},
                                                {'A', 'Z'},
                                                {'_', '_'},
                                                {'a', 'z'},
                                                {0xC0, 0xD6},
                                                {0xD8, 0xF6},
                                                {0xF8, 0x2FF},
                                                {0x370, 0x37D},
                                                {0x37F, 0x1FFF},
                                                {0x200C, 0x200D},
                                                {0x2070, 0x218F},
                                                {0x2C00, 0x2FEF},
                                                {0x3001, 0xD7FF}}};
constexpr std::array<CodeRange, 3> kNameStartHigh{{{0xF900, 0xFDCF}, {0xFDF0, 0xFFFD}, {0x10000, 0xEFFFF}}};
constexpr std::array<CodeRange, 6> kNameOnly{
    {{'-', '-'}, {'.', '.'}, {'0', '9'}, {0xB7, 0xB7}, {0x300, 0x36F}, {0x203F, 0x2040}}};

template <std::size_t N>
bool within(const std::array<CodeRange, N>& ranges, char32_t c) {
    return std::any_of(ranges.begin(), ranges.end(), [c](const CodeRange& r) { return c >= r.first && c <= r.last; });
}

bool isNameStart(char32_t c) { return within(kNameStart, c) || within(kNameStartHigh, c); }
bool isNameChar(char32_t c) { return isNameStart(c) || within(kNameOnly, c); }

}  // namespace

// The first message stays and later ones are dropped, so error_ tells the cause and not what
// followed from it. An empty error_ means that nothing failed, so a message must never be empty.
void XmlWriter::fail(std::string message) {
    if (error_.empty()) {
        error_ = std::move(message);
    }
}

// Each public write method asks this first, so that a call after the end adds no bytes. That
// includes a second writeEndDocument.
bool XmlWriter::usable(const char* call) {
    if (ended_) {
        fail(std::string("XML: ") + call + " after writeEndDocument.");
        return false;
    }
    return true;
}

bool XmlWriter::checkText(std::string_view text, const char* what) {
    if (isUtf8(text)) {
        return true;
    }
    fail(std::string("XML: the ") + what + " \"" + shownBytes(text) + "\" is not UTF-8.");
    return false;
}

bool XmlWriter::checkName(std::string_view name, const char* what) {
    // This has to come before the loop below, which advances by the decoder's length: a malformed
    // sequence gives 0 and the loop would never move on.
    if (!checkText(name, what)) {
        return false;
    }
    bool first = true;
    for (std::size_t i = 0; i < name.size();) {
        char32_t c = 0;
        i += utf8SequenceAt(name, i, c);
        if (!(first ? isNameStart(c) : isNameChar(c))) {
            fail(std::string("XML: the ") + what + " \"" + shownBytes(name) + "\" is no XML name.");
            return false;
        }
        first = false;
    }
    // Still true only when the loop never ran, which means that the name is empty.
    if (first) {
        fail(std::string("XML: an empty ") + what + ".");
        return false;
    }
    return true;
}

// The answer is the state before this call, while `contents` becomes the state for the next one:
// true after characters, false after a tag. Callers use the answer to decide on a line break, so a
// call made only to close the tag still changes the layout of what follows.
bool XmlWriter::finishStartTag(bool contents) {
    const bool hadSomethingWritten = wroteSomething_;
    wroteSomething_ = contents;
    if (!inStartTag_) {
        return hadSomethingWritten;
    }
    out_ += '>';
    inStartTag_ = false;
    // The names serve only to find duplicates within the open start tag. The element itself stays
    // on the stack, since its name is needed for the end tag.
    open_.back().attributes.clear();
    return hadSomethingWritten;
}

void XmlWriter::indent(std::size_t level) {
    out_ += '\n';
    out_.append(level * kIndentWidth, ' ');
}

void XmlWriter::writeNamespace(std::string_view namespaceUri) {
    // Qt writes the namespace as it is, without escapes: writeDefaultNamespace refuses what
    // would need one.
    out_ += " xmlns=\"";
    out_ += namespaceUri;
    out_ += '"';
}

// Plain text is copied in runs: plainFrom marks the first byte not yet copied, and flush(i) copies
// from there up to i. For "a<b" the "<" at 1 flushes "a", adds the escape and sets plainFrom to 2;
// the last flush adds "b". The text must have passed checkText, or a sequence of length 0 would
// stop the loop from advancing.
void XmlWriter::writeEscaped(std::string_view text, bool inAttribute) {
    std::size_t plainFrom = 0;
    const auto flush = [&](std::size_t i) { out_.append(text, plainFrom, i - plainFrom); };
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const char* escape = nullptr;
        switch (c) {
            case '<': escape = "&lt;"; break;
            case '>': escape = "&gt;"; break;
            case '&': escape = "&amp;"; break;
            case '"': escape = "&quot;"; break;
            case '\t': escape = inAttribute ? "&#9;" : nullptr; break;
            case '\n': escape = inAttribute ? "&#10;" : nullptr; break;
            case '\r': escape = inAttribute ? "&#13;" : nullptr; break;
            default: break;
        }
        if (escape != nullptr) {
            flush(i);
            out_ += escape;
            plainFrom = ++i;
            continue;
        }
        if (c >= 0x20 || c == '\t' || c == '\n' || c == '\r') {
            if (c < 0x80) {
                ++i;
                continue;
            }
            char32_t codePoint = 0;
            const std::size_t length = utf8SequenceAt(text, i, codePoint);
            if (codePoint != 0xFFFE && codePoint != 0xFFFF) {
                i += length;
                continue;
            }
            flush(i);
            plainFrom = i += length;
            fail("XML: the character " + codePointName(codePoint) + " in \"" + shownBytes(text) +
                 "\" is none that XML 1.0 can carry; it was left out.");
            continue;
        }
        // The control character is skipped by moving plainFrom past it. Writing goes on, so only
        // the recorded error shows that something is missing.
        flush(i);
        plainFrom = ++i;
        fail("XML: the character " + codePointName(c) + " in \"" + shownBytes(text) +
             "\" is none that XML 1.0 can carry; it was left out.");
    }
    flush(text.size());
}

void XmlWriter::writeStartDocument() {
    if (!usable("writeStartDocument")) {
        return;
    }
    // A pending default namespace does not count as a beginning, because it has put nothing into
    // the output yet.
    if (started_) {
        fail("XML: writeStartDocument after the document began.");
        return;
    }
    finishStartTag(false);
    out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    started_ = true;
}

void XmlWriter::writeStartElement(std::string_view name) {
    if (!usable("writeStartElement") || !checkName(name, "element name")) {
        return;
    }
    if (open_.empty() && hadRoot_) {
        fail("XML: a second root element <" + std::string(name) + ">.");
        return;
    }
    // The level is taken before the push: the root gets a line break and no blanks, its child four
    // blanks. After characters finishStartTag answers true and the tag stays on their line, since
    // added blanks would become part of the text.
    if (!finishStartTag(false)) {
        indent(open_.size());
    }
    out_ += '<';
    out_ += name;
    open_.push_back(Element{std::string(name), {}, false});
    inStartTag_ = lastWasStartTag_ = true;
    hadRoot_ = started_ = true;
    // A namespace given before the root was held back until there was a tag to carry it. The flag
    // makes a later "xmlns" on this element a duplicate.
    for (const std::string& namespaceUri : pendingNamespaces_) {
        writeNamespace(namespaceUri);
        open_.back().defaultNamespace = true;
    }
    pendingNamespaces_.clear();
}

void XmlWriter::writeDefaultNamespace(std::string_view namespaceUri) {
    if (!usable("writeDefaultNamespace") || !checkText(namespaceUri, "namespace")) {
        return;
    }
    // The cast matters where char is signed: bytes of non-ASCII characters would be negative there
    // and count as below 0x20.
    const bool plain = std::none_of(namespaceUri.begin(), namespaceUri.end(), [](char c) {
        return c == '<' || c == '&' || c == '"' || static_cast<unsigned char>(c) < 0x20;
    });
    // The two byte sequences are U+FFFE and U+FFFF in UTF-8, which XML cannot carry.
    if (!plain || namespaceUri.find("\xEF\xBF\xBE") != std::string_view::npos ||
        namespaceUri.find("\xEF\xBF\xBF") != std::string_view::npos) {
        fail("XML: the namespace \"" + shownBytes(namespaceUri) +
             "\" holds characters that cannot be written as they are.");
        return;
    }
    if (inStartTag_) {
        Element& e = open_.back();
        if (e.defaultNamespace || std::find(e.attributes.begin(), e.attributes.end(), "xmlns") != e.attributes.end()) {
            fail("XML: a second default namespace on <" + e.name + ">.");
            return;
        }
        e.defaultNamespace = true;
        writeNamespace(namespaceUri);
        return;
    }
    if (!open_.empty() || hadRoot_ || !pendingNamespaces_.empty()) {
        fail("XML: writeDefaultNamespace neither in a start tag nor once before the root element.");
        return;
    }
    pendingNamespaces_.emplace_back(namespaceUri);
}

void XmlWriter::writeAttribute(std::string_view name, std::string_view value) {
    if (!usable("writeAttribute") || !checkName(name, "attribute name") || !checkText(value, "attribute value")) {
        return;
    }
    if (!inStartTag_) {
        fail("XML: the attribute " + std::string(name) + " outside a start tag.");
        return;
    }
    Element& e = open_.back();
    // A namespace from writeDefaultNamespace is not in the attribute list, so "xmlns" needs the
    // flag as well. writeDefaultNamespace makes the same double check the other way round.
    if (std::find(e.attributes.begin(), e.attributes.end(), name) != e.attributes.end() ||
        (name == "xmlns" && e.defaultNamespace)) {
        fail("XML: the attribute " + std::string(name) + " twice on <" + e.name + ">.");
        return;
    }
    e.attributes.emplace_back(name);
    out_ += ' ';
    out_ += name;
    out_ += "=\"";
    writeEscaped(value, true);
    out_ += '"';
}

void XmlWriter::writeCharacters(std::string_view text) {
    if (!usable("writeCharacters") || !checkText(text, "text")) {
        return;
    }
    if (open_.empty()) {
        fail("XML: the text \"" + shownBytes(text) + "\" outside the root element.");
        return;
    }
    // This runs for an empty text too, which is why such an element becomes <c></c> and not <c/>.
    finishStartTag(true);
    writeEscaped(text, false);
}

// Everything that could make the start element fail is checked beforehand. Otherwise, with the
// start refused, the text would land in the parent element and the end call would close the
// parent.
void XmlWriter::writeTextElement(std::string_view name, std::string_view text) {
    if (!usable("writeTextElement") || !checkName(name, "element name") || !checkText(text, "text")) {
        return;
    }
    if (open_.empty() && hadRoot_) {
        fail("XML: a second root element <" + std::string(name) + ">.");
        return;
    }
    writeStartElement(name);
    writeCharacters(text);
    writeEndElement();
}

void XmlWriter::writeEndElement() {
    if (!usable("writeEndElement")) {
        return;
    }
    if (open_.empty()) {
        fail("XML: writeEndElement with no element open.");
        return;
    }
    if (inStartTag_) {
        out_ += "/>";
        inStartTag_ = lastWasStartTag_ = false;
        open_.pop_back();
        return;
    }
    // finishStartTag must stay first in the condition, because it also resets the state for what
    // follows the end tag. With <a><b/></a> it answers false and the end of a gets its own line;
    // with characters after <b/> it answers true and the tag follows them directly.
    if (!finishStartTag(false) && !lastWasStartTag_) {
        indent(open_.size() - 1);
    }
    lastWasStartTag_ = false;
    out_ += "</";
    out_ += open_.back().name;
    out_ += '>';
    open_.pop_back();
}

void XmlWriter::writeEndDocument() {
    if (!usable("writeEndDocument")) {
        return;
    }
    // Each pass pops one element, so the loop ends. ended_ may be set only afterwards: set
    // earlier, writeEndElement would refuse to work, nothing would be popped and the loop would
    // run forever.
    while (!open_.empty()) {
        writeEndElement();
    }
    out_ += '\n';
    ended_ = started_ = true;
}

}  // namespace vantorel
