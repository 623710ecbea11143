// SPDX-License-Identifier: GPL-3.0-or-later
#include "flight/igc_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>

#include "core/utf8.h"
#include "geodesy/constants.h"

namespace vantorel::flight {

namespace {

// A day of fixes that passed 20:00 and then reads before 04:00 has passed midnight UTC.
constexpr std::int64_t kLateEvening = 20 * kSecondsPerHour;
constexpr std::int64_t kEarlyMorning = 4 * kSecondsPerHour;
// A fix's minutes are written in thousandths: 60000 of them make a degree.
constexpr int kMinuteUnits = static_cast<int>(kThousandthsOfMinutePerDegree);
constexpr double kMinuteUnitsPerDegree = static_cast<double>(kThousandthsOfMinutePerDegree);
// Fixes whose clock stepped back are held until it passes the last kept fix again; when their
// own clock has run this long without doing so, the recorder reset its clock.
constexpr std::int64_t kClockResetSeconds = 600;
constexpr std::size_t kMaxHeld = 20000;
// A B record's fixed part: the type, the time, the position, the validity, the two altitudes.
constexpr std::size_t kFixLength = 35;
// A task has a few dozen points at most.
constexpr std::size_t kMaxDeclaredPoints = 100;

// The number that `n` digits at `text` write, or -1 when one of them is no digit.
int digits(std::string_view text, std::size_t at, std::size_t n) {
    int value = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return -1;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// An altitude of five bytes: five digits, or "-" and four.
std::optional<int> altitude(std::string_view text, std::size_t at) {
    if (text[at] == '-') {
        const int value = digits(text, at + 1, 4);
        return value < 0 ? std::nullopt : std::optional<int>(-value);
    }
    const int value = digits(text, at, 5);
    return value < 0 ? std::nullopt : std::optional<int>(value);
}

std::string twoDigits(std::int64_t value) {
    return std::string{static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

}  // namespace

std::string textAsUtf8(std::string_view text) {
    bool valid = true;
    for (std::size_t i = 0; i < text.size() && valid;) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = c < 0x80                 ? 1
                             : c >= 0xC2 && c <= 0xDF ? 2
                             : c >= 0xE0 && c <= 0xEF ? 3
                             : c >= 0xF0 && c <= 0xF4 ? 4
                                                      : 0;
        if (length == 0 || i + length > text.size()) {
            valid = false;
            break;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = valid && next >= 0x80 && next <= 0xBF;
        }
        i += length;
    }
    std::string out;
    if (valid) {
        out.assign(text);
    } else {
        for (const char byte : text) {
            const auto c = static_cast<unsigned char>(byte);
            if (c < 0x80) {
                out.push_back(byte);
            } else {
                out.push_back(static_cast<char>(0xC0 | (c >> 6)));
                out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
            }
        }
    }
    // Control characters show nothing a scorer can read.
    std::replace_if(
        out.begin(), out.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
    return out;
}

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// Where the line at `p` ends: the first LF, CR or zero byte of the `n` bytes there, or `n`.
// Eight bytes are tested at once for a byte below 14 (a line end, a zero byte or another
// control character); the first such byte found that ends nothing (a tab) is stepped over.
inline std::size_t lineEnd(const char* p, std::size_t n) {
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        while (i + sizeof(std::uint64_t) <= n) {
            std::uint64_t x = 0;
            std::memcpy(&x, p + i, sizeof x);
            // The high bit of each byte below 14; exact for the first of them, the lowest in memory.
            const std::uint64_t low = (x - 0x0E0E0E0E0E0E0E0EULL) & ~x & 0x8080808080808080ULL;
            if (low == 0) {
                i += sizeof x;
                continue;
            }
            const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(low)) / 8;
            if (p[at] == '\n' || p[at] == '\r' || p[at] == '\0') {
                return at;
            }
            i = at + 1;
        }
    }
    for (; i < n; ++i) {
        if (p[i] == '\n' || p[i] == '\r' || p[i] == '\0') {
            return i;
        }
    }
    return n;
}

// Two digits in each two bytes: the first times ten plus the second, in the lower byte of each
// two. Every byte must be a digit (tested before): no byte borrows from or carries into the next.
std::uint64_t digitPairs8(const unsigned char* p) {
    std::uint64_t x = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&x, p, sizeof x);
        x -= 0x3030303030303030ULL;
        return x * 10 + (x >> 8);
    }
    for (int i = 0; i < 4; ++i) {
        x |= static_cast<std::uint64_t>((p[2 * i] - '0') * 10 + (p[2 * i + 1] - '0')) << (16 * i);
    }
    return x;
}

