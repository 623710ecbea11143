// SPDX-License-Identifier: GPL-3.0-or-later
// XML as Qt 6's QXmlStreamWriter writes it with setAutoFormatting(true) (four spaces a
// level), byte for byte, standard library only: UTF-8 in, UTF-8 out, elements written as
// they come.
//
// What Qt writes, and so what this writes:
// - writeStartDocument: `<?xml version="1.0" encoding="UTF-8"?>`, no line break after it.
// - Each start element begins a new line ("\n" and four spaces a level), the first one too
//   (so a document without writeStartDocument starts with a line break), except right after
//   characters: mixed content stays on its line (`<a>t1<b>t2</b>t3</a>`).
// - An end element begins a new line, at its start element's indent, when the element held
//   child elements and no characters came after the last of them; otherwise it follows on
//   the same line (`<name>text</name>`, `<b/>x</a>`).
// - An element ended right after its start (and attributes) is `<a/>` or `<a x="1"/>`;
//   writeTextElement with an empty text is `<c></c>` (characters, even none, end the start
//   tag).
// - writeDefaultNamespace within a start element writes ` xmlns="..."` where it is called,
//   between the attributes; before a start element it is written on that element, first.
// - writeEndDocument closes every open element and writes one line break.
// - Escapes in attributes and text: < > & " as &lt; &gt; &amp; &quot;, ' as it is; in
//   attributes tab, LF and CR as &#9; &#10; &#13;, in text as they are. Non-ASCII, U+007F and
//   U+0080 to U+009F as their UTF-8.
// - The characters that XML 1.0 cannot carry, U+0000 to U+001F but tab, LF and CR, and U+FFFE
//   and U+FFFF: Qt leaves each out, writes the rest, and marks an error (hasError). This
//   writer does the same, and names the character in error(): the bytes match Qt's, and the
//   caller must refuse the file when status() says so.
//
// Refused, with the call writing nothing and error() saying why (Qt would write no
// well-formed XML there, or never sees such text): text, names or a namespace that are not
// UTF-8; an empty name or one with characters that cannot start or be in an XML name
// (markup, blanks, controls); a namespace with < & " or controls; an attribute outside a
// start tag or given twice; a second default namespace on one element; a declaration
// after anything else, a second root element, characters outside the root element, an end
// element with none open, and anything after writeEndDocument.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace vantorel {

class XmlWriter {
   public:
    // Appends to `out`; between any two calls the caller may take the bytes from `out` and
    // clear it.
    explicit XmlWriter(std::string& out) : out_(out) {}

    void writeStartDocument();
    void writeStartElement(std::string_view name);
    void writeDefaultNamespace(std::string_view namespaceUri);
    void writeAttribute(std::string_view name, std::string_view value);
    void writeTextElement(std::string_view name, std::string_view text);
    void writeCharacters(std::string_view text);
    void writeEndElement();
    void writeEndDocument();

    // Nothing failed, or the refusal of the first fault.
    [[nodiscard]] Result<void> status() const {
        if (error_.empty()) {
            return {};
        }
        return refused(error_);
    }

   private:
    struct Element {
        std::string name;
        std::vector<std::string> attributes;  // while its start tag is open
        bool defaultNamespace = false;
    };

    bool usable(const char* call);
    bool checkName(std::string_view name, const char* what);
    bool checkText(std::string_view text, const char* what);
    // Closes an open start tag with ">" (Qt's finishStartElement); tells whether something
    // was written since the last start or end tag.
    bool finishStartTag(bool contents);
    void indent(std::size_t level);
    void writeNamespace(std::string_view namespaceUri);
    void writeEscaped(std::string_view text, bool inAttribute);
    void fail(std::string message);

    std::string& out_;
    std::vector<Element> open_;
    std::vector<std::string> pendingNamespaces_;
    bool inStartTag_ = false;
    bool lastWasStartTag_ = false;
    bool wroteSomething_ = false;
    bool started_ = false;  // anything written
    bool hadRoot_ = false;
    bool ended_ = false;
    std::string error_;
};

}  // namespace vantorel
