#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <array>

namespace vtl::platform {

namespace {

QString joined(const QString& folder, const QString& name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// Folders may hold several spellings of one name; each that matches is tried.
bool existsBelow(const QString& folder, const QStringList& parts, qsizetype index) {
    const QString& part = parts[index];
    const bool last = index + 1 == parts.size();
    const auto found = [&](const QString& path) {
        return last ? QFileInfo(path).isFile() : existsBelow(path, parts, index + 1);
    };
    // The exact spelling first: it needs no listing of the folder.
    const QString exact = joined(folder, part);
    if ((last || QFileInfo(exact).isDir()) && found(exact)) {
        return true;
    }
    if (part == QLatin1String(".") || part == QLatin1String("..")) {
        return false;
    }
    // Without QDir::System: sockets, pipes and broken links are no files.
    const QDir::Filters kinds =
        (last ? QDir::Files : QDir::Dirs) | QDir::Hidden | QDir::NoDotAndDotDot;
    const QStringList names = QDir(folder).entryList(kinds, QDir::NoSort);
    for (const QString& name : names) {
        if (name != part && name.compare(part, Qt::CaseInsensitive) == 0 &&
            found(joined(folder, name))) {
            return true;
        }
    }
    return false;
}

} // namespace

QString executablePath() {
    QString real = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (!real.isEmpty()) {
        return real;
    }
    // The link does not resolve when the file was replaced or removed meanwhile.
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

bool fileExistsNoCase(const QString& base, const QString& relativePath) {
    const QString folder = base.isEmpty() ? QStringLiteral("/") : base;
    const QStringList parts = relativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty()) {
        return QFileInfo(folder).isFile();
    }
    // The exact spelling is the usual case: one look, no folder listings.
    if (QFileInfo(joined(folder, parts.join(QLatin1Char('/')))).isFile()) {
        return true;
    }
    return QFileInfo(folder).isDir() && existsBelow(folder, parts, 0);
}

QString baseFolder(UserFolder kind) {
    struct Base {
        const char* variable;
        const char* underHome;
    };
    static constexpr std::array<Base, 3> kBases{{
        {"XDG_CONFIG_HOME", "/.config"},
        {"XDG_DATA_HOME", "/.local/share"},
        {"XDG_STATE_HOME", "/.local/state"},
    }};
    const Base& base = kBases.at(static_cast<std::size_t>(kind));
    QString folder = qEnvironmentVariable(base.variable);
    if (folder.isEmpty() || QDir::isRelativePath(folder)) {
        folder = QDir::homePath() + QLatin1String(base.underHome);
    }
    return folder;
}

QString userFolder(UserFolder kind) {
    return baseFolder(kind) + QStringLiteral("/vantrelle");
}

} // namespace vtl::platform
