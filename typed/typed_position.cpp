// SPDX-License-Identifier: GPL-3.0-or-later
// The position fields of the typed-text reader: a latitude or a longitude in any of the usual
// notations, read from its plain text (typed_chars.h) as tokens, and the tokens read step by
// step, each step refusing what it cannot take.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/digits.h"
#include "core/joined.h"
#include "geodesy/constants.h"
#include "typed/typed_chars.h"
#include "typed/typed_text.h"

namespace vantorel {

namespace {

using typed_text::KeptMemory;
using typed_text::PlainText;
using typed_text::Scanner;

struct AxisForm {
    char positive;               // hemisphere letter of north or east
    char negative;               // of south or west
    unsigned maxDegrees;         // 90 or 180
    std::size_t degreeWidth;     // digits of the plain form's degrees
    std::string_view name;       // "latitude"
    std::string_view example;    // "a latitude such as 42:07.173N"
    std::string_view otherAxis;  // "a longitude's"
    char exampleLetter;          // the letter the examples show: N, and W as in 076:54.106W
};

constexpr AxisForm kLatitude{'N', 'S', 90, 2, "latitude", "a latitude such as 42:07.173N", "a longitude's", 'N'};
constexpr AxisForm kLongitude{'E', 'W', 180, 3, "longitude", "a longitude such as 076:54.106W", "a latitude's", 'W'};

// ---------------------------------------------------------------------------------------
// Tokens

enum class TokenKind { Number, Colon, DegreeMark, MinuteMark, SecondMark, Sign, Letter, Blank, Other };

struct Token {
    TokenKind kind = TokenKind::Other;
    std::size_t first = 0;  // the plain characters of the token: from `first`
    std::size_t last = 0;   // up to `last`, not included
    // Number
    std::string_view integerDigits;
    std::string_view fractionDigits;
    bool hasDecimalMark = false;
    bool extraMark = false;  // another full stop or comma follows the decimals
    // Sign
    bool negative = false;
    // Letter (upper case)
    char letter = 0;
    // A mark written as a word ("d", "deg", "m", "min", "s", "sec"); a lone "s" is a Letter
    // that may stand for the seconds instead (see PositionReader::readNumbers).
    bool wordMark = false;
    bool maybeSeconds = false;
};

bool isMark(TokenKind kind) {
    return kind == TokenKind::DegreeMark || kind == TokenKind::MinuteMark || kind == TokenKind::SecondMark;
}

// True when the plain letters `letters` are `word` (lower case) in any letter case.
bool isWord(std::string_view letters, std::string_view word) {
    if (letters.size() != word.size()) {
        return false;
    }
    for (std::size_t k = 0; k < word.size(); ++k) {
        if (typed_text::lower(letters[k]) != word[k]) {
            return false;
        }
    }
    return true;
}

// A word of a position: a hemisphere ("n", "north") or a mark ("d", "deg", "m", "min", "sec").
// "s" is south, unless it turns out to mark the seconds. Sets the token's kind and returns true
// for a known word.
bool classifyWord(std::string_view letters, Token& token) {
    static constexpr struct {
        std::string_view word;
        char letter;
    } kHemispheres[] = {{"n", 'N'}, {"north", 'N'}, {"s", 'S'}, {"south", 'S'},
                        {"e", 'E'}, {"east", 'E'},  {"w", 'W'}, {"west", 'W'}};
    static constexpr struct {
        std::string_view word;
        TokenKind kind;
    } kMarks[] = {{"d", TokenKind::DegreeMark},
                  {"deg", TokenKind::DegreeMark},
                  {"m", TokenKind::MinuteMark},
                  {"min", TokenKind::MinuteMark},
                  {"sec", TokenKind::SecondMark}};
    for (const auto& h : kHemispheres) {
        if (isWord(letters, h.word)) {
            token.kind = TokenKind::Letter;
            token.letter = h.letter;
            token.maybeSeconds = h.word == "s";
            return true;
        }
    }
    for (const auto& m : kMarks) {
        if (isWord(letters, m.word)) {
            token.kind = m.kind;
            token.wordMark = true;
            return true;
        }
    }
    return false;
}

// A mark run together with the hemisphere letter after it ("sN" in "10sN"), where even a
// lone "s" can only mark the seconds.
bool markBeforeHemisphere(std::string_view letters, Token& token) {
    if (isWord(letters, "s")) {
        token.kind = TokenKind::SecondMark;
        token.wordMark = true;
        return true;
    }
    return classifyWord(letters, token) && isMark(token.kind);
}

// The tokens of a run of letters starting at the scanner: a hemisphere, a mark written as a
// word, or a mark followed by a hemisphere letter ("10sN"); any other word is one token of its
// own that no step takes.
void letterTokens(Scanner& s, std::vector<Token>& tokens) {
    Token token;
    token.first = s.position();
    const std::string_view letters = s.take(typed_text::isLetter);
    token.last = s.position();
    if (classifyWord(letters, token)) {
        tokens.push_back(token);
        return;
    }
    Token hemisphere;
    if (letters.size() >= 2 && classifyWord(letters.substr(letters.size() - 1), hemisphere) &&
        hemisphere.kind == TokenKind::Letter && markBeforeHemisphere(letters.substr(0, letters.size() - 1), token)) {
        token.last = s.position() - 1;
        hemisphere.first = token.last;
        hemisphere.last = s.position();
        tokens.push_back(token);
        tokens.push_back(hemisphere);
        return;
    }
    token.kind = TokenKind::Other;
    tokens.push_back(token);
}

// The kind of a token of one plain character that is no digit and no letter.
TokenKind kindOfChar(char c) {
    switch (c) {
        case ':': return TokenKind::Colon;
        case typed_text::kDegreeSign: return TokenKind::DegreeMark;
        case '\'': return TokenKind::MinuteMark;
        case '"': return TokenKind::SecondMark;
        case '+':
        case '-': return TokenKind::Sign;
        case ' ': return TokenKind::Blank;
        default: return TokenKind::Other;
    }
}

// Splits the plain text of a position into numbers, marks, signs, letters and blanks (one
// token a blank), into `tokens` (emptied first).
void tokensOf(std::string_view plain, std::vector<Token>& tokens) {
    tokens.clear();
    tokens.reserve(plain.size());  // at most one token a character: one allocation, never a regrowth
    Scanner s(plain);
    while (!s.atEnd()) {
        const char c = s.peek();
        if (typed_text::isLetter(c)) {
            letterTokens(s, tokens);
            continue;
        }
        Token token;
        token.first = s.position();
        if (isDigit(c) || (typed_text::isDecimalMark(c) && isDigit(s.peek(1)))) {
            token.kind = TokenKind::Number;
            token.integerDigits = s.take(isDigit);
            if (typed_text::isDecimalMark(s.peek())) {
                token.hasDecimalMark = true;
                s.advance();
                token.fractionDigits = s.take(isDigit);
                token.extraMark = typed_text::isDecimalMark(s.peek()) && isDigit(s.peek(1));
            }
        } else {
            token.kind = kindOfChar(c);
            token.negative = c == '-';
            s.advance();
        }
        token.last = s.position();
        tokens.push_back(token);
    }
}

// ---------------------------------------------------------------------------------------
// Values

// One number of a position scaled to billionths: its integer digits and up to nine
// decimals. Decimals past the ninth are cut off; that never changes the rounding to a
// thousandth of a minute, because cutting off can only lower a value and never onto the
// exact half from above it.
struct Scaled {
    std::uint64_t billionths = 0;
    bool tooLarge = false;  // 10000 or more
};

constexpr std::uint64_t kBillion = 1000000000ULL;
// The minutes of a degree and the seconds of a minute, and the thousandths of a minute in a
// degree, in the unsigned arithmetic of the value.
constexpr auto kSexagesimalBase = static_cast<std::uint64_t>(kWholeMinutesPerDegree);
static_assert(kWholeMinutesPerDegree == kWholeSecondsPerMinute);
constexpr auto kUnsignedThousandthsPerDegree = static_cast<std::uint64_t>(kThousandthsOfMinutePerDegree);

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

std::string_view partName(std::size_t part) {
    static constexpr std::array<std::string_view, 3> kNames = {"degrees", "minutes", "seconds"};
    return kNames.at(part);
}

TokenKind markOfPart(std::size_t part) {
    static constexpr std::array<TokenKind, 3> kMarks = {TokenKind::DegreeMark, TokenKind::MinuteMark,
                                                        TokenKind::SecondMark};
    return kMarks.at(part);
}

// A hemisphere letter of the form, as a text of one character.
std::string_view letterText(const char& letter) { return {&letter, 1}; }

// ---------------------------------------------------------------------------------------
// The steps

// Reads the tokens of a position, one step after another; each step gives what it found to
// the later ones, or the problem that refuses the text.
class PositionReader {
   public:
    PositionReader(const PlainText& text, const std::vector<Token>& tokens, const AxisForm& form)
        : text_(text), tokens_(tokens), form_(form) {}
    PositionReader(const PositionReader&) = delete;
    PositionReader& operator=(const PositionReader&) = delete;

