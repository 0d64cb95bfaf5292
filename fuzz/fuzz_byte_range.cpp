// The Range header of a request for the shared offline map, as a browser on
// the network may send it: either no range, or one that lies wholly inside
// the file and is not empty.

#include "fuzz/FuzzSupport.h"
#include "skyplot/ByteRange.h"

#include <cstdint>
#include <cstring>

using namespace vtl;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < sizeof(std::uint32_t)) {
        return 0;
    }
    // The file's size from the first bytes: small files, empty ones and large.
    std::uint32_t bits = 0;
    std::memcpy(&bits, data, sizeof bits);
    const qint64 fileSize = static_cast<qint64>(bits) << (bits % 3 == 0 ? 20 : 0);
    const QByteArray header(reinterpret_cast<const char*>(data) + sizeof bits,
                            static_cast<qsizetype>(size - sizeof bits));
    const auto range = skyplot::byteRangeOf(header, fileSize);
    if (range) {
        fuzz::check(range->first >= 0 && range->count >= 1 &&
                        range->first + range->count <= fileSize,
                    "a range lies inside the file", [&] {
                        return QStringLiteral("%1 + %2 of %3 from %4")
                            .arg(range->first)
                            .arg(range->count)
                            .arg(fileSize)
                            .arg(QString::fromLatin1(header.toPercentEncoding()));
                    });
        fuzz::check(header.trimmed().startsWith("bytes="), "a range only from bytes=");
    }
    return 0;
}