// The number of digits 2i and 2i + 1 of digitPairs8, 0 to 99.
int pair(std::uint64_t pairs, int i) { return static_cast<int>((pairs >> (16 * i)) & 0xFF); }

// Four digits (each tested before) as a number.
int fourDigits(const unsigned char* p) {
    std::uint32_t x = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&x, p, sizeof x);
        x -= 0x30303030U;
        x = x * 10 + (x >> 8);
        return static_cast<int>((x & 0xFF) * 100 + ((x >> 16) & 0xFF));
    }
    return (p[0] - '0') * 1000 + (p[1] - '0') * 100 + (p[2] - '0') * 10 + (p[3] - '0');
}

// A B record's fixed part of the right shape (fixShape) read into `fix`, but for its time and
// line: the time of day in seconds, or -1 when a number lies beyond its range (then `fix` is
// not written).
inline int readFixedPart(const unsigned char* p, Fix& fix) {
    const auto digit = [p](int at) { return static_cast<int>(p[at] - '0'); };
    const std::uint64_t time = digitPairs8(p + 1);  // HH MM SS and the latitude's DD
    const std::uint64_t lat = digitPairs8(p + 6);   // SD DM Mm mm
    const std::uint64_t lon = digitPairs8(p + 15);  // DD DM Mm mm
    const int hours = pair(time, 0);
    const int minutes = pair(time, 1);
    const int seconds = pair(time, 2);
    const int latDegrees = pair(time, 3);
    const int latMinutes = digit(9) * 10000 + pair(lat, 2) * 100 + pair(lat, 3);
    const int lonDegrees = pair(lon, 0) * 10 + digit(17);
    const int lonMinutes = digit(18) * 10000 + pair(lon, 2) * 100 + pair(lon, 3);
    if (hours > 23 || minutes > 59 || seconds > 59 || latMinutes > kMinuteUnits || lonMinutes > kMinuteUnits ||
        latDegrees * kMinuteUnits + latMinutes > 90 * kMinuteUnits ||
        lonDegrees * kMinuteUnits + lonMinutes > 180 * kMinuteUnits) {
        return -1;
    }
    const int pressure = fourDigits(p + 26);
    const int gnss = fourDigits(p + 31);
    const double latDeg = latDegrees + latMinutes / kMinuteUnitsPerDegree;
    const double lonDeg = lonDegrees + lonMinutes / kMinuteUnitsPerDegree;
    fix.latDeg = p[14] == 'S' ? -latDeg : latDeg;
    fix.lonDeg = p[23] == 'W' ? -lonDeg : lonDeg;
    fix.valid = p[24] == 'A';
    fix.pressureAltM = p[25] == '-' ? -pressure : digit(25) * 10000 + pressure;
    if (p[30] == '-') {
        fix.gnssAltM = -gnss;
    } else if (p[30] != '0' || gnss != 0) {
        fix.gnssAltM = digit(30) * 10000 + gnss;
    }
    return static_cast<int>(secondsOfDay(hours, minutes, seconds));
}

// What a byte of a B record's fixed part may be, where it is not a digit.
enum FixByte : std::uint8_t { kRecordB = 1, kNorthSouth = 2, kEastWest = 4, kValidity = 8, kAltitudeStart = 16 };
constexpr std::array<std::uint8_t, 256> kFixBytes = [] {
    std::array<std::uint8_t, 256> bytes{};
    bytes['B'] = kRecordB;
    bytes['N'] = bytes['S'] = kNorthSouth;
    bytes['E'] = bytes['W'] = kEastWest;
    bytes['A'] = bytes['V'] = kValidity;
    bytes['-'] = kAltitudeStart;
    for (char c = '0'; c <= '9'; ++c) {
        bytes[static_cast<unsigned char>(c)] = kAltitudeStart;
    }
    return bytes;
}();

