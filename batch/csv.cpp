// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/csv.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace vantorel::csv {

namespace {

constexpr int kEnd = std::char_traits<char>::eof();

// Collects the fields of one record, keeping at most kMaxRecordBytes of text. The strings
// that `fields` held before are emptied and filled again, so that their memory is reused
// from record to record; finish() drops those the record did not fill.
class RecordBuilder {
   public:
    explicit RecordBuilder(std::vector<std::string>& fields) : fields_(fields) { nextField(); }

    void keep(int c) {
        if (kept_ < kMaxRecordBytes) {
            field_->push_back(static_cast<char>(c));
            ++kept_;
        } else {
            overflow_ = true;
        }
    }
    void keep(std::string_view run) {
        if (run.empty()) {
            return;
        }
        const std::size_t room = kMaxRecordBytes - kept_;
        if (run.size() > room) {
            overflow_ = true;
            run = run.substr(0, room);
        }
        field_->append(run);
        kept_ += run.size();
    }
    void nextField() {
        if (used_ < fields_.size()) {
            field_ = &fields_[used_];
            field_->clear();
        } else {
            field_ = &fields_.emplace_back();
        }
        ++used_;
    }
    // Drops what was kept and starts again at the first field.
    void restart() {
        used_ = 0;
        kept_ = 0;
        overflow_ = false;
        nextField();
    }
    void finish() { fields_.resize(used_); }
    [[nodiscard]] std::size_t fieldNumber() const { return used_; }
    [[nodiscard]] bool overflow() const { return overflow_; }

