// SPDX-License-Identifier: GPL-3.0-or-later
// Prints what the JSON and XML writers make of a fixed set of inputs: numbers of every form,
// a digest of 300,000 more, a JSON and an XML document. text_writers_wasm.sh builds it
// for WebAssembly too, where the numbers' digits come from {fmt}, and compares the two
// outputs. The first line names the path the numbers took.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <version>

#include "export/json_number.h"
#include "export/json_writer.h"
#include "export/xml_writer.h"

using namespace vantorel;

int main() {
#ifdef __cpp_lib_to_chars
    std::printf("numbers by std::to_chars\n");
#else
    std::printf("numbers by {fmt}\n");
#endif
    const double table[] = {100000.0,
                            -0.0,
                            9007199254740994.0,
                            18446744073709551616.0,
                            1.2345678901234568e21,
                            1e21,
                            0.1,
                            0.001,
                            0.0005,
                            -1.5e-7,
                            1.5e300,
                            std::numeric_limits<double>::denorm_min(),
                            std::numeric_limits<double>::max(),
                            -76.901944,
                            std::numeric_limits<double>::quiet_NaN()};
    std::string numbers;
    for (const double d : table) {
        appendJsonNumber(numbers, d);
        numbers += '\n';
    }
    // Any bit pattern, and short decimals of every scale; only the engine's own generator,
    // whose numbers are the same in every standard library.
    std::mt19937_64 random(99);
    std::uint64_t digest = 1469598103934665603u;  // FNV-1a
    for (int i = 0; i < 150000; ++i) {
        const std::uint64_t bits = random();
        double d = 0;
        std::memcpy(&d, &bits, sizeof d);
        std::string text;
        appendJsonNumber(text, d);
        const std::uint64_t a = random();
        appendJsonNumber(text, static_cast<double>(a % 100000) * 1e-3 *
                                   static_cast<double>(static_cast<int>(a >> 40 & 2047) - 1023));
        for (const char c : text) {
            digest = (digest ^ static_cast<unsigned char>(c)) * 1099511628211u;
        }
    }
    std::printf("%s%016llx\n", numbers.c_str(), static_cast<unsigned long long>(digest));

    const Result<std::string> json = jsonDocumentBytes(JsonObject{
        {"type", "Feature"},
        {"geometry", JsonObject{{"type", "Point"}, {"coordinates", JsonArray{-76.901944, 42.119444}}}},
        {"properties", JsonObject{{"lat_text", "42\u00b007.173'N"}, {"note", "\"\\/\t\x01"}, {"empty", JsonArray{}}}},
    });
    std::printf("%s\n", json ? json->c_str() : json.refusal().message.c_str());

    std::string xmlBytes;
    XmlWriter xml(xmlBytes);
    xml.writeStartDocument();
    xml.writeStartElement("gpx");
    xml.writeDefaultNamespace("http://www.topografix.com/GPX/1/1");
    xml.writeAttribute("creator", "<\t\"'&>");
    xml.writeStartElement("wpt");
    xml.writeTextElement("name", "42\u00b007.173'N \u202f a&b\x01");
    xml.writeEndElement();
    xml.writeStartElement("rte");
    xml.writeEndDocument();
    std::printf("%s%s\n", xmlBytes.c_str(), xml.status() ? "" : xml.status().refusal().message.c_str());
    return 0;
}
