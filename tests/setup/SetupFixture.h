#pragma once

// A throw-away home: an installed package's program folder, an X-Plane folder
// as X-Plane lays it, and the user's menu folder; and a snapshot of a tree
// (every entry's kind and mode, a file's bytes and time), to show that a run changed
// nothing or that a removal put everything back.

#include "setup/NorvaneSetup.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTemporaryDir>
#include <ostream>

// Texts and snapshots read as text in a failure's message.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QMap<QString, QString>& snapshot, std::ostream* out) {
    for (auto it = snapshot.cbegin(); it != snapshot.cend(); ++it) {
        *out << "\n  " << it.key().toStdString() << ": " << it.value().toStdString();
    }
}

namespace vtl::test {

using TreeSnapshot = QMap<QString, QString>;
TreeSnapshot snapshotOf(const QString& folder);

void writeFile(const QString& path, const QByteArray& bytes, bool executable = false);
QByteArray readFile(const QString& path);

class SetupHome {
public:
    SetupHome();

    QString programs() const { return m_root.filePath(QStringLiteral("usr/lib/vantrelle")); }
    QString xplane() const { return m_root.filePath(QStringLiteral("home/X-Plane 12")); }
    QString norvane() const { return xplane() + QStringLiteral("/Norvane"); }
    QString applications() const {
        return m_root.filePath(QStringLiteral("home/.local/share/applications"));
    }
    setup::NorvaneSetup setup() const { return {programs(), xplane(), applications()}; }

private:
    QTemporaryDir m_root;
};

} // namespace vtl::test
