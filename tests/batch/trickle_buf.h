// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <streambuf>
#include <string_view>

namespace vantorel::testing {

// A stream buffer over bytes that stay where they are (they must outlive it), handing them
// out `step` at a time, as a file or a pipe may: a record, a CR LF or a doubled quote can then
// be split between two refills, and the CSV reader takes its way for records the buffer does
// not hold whole.
class TrickleBuf : public std::streambuf {
   public:
    TrickleBuf() = default;
    TrickleBuf(std::string_view bytes, std::size_t step) { view(bytes, step); }

    // Starts again over `bytes`, from their start.
    void view(std::string_view bytes, std::size_t step) {
        bytes_ = bytes;
        step_ = std::max<std::size_t>(step, 1);
        next_ = 0;
        setg(nullptr, nullptr, nullptr);
    }

   protected:
    int_type underflow() override {
        if (next_ == bytes_.size()) {
            return traits_type::eof();
        }
        char* const begin = const_cast<char*>(bytes_.data()) + next_;  // only read, never written
        next_ = std::min(bytes_.size(), next_ + step_);
        setg(begin, begin, const_cast<char*>(bytes_.data()) + next_);
        return traits_type::to_int_type(*begin);
    }

   private:
    std::string_view bytes_;
    std::size_t step_ = 1;
    std::size_t next_ = 0;
};

}  // namespace vantorel::testing