    Result<std::string> read() {
        using Step = Result<void> (PositionReader::*)();
        for (const Step step : {&PositionReader::checkNumbers, &PositionReader::readSignAndLetterBefore,
                                &PositionReader::readNumbers, &PositionReader::readCompactForm,
                                &PositionReader::readLetterAfter, &PositionReader::checkDecimalsInTheLastOnly,
                                &PositionReader::readHemisphere, &PositionReader::readValue}) {
            if (const Result<void> found = (this->*step)(); !found) {
                return refused(
                    joined({"\"", text_.typed(), "\": ", found.refusal().message, "; type ", form_.example}));
            }
        }
        return plainText();
    }

   private:
    // Refusals quote what was typed.
    [[nodiscard]] std::string shown(const Token& token) const {
        return quoted(text_.typedSpan(token.first, token.last));
    }
    [[nodiscard]] bool is(TokenKind kind) const { return i_ < tokens_.size() && tokens_[i_].kind == kind; }
    void skipBlanks() {
        while (is(TokenKind::Blank)) {
            ++i_;
        }
    }

    // A number somewhere, and no number with two decimal marks.
    Result<void> checkNumbers() {
        bool anyDigit = false;
        for (const Token& t : tokens_) {
            anyDigit = anyDigit || t.kind == TokenKind::Number;
            if (t.extraMark) {
                return refused(joined({shown(t), " is followed by a second decimal mark"}));
            }
        }
        if (!anyDigit) {
            return refused("no number in it");
        }
        return {};
    }

