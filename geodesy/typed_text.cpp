// SPDX-License-Identifier: GPL-3.0-or-later
#include "geodesy/typed_text.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "geodesy/constants.h"
#include "geodesy/joined.h"
#include "geodesy/leading_number.h"
#include "geodesy/utf8.h"

namespace vantorel {

namespace {

// ---------------------------------------------------------------------------------------
// UTF-8 characters

struct Char {
    char32_t code;         // the code point; 0xFFFD for a byte that starts no valid character
    std::size_t begin;     // byte offset in the text
    std::size_t length;    // bytes
};

// The character that begins at byte `pos` of `text`.
Char charAt(std::string_view text, std::size_t pos) {
    const std::size_t len = utf8CharLength(text, pos);
    const auto lead = static_cast<unsigned char>(text[pos]);
    static constexpr unsigned char kLeadBits[] = {0, 0x7FU, 0x1FU, 0x0FU, 0x07U};
    char32_t code = len == 1 && lead >= 0x80 ? 0xFFFD : (lead & kLeadBits[len]);
    for (std::size_t k = 1; k < len; ++k) {
        code = (code << 6U) | (static_cast<unsigned char>(text[pos + k]) & 0x3FU);
    }
    return Char{code, pos, len};
}

// Fills `chars` (emptied first) with the characters of `text`.
void charsOf(std::string_view text, std::vector<Char>& chars) {
    chars.clear();
    chars.reserve(text.size());  // at most one character a byte: one allocation, never a regrowth
    for (std::size_t pos = 0; pos < text.size(); pos += chars.back().length) {
        chars.push_back(charAt(text, pos));
    }
}

// Memory a reader keeps in its thread from text to text, so that reading a text allocates
// nothing in a batch; given back when the reading ends if a long text grew it, so that one
// long field does not hold it for the rest of a batch.
template <typename T>
class KeptMemory {
public:
    explicit KeptMemory(std::vector<T>& kept) : kept_(kept) {}
    KeptMemory(const KeptMemory&) = delete;
    KeptMemory& operator=(const KeptMemory&) = delete;
    ~KeptMemory() {
        constexpr std::size_t kMostKept = 256;
        if (kept_.capacity() > kMostKept) {
            std::vector<T>().swap(kept_);
        }
    }

private:
    std::vector<T>& kept_;
};

bool isBlank(char32_t c) { return c == U' ' || c == U'\t' || c == 0x00A0 || c == 0x2009 || c == 0x202F; }
bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool isSign(char32_t c) { return c == U'+' || c == U'-' || c == 0x2212; }  // U+2212 is the minus sign
bool isNegativeSign(char32_t c) { return c == U'-' || c == 0x2212; }

// ---------------------------------------------------------------------------------------
// Positions

struct AxisForm {
    char positive;          // hemisphere letter of north or east
    char negative;          // of south or west
    unsigned maxDegrees;    // 90 or 180
    int degreeWidth;        // digits of the plain form's degrees
    const char* name;       // "latitude"
    const char* example;    // "a latitude such as 42:07.173N"
    const char* otherAxis;  // "a longitude's"
    char exampleLetter;     // the letter the examples show: N, and W as in 076:54.106W
};

constexpr AxisForm kLatitude{'N', 'S', 90, 2, "latitude", "a latitude such as 42:07.173N", "a longitude's", 'N'};
constexpr AxisForm kLongitude{'E', 'W', 180, 3, "longitude", "a longitude such as 076:54.106W", "a latitude's", 'W'};

enum class TokenKind { Number, Colon, DegreeMark, MinuteMark, SecondMark, Sign, Letter, Blank, Other };

struct Token {
    TokenKind kind = TokenKind::Other;
    std::string_view shown;  // the characters as typed
    // Number
    std::string_view integerDigits;
    std::string_view fractionDigits;
    bool hasDecimalMark = false;
    bool extraMark = false;  // another full stop or comma follows the decimals
    // Sign
    bool negative = false;
    // Letter (upper case)
    char32_t letter = 0;
    // A mark written as a word ("d", "deg", "m", "min", "s", "sec"); a lone "s" is a Letter
    // that may stand for the seconds instead (see readPosition).
    bool wordMark = false;
    bool maybeSeconds = false;
};

bool isDegreeMark(char32_t c) { return c == 0x00B0 || c == 0x00BA; }              // ° and º
bool isMinuteMark(char32_t c) { return c == U'\'' || c == 0x2032 || c == 0x2019; }  // ' ′ ’
bool isSecondMark(char32_t c) { return c == U'"' || c == 0x2033 || c == 0x201D; }   // " ″ ”

bool isAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
char32_t lower(char32_t c) { return (c >= U'A' && c <= U'Z') ? c - U'A' + U'a' : c; }

bool isMark(TokenKind kind) {
    return kind == TokenKind::DegreeMark || kind == TokenKind::MinuteMark || kind == TokenKind::SecondMark;
}

// A word of a position, in lower case: a hemisphere ("n", "north") or a mark ("d", "deg",
// "m", "min", "sec"). "s" is south, unless it turns out to mark the seconds. Sets the
// token's kind and returns true for a known word.
bool classifyWord(const std::string& word, Token& token) {
    static constexpr struct {
        std::string_view word;
        char32_t letter;
    } kHemispheres[] = {{"n", U'N'}, {"north", U'N'}, {"s", U'S'}, {"south", U'S'},
                        {"e", U'E'}, {"east", U'E'},  {"w", U'W'}, {"west", U'W'}};
    static constexpr struct {
        std::string_view word;
        TokenKind kind;
    } kMarks[] = {{"d", TokenKind::DegreeMark}, {"deg", TokenKind::DegreeMark}, {"m", TokenKind::MinuteMark},
                  {"min", TokenKind::MinuteMark}, {"sec", TokenKind::SecondMark}};
    for (const auto& h : kHemispheres) {
        if (word == h.word) {
            token.kind = TokenKind::Letter;
            token.letter = h.letter;
            token.maybeSeconds = word == "s";
            return true;
        }
    }
    for (const auto& m : kMarks) {
        if (word == m.word) {
            token.kind = m.kind;
            token.wordMark = true;
            return true;
        }
    }
    return false;
}

// A mark run together with the hemisphere letter after it ("sN" in "10sN"), where even a
// lone "s" can only mark the seconds.
bool markBeforeHemisphere(const std::string& word, Token& token) {
    if (word == "s") {
        token.kind = TokenKind::SecondMark;
        token.wordMark = true;
        return true;
    }
    return classifyWord(word, token) && isMark(token.kind);
}

// Splits a position text into numbers, marks, signs, letters and blanks, into `tokens`
// (emptied first).
void tokensOf(std::string_view text, std::vector<Token>& tokens) {
    thread_local std::vector<Char> chars;
    const KeptMemory keptChars(chars);
    charsOf(text, chars);
    tokens.clear();
    tokens.reserve(chars.size());
    auto span = [&](std::size_t first, std::size_t last) {
        return text.substr(chars[first].begin, chars[last].begin + chars[last].length - chars[first].begin);
    };
    std::size_t i = 0;
    while (i < chars.size()) {
        const char32_t c = chars[i].code;
        Token token;
        token.shown = span(i, i);
        if (isDigit(c) || ((c == U'.' || c == U',') && i + 1 < chars.size() && isDigit(chars[i + 1].code))) {
            const std::size_t first = i;
            std::size_t intEnd = i;
            while (intEnd < chars.size() && isDigit(chars[intEnd].code)) {
                ++intEnd;
            }
            std::size_t end = intEnd;
            token.kind = TokenKind::Number;
            // Digits and marks are one byte each.
            token.integerDigits = text.substr(chars[first].begin, intEnd - first);
            if (end < chars.size() && (chars[end].code == U'.' || chars[end].code == U',')) {
                token.hasDecimalMark = true;
                const std::size_t fracFirst = end + 1;
                std::size_t fracEnd = fracFirst;
                while (fracEnd < chars.size() && isDigit(chars[fracEnd].code)) {
                    ++fracEnd;
                }
                if (fracEnd > fracFirst) {
                    token.fractionDigits = text.substr(chars[fracFirst].begin, fracEnd - fracFirst);
                }
                end = fracEnd;
                token.extraMark = end + 1 < chars.size() && (chars[end].code == U'.' || chars[end].code == U',') &&
                                  isDigit(chars[end + 1].code);
            }
            token.shown = span(first, end - 1);
            tokens.push_back(token);
            i = end;
            continue;
        }
        if (c == U':') {
            token.kind = TokenKind::Colon;
        } else if (isDegreeMark(c)) {
            token.kind = TokenKind::DegreeMark;
        } else if (isMinuteMark(c)) {
            token.kind = TokenKind::MinuteMark;
            // Two minute marks in a row stand for a seconds mark.
            if (i + 1 < chars.size() && isMinuteMark(chars[i + 1].code)) {
                token.kind = TokenKind::SecondMark;
                token.shown = span(i, i + 1);
                ++i;
            }
        } else if (isSecondMark(c)) {
            token.kind = TokenKind::SecondMark;
        } else if (isSign(c)) {
            token.kind = TokenKind::Sign;
            token.negative = isNegativeSign(c);
        } else if (isBlank(c)) {
            token.kind = TokenKind::Blank;
        } else if (isAsciiLetter(c)) {
            // A run of letters: a hemisphere, a mark written as a word, or a mark followed by
            // a hemisphere letter ("10sN").
            std::size_t end = i;
            std::string word;
            while (end < chars.size() && isAsciiLetter(chars[end].code)) {
                word.push_back(static_cast<char>(lower(chars[end].code)));
                ++end;
            }
            token.shown = span(i, end - 1);
            if (classifyWord(word, token)) {
                tokens.push_back(token);
            } else if (Token hemisphere; word.size() >= 2 && classifyWord(word.substr(word.size() - 1), hemisphere) &&
                                         hemisphere.kind == TokenKind::Letter &&
                                         markBeforeHemisphere(word.substr(0, word.size() - 1), token)) {
                token.shown = span(i, end - 2);
                hemisphere.shown = span(end - 1, end - 1);
                tokens.push_back(token);
                tokens.push_back(hemisphere);
            } else {
                token.kind = TokenKind::Other;
                tokens.push_back(token);
            }
            i = end;
            continue;
        }
        tokens.push_back(token);
        ++i;
    }
}

// One number of a position scaled to billionths: its integer digits and up to nine
// decimals. Decimals past the ninth are cut off; that never changes the rounding to a
// thousandth of a minute, because cutting off can only lower a value and never onto the
// exact half from above it.
struct Scaled {
    std::uint64_t billionths = 0;
    bool tooLarge = false;  // 10000 or more
};

constexpr std::uint64_t kBillion = 1000000000ULL;

Scaled scaled(const Token& number) {
    Scaled s;
    std::uint64_t whole = 0;
    for (const char d : number.integerDigits) {
        whole = whole * 10 + static_cast<unsigned>(d - '0');
        if (whole >= 10000) {
            s.tooLarge = true;
            return s;
        }
    }
    std::uint64_t fraction = 0;
    std::size_t k = 0;
    for (; k < number.fractionDigits.size() && k < 9; ++k) {
        fraction = fraction * 10 + static_cast<unsigned>(number.fractionDigits[k] - '0');
    }
    for (; k < 9; ++k) {
        fraction *= 10;
    }
    s.billionths = whole * kBillion + fraction;
    return s;
}

void appendDigits(std::string& out, std::uint64_t value, int width) {
    std::array<char, 24> buf{};
    int n = 0;
    do {
        buf.at(static_cast<std::size_t>(n++)) = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int k = n; k < width; ++k) {
        out.push_back('0');
    }
    while (n > 0) {
        out.push_back(buf.at(static_cast<std::size_t>(--n)));
    }
}

const char* partName(std::size_t part) {
    static constexpr std::array<const char*, 3> kNames = {"degrees", "minutes", "seconds"};
    return kNames.at(part);
}

TokenKind markOfPart(std::size_t part) {
    static constexpr std::array<TokenKind, 3> kMarks = {TokenKind::DegreeMark, TokenKind::MinuteMark,
                                                        TokenKind::SecondMark};
    return kMarks.at(part);
}

// The text read as a position of the axis, or why it is refused. Refusals are returned, not
// thrown: a batch of mistyped rows meets them at every row.
Result<std::string> readPosition(std::string_view typed, const AxisForm& form) {
    thread_local std::vector<Token> tokensMemory;
    const KeptMemory keptTokens(tokensMemory);
    tokensOf(typed, tokensMemory);
    const std::vector<Token>& tokens = tokensMemory;
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < tokens.size() && tokens[i].kind == TokenKind::Blank) {
            ++i;
        }
    };
    auto refuse = [&](const std::string& problem) -> Result<std::string> {
        return refused(joined({"\"", typed, "\": ", problem, "; type ", form.example}));
    };