   private:
    std::vector<std::string>& fields_;
    std::string* field_ = nullptr;  // the field being filled: the last of the first `used_`
    std::size_t used_ = 0;
    std::size_t kept_ = 0;
    bool overflow_ = false;
};

// Runs of plain text are taken from the characters the stream buffer already holds, all at
// once: a record is mostly such runs, and copying them character by character through the
// stream's interface costs more than everything else the reader does. Only what the buffer
// holds is looked at, so reading never waits for input the record does not need.
class HeldText : public std::streambuf {
   public:
    // The characters `sb` holds that have not been read yet (none when it holds none).
    static std::string_view of(std::streambuf& sb) {
        const char* next = (sb.*&HeldText::gptr)();
        const char* end = (sb.*&HeldText::egptr)();
        constexpr auto kMostAtOnce = static_cast<std::size_t>(std::numeric_limits<int>::max());
        return {next, std::min(static_cast<std::size_t>(end - next), kMostAtOnce)};
    }
    // Consumes `count` of them (at most as many as of() gave).
    static void skip(std::streambuf& sb, std::size_t count) { (sb.*&HeldText::gbump)(static_cast<int>(count)); }
};

// Takes from `sb` the run of held characters, up to 64 of them, before the first comma, CR
// or LF (a field's end, a record's end, or a CR that may be text), and returns it. The three
// are searched for with memchr, each only as far as the one before was found: each
// character is looked at three times at most, and never by a loop of this program's own.
std::string_view takeRun(std::streambuf& sb) {
    constexpr std::size_t kWindow = 64;
    const std::string_view held = HeldText::of(sb).substr(0, kWindow);
    if (held.empty()) {
        return {};
    }
    std::size_t length = held.size();
    const auto stopAt = [&](char c) {
        if (const void* found = std::memchr(held.data(), c, length)) {
            length = static_cast<std::size_t>(static_cast<const char*>(found) - held.data());
        }
    };
    stopAt(',');
    stopAt('\n');
    stopAt('\r');
    HeldText::skip(sb, length);
    return held.substr(0, length);
}

// The LFs in `text` (quoted text, where they are text but still count as lines).
std::size_t lineBreaksIn(std::string_view text) {
    std::size_t count = 0;
    const char* const end = text.data() + text.size();
    for (const char* p = text.data();
         (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) != nullptr; ++p) {
        ++count;
    }
    return count;
}

// Takes from `sb` the run of held characters before the next quote, adding the line breaks
// in it to `breaks`, and returns it. Quoted text runs on to a quote, and is often long (a
// message), so the quote is searched for at once.
std::string_view takeQuotedRun(std::streambuf& sb, std::size_t& breaks) {
    const std::string_view held = HeldText::of(sb);
    if (held.empty()) {
        return {};
    }
    const auto* quote = static_cast<const char*>(std::memchr(held.data(), '"', held.size()));
    const std::string_view run =
        held.substr(0, quote == nullptr ? held.size() : static_cast<std::size_t>(quote - held.data()));
    breaks += lineBreaksIn(run);
    HeldText::skip(sb, run.size());
    return run;
}

// Reads a record straight from the held text when the buffer holds all of it, up to the line
// break that ends it: its fields are found with memchr and kept a run at a time, not read
// through the stream. Most records are held whole, and reading them so costs a fraction of
// reading them through the stream. Returns false, having consumed nothing and with `record`
// started again, for a record the buffer does not hold whole, one longer than
// kMaxRecordBytes, and a malformed one: the stream reader reads those.
bool takeHeldRecord(std::streambuf& sb, RecordBuilder& record, std::size_t& breaks) {
    const std::string_view held = HeldText::of(sb);
    const char* const begin = held.data();
    const char* const end = begin + held.size();
    const auto find = [end](const char* from, char c) {
        return static_cast<const char*>(std::memchr(from, c, static_cast<std::size_t>(end - from)));
    };
    const auto tooLong = [begin](const char* upTo) { return static_cast<std::size_t>(upTo - begin) > kMaxRecordBytes; };
    const auto giveUp = [&record] {
        record.restart();
        return false;
    };
    const auto take = [&](const char* next, std::size_t quotedBreaks) {
        HeldText::skip(sb, static_cast<std::size_t>(next - begin));
        breaks = quotedBreaks + 1;
        return true;
    };
    std::size_t quotedBreaks = 0;
    const char* lf = nullptr;  // the first LF at or after the field, once searched for
    for (const char* p = begin;;) {
        if (p != end && *p == '"') {
            const char* from = p + 1;
            for (;;) {
                const char* const quote = find(from, '"');
                if (quote == nullptr || quote + 1 == end || tooLong(quote)) {
                    return giveUp();
                }
                const std::string_view text(from, static_cast<std::size_t>(quote - from));
                quotedBreaks += lineBreaksIn(text);
                record.keep(text);
                if (quote[1] != '"') {
                    p = quote + 1;
                    break;
                }
                record.keep('"');
                from = quote + 2;
            }
            // After the closing quote, which is not the last character held.
            if (*p == ',') {
                record.nextField();
                ++p;
                continue;
            }
            if (*p == '\n') {
                return take(p + 1, quotedBreaks);
            }
            if (*p == '\r' && p + 1 != end && p[1] == '\n') {
                return take(p + 2, quotedBreaks);
            }
            return giveUp();  // text after the closing quote, or a CR at the end of what is held
        }
        // A plain field runs to a comma or to the LF, less a CR just before the LF; any other
        // CR, and any quote, is text.
        if (lf == nullptr || lf < p) {
            lf = find(p, '\n');
            if (lf == nullptr) {
                return giveUp();
            }
        }
        if (tooLong(lf)) {
            return giveUp();
        }
        const auto* const comma = static_cast<const char*>(std::memchr(p, ',', static_cast<std::size_t>(lf - p)));
        if (comma != nullptr) {
            record.keep(std::string_view(p, static_cast<std::size_t>(comma - p)));
            record.nextField();
            p = comma + 1;
            continue;
        }
        const char* const fieldEnd = lf != p && lf[-1] == '\r' ? lf - 1 : lf;
        record.keep(std::string_view(p, static_cast<std::size_t>(fieldEnd - p)));
        return take(lf + 1, quotedBreaks);
    }
}

// After a CR: true (and the LF consumed) when it is the CR of a CR LF line break.
bool takeLfAfterCr(std::streambuf& sb) {
    if (sb.sgetc() == '\n') {
        sb.sbumpc();
        return true;
    }
    return false;
}

}  // namespace