// Whether the 35 bytes at `p` have the shape of a B record's fixed part: "B", the time and the
// position in digits, N or S, E or W, A or V, and two altitudes of five digits or "-" and
// four. Such bytes hold no line end and no zero byte.
inline bool fixShape(const unsigned char* p) {
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    std::uint64_t c = 0;
    std::uint32_t d = 0;
    std::uint32_t e = 0;
    std::memcpy(&a, p + 1, sizeof a);   // HHMMSSDD
    std::memcpy(&b, p + 6, sizeof b);   // SDDMMmmm
    std::memcpy(&c, p + 15, sizeof c);  // DDDMMmmm
    std::memcpy(&d, p + 26, sizeof d);  // the pressure altitude after its first byte
    std::memcpy(&e, p + 31, sizeof e);  // the GNSS altitude after its first byte
    // The high bit of each byte that is no digit: one above '9' reaches 0x80 when 0x46 is added,
    // one below '0' wraps when 0x30 is taken away. A carry or a borrow that crosses into the
    // next byte comes only from a byte that is flagged itself.
    constexpr std::uint64_t k46 = 0x4646464646464646ULL;
    constexpr std::uint64_t k30 = 0x3030303030303030ULL;
    const std::uint64_t notDigits =
        ((a + k46) | (a - k30) | (b + k46) | (b - k30) | (c + k46) | (c - k30)) & 0x8080808080808080ULL;
    const std::uint32_t notDigits4 =
        ((d + 0x46464646U) | (d - 0x30303030U) | (e + 0x46464646U) | (e - 0x30303030U)) & 0x80808080U;
    const unsigned letters = (kFixBytes[p[0]] & kRecordB) | (kFixBytes[p[14]] & kNorthSouth) |
                             (kFixBytes[p[23]] & kEastWest) | (kFixBytes[p[24]] & kValidity) |
                             (kFixBytes[p[25]] & kFixBytes[p[30]] & kAltitudeStart);
    return (notDigits | notDigits4) == 0 &&
           letters == (kRecordB | kNorthSouth | kEastWest | kValidity | kAltitudeStart);
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// A position of a B or C record: DDMMmmm and a letter, then DDDMMmmm and a letter, from `at`.
// Minutes of 60000 are a recorder's rounding carry into the next degree.
struct PositionRead {
    double latDeg = 0.0;
    double lonDeg = 0.0;
    std::string problem;  // empty when read
};

PositionRead position(std::string_view text, std::size_t at) {
    PositionRead read;
    const int latDegrees = digits(text, at, 2);
    const int latMinutes = digits(text, at + 2, 5);
    const char ns = text[at + 7];
    const int lonDegrees = digits(text, at + 8, 3);
    const int lonMinutes = digits(text, at + 11, 5);
    const char ew = text[at + 16];
    if (latDegrees < 0 || latMinutes < 0 || (ns != 'N' && ns != 'S')) {
        read.problem = "the latitude \"" + std::string(text.substr(at, 8)) + "\" is not DDMMmmm and N or S";
    } else if (lonDegrees < 0 || lonMinutes < 0 || (ew != 'E' && ew != 'W')) {
        read.problem = "the longitude \"" + std::string(text.substr(at + 8, 9)) + "\" is not DDDMMmmm and E or W";
    } else if (latMinutes > kMinuteUnits || latDegrees * kMinuteUnits + latMinutes > 90 * kMinuteUnits) {
        read.problem = "the latitude \"" + std::string(text.substr(at, 8)) + "\" lies beyond 90 degrees or 60 minutes";
    } else if (lonMinutes > kMinuteUnits || lonDegrees * kMinuteUnits + lonMinutes > 180 * kMinuteUnits) {
        read.problem =
            "the longitude \"" + std::string(text.substr(at + 8, 9)) + "\" lies beyond 180 degrees or 60 minutes";
    } else {
        const double lat = latDegrees + latMinutes / kMinuteUnitsPerDegree;
        const double lon = lonDegrees + lonMinutes / kMinuteUnitsPerDegree;
        read.latDeg = ns == 'S' ? -lat : lat;
        read.lonDeg = ew == 'W' ? -lon : lon;
    }
    return read;
}

}  // namespace

std::int64_t daysSinceEpoch(const LogDate& date) {
    // Howard Hinnant's days_from_civil.
    const std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (date.month + 9) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + date.day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

LogDate dateOfDays(std::int64_t days) {
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const auto d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const auto m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return LogDate{static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0)), m, d};
}

std::string dateText(const LogDate& date) {
    std::string year = std::to_string(date.year);
    year.insert(0, year.size() < 4 ? 4 - year.size() : 0, '0');
    return year + "-" + twoDigits(date.month) + "-" + twoDigits(date.day);
}

