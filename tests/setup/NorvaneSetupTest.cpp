#include "SetupFixture.h"
#include "setup/DesktopEntry.h"
#include "setup/LayoutManifest.h"
#include "support/WithoutPermissionOverride.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

namespace vtl::test {
namespace {

using setup::SetupReport;

QString bridgeFile(const SetupHome& home) {
    return home.norvane() + QLatin1Char('/') + setup::NorvaneSetup::kBridgeFileName;
}

TEST(NorvaneSetup, laysTheProgramsTheChartFolderAndTheMenuEntries) {
    const SetupHome home;
    const SetupReport report = home.setup().lay(false);
    ASSERT_TRUE(report.ok) << report.error.toStdString();

    for (const char* relative : {"VantrelleSkyplot", "charts_skyplot/VantrelleChartManager",
                                 "mappage/index.html", "mappage/leaflet/leaflet.js"}) {
        const QString laid = home.norvane() + QLatin1Char('/') + QLatin1String(relative);
        const QString source = home.programs() + QLatin1Char('/') + QLatin1String(relative);
        EXPECT_EQ(readFile(laid), readFile(source)) << relative;
        EXPECT_EQ(QFileInfo(laid).permissions(), QFileInfo(source).permissions()) << relative;
    }
    EXPECT_TRUE(QFileInfo(home.norvane() + QStringLiteral("/VantrelleSkyplot")).isExecutable());
    EXPECT_FALSE(QFileInfo::exists(bridgeFile(home)));
    for (const setup::MenuProgram& program : setup::menuPrograms()) {
        const QByteArray entry = readFile(home.applications() + QLatin1Char('/') + program.id +
                                          QStringLiteral(".desktop"));
        EXPECT_EQ(setup::xplaneFolderOfEntry(entry), home.xplane()) << program.id.toStdString();
        EXPECT_TRUE(entry.contains("Exec=\"" + home.norvane().toUtf8() + '/' +
                                   program.relativePath.toUtf8() + "\"\n"))
            << entry.constData();
    }
}

TEST(NorvaneSetup, aSecondRunChangesNothing) {
    const SetupHome home;
    ASSERT_TRUE(home.setup().lay(true).ok);
    const TreeSnapshot xplane = snapshotOf(home.xplane());
    const TreeSnapshot menu = snapshotOf(home.applications());

    for (const bool bridge : {true, false}) {
        const SetupReport again = home.setup().lay(bridge);
        EXPECT_TRUE(again.ok);
        EXPECT_TRUE(again.done.isEmpty()) << again.done.join(u'\n').toStdString();
        EXPECT_EQ(snapshotOf(home.xplane()), xplane);
        EXPECT_EQ(snapshotOf(home.applications()), menu);
    }
}

// The user's charts, calibrations and settings stay, and so do the folders
// that hold them; everything else is as it was before the setup.
TEST(NorvaneSetup, removeTakesAwayExactlyWhatWasLaid) {
    const SetupHome home;
    const TreeSnapshot before = snapshotOf(home.xplane());
    ASSERT_TRUE(home.setup().lay(true).ok);
    ASSERT_TRUE(QFileInfo::exists(bridgeFile(home)));

    const SetupReport removed = home.setup().remove();
    ASSERT_TRUE(removed.ok) << removed.error.toStdString();
    EXPECT_EQ(snapshotOf(home.xplane()), before);
    EXPECT_TRUE(QDir(home.applications()).isEmpty());

    // Again, now with what the user made beside the programs.
    ASSERT_TRUE(home.setup().lay(false).ok);
    const QStringList usersOwn = {
        QStringLiteral("VantrelleSkyplot.ini"),
        QStringLiteral("charts_skyplot/Puget Sound/Seattle TAC.jpg"),
        QStringLiteral("charts_skyplot/Puget Sound/Seattle TAC.cal"),
        setup::NorvaneSetup::kBridgeFileName, // made by hand: it is the user's
    };
    for (const QString& relative : usersOwn) {
        writeFile(home.norvane() + QLatin1Char('/') + relative, "the user's\n");
    }
    const TreeSnapshot withUsers = snapshotOf(home.xplane());
    ASSERT_TRUE(home.setup().remove().ok);
    TreeSnapshot expected = before;
    for (auto it = withUsers.cbegin(); it != withUsers.cend(); ++it) {
        const QString relative = it.key().mid(QStringLiteral("Norvane/").size());
        const bool holdsUsers =
            std::any_of(usersOwn.cbegin(), usersOwn.cend(), [&](const QString& own) {
                return own == relative || own.startsWith(relative + QLatin1Char('/'));
            });
        if (it.key() == QLatin1String("Norvane") || holdsUsers) {
            expected.insert(it.key(), it.value());
        }
    }
    EXPECT_EQ(snapshotOf(home.xplane()), expected);
    // Nothing left to remove is no failure.
    const SetupReport twice = home.setup().remove();
    EXPECT_TRUE(twice.ok);
    EXPECT_TRUE(twice.done.isEmpty());
}

// Each refusal names what is wrong and changes nothing at all.
TEST(NorvaneSetup, refusalsChangeNothing) {
    struct Case {
        const char* what;
        std::function<void(const SetupHome&)> arrange;
        const char* says;
    } const cases[] = {
        {"no X-Plane program",
         [](const SetupHome& h) { QFile::remove(h.xplane() + QStringLiteral("/X-Plane-x86_64")); },
         "is not an X-Plane folder: it has no X-Plane program"},
        {"no Resources folder",
         [](const SetupHome& h) {
             QDir(h.xplane() + QStringLiteral("/Resources")).removeRecursively();
         },
         "is not an X-Plane folder: it has no Resources folder"},
        {"Norvane is a file", [](const SetupHome& h) { writeFile(h.norvane(), "x"); },
         "is there and is not a folder"},
        {"Norvane holds another program",
         [](const SetupHome& h) { writeFile(h.norvane() + QStringLiteral("/Norvane.exe"), "MZ"); },
         "holds something vantrelle-setup did not put there (Norvane.exe)"},
        {"a file of the user's where ours goes",
         [](const SetupHome& h) {
             h.setup().lay(false);
             QDir(h.norvane() + QStringLiteral("/mappage")).removeRecursively();
             writeFile(h.norvane() + QStringLiteral("/mappage"), "mine");
         },
         "did not put there ("},
        {"a damaged record",
         [](const SetupHome& h) {
             h.setup().lay(false);
             writeFile(h.norvane() + QLatin1Char('/') + setup::kManifestName,
                       "vantrelle-setup layout 1\nfolder ../..\n");
         },
         ".vantrelle-setup: line 2: \"../..\" is not a path inside the folder"},
        {"a menu entry of someone else's",
         [](const SetupHome& h) {
             writeFile(h.applications() + QStringLiteral("/org.vantrelle.Skyplot.desktop"),
                       "[Desktop Entry]\nType=Application\nName=Mine\nExec=mine\n");
         },
         "is a menu entry vantrelle-setup did not write"},
        {"no installed programs",
         [](const SetupHome& h) { QDir(h.programs()).removeRecursively(); },
         "The programs are not in"},
    };
    for (const Case& c : cases) {
        const SetupHome home;
        c.arrange(home);
        const TreeSnapshot xplane = snapshotOf(home.xplane());
        const TreeSnapshot menu = snapshotOf(home.applications());
        const SetupReport report = home.setup().lay(true);
        EXPECT_FALSE(report.ok) << c.what;
        EXPECT_TRUE(report.error.contains(QLatin1String(c.says)))
            << c.what << ": " << report.error.toStdString();
        EXPECT_TRUE(report.error.endsWith(QLatin1String("Nothing was changed."))) << c.what;
        EXPECT_EQ(snapshotOf(home.xplane()), xplane) << c.what;
        EXPECT_EQ(snapshotOf(home.applications()), menu) << c.what;
    }
}

// Root ignores permissions; this test drops that for its thread.
TEST(NorvaneSetup, anUnwritableFolderIsRefused) {
    const SetupHome home;
    QFile::setPermissions(home.xplane(), QFile::ReadOwner | QFile::ExeOwner);
    const TreeSnapshot before = snapshotOf(home.xplane());
    SetupReport report;
    {
        const WithoutPermissionOverride asAUser;
        report = home.setup().lay(false);
    }
    QFile::setPermissions(home.xplane(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(report.ok);
    EXPECT_EQ(report.error,
              QStringLiteral("You cannot write in %1. Nothing was changed.").arg(home.xplane()));
    EXPECT_EQ(snapshotOf(home.xplane()), before);
}

// A write that fails halfway undoes what the run had done.
TEST(NorvaneSetup, aFailureHalfwayIsUndone) {
    const SetupHome home;
    ASSERT_TRUE(home.setup().lay(false).ok);
    writeFile(home.programs() + QStringLiteral("/VantrelleSkyplot"), "#!/bin/sh\necho newer\n",
              true);
    writeFile(home.programs() + QStringLiteral("/mappage/leaflet/extra.js"), "// new\n");
    const QString leaflet = home.norvane() + QStringLiteral("/mappage/leaflet");
    QFile::setPermissions(leaflet, QFile::ReadOwner | QFile::ExeOwner);
    const TreeSnapshot before = snapshotOf(home.xplane());
    SetupReport report;
    {
        const WithoutPermissionOverride asAUser;
        report = home.setup().lay(false);
    }
    const TreeSnapshot after = snapshotOf(home.xplane());
    QFile::setPermissions(leaflet, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(report.ok);
    EXPECT_TRUE(report.error.endsWith(QLatin1String("What this run had changed is undone.")))
        << report.error.toStdString();
    EXPECT_EQ(after, before);
}

// A newer package replaces our unchanged files, adds its new ones and drops
// the ones it no longer has; a file the user changed is left as it is.
TEST(NorvaneSetup, anUpgradedPackageReplacesOnlyOurUnchangedFiles) {
    const SetupHome home;
    writeFile(home.programs() + QStringLiteral("/mappage/old.js"), "// old\n");
    ASSERT_TRUE(home.setup().lay(false).ok);
    writeFile(home.norvane() + QStringLiteral("/mappage/index.html"), "<!-- my own page -->\n");

    writeFile(home.programs() + QStringLiteral("/VantrelleSkyplot"), "#!/bin/sh\necho newer\n",
              true);
    writeFile(home.programs() + QStringLiteral("/mappage/index.html"), "<!doctype html><p>new\n");
    writeFile(home.programs() + QStringLiteral("/mappage/new.js"), "// new\n");
    QFile::remove(home.programs() + QStringLiteral("/mappage/old.js"));

    const SetupReport report = home.setup().lay(false);
    ASSERT_TRUE(report.ok) << report.error.toStdString();
    EXPECT_EQ(readFile(home.norvane() + QStringLiteral("/VantrelleSkyplot")),
              "#!/bin/sh\necho newer\n");
    EXPECT_TRUE(QFileInfo(home.norvane() + QStringLiteral("/VantrelleSkyplot")).isExecutable());
    EXPECT_EQ(readFile(home.norvane() + QStringLiteral("/mappage/new.js")), "// new\n");
    EXPECT_FALSE(QFileInfo::exists(home.norvane() + QStringLiteral("/mappage/old.js")));
    EXPECT_EQ(readFile(home.norvane() + QStringLiteral("/mappage/index.html")),
              "<!-- my own page -->\n");
    EXPECT_EQ(report.kept.size(), 1);

    // The changed file stays on removal too; the rest goes.
    ASSERT_TRUE(home.setup().remove().ok);
    EXPECT_EQ(snapshotOf(home.norvane()).keys(),
              (QStringList{QStringLiteral("mappage"), QStringLiteral("mappage/index.html")}));
}

// With two X-Plane folders, the menu starts the one set up last, and removing
// the other leaves the menu alone.
TEST(NorvaneSetup, theMenuFollowsTheFolderSetUpLast) {
    const SetupHome home;
    const QString other = home.xplane() + QStringLiteral(" beta");
    writeFile(other + QStringLiteral("/X-Plane-x86_64"), "ELF", true);
    QDir().mkpath(other + QStringLiteral("/Resources"));
    const setup::NorvaneSetup second(home.programs(), other, home.applications());

    ASSERT_TRUE(home.setup().lay(false).ok);
    ASSERT_TRUE(second.lay(false).ok);
    const QString entry = home.applications() + QStringLiteral("/org.vantrelle.Skyplot.desktop");
    EXPECT_EQ(setup::xplaneFolderOfEntry(readFile(entry)), other);
    ASSERT_TRUE(home.setup().remove().ok);
    EXPECT_EQ(setup::xplaneFolderOfEntry(readFile(entry)), other);
    ASSERT_TRUE(second.remove().ok);
    EXPECT_FALSE(QFileInfo::exists(entry));
}

} // namespace
} // namespace vtl::test
