// The FlightGear protocol file we ship, read by the parser FlightGear reads it
// with (expat), and held against what the bridge reads from the lines it makes.

#include "simbridge/FlightGearProtocol.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdio>
#include <expat.h>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace vtl::simbridge {
namespace {

struct Chunk {
    QString name;
    QString type;
    QString format;
    QString node;
};

struct Protocol {
    QString binaryMode;
    QString lineSeparator;
    QString varSeparator;
    std::vector<Chunk> chunks;
};

// What expat reports, with the element path of each text.
class ProtocolReader {
public:
    // Empty when the file is well-formed; otherwise expat's error and line.
    QString read(const QByteArray& bytes) {
        const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(
            XML_ParserCreate(nullptr), &XML_ParserFree);
        XML_SetUserData(parser.get(), this);
        XML_SetElementHandler(parser.get(), &ProtocolReader::start, &ProtocolReader::end);
        XML_SetCharacterDataHandler(parser.get(), &ProtocolReader::text);
        if (XML_Parse(parser.get(), bytes.constData(), int(bytes.size()), XML_TRUE) ==
            XML_STATUS_ERROR) {
            return QStringLiteral("line %1: %2")
                .arg(XML_GetCurrentLineNumber(parser.get()))
                .arg(QString::fromUtf8(XML_ErrorString(XML_GetErrorCode(parser.get()))));
        }
        return {};
    }

    Protocol protocol;

private:
    static void start(void* self, const XML_Char* name, const XML_Char**) {
        auto* reader = static_cast<ProtocolReader*>(self);
        reader->m_path.append(QString::fromUtf8(name));
        reader->m_text.clear();
        if (reader->m_path.join(u'/') == QLatin1String("PropertyList/generic/output/chunk")) {
            reader->protocol.chunks.emplace_back();
        }
    }

    static void text(void* self, const XML_Char* text, int length) {
        static_cast<ProtocolReader*>(self)->m_text += QString::fromUtf8(text, length);
    }

    static void end(void* self, const XML_Char*) {
        auto* reader = static_cast<ProtocolReader*>(self);
        const QString path = reader->m_path.join(u'/');
        const QString value = reader->m_text.trimmed();
        Protocol& p = reader->protocol;
        const QString output = QStringLiteral("PropertyList/generic/output/");
        if (path == output + QLatin1String("binary_mode")) {
            p.binaryMode = value;
        } else if (path == output + QLatin1String("line_separator")) {
            p.lineSeparator = value;
        } else if (path == output + QLatin1String("var_separator")) {
            // FlightGear takes the separator as it stands: no trimming.
            p.varSeparator = reader->m_text;
        } else if (path.startsWith(output + QLatin1String("chunk/")) && !p.chunks.empty()) {
            Chunk& chunk = p.chunks.back();
            const QString field = reader->m_path.last();
            if (field == QLatin1String("name")) {
                chunk.name = value;
            } else if (field == QLatin1String("type")) {
                chunk.type = value;
            } else if (field == QLatin1String("format")) {
                chunk.format = value;
            } else if (field == QLatin1String("node")) {
                chunk.node = value;
            }
        }
        reader->m_path.removeLast();
        reader->m_text.clear();
    }

    QStringList m_path;
    QString m_text;
};

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ProtocolFile, IsWellFormedAndMakesTheLinesTheBridgeReads) {
    const QByteArray bytes = fileBytes(QStringLiteral(VTL_SOURCE_DIR "/simbridge/vantrelle.xml"));
    ASSERT_FALSE(bytes.isEmpty());
    ProtocolReader reader;
    const QString error = reader.read(bytes);
    ASSERT_TRUE(error.isEmpty()) << "expat: " << error.toStdString();
    const Protocol& protocol = reader.protocol;

    EXPECT_EQ(protocol.binaryMode, QStringLiteral("false"));
    EXPECT_EQ(protocol.lineSeparator, QStringLiteral("newline"));
    EXPECT_EQ(protocol.varSeparator, QStringLiteral(","));
    ASSERT_EQ(protocol.chunks.size(), 3U);
    const QStringList nodes = {QStringLiteral("/position/latitude-deg"),
                               QStringLiteral("/position/longitude-deg"),
                               QStringLiteral("/orientation/heading-deg")};
    for (std::size_t i = 0; i < protocol.chunks.size(); ++i) {
        EXPECT_EQ(protocol.chunks[i].node, nodes[qsizetype(i)]) << i;
        EXPECT_EQ(protocol.chunks[i].type, QStringLiteral("double")) << i;
    }

    // A line as FlightGear makes it: each value printed with its chunk's format,
    // joined by the separator, ended by the line separator.
    const double values[] = {47.44898765432, -122.30912345678, 271.256};
    QByteArray line;
    for (std::size_t i = 0; i < 3; ++i) {
        std::array<char, 64> field{};
        const QByteArray format = protocol.chunks[i].format.toLatin1();
        // NOLINTNEXTLINE(clang-diagnostic-format-nonliteral): the file's own format
        std::snprintf(field.data(), field.size(), format.constData(), values[i]);
        line += (i > 0 ? protocol.varSeparator.toLatin1() : QByteArray()) + field.data();
    }
    line += '\n';
    const Parsed<Position> parsed = flightgear::parseFlightGearLine(line);
    ASSERT_TRUE(parsed.has_value()) << line.toStdString();
    EXPECT_NEAR(parsed->lat, values[0], 1e-8);
    EXPECT_NEAR(parsed->lon, values[1], 1e-8);
    EXPECT_NEAR(parsed->heading, values[2], 0.01);

    // The copy beside the bridge is the same file.
    EXPECT_EQ(fileBytes(QStringLiteral(VTL_APP_DIR "/vantrelle.xml")), bytes);
}

} // namespace
} // namespace vtl::simbridge