    bool anyDigit = false;
    for (const Token& t : tokens) {
        anyDigit = anyDigit || t.kind == TokenKind::Number;
        if (t.extraMark) {
            return refuse(quoted(t.shown) + " is followed by a second decimal mark");
        }
    }
    if (!anyDigit) {
        return refuse("no number in it");
    }

    // A sign and a hemisphere letter may stand before the numbers.
    const Token* sign = nullptr;
    const Token* firstLetter = nullptr;
    skipBlanks();
    while (i < tokens.size() && (tokens[i].kind == TokenKind::Sign || tokens[i].kind == TokenKind::Letter)) {
        const Token*& slot = tokens[i].kind == TokenKind::Sign ? sign : firstLetter;
        if (slot != nullptr) {
            return refuse(std::string(tokens[i].kind == TokenKind::Sign ? "two signs" : "two hemisphere letters") +
                         " before the numbers");
        }
        slot = &tokens[i];
        ++i;
        skipBlanks();
    }

    // Then degrees, minutes and seconds, separated all alike: by colons, by the marks
    // ° ' " (or d, m, s written as words), by blanks, or by hyphens.
    enum class Separator { None, Colon, Mark, Blank, Hyphen };
    Separator style = Separator::None;
    std::array<const Token*, 3> parts{};
    std::size_t count = 0;
    bool wordMarked = false;  // the degrees or the minutes carry a mark written as a word
    bool anyMarked = false;
    for (;;) {
        if (i >= tokens.size() || tokens[i].kind != TokenKind::Number) {
            const std::string what = i < tokens.size() ? quoted(tokens[i].shown) : "the end";
            return refuse(count == 0 ? "it does not begin with a number (found " + what + ")"
                                    : "a number must follow the " + std::string(partName(count - 1)));
        }
        if (count == 3) {
            return refuse("a position has at most degrees, minutes and seconds");
        }
        parts.at(count++) = &tokens[i];
        ++i;
        Separator here = Separator::None;
        // A hyphen with a number right on both sides ("42-07.173N") cannot be a sign there:
        // it separates the numbers. With a blank beside it ("42.1 -76.9") it could be the
        // sign of another number, and is not taken as a separator.
        if (i + 1 < tokens.size() && tokens[i].kind == TokenKind::Sign && tokens[i].shown == "-" &&
            tokens[i + 1].kind == TokenKind::Number) {
            here = Separator::Hyphen;
            ++i;
        } else {
            // An optional mark right after the number: it must be the mark of this part.
            skipBlanks();
            bool marked = false;
            if (i < tokens.size() && count == 3 && wordMarked && tokens[i].maybeSeconds) {
                // "s" after the seconds of "42d07m10s" or "42d07'10s": the seconds mark when the
                // hemisphere is given otherwise; a latitude's "s" could also be south, so that
                // is asked. Without marks written as words ("42°07'10s") it is south, as ever.
                std::size_t next = i + 1;
                while (next < tokens.size() && tokens[next].kind == TokenKind::Blank) {
                    ++next;
                }
                const bool hemisphereElsewhere = sign != nullptr || firstLetter != nullptr ||
                                                 (next < tokens.size() && tokens[next].kind == TokenKind::Letter);
                if (!hemisphereElsewhere && form.negative == 'S') {
                    return refuse(quoted(tokens[i].shown) +
                                 " after the seconds could mark the seconds or mean south; write sec for the "
                                 "seconds, or put N or S after it");
                }
                marked = true;
                ++i;
                skipBlanks();
            } else if (i < tokens.size() && isMark(tokens[i].kind)) {
                if (tokens[i].kind != markOfPart(count - 1)) {
                    return refuse(quoted(tokens[i].shown) + " cannot follow the " + partName(count - 1));
                }
                wordMarked = wordMarked || tokens[i].wordMark;
                marked = true;
                ++i;
                skipBlanks();
            }
            anyMarked = anyMarked || marked;
            if (i < tokens.size() && tokens[i].kind == TokenKind::Colon) {
                if (marked) {
                    return refuse("a colon cannot follow " + quoted(tokens[i - 1].shown));
                }
                here = Separator::Colon;
                ++i;
                skipBlanks();
                if (i >= tokens.size() || tokens[i].kind != TokenKind::Number) {
                    return refuse("a number must follow the colon");
                }
            } else if (i < tokens.size() && tokens[i].kind == TokenKind::Number) {
                here = marked ? Separator::Mark : Separator::Blank;
            } else {
                break;  // the numbers end here
            }
        }
        if (style != Separator::None && here != style) {
            return refuse("it mixes colons, marks, blanks and hyphens between its numbers");
        }
        style = here;
    }

