#include "skyplot/ByteRange.h"

#include <QRegularExpression>
#include <QString>
#include <algorithm>

namespace vtl::skyplot {

std::optional<ByteRange> byteRangeOf(const QByteArray& header, qint64 size) {
    // At most 18 digits: every such number fits a qint64.
    static const QRegularExpression form(QStringLiteral("^bytes=([0-9]{0,18})-([0-9]{0,18})$"));
    const QRegularExpressionMatch match = form.match(QString::fromLatin1(header.trimmed()));
    if (!match.hasMatch() || (match.capturedLength(1) == 0 && match.capturedLength(2) == 0)) {
        return std::nullopt;
    }
    if (match.capturedLength(1) == 0) {
        const qint64 suffix = match.captured(2).toLongLong();
        if (suffix == 0 || size == 0) {
            return std::nullopt;
        }
        const qint64 count = std::min(suffix, size);
        return ByteRange{size - count, count};
    }
    const qint64 first = match.captured(1).toLongLong();
    qint64 last = match.capturedLength(2) == 0 ? size - 1 : match.captured(2).toLongLong();
    if (first >= size || last < first) {
        return std::nullopt;
    }
    last = std::min(last, size - 1);
    return ByteRange{first, last - first + 1};
}

} // namespace vtl::skyplot
