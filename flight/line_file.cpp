// SPDX-License-Identifier: GPL-3.0-or-later
#include "flight/line_file.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/joined.h"
#include "core/utf8.h"
#include "flight/igc_reader.h"
#include "geodesy/constants.h"

namespace vantorel::flight {

namespace {

// OpenAir angles are read to hundredths of a second.
constexpr std::int64_t kHundredthsPerSecond = 100;
// A double, so that dividing a count of hundredths by it gives fractional degrees instead of an
// integer quotient.
constexpr double kHundredthsPerDegree = static_cast<double>(kWholeSecondsPerDegree * kHundredthsPerSecond);

// Returns a view into the same bytes, so the caller's text must outlive it. A carriage return is
// dropped at the end only, which makes lines ending in CR LF read like those ending in LF.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// Empty text counts as no digits, so a missing field fails here and is not read as 0. Signs and
// blanks fail too.
bool allDigits(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// The copy supplies the terminating NUL that atoi needs and a string_view lacks. Callers check
// with allDigits first, since atoi would turn other text into 0 without a sign of trouble.
int number(std::string_view digits) { return std::atoi(std::string(digits).c_str()); }

// A whole-second angle in the keyword file's form: "N420710", "W0765407".
std::optional<std::int64_t> keywordSeconds(std::string_view text, char positive, char negative, std::size_t degrees) {
    // The exact length is tested first, so text[0] and the fixed-width cuts below stay within the
    // text. With two degree digits the form has 7 characters, with three it has 8.
    if (text.size() != 1 + degrees + 4 || (text[0] != positive && text[0] != negative) || !allDigits(text.substr(1))) {
        return std::nullopt;
    }
    const int d = number(text.substr(1, degrees));
    const int m = number(text.substr(1 + degrees, 2));
    const int s = number(text.substr(3 + degrees, 2));
    if (m > 59 || s > 59) {
        return std::nullopt;
    }
    // "N420710" gives 42 * 3600 + 7 * 60 + 10 = 151630, and "W0765407" gives -276847. The sign
    // goes on last, over the whole sum, so minutes and seconds count in the same direction as the
    // degrees.
    const std::int64_t magnitude = d * kWholeSecondsPerDegree + m * kWholeSecondsPerMinute + s;
    return text[0] == negative ? -magnitude : magnitude;
}

// An OpenAir angle "42:07:10" or "42:07:09.57" and its letter, in hundredths of a second.
std::optional<std::int64_t> openAirHundredths(std::string_view text, char letter, char positive, char negative) {
    if (letter != positive && letter != negative) {
        return std::nullopt;
    }
    const std::size_t c1 = text.find(':');
    // With no first colon, c2 takes over npos from c1, so the one test below catches both a
    // missing first and a missing second colon.
    const std::size_t c2 = c1 == std::string_view::npos ? c1 : text.find(':', c1 + 1);
    if (c2 == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view d = text.substr(0, c1);
    const std::string_view m = text.substr(c1 + 1, c2 - c1 - 1);
    std::string_view s = text.substr(c2 + 1);
    std::string_view fraction;
    // The fraction is cut off before the digit checks, so that s must be exactly two digits with
    // or without one. A dot with nothing after it leaves the fraction empty and reads as no
    // fraction.
    if (const std::size_t dot = s.find('.'); dot != std::string_view::npos) {
        fraction = s.substr(dot + 1);
        s = s.substr(0, dot);
    }
    if (!allDigits(d) || !allDigits(m) || !allDigits(s) || (!fraction.empty() && !allDigits(fraction)) ||
        fraction.size() > 2 || m.size() != 2 || s.size() != 2 || number(m) > 59 || number(s) > 59) {
        return std::nullopt;
    }
    std::int64_t hundredths =
        (number(d) * kWholeSecondsPerDegree + number(m) * kWholeSecondsPerMinute + number(s)) * kHundredthsPerSecond;
    if (!fraction.empty()) {
        // A single digit is tenths: ".5" adds 50, while ".57" adds 57. So "42:07:09.57" becomes
        // 151629 * 100 + 57 = 15162957.
        hundredths += fraction.size() == 1 ? number(fraction) * 10 : number(fraction);
    }
    return letter == negative ? -hundredths : hundredths;
}

// The reverse of keywordSeconds: -276847 with 'E', 'W' and width 3 gives "W0765407". Zero takes
// the positive letter.
std::string keywordText(std::int64_t seconds, char positive, char negative, int degreeWidth) {
    // Splitting works on the magnitude, because / and % of a negative number would give negative
    // parts and two() would then make characters below '0'.
    const std::int64_t magnitude = std::llabs(seconds);
    std::string degrees = std::to_string(magnitude / kWholeSecondsPerDegree);
    // The comparison guards the unsigned subtraction, which would wrap to a huge count if the
    // degrees were already wider than the field.
    degrees.insert(0, degrees.size() < static_cast<std::size_t>(degreeWidth) ? degreeWidth - degrees.size() : 0, '0');
    const auto two = [](std::int64_t v) {
        return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
    };
    return std::string(1, seconds < 0 ? negative : positive) + degrees +
           two(magnitude % kWholeSecondsPerDegree / kWholeSecondsPerMinute) + two(magnitude % kWholeSecondsPerMinute);
}

// The two texts after a comment's label: "42:07.037N 076:54.423W".
void commentTexts(std::string_view rest, std::string& lat, std::string& lon) {
    // The latitude ends at the first blank and the rest is the longitude. Without a blank both
    // outputs keep what they held.
    rest = trimmed(rest);
    const std::size_t blank = rest.find(' ');
    if (blank != std::string_view::npos) {
        lat = std::string(rest.substr(0, blank));
        lon = std::string(trimmed(rest.substr(blank + 1)));
    }
}

// One airspace while it is being gathered. Its points are judged only after the whole file is
// read, and firstLine (1-based) lets a refusal then say where the airspace began.
struct Block {
    FileLine line;
    std::vector<std::pair<std::int64_t, std::int64_t>> points;  // hundredths of a second
    bool corridor = false;
    std::size_t firstLine = 0;
};

// Reads the number at the start and ignores what follows it: "18000 ft" gives 18000. Text that
// starts with a letter, such as "SFC", gives none. A minus sign counts only as the first
// character.
std::optional<double> heightFeet(std::string_view text) {
    text = trimmed(text);
    std::size_t used = 0;
    while (used < text.size() &&
           ((text[used] >= '0' && text[used] <= '9') || text[used] == '.' || (used == 0 && text[used] == '-'))) {
        ++used;
    }
    if (used == 0) {
        return std::nullopt;
    }
    return std::strtod(std::string(text.substr(0, used)).c_str(), nullptr);
}

}  // namespace

// Works in passes: split into lines, decide which of the two formats it is, gather blocks of
// points, then reduce each block to two ends. One malformed point or block refuses the whole file,
// so a caller gets either every line or a reason.
Result<std::vector<FileLine>> readLineFile(std::string_view bytes, std::string_view name) {
    const std::string prefix = joined({"Line file ", quoted(name), ": "});
    std::vector<std::string_view> lines;
    // Blank lines are kept, so index i is line i + 1 in the messages. A newline at the very end
    // adds no extra line.
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) {
            end = bytes.size();
        }
        lines.push_back(trimmed(bytes.substr(start, end - start)));
        start = end + 1;
    }
    // A byte order mark left in place would keep the first line from matching any of the prefixes
    // tested below.
    if (!lines.empty() && lines.front().starts_with(kByteOrderMark)) {
        lines.front().remove_prefix(kByteOrderMark.size());
    }
    bool keyword = false;
    bool openAir = false;
    for (const std::string_view l : lines) {
        keyword = keyword || l.starts_with("INCLUDE") || l.starts_with("POINT=");
        openAir = openAir || l.starts_with("AC ");
    }
    // Equal flags mean that neither format was seen, as in an empty file, or that both were. Past
    // this point exactly one is set, so testing keyword alone tells the formats apart.
    if (keyword == openAir) {
        return refused(prefix +
                       "it is neither a keyword airspace file nor an OpenAir file that Vantorel wrote; give "
                       "the file the export wrote.");
    }
    std::vector<Block> blocks;
    Block comments;  // OpenAir's comments before a block's AC
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view l = lines[i];
        if (keyword) {
            if (l.starts_with("INCLUDE")) {
                blocks.emplace_back();
                blocks.back().firstLine = i + 1;
                continue;
            }
            // What comes before the first INCLUDE belongs to no block and is passed over.
            if (blocks.empty()) {
                continue;
            }
            // Good for this line of the file only: adding a block may move the earlier ones in
            // memory.
            FileLine& f = blocks.back().line;
            if (l.starts_with("TITLE=")) {
                f.name = textAsUtf8(trimmed(l.substr(6)));
            } else if (l.starts_with("BASE=")) {
                f.baseFt = heightFeet(l.substr(5));
            } else if (l.starts_with("TOPS=")) {
                f.topsFt = heightFeet(l.substr(5));
            } else if (l.starts_with("#     IS CENTERED ON ")) {
                // This label is 21 characters long, so the cut at 20 leaves its last blank in
                // front, which commentTexts trims away.
                commentTexts(l.substr(20), f.centreLat, f.centreLon);
            } else if (l.starts_with("#     Endpoint 1 is ")) {
                commentTexts(l.substr(20), f.end1Lat, f.end1Lon);
            } else if (l.starts_with("#     Endpoint 2 is ")) {
                commentTexts(l.substr(20), f.end2Lat, f.end2Lon);
            } else if (l.starts_with("POINT=")) {
                const std::string_view rest = trimmed(l.substr(6));
                const std::size_t blank = rest.find(' ');
                const auto lat = keywordSeconds(rest.substr(0, blank), 'N', 'S', 2);
                // Tested before the cut, because npos + 1 wraps to 0 and the latitude would be
                // read again as the longitude.
                const auto lon = blank == std::string_view::npos
                                     ? std::nullopt
                                     : keywordSeconds(trimmed(rest.substr(blank + 1)), 'E', 'W', 3);
                if (!lat || !lon) {
                    return refused(prefix + "line " + std::to_string(i + 1) + " \"" + textAsUtf8(l) +
                                   "\" is no point of a line Vantorel wrote; give the file the export wrote.");
                }
                // Whole seconds are scaled to hundredths, so both formats fill Block::points in
                // the same unit.
                blocks.back().points.emplace_back(*lat * 100, *lon * 100);
            }
            continue;
        }
        // OpenAir.
        if (l.starts_with("AC ")) {
            // The gathered comments become the start of the new block, carrying their coordinate
            // texts and the corridor mark. They are then cleared, or the next airspace would
            // inherit them.
            blocks.push_back(comments);
            blocks.back().firstLine = i + 1;
            comments = Block{};
            continue;
        }
        if (l.starts_with("*")) {
            // The comments of the next block; a block ends at the next one's comments.
            FileLine& f = comments.line;
            if (l.starts_with("* Centre ")) {
                commentTexts(l.substr(9), f.centreLat, f.centreLon);
            } else if (l.starts_with("* Endpoint 1 ")) {
                commentTexts(l.substr(13), f.end1Lat, f.end1Lon);
            } else if (l.starts_with("* Endpoint 2 ")) {
                commentTexts(l.substr(13), f.end2Lat, f.end2Lon);
            } else if (l.starts_with("* Points: a corridor")) {
                // Decides which shape the block must have at the end: five points instead of
                // three.
                comments.corridor = true;
            }
            continue;
        }
        if (blocks.empty()) {
            continue;
        }
        FileLine& f = blocks.back().line;
        if (l.starts_with("AN ")) {
            f.name = textAsUtf8(trimmed(l.substr(3)));
        } else if (l.starts_with("AL ")) {
            f.baseFt = heightFeet(l.substr(3));
        } else if (l.starts_with("AH ")) {
            f.topsFt = heightFeet(l.substr(3));
        } else if (l.starts_with("DP ")) {
            // DP 42:07:10 N 076:54:07 W
            std::vector<std::string_view> words;
            std::string_view rest = l.substr(3);
            // Each round trims, takes one word and leaves the blank in front of the rest, so runs
            // of blanks count as one separator. After the last word the rest is empty and the loop
            // ends.
            while (!(rest = trimmed(rest)).empty()) {
                const std::size_t blank = rest.find(' ');
                words.push_back(rest.substr(0, blank));
                rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank);
            }
            std::optional<std::int64_t> lat;
            std::optional<std::int64_t> lon;
            // Both letters must be single characters before [0] is read. Any other layout leaves
            // lat and lon empty and is refused below.
            if (words.size() == 4 && words[1].size() == 1 && words[3].size() == 1) {
                lat = openAirHundredths(words[0], words[1][0], 'N', 'S');
                lon = openAirHundredths(words[2], words[3][0], 'E', 'W');
            }
            if (!lat || !lon) {
                return refused(prefix + "line " + std::to_string(i + 1) + " \"" + textAsUtf8(l) +
                               "\" is no point of a line Vantorel wrote; give the file the export wrote.");
            }
            blocks.back().points.emplace_back(*lat, *lon);
        }
    }
    std::vector<FileLine> out;
    for (Block& b : blocks) {
        FileLine& f = b.line;
        const auto& p = b.points;
        std::pair<std::int64_t, std::int64_t> s1;
        std::pair<std::int64_t, std::int64_t> s2;
        if (keyword && p.size() == 2) {
            s1 = p[0];
            s2 = p[1];
        } else if (!keyword && !b.corridor && p.size() == 3 && p[0] == p[2]) {
            s1 = p[0];
            s2 = p[1];
        } else if (!keyword && b.corridor && p.size() == 5 && p[0] == p[4]) {
            // The corridor's corners lie either side of the whole-second points, to hundredths
            // of a second: their midpoints rounded to the second are those points.
            const auto mid = [](std::int64_t a, std::int64_t c) {
                // The sum is halved and turned into seconds in one division by 200, then scaled
                // back. Corners at 15162957 and 15163043 sum to 30326000, giving 151630 seconds
                // and so 15163000.
                return static_cast<std::int64_t>(std::llround((a + c) / 200.0)) * 100;
            };
            // Walking round the closed corridor, corners 0 and 3 share one end and corners 1 and 2
            // the other. Pairing them otherwise would give midpoints on the corridor's sides, not
            // its ends.
            s1 = {mid(p[0].first, p[3].first), mid(p[0].second, p[3].second)};
            s2 = {mid(p[1].first, p[2].first), mid(p[1].second, p[2].second)};
        } else {
            return refused(prefix + "the airspace starting on line " + std::to_string(b.firstLine) +
                           (f.name.empty() ? std::string() : " (" + f.name + ")") +
                           " is not a line as Vantorel writes it (two points, or a corridor of four corners); give "
                           "the file the export wrote.");
        }
        f.second1 = {s1.first / kHundredthsPerDegree, s1.second / kHundredthsPerDegree};
        f.second2 = {s2.first / kHundredthsPerDegree, s2.second / kHundredthsPerDegree};
        // Division by 100 returns to whole seconds for the text. It is exact for keyword points
        // and corridor midpoints, which are multiples of 100.
        f.second1Lat = keywordText(s1.first / 100, 'N', 'S', 2);
        f.second1Lon = keywordText(s1.second / 100, 'E', 'W', 3);
        f.second2Lat = keywordText(s2.first / 100, 'N', 'S', 2);
        f.second2Lon = keywordText(s2.second / 100, 'E', 'W', 3);
        out.push_back(std::move(f));
    }
    // Reached by a keyword file that has POINT= lines but no INCLUDE. An OpenAir file gets this
    // far only with an "AC " line, which opens a block.
    if (out.empty()) {
        return refused(prefix + "it holds no line; give the file the export wrote.");
    }
    return out;
}