std::string clockText(std::int64_t seconds) {
    const std::int64_t s = ((seconds % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay;
    return twoDigits(s / kSecondsPerHour) + ":" + twoDigits(s % kSecondsPerHour / kSecondsPerClockMinute) + ":" +
           twoDigits(s % kSecondsPerClockMinute);
}

bool IgcReader::feed(std::string_view bytes) {
    if (refusal_) {
        return false;
    }
    if (!markSettled_) {
        // A byte order mark at the start is no text. It may come a byte at a time: its bytes
        // are held until all three have come, or a byte differs and they were text after all.
        while (markBytes_ < kByteOrderMark.size() && !bytes.empty() && bytes.front() == kByteOrderMark[markBytes_]) {
            ++markBytes_;
            bytes.remove_prefix(1);
        }
        if (markBytes_ < kByteOrderMark.size() && bytes.empty()) {
            return true;
        }
        markSettled_ = true;
        if (markBytes_ < kByteOrderMark.size() && !feedText(kByteOrderMark.substr(0, markBytes_))) {
            return false;
        }
    }
    return feedText(bytes);
}

bool IgcReader::feedText(std::string_view bytes) {
    anyText_ = anyText_ || !bytes.empty();
    while (!bytes.empty()) {
        // CR LF, CR CR LF, LF and CR alone each end a line.
        if (afterCr_) {
            while (!bytes.empty() && bytes.front() == '\r') {
                bytes.remove_prefix(1);
            }
            if (bytes.empty()) {
                break;
            }
            afterCr_ = false;
            if (bytes.front() == '\n') {
                bytes.remove_prefix(1);
                continue;
            }
        }
        // Most lines are fixes that follow each other plainly.
        if (const std::size_t plain = plainFixes(bytes); plain > 0) {
            bytes.remove_prefix(plain);
            continue;
        }
        // The piece up to the line's end, or to the end of these bytes; a zero byte in it
        // stops the scan first.
        const std::size_t end = lineEnd(bytes.data(), bytes.size());
        const bool ended = end < bytes.size() && bytes[end] != '\0';
        const std::string_view piece = bytes.substr(0, end);
        if (end < bytes.size() && bytes[end] == '\0') {
            refuse("it holds binary data (a zero byte on line " + std::to_string(lineNumber_ + 1) +
                   "), which no flight log does; give the recorder's IGC file");
            return false;
        }
        if (pending_.size() + piece.size() > kMaxLineLength) {
            refuse("line " + std::to_string(lineNumber_ + 1) + " is longer than " + std::to_string(kMaxLineLength) +
                   " characters, which no line of a flight log is; give the recorder's IGC file");
            return false;
        }
        if (!ended) {
            pending_.append(piece);
            break;
        }
        ++lineNumber_;
        if (pending_.empty()) {
            line(piece);
        } else {
            pending_.append(piece);
            line(pending_);
            pending_.clear();
        }
        if (bytes[end] == '\r') {
            afterCr_ = true;
        }
        bytes.remove_prefix(end + 1);
        if (refusal_) {
            return false;
        }
    }
    return true;
}

Result<void> IgcReader::finish() {
    if (!markSettled_) {
        // The file was one or two bytes of a byte order mark and nothing else: text.
        markSettled_ = true;
        feedText(kByteOrderMark.substr(0, markBytes_));
    }
    if (!refusal_ && !pending_.empty()) {
        ++lineNumber_;
        line(pending_);
        pending_.clear();
    }
    // Fixes still held back at the end of the log were left out: their clock never passed
    // the last kept fix again.
    for (Held& held : held_) {
        skip(held.fix.line, std::move(held.reason));
    }
    held_.clear();
    if (!taskSettled_) {
        settleTask();
    }
    if (notesLeftOut_ > 0) {
        notes_.push_back(std::to_string(notesLeftOut_) + " more notes of the clock are left out");
        notesLeftOut_ = 0;
    }
    if (refusal_) {
        return refused(*refusal_);
    }
    if (!anyText_) {
        return refused("the file is empty; give the recorder's IGC file");
    }
    if (fixes_ == 0) {
        return refused("it holds no fix (no B record that could be read); give the recorder's IGC file");
    }
    return {};
}

void IgcReader::refuse(std::string message) {
    if (!refusal_) {
        refusal_ = std::move(message);
    }
}

void IgcReader::note(std::string text) {
    if (notes_.size() < kMaxNotes) {
        notes_.push_back(std::move(text));
    } else {
        ++notesLeftOut_;
    }
}

void IgcReader::skip(std::size_t line, std::string reason) {
    ++skippedCount_;
    if (skipped_.size() < kMaxListedSkips) {
        skipped_.push_back(SkippedLine{line, std::move(reason)});
    }
}

void IgcReader::line(std::string_view text) {
    // Most lines are fixes with nothing around them to trim.
    if (!text.empty() && text.front() == 'B' && text.back() != ' ' && text.back() != '\t') {
        bRecord(text);
        return;
    }
    text = trimmed(text);
    if (text.empty()) {
        return;
    }
    switch (text.front()) {
        case 'B': bRecord(text); break;
        case 'H': hRecord(text); break;
        case 'C': cRecord(text); break;
        default: break;  // A, I, J, E, F, G, K, L and the rest say nothing the check needs
    }
}

void IgcReader::bRecord(std::string_view text) {
    if (text.size() < kFixLength) {
        skip(lineNumber_, "cut short: " + std::to_string(text.size()) + " characters, where a fix has at least " +
                              std::to_string(kFixLength));
        return;
    }
    // The common case first: every byte of the fixed part where it belongs, read at once.
    if (fixShape(reinterpret_cast<const unsigned char*>(text.data())) && fastFix(text)) {
        return;
    }
    carefulFix(text);
}

void IgcReader::carefulFix(std::string_view text) {
    const int hours = digits(text, 1, 2);
    const int minutes = digits(text, 3, 2);
    const int seconds = digits(text, 5, 2);
    if (hours < 0 || minutes < 0 || seconds < 0 || hours > 23 || minutes > 59 || seconds > 59) {
        skip(lineNumber_, "the time \"" + std::string(text.substr(1, 6)) + "\" is not HHMMSS");
        return;
    }
    const PositionRead at = position(text, 7);
    if (!at.problem.empty()) {
        skip(lineNumber_, at.problem);
        return;
    }
    const char validity = text[24];
    if (validity != 'A' && validity != 'V') {
        skip(lineNumber_, "the validity \"" + std::string(1, validity) + "\" is neither A nor V");
        return;
    }
    const std::optional<int> pressure = altitude(text, 25);
    if (!pressure) {
        skip(lineNumber_,
             "the pressure altitude \"" + std::string(text.substr(25, 5)) + "\" is not a number of metres");
        return;
    }
    const std::optional<int> gnss = altitude(text, 30);
    if (!gnss) {
        skip(lineNumber_, "the GNSS altitude \"" + std::string(text.substr(30, 5)) + "\" is not a number of metres");
        return;
    }
    Fix fix;
    fix.latDeg = at.latDeg;
    fix.lonDeg = at.lonDeg;
    fix.valid = validity == 'A';
    fix.pressureAltM = *pressure;
    if (text.substr(30, 5) != "00000") {
        fix.gnssAltM = *gnss;
    }
    fix.line = lineNumber_;
    keep(fix, secondsOfDay(hours, minutes, seconds));
}

bool IgcReader::fastFix(std::string_view text) {
    Fix fix;
    const int timeOfDay = readFixedPart(reinterpret_cast<const unsigned char*>(text.data()), fix);
    if (timeOfDay < 0) {
        return false;
    }
    fix.line = lineNumber_;
    keep(fix, timeOfDay);
    return true;
}

std::size_t IgcReader::plainFixes(std::string_view bytes) {
    // Each line read here is read as the careful way would read it: a fix of the right shape,
    // its numbers in range, its clock past the last kept fix on the same day, nothing held
    // back or waiting, the line ended by LF or CR LF within these bytes. At the first line
    // that is not such a fix, what was read so far is returned and that line is read the
    // careful way.
    if (!haveKept_ || !held_.empty() || !taskSettled_ || resetNext_ || !pending_.empty() || afterCr_) {
        return 0;
    }
    const char* const begin = bytes.data();
    const char* const stop = begin + bytes.size();
    const std::int64_t dayStart = day_ * kSecondsPerDay;
    const char* at = begin;
    while (static_cast<std::size_t>(stop - at) > kFixLength) {
        const auto left = static_cast<std::size_t>(stop - at);
        const auto* p = reinterpret_cast<const unsigned char*>(at);
        if (!fixShape(p)) {
            break;
        }
        // The fixed part holds no line end and no zero byte: the line's end lies after it, and
        // a byte after that end must be there too.
        const std::size_t length = kFixLength + lineEnd(at + kFixLength, left - kFixLength);
        if (length + 1 >= left || length > kMaxLineLength) {
            break;
        }
        std::size_t next = 0;
        if (at[length] == '\n') {
            next = length + 1;
        } else if (at[length] == '\r' && at[length + 1] == '\n') {
            next = length + 2;
        } else {
            break;  // a zero byte, or CR without LF
        }
        Fix fix;
        const int timeOfDay = readFixedPart(p, fix);
        if (timeOfDay < 0) {
            break;
        }
        const std::int64_t time = dayStart + timeOfDay;
        if (time <= lastKept_ || (day_ > 0 && lastKept_ - dayStart < kEarlyMorning && timeOfDay >= kLateEvening)) {
            break;
        }
        ++lineNumber_;
        fix.time = time;
        fix.line = lineNumber_;
        lastKept_ = time;
        lastKeptLine_ = lineNumber_;
        ++fixes_;
        sink_.fix(fix);
        at += next;
    }
    return static_cast<std::size_t>(at - begin);
}

void IgcReader::keep(Fix& fix, std::int64_t timeOfDay) {
    std::int64_t time = day_ * kSecondsPerDay + timeOfDay;
    // The common case: the clock past the last kept fix on the same day, nothing held back.
    if (time > lastKept_ && haveKept_ && held_.empty() && taskSettled_ && !resetNext_ &&
        !(day_ > 0 && lastKept_ - day_ * kSecondsPerDay < kEarlyMorning && timeOfDay >= kLateEvening)) {
        fix.time = time;
        lastKept_ = time;
        lastKeptLine_ = fix.line;
        ++fixes_;
        sink_.fix(fix);
        return;
    }
    if (haveKept_ && time <= lastKept_) {
        const std::int64_t lastOfDay = lastKept_ - day_ * kSecondsPerDay;
        if (lastOfDay >= kLateEvening && timeOfDay < kEarlyMorning) {
            ++day_;
            time += kSecondsPerDay;
            note("the clock passed midnight UTC between " + clockText(lastKept_) + " (line " +
                 std::to_string(lastKeptLine_) + ") and " + clockText(timeOfDay) + " (line " +
                 std::to_string(fix.line) + "): the fixes after it are on the next day");
        }
    } else if (haveKept_ && day_ > 0 && lastKept_ - day_ * kSecondsPerDay < kEarlyMorning &&
               timeOfDay >= kLateEvening) {
        time -= kSecondsPerDay;  // back across the midnight just passed
    }
    fix.time = time;
    if (!haveKept_ || time > lastKept_) {
        // The clock is past the last kept fix: the fixes held back are left out.
        for (Held& held : held_) {
            skip(held.fix.line, std::move(held.reason));
        }
        held_.clear();
        deliver(fix);
        return;
    }
    std::string reason = time == lastKept_
                             ? "the same time as the fix kept before it (line " + std::to_string(lastKeptLine_) + ")"
                             : "the clock stepped back " + std::to_string(lastKept_ - time) + " s, from " +
                                   clockText(lastKept_) + " (line " + std::to_string(lastKeptLine_) + ") to " +
                                   clockText(time);
    held_.push_back(Held{fix, std::move(reason)});
    if (held_.back().fix.time - held_.front().fix.time < kClockResetSeconds && held_.size() < kMaxHeld) {
        return;
    }
    // Ten minutes of fixes on the new clock and it never came back: the recorder reset its
    // clock. The log goes on from the new clock, the held fixes with it.
    note("the recorder's clock stepped back from " + clockText(lastKept_) + " (line " + std::to_string(lastKeptLine_) +
         ") to " + clockText(held_.front().fix.time) + " (line " + std::to_string(held_.front().fix.line) +
         ") and did not come back within ten minutes of fixes: the log goes on from the new clock");
    std::vector<Held> held = std::move(held_);
    held_.clear();
    resetNext_ = true;
    bool first = true;
    for (Held& h : held) {
        if (!first && h.fix.time <= lastKept_) {
            skip(h.fix.line, std::move(h.reason));
            continue;
        }
        first = false;
        deliver(h.fix);
    }
}

void IgcReader::deliver(Fix& fix) {
    if (!taskSettled_) {
        settleTask();
    }
    fix.afterClockReset = resetNext_;
    resetNext_ = false;
    haveKept_ = true;
    lastKept_ = fix.time;
    lastKeptLine_ = fix.line;
    ++fixes_;
    sink_.fix(fix);
}

void IgcReader::hRecord(std::string_view text) {
    if (text.size() < 5) {
        return;
    }
    const std::string_view code = text.substr(2, 3);
    std::string_view rest = text.substr(5);
    if (code == "DTE") {
        // HFDTE210110, HFDTEDATE:210110,01, HFDTEDATE: 210110,01.
        if (rest.starts_with("DATE")) {
            rest.remove_prefix(4);
        }
        if (rest.starts_with(':')) {
            rest.remove_prefix(1);
        }
        rest = trimmed(rest);
        const int day = rest.size() >= 6 ? digits(rest, 0, 2) : -1;
        const int month = rest.size() >= 6 ? digits(rest, 2, 2) : -1;
        const int year2 = rest.size() >= 6 ? digits(rest, 4, 2) : -1;
        // Two-digit years: 80 to 99 are 1980 to 1999, 00 to 79 are 2000 to 2079.
        const int year = year2 < 0 ? -1 : year2 >= 80 ? 1900 + year2 : 2000 + year2;
        if (day < 1 || month < 1 || month > 12 || year < 0 || day > daysInMonth(year, month)) {
            skip(lineNumber_, "the date \"" + textAsUtf8(rest.substr(0, 6)) + "\" is not DDMMYY");
            return;
        }
        const LogDate date{year, month, day};
        if (!header_.date) {
            header_.date = date;
            return;
        }
        // A later date line: the fixes after it are on that day.
        const std::int64_t offset = daysSinceEpoch(date) - daysSinceEpoch(*header_.date);
        if (offset > day_) {
            note("line " + std::to_string(lineNumber_) + " dates the fixes after it " + dateText(date));
            day_ = offset;
        }
        return;
    }
    std::string* target = code == "PLT"   ? &header_.pilot
                          : code == "GTY" ? &header_.gliderType
                          : code == "GID" ? &header_.gliderId
                          : code == "CID" ? &header_.competitionId
                                          : nullptr;
    if (target == nullptr || !target->empty()) {
        return;
    }
    // HFPLTPILOTINCHARGE:NAME, HFPLT Pilot :NAME: the value follows the first colon.
    const std::size_t colon = rest.find(':');
    *target = textAsUtf8(trimmed(colon == std::string_view::npos ? rest : rest.substr(colon + 1)));
}

void IgcReader::cRecord(std::string_view text) {
    // C DDMMmmmN DDDMMmmmE name: a point; the first C record is the task's own line.
    if (text.size() < 18 || (text[8] != 'N' && text[8] != 'S') || (text[17] != 'E' && text[17] != 'W')) {
        taskHeaderSeen_ = true;
        return;
    }
    const PositionRead at = position(text, 1);
    if (!at.problem.empty() || declared_.size() >= kMaxDeclaredPoints) {
        return;
    }
    declared_.push_back(TaskPoint{at.latDeg, at.lonDeg, textAsUtf8(trimmed(text.substr(18)))});
    taskSettled_ = false;
}

void IgcReader::settleTask() {
    taskSettled_ = true;
    // Take-off first and landing last when there are both, around start, turn points and
    // finish; left-out points (all zeros) are not points of the task.
    header_.task.clear();
    const std::size_t from = declared_.size() >= 4 ? 1 : 0;
    const std::size_t to = declared_.size() >= 4 ? declared_.size() - 1 : declared_.size();
    for (std::size_t i = from; i < to; ++i) {
        if (declared_[i].latDeg != 0.0 || declared_[i].lonDeg != 0.0) {
            header_.task.push_back(declared_[i]);
        }
    }
}

namespace {

class Collect : public FixSink {
   public:
    std::vector<Fix> fixes;
    void fix(const Fix& fix) override { fixes.push_back(fix); }
};

}  // namespace

Result<ReadLog> readIgc(std::string_view bytes) {
    Collect collect;
    IgcReader reader(collect);
    reader.feed(bytes);
    if (Result<void> done = reader.finish(); !done) {
        return std::move(done).refusal();
    }
    return ReadLog{reader.header(), std::move(collect.fixes), reader.skipped(), reader.skippedCount(), reader.notes()};
}

}  // namespace vantorel::flight
