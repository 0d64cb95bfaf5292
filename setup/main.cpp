// vantrelle-setup: lays the installed programs into the user's X-Plane folder
// ([X-Plane]/Norvane), adds the menu entries, and takes them away again.

#include "platform/Paths.h"
#include "setup/LayoutManifest.h"
#include "setup/NorvaneSetup.h"
#include "setup/XPlaneFolders.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

namespace {

using vtl::setup::NorvaneSetup;

// Created on first use and shared by every writer to standard output, so all output goes through
// one buffer.
QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& err() {
    static QTextStream stream(stderr);
    return stream;
}

// The package keeps the programs in <prefix>/lib/vantrelle beside <prefix>/bin.
QString programFolder() {
    // The folder of the running program, e.g. /usr/bin/vantrelle-setup gives /usr/bin and then
    // /usr/lib/vantrelle once cleanPath has resolved the "..".
    const QDir bin = QFileInfo(vtl::platform::executablePath()).dir();
    return QDir::cleanPath(bin.filePath(QStringLiteral("../lib/vantrelle")));
}

QString applicationsFolder() {
    return vtl::platform::baseFolder(vtl::platform::UserFolder::Data) +
           QStringLiteral("/applications");
}

// The X-Plane folders recorded by X-Plane that are X-Plane folders; with
// --remove, those that were set up.
QStringList candidateFolders(bool setUpOnly, QStringList* passedOver) {
    // Problems reading the records are gathered apart and appended after the per-folder reasons,
    // so they come last in the list of passed-over folders.
    QStringList problems;
    const QStringList recorded = vtl::setup::recordedXPlaneFolders(QDir::homePath(), &problems);
    QStringList found;
    for (const QString& folder : recorded) {
        // An empty reason means the folder has both X-Plane's program and its Resources folder.
        const QString why = vtl::setup::whyNotXPlaneFolder(folder);
        if (!why.isEmpty()) {
            passedOver->append(QStringLiteral("%1 (%2)").arg(folder, why));
        } else if (setUpOnly && !QFileInfo::exists(vtl::setup::manifestPathIn(
                                    vtl::setup::norvaneFolderIn(folder)))) {
            // A real X-Plane folder whose Norvane folder holds no manifest was never set up, so
            // --remove passes it over.
            passedOver->append(QStringLiteral("%1 (not set up)").arg(folder));
        } else {
            found.append(folder);
        }
    }
    *passedOver += problems;
    return found;
}

// Gives the exit status: 1 when the report failed and 0 otherwise. Done and kept lines are printed
// in either case, so a failed run still shows what it did before stopping. The nothing text is
// printed only for a successful run that changed nothing.
int print(const vtl::setup::SetupReport& report, const QString& nothing) {
    for (const QString& line : report.done) {
        out() << line << '\n';
    }
    for (const QString& line : report.kept) {
        out() << "kept " << line << '\n';
    }
    if (!report.ok) {
        // Standard output is flushed before the error goes to standard error, so on a shared
        // terminal the error follows the lines already printed.
        out().flush();
        err() << "vantrelle-setup: " << report.error << '\n';
        return 1;
    }
    if (report.done.isEmpty()) {
        out() << nothing << '\n';
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vantrelle-setup"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Lays the Vantrelle programs into an X-Plane folder ([X-Plane]/Norvane), where they run,\n"
        "and adds their menu entries. Without a folder, the one X-Plane recorded in\n"
        "~/.x-plane/ is taken. Running it again changes nothing; after an upgrade of the\n"
        "package it brings the laid programs up to date."));
    parser.addHelpOption();
    const QCommandLineOption bridge(QStringLiteral("bridge"),
                                    QStringLiteral("Also let the map program work through "
                                                   "vantrelle-simbridge, without the plug-in."));
    const QCommandLineOption remove(QStringLiteral("remove"),
                                    QStringLiteral("Take away what vantrelle-setup laid (your "
                                                   "charts, calibrations and settings stay)."));
    const QCommandLineOption list(QStringLiteral("list"),
                                  QStringLiteral("Show the X-Plane folders X-Plane recorded."));
    parser.addOptions({bridge, remove, list});
    parser.addPositionalArgument(QStringLiteral("x-plane-folder"),
                                 QStringLiteral("The X-Plane folder, e.g. \"~/X-Plane 12\"."),
                                 QStringLiteral("[x-plane-folder]"));
    parser.process(app);
    const QStringList named = parser.positionalArguments();
    // Usage errors exit with 2 before anything is read or changed, which keeps them apart from the
    // 1 of a failed setup.
    if (named.size() > 1 || (parser.isSet(remove) && parser.isSet(bridge))) {
        err() << "vantrelle-setup: give at most one X-Plane folder, and --bridge only without "
                 "--remove (see --help)\n";
        return 2;
    }

