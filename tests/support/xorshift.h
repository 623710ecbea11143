// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The tests' random numbers: xorshift64 from a fixed seed, so that every run draws the same
// values and a failure names a value that fails again.

#include <cstdint>

namespace vantorel::test_support {

class Xorshift64 {
   public:
    explicit Xorshift64(std::uint64_t seed) : state_(seed) {}

    std::uint64_t operator()() {
        state_ ^= state_ << 13U;
        state_ ^= state_ >> 7U;
        state_ ^= state_ << 17U;
        return state_;
    }

   private:
    std::uint64_t state_;
};

}  // namespace vantorel::test_support
