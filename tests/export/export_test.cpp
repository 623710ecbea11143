// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <clocale>
#include <cmath>
#include <iostream>
#include <string>

#include "export/airspace_file.h"
#include "export/number_text.h"
#include "export/other_formats.h"
#include "export/text_positions.h"

namespace vantorel {

// Readable failure output for Qt strings.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The locales a file's numbers must not depend on, for Qt and for the C library: the plain C
// locale, a decimal comma, and a decimal mark of two bytes (U+066B in Pashto).
constexpr const char* kLocales[] = {"C", "de_DE.UTF-8", "ps_AF.UTF-8"};

// Sets Qt's default locale and the C library's locale (as Qt does at start-up) for as long as
// it lives. A C library locale that is not installed leaves that part as it was.
class UnderLocale {
public:
    explicit UnderLocale(const char* name) : previousC_(std::setlocale(LC_ALL, nullptr)) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name).section(u'.', 0, 0)));
        installed_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    UnderLocale(const UnderLocale&) = delete;
    UnderLocale& operator=(const UnderLocale&) = delete;
    ~UnderLocale() {
        std::setlocale(LC_ALL, previousC_.c_str());
        QLocale::setDefault(QLocale::c());
    }
    [[nodiscard]] bool installed() const { return installed_; }

private:
    std::string previousC_;
    bool installed_ = false;
};

AirspaceFields sampleFields() {
    AirspaceFields f;
    f.Elat1 = "42:07.173N";
    f.Elon1 = "076:54.106W";
    f.CenterLat = "42:07.037N";
    f.CenterLon = "076:54.423W";
    f.Elat2 = "42:06.902N";
    f.Elon2 = "076:54.740W";
    f.FTdir = "240";
    f.Lwidth = "3300";
    f.NSlat1 = "N420710";
    f.NSlon1 = "W0765407";
    f.NSlat2 = "N420655";
    f.NSlon2 = "W0765444";
    return f;
}

// The fields right after start-up: only the inputs hold text.
AirspaceFields startUpFields() {
    AirspaceFields f;
    f.Elat1 = "42:07.173N";
    f.Elon1 = "076:54.106W";
    f.FTdir = "240";
    f.Lwidth = "3300";
    return f;
}