    QStringList passedOver;
    // --list takes precedence over the other options and any named folder. It only reads, and
    // exits 0 even when no folder was found.
    if (parser.isSet(list)) {
        const QStringList found = candidateFolders(false, &passedOver);
        for (const QString& folder : found) {
            out() << folder << '\n';
        }
        for (const QString& line : passedOver) {
            out() << "not an X-Plane folder: " << line << '\n';
        }
        return 0;
    }

    QString xplane;
    if (!named.isEmpty()) {
        // A named folder is made absolute against the current folder and cleaned, e.g. "X-Plane
        // 12" run from /home/u gives /home/u/X-Plane 12. Whether it is an X-Plane folder is left
        // to NorvaneSetup.
        xplane = QDir::cleanPath(QDir::current().absoluteFilePath(named.first()));
    } else {
        // With --remove, only recorded folders that were set up are candidates, so an unused
        // second X-Plane does not make the choice ambiguous.
        const QStringList found = candidateFolders(parser.isSet(remove), &passedOver);
        if (parser.isSet(remove) && found.isEmpty()) {
            // Nothing to take away is no failure when X-Plane is there.
            QStringList alreadyNamed;
            // This second search only tells "X-Plane is there but nothing was laid" (exit 0) from
            // "no X-Plane at all", which falls through to the error below.
            const QStringList xplaneFolders = candidateFolders(false, &alreadyNamed);
            if (!xplaneFolders.isEmpty()) {
                out() << "vantrelle-setup had laid nothing in "
                      << xplaneFolders.join(QStringLiteral(", ")) << ".\n";
                return 0;
            }
        }
        // Both none and several are failures: the user has to name the folder, and every
        // passed-over folder is listed with its reason.
        if (found.size() != 1) {
            err() << "vantrelle-setup: "
                  << (found.isEmpty()
                          ? QStringLiteral("no X-Plane folder was found in "
                                           "~/.x-plane/x-plane_install_12.txt or _11.txt")
                          : QStringLiteral("X-Plane recorded several folders: ") +
                                found.join(QStringLiteral(", ")))
                  << ". Name the one to use, e.g. vantrelle-setup \"$HOME/X-Plane 12\".\n";
            for (const QString& line : passedOver) {
                err() << "  passed over: " << line << '\n';
            }
            return 1;
        }
        xplane = found.first();
    }

    const NorvaneSetup setup(programFolder(), xplane, applicationsFolder());
    if (parser.isSet(remove)) {
        return print(setup.remove(),
                     QStringLiteral("vantrelle-setup had laid nothing in %1.").arg(xplane));
    }
    // With --bridge unset, lay still keeps a bridge file laid on an earlier run, as the
    // NorvaneSetup header says.
    const int status = print(setup.lay(parser.isSet(bridge)),
                             QStringLiteral("%1 is up to date.").arg(setup.norvaneFolder()));
    if (status == 0) {
        out() << "Start Vantrelle Skyplot from the menu, or " << setup.norvaneFolder()
              << "/VantrelleSkyplot. Charts go in " << setup.norvaneFolder()
              << "/charts_skyplot/<region>/.\n";
        // The hint depends on the file being there now, not on --bridge, so it also appears when
        // the bridge was laid on an earlier run.
        if (QFileInfo::exists(setup.norvaneFolder() + QLatin1Char('/') +
                              NorvaneSetup::kBridgeFileName)) {
            out() << "Without the plug-in, start vantrelle-simbridge xplane (or flightgear) "
                     "beside it: see man vantrelle-simbridge.\n";
        }
    }
    return status;
}
