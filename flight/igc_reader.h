// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The flight recorder's log (an IGC file), read as it streams in: its header (date, pilot,
// glider, declared task) and its fixes in time order. Standard library only; a log of any
// size is read in bounded memory: the reader holds one line and at most ten minutes of fixes
// whose clock stepped back.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace vantorel::flight {

inline constexpr std::int64_t kSecondsPerHour = 3600;
inline constexpr std::int64_t kSecondsPerClockMinute = 60;
inline constexpr std::int64_t kSecondsPerDay = 24 * kSecondsPerHour;

// Seconds after 00:00 of a clock reading.
constexpr std::int64_t secondsOfDay(std::int64_t hours, std::int64_t minutes, std::int64_t seconds) {
    return hours * kSecondsPerHour + minutes * kSecondsPerClockMinute + seconds;
}

// A calendar date.
struct LogDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

// Days from 1970-01-01 to `date` (proleptic Gregorian calendar).
std::int64_t daysSinceEpoch(const LogDate& date);
LogDate dateOfDays(std::int64_t days);
std::string dateText(const LogDate& date);  // "2026-12-18"

// One B record read as a fix.
struct Fix {
    std::int64_t time = 0;        // seconds after 00:00 UTC of the log's date (day * 86400 + time of day)
    double latDeg = 0.0;          // north positive
    double lonDeg = 0.0;          // east positive
    bool valid = false;           // 'A': a 3-D fix; 'V' fixes are kept but judge nothing
    int pressureAltM = 0;         // standard atmosphere (1013.25 hPa), as recorded
    std::optional<int> gnssAltM;  // none where the recorder wrote 00000
    std::size_t line = 0;         // 1-based line number
    // The recorder's clock was reset before this fix: no crossing is looked for between
    // this fix and the one before it.
    bool afterClockReset = false;
};

// A point of the declared task (C record).
struct TaskPoint {
    double latDeg = 0.0;
    double lonDeg = 0.0;
    std::string name;  // UTF-8
};

// What the H and C records say. Texts are UTF-8 (Latin-1 headers are converted).
struct LogHeader {
    std::optional<LogDate> date;  // the first HFDTE
    std::string pilot;
    std::string gliderType;
    std::string gliderId;
    std::string competitionId;
    // The declared task without take-off and landing: start, turn points, finish. Points
    // written as 0000000N00000000E (left out) are not in it.
    std::vector<TaskPoint> task;
};

// A line, or a fix, left out of the log, and why.
struct SkippedLine {
    std::size_t line = 0;
    std::string reason;
};

// Receives the fixes of a log in the order the reader keeps them.
class FixSink {
   public:
    virtual ~FixSink() = default;
    virtual void fix(const Fix& fix) = 0;
};

// At most this many left-out lines are listed; the rest are counted.
inline constexpr std::size_t kMaxListedSkips = 1000;
// At most this many notes of the clock are kept; the rest are counted in one more.
inline constexpr std::size_t kMaxNotes = 100;
// A line longer than this is no line of a flight log: the file is refused.
inline constexpr std::size_t kMaxLineLength = 4096;

class IgcReader {
   public:
    explicit IgcReader(FixSink& sink) : sink_(sink) {}

    // The next bytes of the file, in any pieces. False once the file is refused: then the
    // rest need not be fed.
    bool feed(std::string_view bytes);
    // After the last byte: the file read, or why it is no flight log ("the file is empty;
    // give ..."), for the caller to name the file before it.
    Result<void> finish();

    [[nodiscard]] const LogHeader& header() const { return header_; }
    [[nodiscard]] std::size_t fixes() const { return fixes_; }
    [[nodiscard]] const std::vector<SkippedLine>& skipped() const { return skipped_; }
    [[nodiscard]] std::size_t skippedCount() const { return skippedCount_; }
    // What a scorer should know of the log's clock: midnight passed, the clock reset.
    [[nodiscard]] const std::vector<std::string>& notes() const { return notes_; }

   private:
    struct Held {
        Fix fix;
        std::string reason;
    };

    // The bytes after any byte order mark.
    bool feedText(std::string_view bytes);
    void line(std::string_view text);
    void bRecord(std::string_view text);
    bool fastFix(std::string_view text);
    // The fixes at the start of `bytes` that need no careful reading, read; the bytes they took.
    std::size_t plainFixes(std::string_view bytes);
    void carefulFix(std::string_view text);
    void hRecord(std::string_view text);
    void cRecord(std::string_view text);
    void keep(Fix& fix, std::int64_t timeOfDay);
    void deliver(Fix& fix);
    void skip(std::size_t line, std::string reason);
    void note(std::string text);
    void settleTask();
    void refuse(std::string message);

    FixSink& sink_;
    LogHeader header_;
    std::vector<SkippedLine> skipped_;
    std::size_t skippedCount_ = 0;
    std::vector<std::string> notes_;
    std::size_t fixes_ = 0;
    std::optional<std::string> refusal_;

    // The line being read and where the file stands.
    std::string pending_;
    std::size_t lineNumber_ = 0;
    std::size_t markBytes_ = 0;  // of a byte order mark at the start, held until it is whole
    bool markSettled_ = false;
    bool afterCr_ = false;
    bool anyText_ = false;

    // The clock: the day of the fixes now coming, the last fix kept, the fixes held back
    // while the clock is behind it.
    std::int64_t day_ = 0;
    bool haveKept_ = false;
    std::int64_t lastKept_ = 0;
    std::size_t lastKeptLine_ = 0;
    std::vector<Held> held_;
    bool resetNext_ = false;
    std::vector<TaskPoint> declared_;  // every C point in order, take-off and landing included
    bool taskHeaderSeen_ = false;
    bool taskSettled_ = true;
    std::size_t notesLeftOut_ = 0;
};

// The whole log `bytes` read: for tests and small files.
struct ReadLog {
    LogHeader header;
    std::vector<Fix> fixes;
    std::vector<SkippedLine> skipped;
    std::size_t skippedCount = 0;
    std::vector<std::string> notes;
};
Result<ReadLog> readIgc(std::string_view bytes);

// A text of a header as UTF-8: kept when it is valid UTF-8, else read as Latin-1 (each byte
// a character); control characters become blanks.
std::string textAsUtf8(std::string_view text);

// "HH:MM:SS" of a time of day in seconds (taken modulo a day).
std::string clockText(std::int64_t seconds);

}  // namespace vantorel::flight