    // Degrees and minutes with no separator, as navigation files write them: two or three
    // digits of degrees, two of minutes, a decimal mark and the decimals ("4207.173N",
    // "07654.106W"). Decimal degrees never have four or five whole digits on the earth.
    std::array<Token, 2> compact{};
    bool compactForm = false;
    if (count == 1 && style == Separator::None && !anyMarked &&
        (parts[0]->integerDigits.size() == 4 || parts[0]->integerDigits.size() == 5) && parts[0]->hasDecimalMark &&
        !parts[0]->fractionDigits.empty()) {
        const std::string_view digits = parts[0]->integerDigits;
        compact[0] = *parts[0];
        compact[0].integerDigits = digits.substr(0, digits.size() - 2);
        compact[0].fractionDigits = {};
        compact[0].hasDecimalMark = false;
        compact[1] = *parts[0];
        compact[1].integerDigits = digits.substr(digits.size() - 2);
        parts[0] = &compact[0];
        parts[1] = &compact[1];
        count = 2;
        compactForm = true;
    }

    // A hemisphere letter may follow the numbers; nothing else may.
    const Token* lastLetter = nullptr;
    if (i < tokens.size() && tokens[i].kind == TokenKind::Letter) {
        lastLetter = &tokens[i];
        ++i;
        skipBlanks();
    }
    if (i < tokens.size()) {
        return refuse(quoted(typed.substr(static_cast<std::size_t>(tokens[i].shown.data() - typed.data()))) +
                     " is not part of a " + form.name);
    }