    // A sign and a hemisphere letter may stand before the numbers.
    Result<void> readSignAndLetterBefore() {
        skipBlanks();
        while (is(TokenKind::Sign) || is(TokenKind::Letter)) {
            const bool isSign = is(TokenKind::Sign);
            const Token*& slot = isSign ? sign_ : firstLetter_;
            if (slot != nullptr) {
                return refused(joined({isSign ? "two signs" : "two hemisphere letters", " before the numbers"}));
            }
            slot = &tokens_[i_];
            ++i_;
            skipBlanks();
        }
        return {};
    }

    // Then degrees, minutes and seconds, separated all alike: by colons, by the marks
    // ° ' " (or d, m, s written as words), by blanks, or by hyphens.
    Result<void> readNumbers() {
        bool wordMarked = false;  // the degrees or the minutes carry a mark written as a word
        for (;;) {
            if (!is(TokenKind::Number)) {
                const std::string what = i_ < tokens_.size() ? shown(tokens_[i_]) : "the end";
                if (count_ == 0) {
                    return refused(joined({"it does not begin with a number (found ", what, ")"}));
                }
                return refused(joined({"a number must follow the ", partName(count_ - 1)}));
            }
            if (count_ == 3) {
                return refused("a position has at most degrees, minutes and seconds");
            }
            parts_.at(count_++) = &tokens_[i_];
            ++i_;
            Separator here = Separator::None;
            // A hyphen with a number right on both sides ("42-07.173N") cannot be a sign there:
            // it separates the numbers. With a blank beside it ("42.1 -76.9") it could be the
            // sign of another number, and is not taken as a separator.
            if (i_ + 1 < tokens_.size() && tokens_[i_].kind == TokenKind::Sign && tokens_[i_].negative &&
                tokens_[i_ + 1].kind == TokenKind::Number) {
                here = Separator::Hyphen;
                ++i_;
            } else {
                // An optional mark right after the number: it must be the mark of this part.
                skipBlanks();
                bool marked = false;
                if (i_ < tokens_.size() && count_ == 3 && wordMarked && tokens_[i_].maybeSeconds) {
                    // "s" after the seconds of "42d07m10s" or "42d07'10s": the seconds mark when
                    // the hemisphere is given otherwise; a latitude's "s" could also be south, so
                    // that is asked. Without marks written as words ("42°07'10s") it is south, as
                    // ever.
                    std::size_t next = i_ + 1;
                    while (next < tokens_.size() && tokens_[next].kind == TokenKind::Blank) {
                        ++next;
                    }
                    const bool hemisphereElsewhere = sign_ != nullptr || firstLetter_ != nullptr ||
                                                     (next < tokens_.size() && tokens_[next].kind == TokenKind::Letter);
                    if (!hemisphereElsewhere && form_.negative == 'S') {
                        return refused(
                            joined({shown(tokens_[i_]),
                                    " after the seconds could mark the seconds or mean south; write sec for the "
                                    "seconds, or put N or S after it"}));
                    }
                    marked = true;
                    ++i_;
                    skipBlanks();
                } else if (i_ < tokens_.size() && isMark(tokens_[i_].kind)) {
                    if (tokens_[i_].kind != markOfPart(count_ - 1)) {
                        return refused(joined({shown(tokens_[i_]), " cannot follow the ", partName(count_ - 1)}));
                    }
                    wordMarked = wordMarked || tokens_[i_].wordMark;
                    marked = true;
                    ++i_;
                    skipBlanks();
                }
                anyMarked_ = anyMarked_ || marked;
                if (is(TokenKind::Colon)) {
                    if (marked) {
                        return refused(joined({"a colon cannot follow ", shown(tokens_[i_ - 1])}));
                    }
                    here = Separator::Colon;
                    ++i_;
                    skipBlanks();
                    if (!is(TokenKind::Number)) {
                        return refused("a number must follow the colon");
                    }
                } else if (is(TokenKind::Number)) {
                    here = marked ? Separator::Mark : Separator::Blank;
                } else {
                    break;  // the numbers end here
                }
            }
            if (style_ != Separator::None && here != style_) {
                return refused("it mixes colons, marks, blanks and hyphens between its numbers");
            }
            style_ = here;
        }
        return {};
    }

