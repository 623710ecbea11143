// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/digits.h"

// The characters of a typed text, for the readers of typed/typed_text.h: each character
// typed is put into its plain form first, from one table (typed_chars.cpp), and the readers
// read only the plain text. What a refusal quotes is taken from the typed text, through the map
// from the plain characters back to the characters typed.
namespace vantorel::typed_text {

// The plain form of every character is one byte: the ASCII character it stands for (all blanks
// are " ", every minute mark "'", every minus sign and dash "-", ...), or one of these codes.
// A typed control character is other, so the codes below stand for nothing else.
inline constexpr char kDegreeSign = '\x01';  // a degree sign, which ASCII lacks
inline constexpr char kOtherChar = '\x1A';   // any character that none of the readers reads
inline constexpr char kEnd = '\0';           // what a scanner sees past the end of the text

constexpr bool isBlank(char c) { return c == ' '; }
constexpr bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool isSign(char c) { return c == '+' || c == '-'; }
constexpr bool isDecimalMark(char c) { return c == '.' || c == ','; }
constexpr char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The typed text in plain characters, one byte for each character typed, but one for two minute
// marks in a row, which stand for a seconds mark ("''" is '"'). The plain text is kept in the
// thread's own memory until the object goes, and given back then if a long text grew it; a
// thread reads one text at a time.
class PlainText {
   public:
    explicit PlainText(std::string_view typed);
    ~PlainText();
    PlainText(const PlainText&) = delete;
    PlainText& operator=(const PlainText&) = delete;

    [[nodiscard]] std::string_view plain() const { return plain_; }
    [[nodiscard]] std::string_view typed() const { return typed_; }

    // The characters typed for the plain characters from `first` up to `last` (not included).
    [[nodiscard]] std::string_view typedSpan(std::size_t first, std::size_t last) const {
        const std::size_t begin = typedOffset(first);
        return typed_.substr(begin, typedOffset(last) - begin);
    }
    // The characters typed from the plain character `first` to the end.
    [[nodiscard]] std::string_view typedFrom(std::size_t first) const { return typed_.substr(typedOffset(first)); }

   private:
    [[nodiscard]] std::size_t typedOffset(std::size_t plainIndex) const {
        return origin_ == nullptr ? plainIndex : origin_[plainIndex];
    }

    std::string_view typed_;
    std::string_view plain_;
    // The byte of `typed_` where each plain character's characters begin, and typed_.size()
    // after the last; nullptr when every character typed is its own plain character.
    const std::size_t* origin_ = nullptr;
};

// The one scanner the readers read a plain text with: a position in it, and what lies there.
class Scanner {
   public:
    explicit Scanner(std::string_view plain) : text_(plain) {}

    [[nodiscard]] bool atEnd() const { return pos_ >= text_.size(); }
    [[nodiscard]] std::size_t position() const { return pos_; }
    // The plain character `ahead` places on, kEnd past the end.
    [[nodiscard]] char peek(std::size_t ahead = 0) const {
        return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : kEnd;
    }
    void advance(std::size_t count = 1) { pos_ += count; }

    // The run of characters from here that `test` holds for, stepped over.
    template <typename Test>
    std::string_view take(Test test) {
        const std::size_t first = pos_;
        while (pos_ < text_.size() && test(text_[pos_])) {
            ++pos_;
        }
        return text_.substr(first, pos_ - first);
    }
    void skipBlanks() { take(isBlank); }

   private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// Memory a reader keeps in its thread from text to text, so that reading a text allocates
// nothing in a batch; given back when the reading ends if a long text grew it, so that one
// long field does not hold it for the rest of a batch.
template <typename Container>
class KeptMemory {
   public:
    explicit KeptMemory(Container& kept) : kept_(kept) {}
    KeptMemory(const KeptMemory&) = delete;
    KeptMemory& operator=(const KeptMemory&) = delete;
    ~KeptMemory() {
        constexpr std::size_t kMostKept = 256;
        if (kept_.capacity() > kMostKept) {
            Container().swap(kept_);
        }
    }

   private:
    Container& kept_;
};

}  // namespace vantorel::typed_text