    for (std::size_t k = 0; k + 1 < count; ++k) {
        if (parts.at(k)->hasDecimalMark) {
            return refuse("only the last number may have decimals");
        }
    }

    // The hemisphere: from the letters and the sign, which must agree.
    const char32_t positive = static_cast<unsigned char>(form.positive);
    const char32_t negative = static_cast<unsigned char>(form.negative);
    for (const Token* letter : {firstLetter, lastLetter}) {
        if (letter != nullptr && letter->letter != positive && letter->letter != negative) {
            return refuse(quoted(letter->shown) + " is " + form.otherAxis + " hemisphere; a " + form.name +
                         " takes " + form.positive + " or " + form.negative);
        }
    }
    if (firstLetter != nullptr && lastLetter != nullptr && firstLetter->letter != lastLetter->letter) {
        return refuse("the hemispheres " + quoted(firstLetter->shown) + " and " + quoted(lastLetter->shown) +
                     " contradict each other");
    }
    const Token* letter = firstLetter != nullptr ? firstLetter : lastLetter;
    if (sign != nullptr && letter != nullptr && sign->negative != (letter->letter == negative)) {
        return refuse("the sign " + quoted(sign->shown) + " and the hemisphere " + quoted(letter->shown) +
                     " contradict each other");
    }
    const bool isNegative = (sign != nullptr && sign->negative) || (letter != nullptr && letter->letter == negative);

