// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_reader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <utility>

#include "core/joined.h"
#include "core/utf8.h"

namespace vantorel::batch {

// The bytes taken from the input while looking for a byte order mark that turned out broken,
// then the rest of the input. The input is a pipe as often as a file: bytes taken from it
// cannot be put back, so they are handed out again from here.
class BatchReader::Prefixed : public std::streambuf {
   public:
    Prefixed(std::string taken, std::streambuf& rest) : taken_(std::move(taken)), rest_(rest) {
        setg(taken_.data(), taken_.data(), taken_.data() + taken_.size());
    }

   protected:
    int_type underflow() override {
        if (gptr() != egptr()) {
            return traits_type::to_int_type(*gptr());
        }
        // As much as the rest holds already, and at least one byte (waiting for it if need be).
        const std::streamsize held = rest_.in_avail();
        const std::streamsize wanted = std::clamp<std::streamsize>(held, 1, std::ssize(buffer_));
        const std::streamsize got = rest_.sgetn(buffer_.data(), wanted);
        if (got <= 0) {
            return traits_type::eof();
        }
        setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
        return traits_type::to_int_type(*gptr());
    }

   private:
    std::string taken_;
    std::streambuf& rest_;
    std::array<char, 1 << 16> buffer_{};
};

// `in` read on from after a whole byte order mark, or, after the first bytes of a broken one,
// a stream that gives those bytes first.
BatchReader::BatchReader(std::istream& in)
    : reader_([&]() -> std::istream& {
          std::streambuf* sb = in.rdbuf();
          if (sb == nullptr || !in.good()) {
              return in;
          }
          std::string taken;
          while (taken.size() < kByteOrderMark.size() &&
                 sb->sgetc() == static_cast<unsigned char>(kByteOrderMark[taken.size()])) {
              taken.push_back(static_cast<char>(sb->sbumpc()));
          }
          if (taken.empty() || taken == kByteOrderMark) {
              return in;
          }
          prefixed_ = std::make_unique<Prefixed>(std::move(taken), *sb);
          prefixedStream_ = std::make_unique<std::istream>(prefixed_.get());
          return *prefixedStream_;
      }()) {}

BatchReader::~BatchReader() = default;

Result<std::size_t> BatchReader::readHeader(const BatchColumns& columns) {
    const auto refusal = [&](std::string_view fault) {
        return refused(joined({"the first row must be ", columns.rule, "; ", fault}));
    };
    std::vector<std::string> fields;
    const Result<csv::Record> read = reader_.next(fields);
    if (csv::atEnd(read)) {
        return refusal("the input is empty");
    }
    if (!read) {
        return refusal(read.refusal().message);
    }
    const std::size_t count = columns.columns.size();
    const bool optional = !columns.optionalColumn.empty();
    if (fields.size() != count && !(optional && fields.size() == count + 1)) {
        return refusal(joined({"it has ", std::to_string(fields.size()), fields.size() == 1 ? " field" : " fields"}));
    }
    const auto sameName = [](std::string_view field, std::string_view name) {
        return std::equal(field.begin(), field.end(), name.begin(), name.end(),
                          [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b; });
    };
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string_view wanted = i < count ? columns.columns[i] : columns.optionalColumn;
        if (!sameName(fields[i], wanted)) {
            constexpr std::size_t kShown = 40;
            const std::string_view field = fields[i];
            return refusal(joined({"field ", std::to_string(i + 1), " is \"", field.substr(0, kShown),
                                   field.size() > kShown ? "..." : "", "\", not ", wanted}));
        }
    }
    return fields.size();
}

Result<void> checkRowShape(const std::vector<std::string>& fields, std::size_t count, std::string_view header) {
    if (fields.size() == 1 && fields.front().empty()) {
        return refused(joined({"The row is empty; a row needs ", std::to_string(count), " fields: ", header, "."}));
    }
    if (fields.size() != count) {
        return refused(joined({"The row has ", std::to_string(fields.size()), " fields; a row needs ",
                               std::to_string(count), ": ", header, "."}));
    }
    return {};
}

Result<BatchInput> BatchInput::open(const std::string& path) {
    BatchInput input;
    if (path == "-") {
        input.stream_ = &std::cin;
        input.source_ = "standard input";
        return input;
    }
    const auto cannot = [&](std::string_view why) {
        return refused(joined({"cannot read the batch file \"", path, "\": ", why}));
    };
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        return cannot("it is a folder");
    }
    input.file_ = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!*input.file_) {
        return cannot(std::strerror(errno));
    }
    input.stream_ = input.file_.get();
    input.source_ = path;
    return input;
}

}  // namespace vantorel::batch
