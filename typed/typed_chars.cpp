// SPDX-License-Identifier: GPL-3.0-or-later
#include "typed/typed_chars.h"

#include "core/utf8.h"

namespace vantorel::typed_text {

namespace {

// Every character beyond ASCII that the readers take, and the plain character it is read as.
// The readers read nothing else beyond ASCII: any other character is kOtherChar, which no
// number, mark, letter or unit is, so a text with one is refused with that character quoted.
struct PlainForm {
    char32_t typed;
    char plain;
};

constexpr PlainForm kPlainForms[] = {
    // Blanks, as word processors and pasted numbers have them.
    {U'\u00A0', ' '},  // no-break space
    {U'\u2009', ' '},  // thin space
    {U'\u202F', ' '},  // narrow no-break space
    // Degree signs.
    {U'\u00B0', kDegreeSign},  // degree sign
    {U'\u00BA', kDegreeSign},  // masculine ordinal indicator, next to the degree sign on many keyboards
    // Minute marks; two of them in a row are a seconds mark (see PlainText).
    {U'\u2032', '\''},  // prime
    {U'\u2019', '\''},  // right single quotation mark, what word processors make of '
    // Seconds marks.
    {U'\u2033', '"'},  // double prime
    {U'\u201D', '"'},  // right double quotation mark, what word processors make of "
    // Minus signs and the dashes that stand for them (or for a hyphen between numbers).
    {U'\u2212', '-'},  // minus sign
    {U'\u2010', '-'},  // hyphen
    {U'\u2011', '-'},  // non-breaking hyphen
    {U'\u2012', '-'},  // figure dash, a dash of a digit's width
    {U'\u2013', '-'},  // en dash, what word processors make of - between blanks
};

// The plain character of a typed character beyond ASCII.
char plainBeyondAscii(char32_t code) {
    for (const PlainForm& form : kPlainForms) {
        if (form.typed == code) {
            return form.plain;
        }
    }
    return kOtherChar;
}

// The plain character of a typed ASCII byte: itself, but a tab is a blank and any other control
// character is other (which keeps kDegreeSign and kEnd for their own use).
constexpr char plainAscii(char c) {
    if (c == '\t') {
        return ' ';
    }
    return c < ' ' || c == '\x7F' ? kOtherChar : c;
}

// True when every character of `typed` is its own plain character: printable ASCII with no
// two minute marks in a row. Most texts that are not in the plain form already are.
bool isItsOwnPlainText(std::string_view typed) {
    char previous = kEnd;
    for (const char c : typed) {
        if (c < ' ' || c > '~' || (c == '\'' && previous == '\'')) {
            return false;
        }
        previous = c;
    }
    return true;
}

thread_local std::string plainMemory;
thread_local std::vector<std::size_t> originMemory;

}  // namespace

PlainText::PlainText(std::string_view typed) : typed_(typed), plain_(typed) {
    if (isItsOwnPlainText(typed)) {
        return;
    }
    std::string& plain = plainMemory;
    std::vector<std::size_t>& origin = originMemory;
    plain.clear();
    origin.clear();
    // At most one plain character a byte: one allocation at most, never a regrowth.
    plain.reserve(typed.size());
    origin.reserve(typed.size() + 1);
    bool lastIsOneMinuteMark = false;
    for (std::size_t pos = 0; pos < typed.size();) {
        char c = 0;
        std::size_t length = 1;
        if (static_cast<unsigned char>(typed[pos]) < 0x80) {
            c = plainAscii(typed[pos]);
        } else {
            const Utf8Char typedChar = utf8CharAt(typed, pos);
            c = plainBeyondAscii(typedChar.code);
            length = typedChar.length;
        }
        if (c == '\'' && lastIsOneMinuteMark) {
            plain.back() = '"';
            lastIsOneMinuteMark = false;
        } else {
            plain.push_back(c);
            origin.push_back(pos);
            lastIsOneMinuteMark = c == '\'';
        }
        pos += length;
    }
    origin.push_back(typed.size());
    plain_ = plain;
    origin_ = origin.data();
}

PlainText::~PlainText() {
    if (origin_ == nullptr) {
        return;
    }
    constexpr std::size_t kMostKept = 256;
    if (plainMemory.capacity() > kMostKept) {
        std::string().swap(plainMemory);
        std::vector<std::size_t>().swap(originMemory);
    }
}

}  // namespace vantorel::typed_text