    // The value in units of a three-billionth of a thousandth of a minute, exactly:
    // degrees × 60000 + minutes × 1000 + seconds × 1000 / 60, each part in billionths.
    std::array<Scaled, 3> values{};
    for (std::size_t k = 0; k < count; ++k) {
        values.at(k) = scaled(*parts.at(k));
    }
    if (values[0].tooLarge || values[0].billionths > form.maxDegrees * kBillion) {
        return refuse("the degrees lie beyond " + std::to_string(form.maxDegrees));
    }
    for (std::size_t k = 1; k < count; ++k) {
        if (values.at(k).tooLarge || values.at(k).billionths >= 60 * kBillion) {
            return refuse(std::string("the ") + partName(k) + " must be under 60");
        }
    }
    const std::uint64_t units = values[0].billionths * 180000 + values[1].billionths * 3000 + values[2].billionths * 50;
    constexpr std::uint64_t kUnitsPerThousandth = 3 * kBillion;
    if (units > static_cast<std::uint64_t>(form.maxDegrees) * 60000 * kUnitsPerThousandth) {
        return refuse("the position lies beyond " + std::to_string(form.maxDegrees) + " degrees");
    }
    // To the nearest thousandth of a minute, an exact half going up.
    const std::uint64_t thousandths = (units + kUnitsPerThousandth / 2) / kUnitsPerThousandth;

    std::string plain;
    appendDigits(plain, thousandths / 60000, form.degreeWidth);
    plain.push_back(':');
    appendDigits(plain, thousandths % 60000 / 1000, 2);
    plain.push_back('.');
    appendDigits(plain, thousandths % 1000, 3);

    // Only a bare number of decimal degrees is taken as north or east without a letter or a
    // sign, as maps and GPS units write them. Degrees and minutes (or seconds) written without
    // their hemisphere are refused: a forgotten W would put the line on the other side of the
    // earth.
    const bool decimalDegrees = count == 1 && !anyMarked && !compactForm;
    if (sign == nullptr && letter == nullptr && !decimalDegrees) {
        return refused(joined({quoted(typed), " gives no hemisphere: add ", std::string_view(&form.positive, 1), " or ",
                               std::string_view(&form.negative, 1), ", as in ", plain,
                               std::string_view(&form.exampleLetter, 1)}));
    }
    plain.push_back(isNegative ? form.negative : form.positive);
    return plain;
}

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// True when the text is already the axis's plain form of a position on the earth
// ("42:07.173N", "076:54.106W"), which the reader gives back unchanged. Most texts of a
// batch are; this check spares them the full reading.
bool isPlainPosition(std::string_view text, const AxisForm& form) {
    const auto w = static_cast<std::size_t>(form.degreeWidth);
    if (text.size() != w + 8 || text[w] != ':' || text[w + 3] != '.' ||
        (text[w + 7] != form.positive && text[w + 7] != form.negative)) {
        return false;
    }
    unsigned degrees = 0;
    for (std::size_t k = 0; k < w; ++k) {
        if (!isAsciiDigit(text[k])) {
            return false;
        }
        degrees = degrees * 10 + static_cast<unsigned>(text[k] - '0');
    }
    bool zeroMinutes = true;
    for (const std::size_t k : {w + 1, w + 2, w + 4, w + 5, w + 6}) {
        if (!isAsciiDigit(text[k])) {
            return false;
        }
        zeroMinutes = zeroMinutes && text[k] == '0';
    }
    return text[w + 1] <= '5' && (degrees < form.maxDegrees || (degrees == form.maxDegrees && zeroMinutes));
}

Result<std::string> readCoordinate(std::string_view typed, const AxisForm& form) {
    if (isPlainPosition(typed, form)) {
        return std::string(typed);
    }
    bool blankOnly = true;
    for (std::size_t pos = 0; blankOnly && pos < typed.size();) {
        const Char c = charAt(typed, pos);
        blankOnly = isBlank(c.code);
        pos += c.length;
    }
    if (blankOnly) {
        return refused(std::string("the text is empty; type ") + form.example);
    }
    return readPosition(typed, form);
}

// ---------------------------------------------------------------------------------------
// Plain numbers: heading, length, height

struct NumberText {
    bool negative = false;
    std::string integerDigits;
    std::string fractionDigits;
    std::string rest;         // what follows the number, blanks around it removed
    std::string ungrouped;    // non-empty when the number was typed with digit grouping
    bool malformed = false;   // decimal marks that make no number
    bool found = false;       // a number begins the text
    bool blankOnly = false;
};

std::string trimmedRest(std::string_view text, const std::vector<Char>& chars, std::size_t from) {
    std::size_t last = chars.size();
    while (last > from && isBlank(chars[last - 1].code)) {
        --last;
    }
    while (from < last && isBlank(chars[from].code)) {
        ++from;
    }
    if (from >= last) {
        return {};
    }
    return std::string(text.substr(chars[from].begin, chars[last - 1].begin + chars[last - 1].length - chars[from].begin));
}

