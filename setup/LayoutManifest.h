#pragma once

// The record vantrelle-setup keeps in the Norvane folder of what it laid there,
// so that a later run replaces only its own files and --remove takes away
// exactly those: the folders it made and each file with the SHA-256 of what it
// wrote. Paths are relative to the Norvane folder, "/" between parts.
//
//     vantrelle-setup layout 1
//     folder .
//     folder mappage
//     file 9f86d08...  VantrelleSkyplot

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace vtl::setup {

inline const QString kManifestName = QStringLiteral(".vantrelle-setup");

// The programs' folder inside an X-Plane folder, where they expect to run and
// where the record lies.
inline QString norvaneFolderIn(const QString& xplaneFolder) {
    return xplaneFolder + QStringLiteral("/Norvane");
}
// The record's path in a Norvane folder.
inline QString manifestPathIn(const QString& norvaneFolder) {
    return norvaneFolder + QLatin1Char('/') + kManifestName;
}

struct LayoutManifest {
    QStringList folders;             // made by the setup, parents first; "." is Norvane itself
    QMap<QString, QByteArray> files; // relative path -> SHA-256 in hex, lower case

    QByteArray text() const;
    // A damaged record is refused whole (error says the line and why): taking
    // part of it would leave files that no later run dares to touch.
    static std::optional<LayoutManifest> parse(const QByteArray& text, QString* error);
};

// Whether a relative path stays inside the folder it is relative to: not
// empty, not absolute, no "." or ".." parts, no empty parts, no control
// characters. The one rule for every path the setup reads from a record.
bool isPlainRelativePath(const QString& path);

} // namespace vtl::setup
