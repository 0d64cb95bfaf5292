/*
 * Checks three setup helpers against table-driven cases. The first reads the X-Plane folders
 * recorded in a home folder's install files. The second decides whether a folder is an X-Plane
 * folder and, if not, says why. The third parses the layout record. Each case builds its own
 * temporary folder, writes only the files it names, and compares the helper's result and its
 * problem or error text with the case. The layout record is checked by a round trip through text()
 * and parse(), then by refusing each damaged record with the number of the line at fault.
 */
#include "setup/XPlaneFolders.h"

#include "SetupFixture.h"
#include "setup/LayoutManifest.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vtl::test {
namespace {

// What X-Plane writes: one full path a line with a trailing "/", version 12's
// file read first; old and damaged lines too.
TEST(XPlaneFolders, recordedFoldersAreReadAsXPlaneWritesThem) {
    // Each case gives the bytes of the version 12 and version 11 install files, the folders
    // expected back in order without their trailing slash, and how many problem lines should be
    // reported.
    const struct {
        const char* what;
        QByteArray twelve; // empty: no file
        QByteArray eleven;
        QStringList folders;
        int problems;
    } cases[] = {
        {"none recorded", {}, {}, {}, 0},
        {"one, trailing delimiter", "/home/p/X-Plane 12/\n", {}, {"/home/p/X-Plane 12"}, 0},
        {"12 before 11, each once",
         "/home/p/X-Plane 12/\n/mnt/X-Plane 11/\n",
         "/mnt/X-Plane 11/\n/home/p/X-Plane 11/",
         {"/home/p/X-Plane 12", "/mnt/X-Plane 11", "/home/p/X-Plane 11"},
         0},
        {"line ends of Windows, blank lines",
         "\r\n/home/p/X-Plane 12/\r\n\r\n",
         {},
         {"/home/p/X-Plane 12"},
         0},
        {"a relative path is named",
         "X-Plane 12/\n/home/p/X-Plane 12/\n",
         {},
         {"/home/p/X-Plane 12"},
         1},
        {"an oversized file is named",
         QByteArray(70 * 1024, '/'),
         "/home/p/X-Plane 11/\n",
         {"/home/p/X-Plane 11"},
         1},
    };
    for (const auto& c : cases) {
        QTemporaryDir home;
        // An empty byte array stands for no file, so the first case reads a home where neither
        // install file exists.
        if (!c.twelve.isEmpty()) {
            writeFile(home.filePath(QStringLiteral(".x-plane/x-plane_install_12.txt")), c.twelve);
        }
        if (!c.eleven.isEmpty()) {
            writeFile(home.filePath(QStringLiteral(".x-plane/x-plane_install_11.txt")), c.eleven);
        }
        QStringList problems;
        // The third case expects a folder listed in both files to come back once, at its first
        // place. The oversized case expects its 70 KiB of slashes to add no folder and one
        // problem, while version 11's file is still read.
        EXPECT_EQ(setup::recordedXPlaneFolders(home.path(), &problems), c.folders) << c.what;
        // Printing the problems joined by new lines shows which texts were counted when the count
        // differs.
        EXPECT_EQ(problems.size(), c.problems)
            << c.what << ": " << problems.join(u'\n').toStdString();
    }
}

TEST(XPlaneFolders, anXPlaneFolderHasItsProgramAndResources) {
    const struct {
        const char* what;
        QStringList files;
        QStringList folders;
        // The reason is compared as exact text, so any change to the wording of a reason must
        // change these cases too.
        const char* why; // empty: it is one
    } cases[] = {
        {"X-Plane 12 on Linux", {"X-Plane-x86_64"}, {"Resources"}, ""},
        {"shared with Windows", {"X-Plane.exe"}, {"Resources"}, ""},
        {"no program", {}, {"Resources"}, "it has no X-Plane program (X-Plane-x86_64)"},
        {"no Resources", {"X-Plane-x86_64"}, {}, "it has no Resources folder"},
        {"Resources is a file", {"X-Plane-x86_64", "Resources"}, {}, "it has no Resources folder"},
        {"neither",
         {"readme.txt"},
         {"Aircraft"},
         "it has neither X-Plane's program (X-Plane-x86_64) nor its Resources folder"},
    };
    for (const auto& c : cases) {
        QTemporaryDir root;
        for (const QString& file : c.files) {
            // One byte is enough: the cases only need the program to exist as a file, and a file
            // named Resources is expected to fail as a folder.
            writeFile(root.filePath(file), "x");
        }
        for (const QString& folder : c.folders) {
            QDir().mkpath(root.filePath(folder));
        }
        EXPECT_EQ(setup::whyNotXPlaneFolder(root.path()), QString::fromUtf8(c.why)) << c.what;
    }
    // A path that does not exist gets its own reason rather than the messages about missing parts.
    EXPECT_EQ(setup::whyNotXPlaneFolder(QStringLiteral("/no/such/folder")),
              QStringLiteral("there is no such folder"));
}

TEST(LayoutManifest, readsBackWhatItWrites) {
    setup::LayoutManifest manifest;
    // The folder list includes "." and a non-ASCII name with a space, so the round trip covers
    // both.
    manifest.folders = {QStringLiteral("."), QStringLiteral("mappage"), QStringLiteral("Über uns")};
    manifest.files.insert(QStringLiteral("mappage/index.html"), QByteArray(64, 'a'));
    // The hashes are 64 characters, the length of a hexadecimal SHA-256, and a file path with a
    // space must survive the round trip.
    manifest.files.insert(QStringLiteral("X Plane map"), QByteArray(64, '0'));
    QString error;
    const auto read = setup::LayoutManifest::parse(manifest.text(), &error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(read->folders, manifest.folders);
    EXPECT_EQ(read->files, manifest.files);
}

// A record is what decides which files are deleted: any doubt refuses it whole.
TEST(LayoutManifest, aDamagedRecordIsRefusedWithItsLine) {
    // A well-formed 64-character hash, so that the cases built on it fail only on the path or line
    // they test.
    const QByteArray sha(64, 'b');
    // The cases cover a wrong or missing header and absolute or climbing paths. They also cover
    // paths with an empty or "." part or a tab, hashes that are not 64 hex digits, one name used
    // by both a file and a folder, an unknown line kind, a blank line and bytes that are not
    // UTF-8.
    const struct {
        QByteArray text;
        const char* error;
    } cases[] = {
        {"", "line 1: not a record of vantrelle-setup"},
        {"vantrelle-setup layout 2\n", "line 1: not a record of vantrelle-setup"},
        {"vantrelle-setup layout 1\nfolder ..\n", "line 2: \"..\" is not a path inside the folder"},
        {"vantrelle-setup layout 1\nfile " + sha + " /etc/passwd\n",
         "line 2: \"/etc/passwd\" is not a path inside the folder"},
        {"vantrelle-setup layout 1\nfile " + sha + " a/../../b\n",
         "line 2: \"a/../../b\" is not a path inside the folder"},
        {"vantrelle-setup layout 1\nfile " + sha + " a//b\n",
         "line 2: \"a//b\" is not a path inside the folder"},
        {"vantrelle-setup layout 1\nfile " + sha + " .\n",
         "line 2: \".\" is not a path inside the folder"},
        {"vantrelle-setup layout 1\nfile " + QByteArray(64, 'G') + " a\n",
         "line 2: no SHA-256 before the path"},
        {"vantrelle-setup layout 1\nfile abc a\n", "line 2: no SHA-256 before the path"},
        {"vantrelle-setup layout 1\nfile " + sha + " a\nfolder a\n",
         "line 3: \"a\" is named twice"},
        {"vantrelle-setup layout 1\nremove a\n", "line 2: neither a folder nor a file"},
        {"vantrelle-setup layout 1\n\nfolder a\n", "line 2: an empty line"},
        {"vantrelle-setup layout 1\nfolder a\xff\n", "line 2: the path is not UTF-8"},
        {"vantrelle-setup layout 1\nfolder a\tb\n",
         "line 2: \"a\tb\" is not a path inside the folder"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(setup::LayoutManifest::parse(c.text, &error)) << c.text.constData();
        EXPECT_EQ(error, QString::fromUtf8(c.error)) << c.text.constData();
    }
}

} // namespace
} // namespace vtl::test