// Reads the number a plain-number field begins with. Full stops and commas are sorted out
// here: one full stop is a decimal point; one comma is a decimal comma unless exactly three
// digits follow it, which is how thousands are grouped; several marks, or digit groups
// separated by a blank, are digit grouping or no number at all.
NumberText scanNumber(std::string_view text) {
    NumberText n;
    thread_local std::vector<Char> charsMemory;
    const KeptMemory keptChars(charsMemory);
    charsOf(text, charsMemory);
    const std::vector<Char>& chars = charsMemory;
    std::size_t i = 0;
    while (i < chars.size() && isBlank(chars[i].code)) {
        ++i;
    }
    if (i == chars.size()) {
        n.blankOnly = true;
        return n;
    }
    if (isSign(chars[i].code)) {
        n.negative = isNegativeSign(chars[i].code);
        ++i;
    }
    // The run of digits, full stops and commas.
    std::string run;
    while (i < chars.size() && (isDigit(chars[i].code) || chars[i].code == U'.' || chars[i].code == U',')) {
        run.push_back(static_cast<char>(chars[i].code));
        ++i;
    }
    bool anyDigit = false;
    for (const char c : run) {
        anyDigit = anyDigit || (c >= '0' && c <= '9');
    }
    if (!anyDigit) {
        n.rest = trimmedRest(text, chars, i - run.size());
        return n;
    }
    n.found = true;

    // Groups of digits between the marks.
    std::vector<std::string> groups(1);
    std::string marks;
    for (const char c : run) {
        if (c == '.' || c == ',') {
            marks.push_back(c);
            groups.emplace_back();
        } else {
            groups.back().push_back(c);
        }
    }
    auto groupedThousands = [&](std::size_t lastGroup) {
        if (groups[0].empty() || groups[0].size() > 3 || groups[0][0] == '0') {
            return false;
        }
        for (std::size_t g = 1; g <= lastGroup; ++g) {
            if (groups[g].size() != 3) {
                return false;
            }
        }
        return true;
    };
    auto joined = [&](std::size_t lastGroup) {
        std::string digits;
        for (std::size_t g = 0; g <= lastGroup; ++g) {
            digits += groups[g];
        }
        return digits;
    };
    if (marks.empty()) {
        n.integerDigits = run;
    } else if (marks.size() == 1 && !(marks[0] == ',' && groupedThousands(1))) {
        n.integerDigits = groups[0];
        n.fractionDigits = groups[1];
    } else {
        // Several marks, or a comma before three digits: digit grouping when every group
        // after the first holds three digits (the last mark may be the decimal one when it
        // differs from the others).
        const char groupMark = marks[0];
        std::size_t lastGroupMark = marks.size();
        if (marks.back() != groupMark) {
            lastGroupMark = marks.size() - 1;
        }
        bool consistent = true;
        for (std::size_t m = 0; m < lastGroupMark; ++m) {
            consistent = consistent && marks[m] == groupMark;
        }
        if (consistent && groupedThousands(lastGroupMark)) {
            n.ungrouped = joined(lastGroupMark);
            if (lastGroupMark < marks.size()) {
                n.ungrouped += "." + groups.back();
            }
            if (n.negative) {
                n.ungrouped.insert(0, "-");
            }
        } else {
            n.malformed = true;
        }
    }
    // Digit groups separated by blanks ("3 300") are grouping too.
    if (marks.empty() && n.integerDigits.size() <= 3) {
        std::size_t j = i;
        std::string digits = n.integerDigits;
        bool grouped = false;
        while (j + 3 < chars.size() && isBlank(chars[j].code) && isDigit(chars[j + 1].code) &&
               isDigit(chars[j + 2].code) && isDigit(chars[j + 3].code) &&
               (j + 4 == chars.size() || !isDigit(chars[j + 4].code))) {
            for (std::size_t k = 1; k <= 3; ++k) {
                digits.push_back(static_cast<char>(chars[j + k].code));
            }
            j += 4;
            grouped = true;
        }
        if (grouped) {
            n.ungrouped = (n.negative ? "-" : "") + digits;
            i = j;
        }
    }
    n.rest = trimmedRest(text, chars, i);
    return n;
}

// True when the text is a number in the plain form already: digits, optionally "." and more
// digits, after a "-" when `allowMinus`. The number readers give such a text back
// unchanged, without the full reading.
bool isPlainNumber(std::string_view text, bool allowMinus) {
    std::size_t i = allowMinus && !text.empty() && text[0] == '-' ? 1 : 0;
    const std::size_t intFirst = i;
    while (i < text.size() && isAsciiDigit(text[i])) {
        ++i;
    }
    if (i == intFirst) {
        return false;
    }
    if (i == text.size()) {
        return true;
    }
    if (text[i] != '.') {
        return false;
    }
    const std::size_t fracFirst = ++i;
    while (i < text.size() && isAsciiDigit(text[i])) {
        ++i;
    }
    return i > fracFirst && i == text.size();
}

