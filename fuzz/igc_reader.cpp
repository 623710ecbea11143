// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the flight-log reader on arbitrary bytes.
//
// - It ends with a log or a refusal, never a crash, and a refusal says why.
// - The bytes handed over 1 to 64 at a time give the same fixes, left-out lines and notes as
//   the bytes held at once: where a chunk ends never changes what is read.
// - Every fix lies on the earth (latitude within 90 degrees, longitude within 180), and the
//   fixes come in time order except right after a clock reset, which is flagged.
// - What is kept about left-out lines stays bounded: at most kMaxListedSkips listed.

#include "flight/igc_reader.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"

namespace {

using vantorel::flight::Fix;

struct Collect : vantorel::flight::FixSink {
    std::vector<Fix> fixes;
    void fix(const Fix& f) override { fixes.push_back(f); }
};

bool sameFix(const Fix& a, const Fix& b) {
    return a.time == b.time && a.latDeg == b.latDeg && a.lonDeg == b.lonDeg && a.valid == b.valid &&
           a.pressureAltM == b.pressureAltM && a.gnssAltM == b.gnssAltM && a.line == b.line &&
           a.afterClockReset == b.afterClockReset;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Collect whole;
    vantorel::flight::IgcReader reader(whole);
    reader.feed(bytes);
    const vantorel::Result<void> done = reader.finish();

    Collect trickled;
    vantorel::flight::IgcReader pieces(trickled);
    const std::size_t step = 1 + size % 64;
    for (std::size_t at = 0; at < size; at += step) {
        if (!pieces.feed(bytes.substr(at, step))) {
            break;
        }
    }
    const vantorel::Result<void> piecesDone = pieces.finish();
    FUZZ_CHECK(done.ok() == piecesDone.ok(), bytes);
    if (!done.ok()) {
        FUZZ_CHECK(!done.refusal().message.empty(), bytes);
        FUZZ_CHECK(done.refusal().message == piecesDone.refusal().message, bytes);
        return 0;
    }
    FUZZ_CHECK(whole.fixes.size() == trickled.fixes.size() && whole.fixes.size() == reader.fixes(), bytes);
    FUZZ_CHECK(!whole.fixes.empty(), bytes);
    for (std::size_t i = 0; i < whole.fixes.size(); ++i) {
        const Fix& f = whole.fixes[i];
        FUZZ_CHECK(sameFix(f, trickled.fixes[i]), bytes);
        FUZZ_CHECK(std::abs(f.latDeg) <= 90.0 && std::abs(f.lonDeg) <= 180.0, bytes);
        FUZZ_CHECK(i == 0 || f.afterClockReset || f.time > whole.fixes[i - 1].time, bytes);
    }
    FUZZ_CHECK(reader.skippedCount() == pieces.skippedCount(), bytes);
    FUZZ_CHECK(reader.skipped().size() <= vantorel::flight::kMaxListedSkips, bytes);
    FUZZ_CHECK(reader.skipped().size() <= reader.skippedCount(), bytes);
    for (std::size_t i = 0; i < reader.skipped().size(); ++i) {
        FUZZ_CHECK(reader.skipped()[i].line == pieces.skipped()[i].line, bytes);
        FUZZ_CHECK(reader.skipped()[i].reason == pieces.skipped()[i].reason, bytes);
    }
    FUZZ_CHECK(reader.notes() == pieces.notes(), bytes);
    return 0;
}