QByteArray crlf(std::initializer_list<const char*> lines) {
    QByteArray out;
    for (const char* line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

QList<QByteArray> linesOf(const QByteArray& bytes) {
    QList<QByteArray> lines = bytes.split('\n');
    EXPECT_EQ(lines.takeLast(), QByteArray());  // nothing after the last line end
    for (QByteArray& line : lines) {
        EXPECT_TRUE(line.endsWith('\r'));
        line.chop(1);
    }
    return lines;
}

TEST(AirspaceFile, SampleLineAfterCalculate) {
    const FileBytes file = buildAirspaceFile(sampleFields(), Heights{1500, 3000});
    ASSERT_TRUE(file.ok()) << file.error.toStdString();
    EXPECT_EQ(file.bytes, crlf({
                              "INCLUDE = YES",
                              "TYPE=CTA/CTR",
                              "#",
                              "TITLE=VANTOREL",
                              "#     IS CENTERED ON 42:07.037N 076:54.423W",
                              "#     Endpoint 1 is 42:07.173N 076:54.106W",
                              "#     Endpoint 2 is 42:06.902N 076:54.740W",
                              "#     IS 0.625 MILES WIDE",
                              "#     AND HAS AN END TO END BEARING OF 240 DEGREES TRUE",
                              "#     THE APPROXIMATE ENDPOINTS ARE BELOW",
                              "#     THESE ARE ROUNDED TO NEAREST SECOND THAT FALLS INSIDE THE ACTUAL ENDPOINTS",
                              "#",
                              "BASE=1500",
                              "TOPS=3000",
                              "POINT=N420710 W0765407",
                              "POINT=N420655 W0765444",
                              "End",
                          }));
}

TEST(AirspaceFile, EmptyOutputsRightAfterStartUp) {
    const FileBytes file = buildAirspaceFile(startUpFields(), Heights{1500, 3000});
    ASSERT_TRUE(file.ok());
    const QList<QByteArray> lines = linesOf(file.bytes);
    ASSERT_EQ(lines.size(), 17);
    EXPECT_EQ(lines[4], "#     IS CENTERED ON  ");
    EXPECT_EQ(lines[6], "#     Endpoint 2 is  ");
    EXPECT_EQ(lines[7], "#     IS 0.625 MILES WIDE");
    EXPECT_EQ(lines[14], "POINT= ");
    EXPECT_EQ(lines[15], "POINT= ");
}

TEST(AirspaceFile, NumberTextsHaveAFullStopInEveryLocale) {
    const struct {
        const char* what;
        QString length;
        double base;
        std::int16_t tops;
        const char* milesLine;
        const char* baseLine;
        const char* topsLine;
    } cases[] = {
        {"fractional base", "3300", 250.5, 3000, "#     IS 0.625 MILES WIDE", "BASE=250.5", "TOPS=3000"},
        {"base below one", "3300", 0.4, 2, "#     IS 0.625 MILES WIDE", "BASE=0.4", "TOPS=2"},
        {"negative heights", "3300", -200, -100, "#     IS 0.625 MILES WIDE", "BASE=-200", "TOPS=-100"},
        {"fifteen significant digits", "1000", 1500, 3000, "#     IS 0.189393939393939 MILES WIDE", "BASE=1500", "TOPS=3000"},
        {"blanks around the length", " 3300 ", 1500, 3000, "#     IS 0.625 MILES WIDE", "BASE=1500", "TOPS=3000"},
        {"metres converted with decimals", "3300", 1640.4, 3281, "#     IS 0.625 MILES WIDE", "BASE=1640.4", "TOPS=3281"},
        // A full stop is a decimal point in every locale, as Calculate reads it: the miles
        // state the length the line was laid out with (3.3 ft), not a grouped 3300.
        {"full stop in the length", "3.300", 1500, 3000, "#     IS 0.000625 MILES WIDE", "BASE=1500", "TOPS=3000"},
        {"length with a unit", "3300 ft", 1500, 3000, "#     IS 0.625 MILES WIDE", "BASE=1500", "TOPS=3000"},
        {"decimal comma in the length", "5280,5", 1500, 3000, "#     IS 1.0000946969697 MILES WIDE", "BASE=1500", "TOPS=3000"},
        {"large heights have no grouping", "3300", 12345.5, 32767, "#     IS 0.625 MILES WIDE", "BASE=12345.5", "TOPS=32767"},
    };
    for (const char* locale : kLocales) {
        const UnderLocale under(locale);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(locale) + ": " + c.what);
            AirspaceFields f = sampleFields();
            f.Lwidth = c.length;
            const FileBytes file = buildAirspaceFile(f, Heights{c.base, c.tops});
            ASSERT_TRUE(file.ok()) << file.error.toStdString();
            const QList<QByteArray> lines = linesOf(file.bytes);
            EXPECT_EQ(lines[7], c.milesLine);
            EXPECT_EQ(lines[12], c.baseLine);
            EXPECT_EQ(lines[13], c.topsLine);
        }
        if (std::string(locale) != "C" && !under.installed()) {
            std::cout << "The C library has no " << locale << " locale here; only Qt's default was set.\n";
        }
    }
}