Result<std::string> plainAsIs(std::string_view text) { return std::string(text); }

// The number in its plain form: an optional "-", digits, and a fraction if one was typed.
std::string plainNumber(const NumberText& n) {
    std::string text = n.negative ? "-" : "";
    text += n.integerDigits.empty() ? "0" : n.integerDigits;
    if (!n.fractionDigits.empty()) {
        text += "." + n.fractionDigits;
    }
    return text;
}

// The unit after a number with every blank removed, in the letter case typed, and without one
// full stop at its end ("1 mi." is a mile, "5280ft." feet).
std::string unitAsTyped(std::string_view rest) {
    std::string unit;
    for (std::size_t pos = 0; pos < rest.size();) {
        const Char c = charAt(rest, pos);
        pos += c.length;
        if (!isBlank(c.code)) {
            unit.append(rest.substr(c.begin, c.length));
        }
    }
    if (unit.size() > 1 && unit.back() == '.') {
        unit.pop_back();
    }
    return unit;
}

// The unit in lower-case ASCII, to compare with the forms allowed.
std::string unitKey(std::string_view rest) {
    std::string key = unitAsTyped(rest);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return key;
}

bool isOneOf(const std::string& key, std::initializer_list<std::string_view> forms) {
    for (std::string_view f : forms) {
        if (key == f) {
            return true;
        }
    }
    return false;
}

// A unit that is not feet, and its size in feet as an exact decimal: feetDigits × 10^-feetScale
// (a kilometre is the program's 3280.8 feet, a metre a thousandth of it, a nautical mile
// 1.852 km, a statute mile 5280 feet).
struct OtherUnit {
    std::uint64_t feetDigits;
    unsigned feetScale;
};

static_assert(kFeetPerKm == 3280.8 && kFeetPerStatuteMile == 5280.0, "the unit sizes below are written out from these");

std::optional<OtherUnit> otherUnit(const std::string& key) {
    if (isOneOf(key, {"m", "metre", "metres", "meter", "meters"})) {
        return OtherUnit{32808, 4};
    }
    if (isOneOf(key, {"km", "kilometre", "kilometres", "kilometer", "kilometers"})) {
        return OtherUnit{32808, 1};
    }
    if (isOneOf(key, {"nm", "nmi"})) {
        return OtherUnit{60760416, 4};
    }
    if (isOneOf(key, {"mi", "mile", "miles", "sm", "statutemile", "statutemiles"})) {
        return OtherUnit{5280, 0};
    }
    return std::nullopt;
}

// The number in feet, in the plain form, worked out exactly in decimal: "1 km" is 3280.8 ft
// and "2 NM" 12152.0832 ft, with no rounding on the way, so the text reads back as itself and
// as the nearest double to the true value.
std::string plainFeet(const NumberText& n, const OtherUnit& unit) {
    const std::string digits = n.integerDigits + n.fractionDigits;
    // The product's digits, least significant first.
    std::string product;
    std::uint64_t carry = 0;
    for (auto d = digits.rbegin(); d != digits.rend(); ++d) {
        carry += static_cast<std::uint64_t>(*d - '0') * unit.feetDigits;
        product.push_back(static_cast<char>('0' + carry % 10));
        carry /= 10;
    }
    for (; carry > 0; carry /= 10) {
        product.push_back(static_cast<char>('0' + carry % 10));
    }
    const std::size_t scale = n.fractionDigits.size() + unit.feetScale;
    while (product.size() <= scale) {
        product.push_back('0');
    }
    std::string fraction(product.begin(), product.begin() + static_cast<std::ptrdiff_t>(scale));
    std::reverse(fraction.begin(), fraction.end());
    std::string whole(product.rbegin(), product.rend() - static_cast<std::ptrdiff_t>(scale));
    while (whole.size() > 1 && whole.front() == '0') {
        whole.erase(0, 1);
    }
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    std::string text = n.negative ? "-" : "";
    text += whole;
    if (!fraction.empty()) {
        text += "." + fraction;
    }
    return text;
}

// Above mean sea level, as heights write it: MSL, AMSL or ASL.
constexpr std::string_view kSeaLevelWords[] = {"amsl", "msl", "asl"};

// A height's unit without a trailing "MSL", "AMSL" or "ASL" ("500 m MSL" is in metres), in
// either letter case.
std::string withoutSeaLevel(const std::string& unit) {
    for (std::string_view suffix : kSeaLevelWords) {
        if (unit.size() > suffix.size()) {
            const std::string_view end = std::string_view(unit).substr(unit.size() - suffix.size());
            if (std::equal(end.begin(), end.end(), suffix.begin(), [](char a, char b) { return lower(static_cast<unsigned char>(a)) == static_cast<unsigned char>(b); })) {
                return unit.substr(0, unit.size() - suffix.size());
            }
        }
    }
    return unit;
}