Result<Record> readRecord(std::istream& in, std::vector<std::string>& fields, std::size_t* lineBreaks) {
    std::string error;
    std::streambuf* sb = in.rdbuf();
    if (sb == nullptr || !in.good()) {
        fields.clear();
        return Record::End;
    }
    if (sb->sgetc() == kEnd) {
        in.setstate(std::ios::eofbit);
        fields.clear();
        return Record::End;
    }
    std::size_t breaks = 0;
    RecordBuilder record(fields);
    bool more = true;  // another field follows
    if (takeHeldRecord(*sb, record, breaks)) {
        more = false;
    }
    while (more) {
        int c = kEnd;
        if (sb->sgetc() == '"') {
            sb->sbumpc();
            for (;;) {
                record.keep(takeQuotedRun(*sb, breaks));
                c = sb->sbumpc();
                if (c == kEnd) {
                    error = "Field " + std::to_string(record.fieldNumber()) +
                            ": the quoted text is not closed before the end of the input.";
                    more = false;
                    break;
                }
                if (c == '"') {
                    if (sb->sgetc() != '"') {
                        break;
                    }
                    sb->sbumpc();
                } else if (c == '\n') {
                    ++breaks;
                }
                record.keep(c);
            }
            if (!more) {
                break;
            }
            c = sb->sbumpc();
            if (c == ',') {
                record.nextField();
                continue;
            }
            if (c == '\n') {
                ++breaks;
                break;
            }
            if (c == kEnd || (c == '\r' && takeLfAfterCr(*sb))) {
                breaks += c == '\r' ? 1 : 0;
                break;
            }
            error = "Field " + std::to_string(record.fieldNumber()) +
                    ": text follows the closing quote (a quote inside a quoted field is written twice).";
            while (c != '\n' && c != kEnd) {
                c = sb->sbumpc();
            }
            breaks += c == '\n' ? 1 : 0;
            break;
        }
        // A plain field: the held runs of text, and between them the characters the buffer
        // did not hold yet, or a CR that is text.
        for (;;) {
            record.keep(takeRun(*sb));
            c = sb->sbumpc();
            if (c == ',') {
                record.nextField();
                break;
            }
            if (c == '\n' || c == kEnd || (c == '\r' && takeLfAfterCr(*sb))) {
                breaks += c == kEnd ? 0 : 1;
                more = false;
                break;
            }
            record.keep(c);
        }
    }
    record.finish();
    if (sb->sgetc() == kEnd) {
        in.setstate(std::ios::eofbit);
    }
    if (error.empty() && record.overflow()) {
        error = "The row holds more than " + std::to_string(kMaxRecordBytes) + " bytes of text.";
    }
    if (lineBreaks != nullptr) {
        *lineBreaks += breaks;
    }
    if (!error.empty()) {
        return refused(std::move(error));
    }
    return Record::Read;
}

Result<Record> Reader::next(std::vector<std::string>& fields) {
    recordLine_ = lineBreaks_ + 1;
    return readRecord(in_, fields, &lineBreaks_);
}

void appendField(std::string& out, std::string_view field) {
    // Each of the four is searched for through the whole field at once (find_first_of
    // would search the four for every character).
    const auto holds = [&](char c) { return std::memchr(field.data(), c, field.size()) != nullptr; };
    if (field.empty() || !(holds(',') || holds('"') || holds('\r') || holds('\n'))) {
        out.append(field);
        return;
    }
    out.push_back('"');
    // The text up to and including each quote, then the quote again; then the rest.
    std::size_t from = 0;
    for (std::size_t quote = field.find('"'); quote != std::string_view::npos; quote = field.find('"', from)) {
        out.append(field.substr(from, quote + 1 - from));
        out.push_back('"');
        from = quote + 1;
    }
    out.append(field.substr(from));
    out.push_back('"');
}

void appendRecord(std::string& out, const std::vector<std::string_view>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i != 0) {
            out.push_back(',');
        }
        appendField(out, fields[i]);
    }
    out.push_back('\n');
}

}  // namespace vantorel::csv