    // Degrees and minutes with no separator, as navigation files write them: two or three
    // digits of degrees, two of minutes, a decimal mark and the decimals ("4207.173N",
    // "07654.106W"). Decimal degrees never have four or five whole digits on the earth.
    Result<void> readCompactForm() {
        const Token& number = *parts_[0];
        const std::size_t wholeDigits = number.integerDigits.size();
        if (count_ != 1 || style_ != Separator::None || anyMarked_ || (wholeDigits != 4 && wholeDigits != 5) ||
            !number.hasDecimalMark || number.fractionDigits.empty()) {
            return {};
        }
        compact_[0] = number;
        compact_[0].integerDigits = number.integerDigits.substr(0, wholeDigits - 2);
        compact_[0].fractionDigits = {};
        compact_[0].hasDecimalMark = false;
        compact_[1] = number;
        compact_[1].integerDigits = number.integerDigits.substr(wholeDigits - 2);
        parts_[0] = &compact_[0];
        parts_[1] = &compact_[1];
        count_ = 2;
        compactForm_ = true;
        return {};
    }

    // A hemisphere letter may follow the numbers; nothing else may.
    Result<void> readLetterAfter() {
        if (is(TokenKind::Letter)) {
            lastLetter_ = &tokens_[i_];
            ++i_;
            skipBlanks();
        }
        if (i_ < tokens_.size()) {
            return refused(joined({quoted(text_.typedFrom(tokens_[i_].first)), " is not part of a ", form_.name}));
        }
        return {};
    }

