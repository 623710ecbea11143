// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's own sine, cosine, arctangent and power give the bits of the system library's
// plain code, the build it runs on processors without FMA: so they are the GNU C Library's
// functions, built without fused multiply-adds, and every build of the engine (Linux, Windows,
// any processor) gives the same texts. CTest runs this program with GLIBC_TUNABLES set so that
// the system library takes its plain code on this processor too (see tests/CMakeLists.txt).
#include "geodesy/math_functions.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

namespace {

// The system library's functions through pointers, so that the compiler neither folds a call
// nor rewrites one into another (pow(x, 2) into x * x, a sine and cosine into one sincos).
double (*volatile systemSin)(double) = &::sin;
double (*volatile systemCos)(double) = &::cos;
double (*volatile systemAtan)(double) = &::atan;
double (*volatile systemPow)(double, double) = &::pow;

// Named in every failure: without the tunable, the system library on a processor with FMA
// runs its fused build, which differs from the plain one in the last bit now and then.
const char* tunables() {
    const char* value = std::getenv("GLIBC_TUNABLES");
    return value != nullptr ? value : "(not set)";
}

bool sameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) || (std::isnan(a) && std::isnan(b));
}

// Arguments the engine meets (angles of a few radians, cosines and their squares in [-1, 1],
// tiny differences) and arguments it never meets (any bit pattern), plus the edges.
std::vector<double> arguments() {
    std::vector<double> xs = {0.0,
                              -0.0,
                              1.0,
                              -1.0,
                              0.5,
                              3.14159265358979,
                              3.14159265358979 / 2.0,
                              1e-300,
                              -1e-300,
                              1e22,
                              1e300,
                              std::numeric_limits<double>::denorm_min(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};
    std::mt19937_64 random(20261216);
    std::uniform_real_distribution<double> angle(-7.0, 7.0);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_real_distribution<double> small(-1e-4, 1e-4);
    for (int i = 0; i < 150000; ++i) {
        xs.push_back(angle(random));
        xs.push_back(unit(random));
        xs.push_back(small(random));
        xs.push_back(std::bit_cast<double>(random()));
    }
    return xs;
}

TEST(MathFunctions, GiveTheSystemLibrarysBits) {
    const std::vector<double> xs = arguments();
    struct Function {
        const char* name;
        double (*ours)(double);
        double (*system)(double);
    };
    const Function functions[] = {
        {"sin", [](double x) { return vantorel::math::sin(x); }, [](double x) { return systemSin(x); }},
        {"cos", [](double x) { return vantorel::math::cos(x); }, [](double x) { return systemCos(x); }},
        {"atan", [](double x) { return vantorel::math::atan(x); }, [](double x) { return systemAtan(x); }},
        {"square root as the power 0.5", [](double x) { return vantorel::math::squareRoot(x); },
         [](double x) { return systemPow(x, 0.5); }},
    };
    for (const Function& f : functions) {
        int differ = 0;
        double first = 0.0;
        for (double x : xs) {
            if (!sameBits(f.ours(x), f.system(x)) && differ++ == 0) {
                first = x;
            }
        }
        EXPECT_EQ(differ, 0) << f.name << " differs from the system library's for " << differ << " of " << xs.size()
                             << " arguments, first at " << first << " (GLIBC_TUNABLES " << tunables() << ")";
    }
}

TEST(MathFunctions, PowerGivesTheSystemLibrarysBitsForAnyExponent) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> base(0.0, 100.0);
    std::uniform_real_distribution<double> exponent(-20.0, 20.0);
    int differ = 0;
    for (int i = 0; i < 200000; ++i) {
        const double x = base(random);
        const double y = exponent(random);
        differ += sameBits(vantorel_pow(x, y), systemPow(x, y)) ? 0 : 1;
    }
    EXPECT_EQ(differ, 0) << "(GLIBC_TUNABLES " << tunables() << ")";
}

// A square is the correctly rounded product, as the optimised builds have always computed
// pow(x, 2): the power function itself is off by the last bit for some arguments.
TEST(MathFunctions, SquareIsTheProductWithItself) {
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int i = 0; i < 1000; ++i) {
        const double x = unit(random);
        EXPECT_TRUE(sameBits(vantorel::math::square(x), x * x)) << x;
    }
}

}  // namespace