// A capital M alone after a number is metres to some and nautical miles to others (charts
// write NM as M): refused with the forms that say which.
std::optional<std::string> capitalMProblem(std::string_view typed, const NumberText& n, const std::string& unit) {
    if (unit != "M") {
        return std::nullopt;
    }
    const std::string number = plainNumber(n);
    return joined({quoted(typed), ": a capital M could mean metres or nautical miles; type ", number, " m for metres, ",
                   number, " NM for nautical miles or ", number, " mi for statute miles"});
}

// The checks every plain-number field shares: a number must begin the text, with no digit
// grouping and no stray marks. Returns a refusal, or nothing when the number is fine.
// `what` names the field's value ("length") for the empty text.
std::optional<std::string> numberProblem(std::string_view typed, const NumberText& n, const char* what,
                                         const char* expected) {
    if (n.blankOnly) {
        return std::string("the ") + what + " is empty; " + expected;
    }
    if (!n.found) {
        return quoted(typed) + " does not begin with a number; " + expected;
    }
    if (!n.ungrouped.empty()) {
        return quoted(typed) + " uses digit grouping; type " + n.ungrouped;
    }
    if (n.malformed) {
        return quoted(typed) + " is not a number: it has more than one decimal mark; " + expected;
    }
    return std::nullopt;
}

}  // namespace

Result<std::string> readLatitudeText(std::string_view typed) { return readCoordinate(typed, kLatitude); }

Result<std::string> readLongitudeText(std::string_view typed) { return readCoordinate(typed, kLongitude); }

Result<std::string> readHeadingText(std::string_view typed) {
    if (isPlainNumber(typed, true)) {
        return plainAsIs(typed);
    }
    static constexpr char kExpected[] = "type the heading in degrees true, such as 240";
    const NumberText n = scanNumber(typed);
    if (const auto problem = numberProblem(typed, n, "heading", kExpected)) {
        return refused(*problem);
    }
    std::string key = unitKey(n.rest);
    for (std::string_view degrees : {"degrees", "deg", "°"}) {
        if (key.rfind(degrees, 0) == 0) {
            key.erase(0, degrees.size());
            break;
        }
    }
    if (isOneOf(key, {"", "t", "true"})) {
        return plainNumber(n);
    }
    if (isOneOf(key, {"m", "mag", "magnetic"})) {
        return refused(quoted(typed) + " is magnetic: headings are true; convert the magnetic heading first");
    }
    return refused(quoted(typed) + ": " + quoted(n.rest) + " after the number is not part of a heading; " + kExpected +
                   " or 240T");
}

Result<std::string> readLengthText(std::string_view typed) {
    if (isPlainNumber(typed, false)) {
        return plainAsIs(typed);
    }
    static constexpr char kExpected[] = "type the length in feet, such as 3300";
    const NumberText n = scanNumber(typed);
    if (const auto problem = numberProblem(typed, n, "length", kExpected)) {
        return refused(*problem);
    }
    const std::string key = unitKey(n.rest);
    const std::string number = plainNumber(n);
    if (std::optional<std::string> problem = capitalMProblem(typed, n, unitAsTyped(n.rest))) {
        return refused(std::move(*problem));
    }
    if (n.negative && leadingNumber(number) != 0.0) {
        return refused(quoted(typed) + " is negative; " + kExpected);
    }
    if (isOneOf(key, {"", "ft", "feet", "foot", "'"})) {
        return number;
    }
    if (const std::optional<OtherUnit> unit = otherUnit(key)) {
        return plainFeet(n, *unit);
    }
    return refused(quoted(typed) + ": " + quoted(n.rest) + " after the number is not a unit of length; " + kExpected);
}

Result<std::string> readHeightText(std::string_view typed) {
    if (isPlainNumber(typed, true)) {
        return plainAsIs(typed);
    }
    static constexpr char kExpected[] = "type the height in feet above mean sea level, such as 1500";
    const NumberText n = scanNumber(typed);
    if (!n.found && unitKey(n.rest).rfind("fl", 0) == 0) {
        return refused(quoted(typed) + " is a flight level, not a height in feet; " + std::string(kExpected));
    }
    if (const auto problem = numberProblem(typed, n, "height", kExpected)) {
        return refused(*problem);
    }
    std::string key = unitKey(n.rest);
    const std::string number = plainNumber(n);
    for (std::string_view feet : {"feet", "foot", "ft", "'"}) {
        if (key.rfind(feet, 0) == 0) {
            key.erase(0, feet.size());
            break;
        }
    }
    if (key.empty() || isOneOf(key, {"msl", "amsl", "asl"})) {
        return number;
    }
    if (std::optional<std::string> problem = capitalMProblem(typed, n, withoutSeaLevel(unitAsTyped(n.rest)))) {
        return refused(std::move(*problem));
    }
    if (isOneOf(key, {"gnd", "sfc"}) || key.ends_with("agl") || key.ends_with("aal")) {
        return refused(quoted(typed) + " is a height above the ground; the file takes feet above mean sea level: " +
                       kExpected);
    }
    if (const std::optional<OtherUnit> unit = otherUnit(withoutSeaLevel(key))) {
        return plainFeet(n, *unit);
    }
    return refused(quoted(typed) + ": " + quoted(n.rest) + " after the number is not part of a height; " + kExpected);
}

}  // namespace vantorel