    Result<void> checkDecimalsInTheLastOnly() {
        for (std::size_t k = 0; k + 1 < count_; ++k) {
            if (parts_.at(k)->hasDecimalMark) {
                return refused("only the last number may have decimals");
            }
        }
        return {};
    }

    // The hemisphere: from the letters and the sign, which must agree.
    Result<void> readHemisphere() {
        for (const Token* letter : {firstLetter_, lastLetter_}) {
            if (letter != nullptr && letter->letter != form_.positive && letter->letter != form_.negative) {
                return refused(joined({shown(*letter), " is ", form_.otherAxis, " hemisphere; a ", form_.name,
                                       " takes ", letterText(form_.positive), " or ", letterText(form_.negative)}));
            }
        }
        if (firstLetter_ != nullptr && lastLetter_ != nullptr && firstLetter_->letter != lastLetter_->letter) {
            return refused(joined(
                {"the hemispheres ", shown(*firstLetter_), " and ", shown(*lastLetter_), " contradict each other"}));
        }
        letter_ = firstLetter_ != nullptr ? firstLetter_ : lastLetter_;
        if (sign_ != nullptr && letter_ != nullptr && sign_->negative != (letter_->letter == form_.negative)) {
            return refused(joined(
                {"the sign ", shown(*sign_), " and the hemisphere ", shown(*letter_), " contradict each other"}));
        }
        negative_ = (sign_ != nullptr && sign_->negative) || (letter_ != nullptr && letter_->letter == form_.negative);
        return {};
    }

    // The value in units of a three-billionth of a thousandth of a minute, exactly:
    // degrees × 60000 + minutes × 1000 + seconds × 1000 / 60, each part in billionths; then to
    // the nearest thousandth of a minute, an exact half going up.
    Result<void> readValue() {
        std::array<Scaled, 3> values{};
        for (std::size_t k = 0; k < count_; ++k) {
            values.at(k) = scaled(*parts_.at(k));
        }
        if (values[0].tooLarge || values[0].billionths > form_.maxDegrees * kBillion) {
            return refused(joined({"the degrees lie beyond ", std::to_string(form_.maxDegrees)}));
        }
        for (std::size_t k = 1; k < count_; ++k) {
            if (values.at(k).tooLarge || values.at(k).billionths >= kSexagesimalBase * kBillion) {
                return refused(joined({"the ", partName(k), " must be under 60"}));
            }
        }
        const std::uint64_t units =
            values[0].billionths * 180000 + values[1].billionths * 3000 + values[2].billionths * 50;
        constexpr std::uint64_t kUnitsPerThousandth = 3 * kBillion;
        if (units >
            static_cast<std::uint64_t>(form_.maxDegrees) * kUnsignedThousandthsPerDegree * kUnitsPerThousandth) {
            return refused(joined({"the position lies beyond ", std::to_string(form_.maxDegrees), " degrees"}));
        }
        thousandths_ = (units + kUnitsPerThousandth / 2) / kUnitsPerThousandth;
        return {};
    }

