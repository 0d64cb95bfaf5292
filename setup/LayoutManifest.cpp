/*
 * Writes the setup's record as text and parses it back, refusing the whole record at its first bad
 * line. text() writes the header, then one "folder" line per folder in list order, then one "file"
 * line per file in path order, each closed by '\n'. parse checks every line's shape, digest, UTF-8
 * and path and refuses duplicates. As a result, a record that text() wrote from plain paths parses
 * back to the same folders and files. isPlainRelativePath is the path rule that both parse and the
 * setup rely on.
 */
#include "setup/LayoutManifest.h"

namespace vtl::setup {

namespace {

const QByteArray kHeader = QByteArrayLiteral("vantrelle-setup layout 1");

// Accepts exactly 64 characters of lower-case hex, as QByteArray::toHex gives them; an upper-case
// digit is refused.
bool isSha256Hex(const QByteArray& text) {
    if (text.size() != 64) {
        return false;
    }
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

} // namespace

// Example: "a/b" passes, "a//b" fails on its empty part, "a/" on its empty last part, "./a" on
// ".", and "/a" as absolute.
bool isPlainRelativePath(const QString& path) {
    if (path.isEmpty() || path.startsWith(QLatin1Char('/'))) {
        return false;
    }
    for (const QChar c : path) {
        if (c.category() == QChar::Other_Control) {
            return false;
        }
    }
    const QStringList parts = path.split(QLatin1Char('/'));
    for (const QString& part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) {
            return false;
        }
    }
    return true;
}

// QMap iterates in key order, so the same record always gives the same bytes; lay compares these
// bytes to decide whether the record changed.
QByteArray LayoutManifest::text() const {
    QByteArray out = kHeader + '\n';
    for (const QString& folder : folders) {
        out += "folder " + folder.toUtf8() + '\n';
    }
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        out += "file " + it.value() + ' ' + it.key().toUtf8() + '\n';
    }
    return out;
}

// error must point at a QString, since every failure writes to it. split leaves an empty element
// after the final '\n', which the loop accepts only as the last element.
std::optional<LayoutManifest> LayoutManifest::parse(const QByteArray& text, QString* error) {
    const QList<QByteArray> lines = text.split('\n');
    if (lines.isEmpty() || lines.first() != kHeader) {
        *error = QStringLiteral("line 1: not a record of vantrelle-setup");
        return std::nullopt;
    }
    LayoutManifest manifest;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        const auto fail = [error, i](const QString& why) {
            *error = QStringLiteral("line %1: %2").arg(i + 1).arg(why);
            return std::nullopt;
        };
        if (line.isEmpty()) {
            if (i == lines.size() - 1) {
                break;
            }
            return fail(QStringLiteral("an empty line"));
        }
        const bool isFolder = line.startsWith("folder ");
        if (!isFolder && !line.startsWith("file ")) {
            return fail(QStringLiteral("neither a folder nor a file"));
        }
        // A file line is "file " (5 bytes), 64 hex digits at 5..68, a space at 69 and the path
        // from 70 on. A size of 71 or more means the path has at least one byte.
        const QByteArray digest = isFolder ? QByteArray() : line.mid(5, 64);
        if (!isFolder && (!isSha256Hex(digest) || line.size() < 71 || line.at(69) != ' ')) {
            return fail(QStringLiteral("no SHA-256 before the path"));
        }
        const QByteArray raw = line.mid(isFolder ? 7 : 70);
        const QString path = QString::fromUtf8(raw);
        // fromUtf8 replaces invalid bytes, so a path that does not encode back to the same bytes
        // was not UTF-8.
        if (path.toUtf8() != raw) {
            return fail(QStringLiteral("the path is not UTF-8"));
        }
        // Only a folder line may name ".", the Norvane folder itself; a file must lie below it.
        const bool inside = isPlainRelativePath(path) || (isFolder && path == QLatin1String("."));
        if (!inside) {
            return fail(QStringLiteral("\"%1\" is not a path inside the folder").arg(path));
        }
        // A path may appear only once across folders and files together.
        if (manifest.folders.contains(path) || manifest.files.contains(path)) {
            return fail(QStringLiteral("\"%1\" is named twice").arg(path));
        }
        if (isFolder) {
            manifest.folders.append(path);
        } else {
            manifest.files.insert(path, digest);
        }
    }
    return manifest;
}

} // namespace vtl::setup