// Without a title the choice is made only when the file holds a single line. A title must equal
// the name exactly, including case.
Result<FileLine> pickLine(const std::vector<FileLine>& lines, const std::optional<std::string>& title,
                          std::string_view name) {
    // Built up front because two of the refusals list the names to choose from.
    std::string names;
    for (const FileLine& l : lines) {
        names += (names.empty() ? "" : ", ") + quoted(l.name);
    }
    if (!title) {
        if (lines.size() == 1) {
            return lines.front();
        }
        return refused(joined({"Line file ", quoted(name), ": it holds ", std::to_string(lines.size()), " lines (",
                               names, "); name the one to judge with --title."}));
    }
    const FileLine* found = nullptr;
    for (const FileLine& l : lines) {
        if (l.name == *title) {
            // The search goes on after a match, so that a second line of the same name is refused
            // and the first is not picked silently.
            if (found != nullptr) {
                return refused(joined({"--title: ", quoted(*title), ": the file ", quoted(name),
                                       " names two lines so; either could be meant."}));
            }
            found = &l;
        }
    }
    if (found == nullptr) {
        return refused(joined({"--title: ", quoted(*title), ": the file ", quoted(name),
                               " holds no line of that name; ", "give one of ", names, "."}));
    }
    return *found;
}

}  // namespace vantorel::flight