    // The plain text, to the thousandth of a minute. Only a bare number of decimal degrees is
    // taken as north or east without a letter or a sign, as maps and GPS units write them.
    // Degrees and minutes (or seconds) written without their hemisphere are refused: a
    // forgotten W would put the line on the other side of the earth.
    [[nodiscard]] Result<std::string> plainText() const {
        std::string plain;
        plain.reserve(form_.degreeWidth + 8);
        appendDigits(plain, thousandths_ / kUnsignedThousandthsPerDegree, form_.degreeWidth);
        plain.push_back(':');
        appendDigits(plain, thousandths_ % kUnsignedThousandthsPerDegree / 1000, 2);
        plain.push_back('.');
        appendDigits(plain, thousandths_ % 1000, 3);
        const bool decimalDegrees = count_ == 1 && !anyMarked_ && !compactForm_;
        if (sign_ == nullptr && letter_ == nullptr && !decimalDegrees) {
            return refused(
                joined({quoted(text_.typed()), " gives no hemisphere: add ", letterText(form_.positive), " or ",
                        letterText(form_.negative), ", as in ", plain, letterText(form_.exampleLetter)}));
        }
        plain.push_back(negative_ ? form_.negative : form_.positive);
        return plain;
    }

    enum class Separator { None, Colon, Mark, Blank, Hyphen };

    const PlainText& text_;
    const std::vector<Token>& tokens_;
    const AxisForm& form_;
    std::size_t i_ = 0;  // the token the next step reads from
    // What the steps found.
    const Token* sign_ = nullptr;
    const Token* firstLetter_ = nullptr;
    const Token* lastLetter_ = nullptr;
    const Token* letter_ = nullptr;  // the first letter, else the last
    std::array<const Token*, 3> parts_{};
    std::size_t count_ = 0;
    Separator style_ = Separator::None;
    bool anyMarked_ = false;
    std::array<Token, 2> compact_{};  // the parts of the compact form
    bool compactForm_ = false;
    bool negative_ = false;
    std::uint64_t thousandths_ = 0;
};

// True when the text is already the axis's plain form of a position on the earth
// ("42:07.173N", "076:54.106W"), which the reader gives back unchanged. Most texts of a
// batch are; this check spares them the full reading.
bool isPlainPosition(std::string_view text, const AxisForm& form) {
    const std::size_t w = form.degreeWidth;
    if (text.size() != w + 8 || text[w] != ':' || text[w + 3] != '.' ||
        (text[w + 7] != form.positive && text[w + 7] != form.negative)) {
        return false;
    }
    unsigned degrees = 0;
    for (std::size_t k = 0; k < w; ++k) {
        if (!isDigit(text[k])) {
            return false;
        }
        degrees = degrees * 10 + static_cast<unsigned>(text[k] - '0');
    }
    bool zeroMinutes = true;
    for (const std::size_t k : {w + 1, w + 2, w + 4, w + 5, w + 6}) {
        if (!isDigit(text[k])) {
            return false;
        }
        zeroMinutes = zeroMinutes && text[k] == '0';
    }
    return text[w + 1] <= '5' && (degrees < form.maxDegrees || (degrees == form.maxDegrees && zeroMinutes));
}

// The typed text read as a position of the axis, or why it is refused, for a text that is not
// in the plain form already. Refusals are returned, not thrown: a batch of mistyped rows meets
// them at every row.
Result<std::string> readTypedPosition(std::string_view typed, const AxisForm& form) {
    const PlainText text(typed);
    if (text.plain().find_first_not_of(' ') == std::string_view::npos) {
        return refused(joined({"the text is empty; type ", form.example}));
    }
    thread_local std::vector<Token> tokensMemory;
    const KeptMemory keptTokens(tokensMemory);
    tokensOf(text.plain(), tokensMemory);
    return PositionReader(text, tokensMemory, form).read();
}

}  // namespace

Result<std::string> readLatitudeText(std::string_view typed) {
    return isPlainPosition(typed, kLatitude) ? std::string(typed) : readTypedPosition(typed, kLatitude);
}

Result<std::string> readLongitudeText(std::string_view typed) {
    return isPlainPosition(typed, kLongitude) ? std::string(typed) : readTypedPosition(typed, kLongitude);
}

}  // namespace vantorel
