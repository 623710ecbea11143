// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/csv.h"

namespace vantorel::csv {

namespace {

// Reads and writes CSV records. readRecord takes bytes straight from the stream's buffer and hands
// them to a RecordBuilder, which fills the caller's strings; Reader::next wraps it and carries the
// count of line breaks from call to call. A malformed record still returns true, with `error` set,
// and reading can go on after it; false means that there is no further record. appendField and
// appendRecord do the reverse, quoting only the fields that need it.
constexpr int kEnd = std::char_traits<char>::eof();

// Collects the fields of one record, keeping at most kMaxRecordBytes of text. The strings
// that `fields` held before are emptied and filled again, so that their memory is reused
// from record to record; finish() drops those the record did not fill.
class RecordBuilder {
public:
    // Opens the first field at once, so used_ is at least 1 and keep() has a string to add to.
    explicit RecordBuilder(std::vector<std::string>& fields) : fields_(fields) { nextField(); }

    // The limit covers the text of all fields together. Bytes beyond it are dropped but still
    // read, so the next record starts in the right place.
    void keep(int c) {
        if (kept_ < kMaxRecordBytes) {
            fields_[used_ - 1].push_back(static_cast<char>(c));
            ++kept_;
        } else {
            overflow_ = true;
        }
    }
    void nextField() {
        if (used_ < fields_.size()) {
            fields_[used_].clear();
        } else {
            fields_.emplace_back();
        }
        ++used_;
    }
    void finish() { fields_.resize(used_); }
    [[nodiscard]] std::size_t fieldNumber() const { return used_; }
    [[nodiscard]] bool overflow() const { return overflow_; }

private:
    std::vector<std::string>& fields_;
    std::size_t used_ = 0;
    std::size_t kept_ = 0;
    bool overflow_ = false;
};

// After a CR: true (and the LF consumed) when it is the CR of a CR LF line break.
bool takeLfAfterCr(std::streambuf& sb) {
    // Only looks at the next byte: after a lone CR it stays unread for the caller.
    if (sb.sgetc() == '\n') {
        sb.sbumpc();
        return true;
    }
    return false;
}

}  // namespace

bool readRecord(std::istream& in, std::vector<std::string>& fields, std::string& error, std::size_t* lineBreaks) {
    error.clear();
    std::streambuf* sb = in.rdbuf();
    if (sb == nullptr || !in.good()) {
        fields.clear();
        return false;
    }
    // A line break at the end of the input starts no further record: "a,b\n" holds one.
    if (sb->sgetc() == kEnd) {
        // Reading through the buffer does not touch the stream's state, so the end has to be
        // marked by hand.
        in.setstate(std::ios::eofbit);
        fields.clear();
        return false;
    }
    std::size_t breaks = 0;
    RecordBuilder record(fields);
    bool more = true;  // another field follows
    while (more) {
        int c = sb->sbumpc();
        // A quote is special only as the first byte of a field; in ab"c it is plain text.
        if (c == '"') {
            for (;;) {
                c = sb->sbumpc();
                if (c == kEnd) {
                    error = "field " + std::to_string(record.fieldNumber()) +
                            ": the quoted text is not closed before the end of the input";
                    more = false;
                    break;
                }
                if (c == '"') {
                    // A quote followed by another stands for one: the second is consumed and the
                    // first kept, so "a""b" gives a"b. Otherwise it closes the field.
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
                // c still holds the CR after a matched CR LF, which counts as one break; the end
                // of the input counts as none.
                breaks += c == '\r' ? 1 : 0;
                break;
            }
            error = "field " + std::to_string(record.fieldNumber()) +
                    ": text follows the closing quote (a quote inside a quoted field is written twice)";
            // Drops the rest of the line, so that the next record starts on a new one.
            while (c != '\n' && c != kEnd) {
                c = sb->sbumpc();
            }
            breaks += c == '\n' ? 1 : 0;
            break;
        }
        for (;;) {
            // `more` stays true, so a field follows even at the end of the input: "a," gives two,
            // the second empty.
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
            c = sb->sbumpc();
        }
    }
    record.finish();
    if (sb->sgetc() == kEnd) {
        in.setstate(std::ios::eofbit);
    }
    // An earlier syntax error is kept in preference to this one.
    if (error.empty() && record.overflow()) {
        error = "the row holds more than " + std::to_string(kMaxRecordBytes) + " bytes of text";
    }
    if (lineBreaks != nullptr) {
        *lineBreaks += breaks;
    }
    return true;
}

bool Reader::next(std::vector<std::string>& fields, std::string& error) {
    recordLine_ = lineBreaks_ + 1;
    return readRecord(in_, fields, error, &lineBreaks_);
}

void appendField(std::string& out, std::string_view field) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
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

// A single empty field is written as a bare line break, which readRecord gives back as one empty
// field.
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