TEST(AirspaceFile, NumberText) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.625, "0.625"},
        {1500, "1500"},
        {3300, "3300"},
        {100000, "100000"},
        {-200, "-200"},
        {-0.5, "-0.5"},
        {1000.0 / 5280.0, "0.189393939393939"},
        {0.1 + 0.2, "0.3"},
        {123456789012345.6, "123456789012346"},
        {0.00001, "0.00001"},
        {99999999999999.99, "100000000000000"},
        {999999999999999.9, "1000000000000000"},
        {0.0, "0"},
        {-0.0, "0"},
        {1e15, "1e+15"},
        {-2.5e-16, "-2.5e-16"},
        {1e-16, "1e-16"},
        {9007199254740993.0, "9.00719925474099e+15"},
        {1e300, "1e+300"},
        {4.9406564584124654e-324, "4.94065645841247e-324"},
        {1e-15, "0.000000000000001"},
        {HUGE_VAL, "inf"},
        {-HUGE_VAL, "-inf"},
    };
    for (const char* locale : kLocales) {
        const UnderLocale under(locale);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(locale) + ": " + c.text);
            EXPECT_EQ(numberText(c.value), c.text);
        }
    }
}

TEST(AirspaceFile, FieldsTheFileCannotHoldAreRefused) {
    const struct {
        const char* what;
        QString AirspaceFields::*field;
        QString text;
        const char* messageStart;
    } cases[] = {
        {"length in yards", &AirspaceFields::Lwidth, "1000 yd", "Line length: \"1000 yd\": \"yd\" after the number is not a unit"},
        {"grouped length", &AirspaceFields::Lwidth, "3,300", "Line length: \"3,300\" uses digit grouping; type 3300"},
        {"empty length", &AirspaceFields::Lwidth, "", "Line length: the length is empty"},
        {"length that is not finite", &AirspaceFields::Lwidth, "inf", "Line length: \"inf\" does not begin with a number"},
        {"length too large", &AirspaceFields::Lwidth, QString(400, '9'), "Line length: \"999"},
        {"character beyond 8 bits", &AirspaceFields::Elat1, QString::fromUtf8("42:07.173N\u20AC"),
         "Endpoint 1 latitude: the character \"\u20AC\" (U+20AC) cannot be written"},
        {"line break inside a field", &AirspaceFields::FTdir, "240\n", "Heading: the character U+000A cannot be written"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AirspaceFields f = sampleFields();
        f.*c.field = c.text;
        EXPECT_TRUE(checkFields(f).startsWith(QString::fromUtf8(c.messageStart))) << checkFields(f).toStdString();
        const FileBytes file = buildAirspaceFile(f, Heights{1500, 3000});
        EXPECT_FALSE(file.ok());
        EXPECT_TRUE(file.bytes.isEmpty());
    }
}

TEST(AirspaceFile, LatinOneCharactersAreWrittenAsOneByte) {
    AirspaceFields f = sampleFields();
    f.Elat1 = QString::fromUtf8("42\u00B007.173N");
    const FileBytes file = buildAirspaceFile(f, Heights{1500, 3000});
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(linesOf(file.bytes)[5], "#     Endpoint 1 is 42\xB0" "07.173N 076:54.106W");
}

TEST(Heights, MinimumIsAHeightInFeetMsl) {
    const struct {
        const char* answer;
        HeightAnswer::Status status;
        double feet;
    } cases[] = {
        {"1500", HeightAnswer::Status::Accepted, 1500},
        {"250.5", HeightAnswer::Status::Accepted, 250.5},
        {"0.4", HeightAnswer::Status::Accepted, 0.4},
        {"1500 ft MSL", HeightAnswer::Status::Accepted, 1500},
        // Refused and asked again, never written as another number.
        {"1,500", HeightAnswer::Status::Refused, 0},
        {"1500 AGL", HeightAnswer::Status::Refused, 0},
        {"FL55", HeightAnswer::Status::Refused, 0},
        {"500 yd", HeightAnswer::Status::Refused, 0},
        {"500 m", HeightAnswer::Status::Accepted, 1640.4},
        {"abc", HeightAnswer::Status::Refused, 0},
        {"-200", HeightAnswer::Status::Accepted, -200},
        {"1500 ft", HeightAnswer::Status::Accepted, 1500},
        {"", HeightAnswer::Status::Zero, 0},
        {"0", HeightAnswer::Status::Zero, 0},
        {"0 ft", HeightAnswer::Status::Zero, 0},
        {"  ", HeightAnswer::Status::Zero, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        const HeightAnswer a = readMinimumHeight(c.answer);
        EXPECT_EQ(a.status, c.status);
        EXPECT_EQ(a.minimumFt, c.feet);
    }
    const HeightAnswer huge = readMinimumHeight(QString(400, '9'));
    EXPECT_EQ(huge.status, HeightAnswer::Status::Refused);
    EXPECT_FALSE(huge.message.isEmpty());
}

TEST(Heights, MaximumRoundsHalvesToEven) {
    const struct {
        const char* answer;
        HeightAnswer::Status status;
        int feet;
    } cases[] = {
        {"3000", HeightAnswer::Status::Accepted, 3000},
        {"2.5", HeightAnswer::Status::Accepted, 2},
        {"3.5", HeightAnswer::Status::Accepted, 4},
        {"-2.5", HeightAnswer::Status::Accepted, -2},
        {"0.4", HeightAnswer::Status::Zero, 0},
        {"-0.5", HeightAnswer::Status::Zero, 0},
        {"", HeightAnswer::Status::Zero, 0},
        {"32767", HeightAnswer::Status::Accepted, 32767},
        {"32767.5", HeightAnswer::Status::Refused, 0},
        {"-32768", HeightAnswer::Status::Accepted, -32768},
        {"-32768.5", HeightAnswer::Status::Accepted, -32768},
        {"-32769", HeightAnswer::Status::Refused, 0},
        {"40000", HeightAnswer::Status::Refused, 0},
        {"3,000", HeightAnswer::Status::Refused, 0},
        {"3000 ft AGL", HeightAnswer::Status::Refused, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        const HeightAnswer a = readMaximumHeight(c.answer);
        EXPECT_EQ(a.status, c.status);
        EXPECT_EQ(a.maximumFt, c.feet);
        EXPECT_EQ(a.message.isEmpty(), c.status != HeightAnswer::Status::Refused);
    }
    EXPECT_TRUE(readMaximumHeight("40000").message.contains("-32768 to 32767"));
}

// A maximum below the minimum is refused with both heights named, whether the maximum is
// read against the minimum (the window's prompts) or the pair reaches a builder; equal
// heights are a window of one height and allowed.
TEST(Heights, MaximumBelowTheMinimumIsRefused) {
    const struct {
        const char* what;
        double minimum;
        const char* maximum;
        bool refused;
        const char* answerSays;  // what the refusal of the typed maximum adds, when anything
    } cases[] = {
        {"below", 3000, "1500", true, nullptr},
        {"equal", 1500, "1500", false, nullptr},
        {"above", 1500, "3000", false, nullptr},
        {"below after rounding", 1500.4, "1500.4", true,
         "The maximum finish height, 1500.4 feet, is rounded to whole feet as the file holds it: 1500 feet, which "
         "lies below the minimum finish height, 1500.4 feet; give a maximum of at least the minimum."},
        {"negative, below", -100, "-200", true, nullptr},
        {"negative, above", -200, "-100", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HeightAnswer a = readMaximumHeight(c.maximum, c.minimum);
        EXPECT_EQ(a.status, c.refused ? HeightAnswer::Status::Refused : HeightAnswer::Status::Accepted);
        const Heights heights{c.minimum, readMaximumHeight(c.maximum).maximumFt};
        EXPECT_EQ(heightOrderProblem(heights).isEmpty(), !c.refused);
        const FileBytes keyword = buildAirspaceFile(sampleFields(), heights);
        const FileBytes geoJson = buildGeoJson(sampleFields(), heights);
        EXPECT_EQ(keyword.ok(), !c.refused) << keyword.error.toStdString();
        EXPECT_EQ(geoJson.ok(), !c.refused) << geoJson.error.toStdString();
        if (c.refused) {
            // The typed answer's refusal says why; the builders, given whole feet, say the order.
            EXPECT_EQ(a.message, c.answerSays != nullptr ? QString::fromUtf8(c.answerSays) : heightOrderProblem(heights));
            EXPECT_EQ(keyword.error, heightOrderProblem(heights));
            EXPECT_EQ(geoJson.error, heightOrderProblem(heights));
            EXPECT_TRUE(keyword.bytes.isEmpty() && geoJson.bytes.isEmpty());
        }
    }
    EXPECT_EQ(heightOrderProblem(Heights{3000, 1500}),
              "The maximum finish height, 1500 feet, lies below the minimum finish height, 3000 feet; give a maximum "
              "of at least the minimum.");
    EXPECT_TRUE(heightOrderProblem(Heights{1500.4, 1500}).contains("1500 feet") &&
                heightOrderProblem(Heights{1500.4, 1500}).contains("1500.4 feet"));
}

TEST(ExportPath, JoinsFolderNameAndExtension) {
    EXPECT_EQ(exportPath("/opt/vantorel", "Vantorel"), "/opt/vantorel/Vantorel.txt");
    EXPECT_EQ(exportPath("/opt/vantorel", "line.txt"), "/opt/vantorel/line.txt.txt");
    EXPECT_EQ(exportPath("/", "Vantorel"), "/Vantorel.txt");
    EXPECT_EQ(exportPath("/opt/vantorel", "sub/line"), "/opt/vantorel/sub/line.txt");
    EXPECT_EQ(exportPath("/opt/vantorel", " "), "/opt/vantorel/ .txt");
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

TEST(WriteFileWhole, WritesAndReplaces) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Vantorel.txt");
    ASSERT_FALSE(writeFileWhole(path, "first\r\n").has_value());
    EXPECT_EQ(readAll(path), "first\r\n");
    ASSERT_FALSE(writeFileWhole(path, "second\r\n").has_value());
    EXPECT_EQ(readAll(path), "second\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Vantorel.txt"});
}

TEST(WriteFileWhole, FailuresNameThePathAndKeepTheOldFile) {
    QTemporaryDir dir;
    const QString missing = dir.filePath("no-such-folder/Vantorel.txt");
    const auto noFolder = writeFileWhole(missing, "x");
    ASSERT_TRUE(noFolder.has_value());
    EXPECT_TRUE(noFolder->contains(missing)) << noFolder->toStdString();
    EXPECT_FALSE(QFile::exists(missing));

    const QString readOnly = dir.filePath("kept.txt");
    ASSERT_FALSE(writeFileWhole(readOnly, "old\r\n").has_value());
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const auto refused = writeFileWhole(readOnly, "new\r\n");
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(refused->contains(readOnly));
    EXPECT_TRUE(refused->contains("read-only"));
    EXPECT_EQ(readAll(readOnly), "old\r\n");

    const QString folder = dir.filePath("a-folder.txt");
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto isFolder = writeFileWhole(folder, "x");
    ASSERT_TRUE(isFolder.has_value());
    EXPECT_TRUE(isFolder->contains(folder));
}

TEST(WriteFileWhole, AFullDeviceIsAFailure) {
    if (!QFile::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here";
    }
    const auto full = writeFileWhole("/dev/full", QByteArray(100, 'x'));
    ASSERT_TRUE(full.has_value());
    EXPECT_TRUE(full->contains("/dev/full")) << full->toStdString();
    EXPECT_TRUE(QFileInfo("/dev/full").isFile() == false) << "the device must still be a device";
}

TEST(OtherFormats, OpenAirClosesTheRingBackToEndpointOne) {
    const FileBytes file = buildOpenAir(sampleFields(), Heights{1500, 3000});
    ASSERT_TRUE(file.ok()) << file.error.toStdString();
    const QList<QByteArray> lines = linesOf(file.bytes);
    const QList<QByteArray> body = lines.mid(lines.indexOf("AC UNC"));
    EXPECT_EQ(body, (QList<QByteArray>{"AC UNC", "AY CTR", "AN VANTOREL", "AL 1500ft AMSL", "AH 3000ft AMSL",
                                      "DP 42:07:10 N 076:54:07 W", "DP 42:06:55 N 076:54:44 W",
                                      "DP 42:07:10 N 076:54:07 W"}));
    for (const QByteArray& line : lines.mid(0, lines.indexOf("AC UNC"))) {
        EXPECT_TRUE(line.startsWith("* ")) << line.toStdString();
    }
    EXPECT_TRUE(lines.contains("* Centre 42:07.037N 076:54.423W"));
    EXPECT_TRUE(lines.contains("* Length 3300 ft (0.625 statute miles), end to end bearing 240 degrees true"));
}

TEST(OtherFormats, GeoJsonPutsLongitudeFirst) {
    const FileBytes file = buildGeoJson(sampleFields(), Heights{250.5, 3000});
    ASSERT_TRUE(file.ok()) << file.error.toStdString();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.bytes, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_EQ(doc["type"].toString(), "FeatureCollection");
    const QJsonArray features = doc["features"].toArray();
    ASSERT_EQ(features.size(), 4);
    const QJsonObject line = features[0].toObject();
    EXPECT_EQ(line["geometry"]["type"].toString(), "LineString");
    const QJsonArray coords = line["geometry"]["coordinates"].toArray();
    ASSERT_EQ(coords.size(), 2);
    EXPECT_DOUBLE_EQ(coords[0][0].toDouble(), -76.901944);  // W0765407, six decimals
    EXPECT_DOUBLE_EQ(coords[0][1].toDouble(), 42.119444);   // N420710
    EXPECT_EQ(line["properties"]["base_ft_msl"].toDouble(), 250.5);
    EXPECT_EQ(line["properties"]["tops_ft_msl"].toInt(), 3000);
    EXPECT_EQ(line["properties"]["length_ft"].toDouble(), 3300);
    EXPECT_EQ(line["properties"]["heading_deg_true"].toDouble(), 240);
    const QJsonObject centre = features[1].toObject();
    EXPECT_EQ(centre["properties"]["role"].toString(), "center");
    EXPECT_NEAR(centre["geometry"]["coordinates"][1].toDouble(), 42 + 7.037 / 60, 5e-7);
    EXPECT_NEAR(centre["geometry"]["coordinates"][0].toDouble(), -(76 + 54.423 / 60), 5e-7);
}

// The line across the 180th meridian (endpoint 10:00.000N 179:59.900E, heading 90, 3300 ft)
// with every longitude within -180 to 180.
AirspaceFields across180Fields() {
    AirspaceFields f;
    f.Elat1 = "10:00.000N";
    f.Elon1 = "179:59.900E";
    f.CenterLat = "10:00.000N";
    f.CenterLon = "179:59.824W";
    f.Elat2 = "10:00.000N";
    f.Elon2 = "179:59.549W";
    f.FTdir = "90";
    f.Lwidth = "3300";
    f.NSlat1 = "N100000";
    f.NSlon1 = "E1795954";
    f.NSlat2 = "N100000";
    f.NSlon2 = "W1795933";
    return f;
}

// The same line with the longitudes past 180 that the engine may write.
AirspaceFields past180Fields() {
    AirspaceFields f = across180Fields();
    f.CenterLon = "180:00.176E";
    f.Elon2 = "180:00.451E";
    f.NSlon2 = "E1800027";
    return f;
}

// Endpoint 00:00.200N 010:00.000E, heading 200, 3300 ft: from north of the equator to south.
AirspaceFields acrossEquatorFields() {
    AirspaceFields f;
    f.Elat1 = "00:00.200N";
    f.Elon1 = "010:00.000E";
    f.CenterLat = "00:00.055S";
    f.CenterLon = "009:59.907E";
    f.Elat2 = "00:00.310S";
    f.Elon2 = "009:59.814E";
    f.FTdir = "200";
    f.Lwidth = "3300";
    f.NSlat1 = "N000012";
    f.NSlon1 = "E0100000";
    f.NSlat2 = "S000018";
    f.NSlon2 = "E0095949";
    return f;
}

struct Format {
    const char* name;
    FileBytes (*build)(const AirspaceFields&, const Heights&);
};

FileBytes openAirWithCorridor(const AirspaceFields& f, const Heights& h) { return buildOpenAir(f, h, 100.0); }
FileBytes plainOpenAir(const AirspaceFields& f, const Heights& h) { return buildOpenAir(f, h); }

const Format kOpenAir{"openair", plainOpenAir};
const Format kCorridor{"corridor.openair", openAirWithCorridor};
const Format kGeoJson{"geojson", buildGeoJson};
const Format kKml{"kml", buildKml};
const Format kGpx{"gpx", buildGpx};
const Format kCup{"cup", buildCup};

// The expected files live in tests/export/expected as <line>.<format>. With
// VANTOREL_UPDATE_EXPECTED=1 in the environment a differing file is rewritten instead
// (then read the difference before committing it).
TEST(OtherFormats, BytesOfEachFormatForEachLine) {
    const struct {
        const char* line;
        AirspaceFields (*fields)();
    } lines[] = {
        {"sample", sampleFields},
        {"across-180", across180Fields},
        {"across-equator", acrossEquatorFields},
    };
    const bool update = qEnvironmentVariableIntValue("VANTOREL_UPDATE_EXPECTED") == 1;
    for (const auto& line : lines) {
        for (const Format* format : {&kOpenAir, &kCorridor, &kGeoJson, &kKml, &kGpx, &kCup}) {
            const QString path = QStringLiteral(VANTOREL_EXPECTED_DIR "/%1.%2").arg(line.line, format->name);
            SCOPED_TRACE(path.toStdString());
            const FileBytes file = format->build(line.fields(), Heights{1500, 3000});
            ASSERT_TRUE(file.ok()) << file.error.toStdString();
            QFile expected(path);
            if (update && (!expected.open(QIODevice::ReadOnly) || expected.readAll() != file.bytes)) {
                ASSERT_FALSE(writeFileWhole(path, file.bytes).has_value());
                continue;
            }
            ASSERT_TRUE(expected.isOpen() || expected.open(QIODevice::ReadOnly));
            expected.seek(0);
            EXPECT_EQ(file.bytes.toStdString(), expected.readAll().toStdString());
        }
    }
}

TEST(OtherFormats, LongitudesPast180AreWrittenWithin180) {
    for (const Format* format : {&kGeoJson, &kKml, &kGpx, &kCup}) {
        SCOPED_TRACE(format->name);
        const FileBytes past = format->build(past180Fields(), Heights{1500, 3000});
        ASSERT_TRUE(past.ok()) << past.error.toStdString();
        EXPECT_EQ(past.bytes.toStdString(), format->build(across180Fields(), Heights{1500, 3000}).bytes.toStdString());
    }
    // OpenAir copies the field texts into its comments; its points are the same.
    const QList<QByteArray> past = linesOf(buildOpenAir(past180Fields(), Heights{1500, 3000}, 100.0).bytes);
    const QList<QByteArray> within = linesOf(buildOpenAir(across180Fields(), Heights{1500, 3000}, 100.0).bytes);
    EXPECT_EQ(past.mid(past.indexOf("AC UNC")), within.mid(within.indexOf("AC UNC")));
}

// The position texts append their numbers in place; each must be the text arg() gives.
TEST(OtherFormats, PaddedNumbersAreWhatArgWrites) {
    for (const std::int64_t value : {std::int64_t{0}, std::int64_t{7}, std::int64_t{59}, std::int64_t{180},
                                     std::int64_t{4207173}, std::int64_t{-5}, INT64_MAX}) {
        for (const int width : {0, 1, 2, 3}) {
            QString appended = QStringLiteral("N");
            appendPadded(appended, value, width);
            EXPECT_EQ(appended, QStringLiteral("N%1").arg(value, width, 10, QLatin1Char('0')))
                << "value " << value << ", width " << width;
        }
    }
}

TEST(OtherFormats, CupTakesTheDigitsOfThePlainTextAndReadsOtherForms) {
    AirspaceFields f = sampleFields();
    f.Elat1 = QString::fromUtf8("42\u00B007.173N");  // a degree sign, as a reader of typed texts skips it
    const FileBytes file = buildCup(f, Heights{1500, 3000});
    ASSERT_TRUE(file.ok()) << file.error.toStdString();
    EXPECT_TRUE(file.bytes.contains("\"VANTOREL endpoint 1\",\"VTE1\",,4207.173N,07654.106W,,1,"));
}

TEST(OtherFormats, BadInputsAreNamed) {
    AirspaceFields badCenter = sampleFields();
    badCenter.CenterLon = "";
    AirspaceFields oneSecond = sampleFields();
    oneSecond.NSlat2 = oneSecond.NSlat1;
    oneSecond.NSlon2 = oneSecond.NSlon1;
    AirspaceFields badLength = sampleFields();
    badLength.Lwidth = "3300 yd";
    const struct {
        const char* what;
        FileBytes file;
        const char* message;
    } cases[] = {
        {"openair right after start-up", buildOpenAir(startUpFields(), {1500, 3000}), "solve the line first"},
        {"geojson right after start-up", buildGeoJson(startUpFields(), {1500, 3000}), "solve the line first"},
        {"kml right after start-up", buildKml(startUpFields(), {1500, 3000}), "solve the line first"},
        {"gpx right after start-up", buildGpx(startUpFields(), {1500, 3000}), "solve the line first"},
        {"cup right after start-up", buildCup(startUpFields(), {1500, 3000}), "solve the line first"},
        {"empty centre longitude", buildCup(badCenter, {1500, 3000}), "Center longitude: \"\" is not a longitude"},
        {"length in another unit", buildKml(badLength, {1500, 3000}), "Line length: \"3300 yd\": \"yd\" after the number is not a unit of length"},
        {"base below sea level", buildOpenAir(sampleFields(), {-200, 3000}),
         "minimum finish height -200 ft lies below sea level"},
        {"tops below sea level", buildOpenAir(sampleFields(), {-300, -100}, 100.0),
         "minimum finish height -300 ft lies below sea level"},
        // A maximum below sea level over a base above it lies below the base, which is refused first.
        {"tops alone below sea level", buildOpenAir(sampleFields(), {1500, -100}),
         "The maximum finish height, -100 feet, lies below the minimum finish height, 1500 feet"},
        {"base too large for a plain number", buildOpenAir(sampleFields(), {1e20, 3000}),
         "lies below the minimum finish height, 1e+20 feet"},
        {"corridor of no width", buildOpenAir(sampleFields(), {1500, 3000}, 0.0), "corridor width 0 ft"},
        {"corridor too wide", buildOpenAir(sampleFields(), {1500, 3000}, 20000.0), "at most 10000 ft"},
        {"corridor of a line of one point", buildOpenAir(oneSecond, {1500, 3000}, 100.0), "same point"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.file.ok());
        EXPECT_TRUE(c.file.bytes.isEmpty());
        EXPECT_TRUE(c.file.error.contains(QString::fromUtf8(c.message))) << c.file.error.toStdString();
    }
}

}  // namespace
}  // namespace vantorel
