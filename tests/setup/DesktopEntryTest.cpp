#include "setup/DesktopEntry.h"

#include "SetupFixture.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vtl::test {
namespace {

using setup::MenuProgram;

QString run(const QString& program, const QStringList& arguments, int* exitCode) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    process.waitForFinished(30000);
    *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAll());
}

TEST(DesktopEntry, execArgumentQuotesWhatTheRulesReserve) {
    const struct {
        const char* path;
        const char* argument;
    } cases[] = {
        {"/home/pilot/XPlane/Norvane/VantrelleSkyplot",
         "/home/pilot/XPlane/Norvane/VantrelleSkyplot"},
        {"/home/pilot/X-Plane 12/Norvane/Map", "\"/home/pilot/X-Plane 12/Norvane/Map\""},
        {"/sims/100%/Map", "/sims/100%%/Map"},
        {"/sims/100% sure/Map", "\"/sims/100%% sure/Map\""},
        {"/sims/$HOME/Map", "\"/sims/\\$HOME/Map\""},
        {"/sims/say \"hi\"/Map", "\"/sims/say \\\"hi\\\"/Map\""},
        {"/sims/back\\slash/Map", "\"/sims/back\\\\slash/Map\""},
        {"/sims/`tick`/Map", "\"/sims/\\`tick\\`/Map\""},
        {"/sims/it's/Map", "\"/sims/it's/Map\""},
        {"/sims/Flugsimulation – Über/Map", "\"/sims/Flugsimulation – Über/Map\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(setup::execArgument(QString::fromUtf8(c.path)), QString::fromUtf8(c.argument))
            << c.path;
    }
}

TEST(DesktopEntry, aFolderWithAControlCharacterGetsNoEntry) {
    EXPECT_FALSE(setup::desktopEntryText(setup::menuPrograms().first(), QStringLiteral("/a\nb")));
}

// Folder names that need every rule, read by the desktop's own tools: the
// entries pass desktop-file-validate, and GLib's launcher (what menus use)
// starts the program at exactly its path, in its folder.
TEST(DesktopEntry, theDesktopsOwnToolsReadItAsMeant) {
    const QString validate =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    ASSERT_FALSE(validate.isEmpty()) << "desktop-file-validate (desktop-file-utils) is needed";
    ASSERT_FALSE(gio.isEmpty()) << "gio (libglib2.0-bin) is needed";

    const char* const folders[] = {"X-Plane 12", "Sims $HOME 100% \"quoted\"",
                                   "back\\slash `x` it's", "Über – Flüge"};
    for (const char* name : folders) {
        QTemporaryDir root;
        const QString xplane = root.filePath(QString::fromUtf8(name));
        const QString record = root.filePath(QStringLiteral("started"));
        for (const MenuProgram& program : setup::menuPrograms()) {
            const QString exe = xplane + QStringLiteral("/Norvane/") + program.relativePath;
            // The stand-in program says where it was started from and in which folder.
            writeFile(
                exe, "#!/bin/sh\nprintf '%s\\n%s\\n' \"$0\" \"$PWD\" > '" + record.toUtf8() + "'\n",
                true);
            const std::optional<QByteArray> text = setup::desktopEntryText(program, xplane);
            ASSERT_TRUE(text) << name;
            const QString entry = root.filePath(program.id + QStringLiteral(".desktop"));
            writeFile(entry, *text);

            int code = 0;
            const QString said = run(validate, {entry}, &code);
            EXPECT_EQ(code, 0) << name << ": " << said.toStdString() << text->constData();
            EXPECT_TRUE(said.trimmed().isEmpty()) << name << ": " << said.toStdString();

            QFile::remove(record);
            const QString launched = run(gio, {QStringLiteral("launch"), entry}, &code);
            EXPECT_EQ(code, 0) << name << ": " << launched.toStdString();
            // The launcher does not wait for its child.
            waitUntil([&] { return readFile(record).count('\n') == 2; }, std::chrono::seconds(10));
            EXPECT_EQ(QString::fromUtf8(readFile(record)),
                      exe + QLatin1Char('\n') + QFileInfo(exe).path() + QLatin1Char('\n'))
                << name;
        }
    }
}

} // namespace
} // namespace vtl::test
