#include "shared/FileUrl.h"

namespace vtl {

QString FileToUrl(const QString& absolutePath) {
    QString url = QStringLiteral("file://localhost");
    // Only a lower bound, since each encoded character adds two more.
    url.reserve(url.size() + absolutePath.size());
    for (const QChar c : absolutePath) {
        switch (c.unicode()) {
        case ' ':
            url += QLatin1String("%20");
            break;
        // Encoding "%" keeps a literal "%20" in a path from being read as a blank.
        case '%':
            url += QLatin1String("%25");
            break;
        case '#':
            url += QLatin1String("%23");
            break;
        case '?':
            url += QLatin1String("%3F");
            break;
        case '"':
            url += QLatin1String("%22");
            break;
        case '\\':
            // A browser reads a backslash in a file address as a folder separator.
            url += QLatin1String("%5C");
            break;
        default:
            // Every other character, non-ASCII included, goes in as it stands.
            url += c;
        }
    }
    return url;
}

} // namespace vtl
