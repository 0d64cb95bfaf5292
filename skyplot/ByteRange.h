#pragma once

// The one byte range a browser's Range header asks of a file, as the offline
// map's reader asks for them.

#include <QByteArray>
#include <QtGlobal>
#include <optional>

namespace vtl::skyplot {

struct ByteRange {
    qint64 first;
    qint64 count;
};

// "bytes=first-last", "bytes=first-" or "bytes=-suffix" of a file of size
// bytes: the first byte and the count, a last byte past the end cut to it;
// none for any other form (several ranges among them) or a range that begins
// beyond the file.
std::optional<ByteRange> byteRangeOf(const QByteArray& header, qint64 size);

} // namespace vtl::skyplot
