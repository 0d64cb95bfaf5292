#pragma once

// Lays the programs into [X-Plane]/Norvane, where they expect to run, and takes
// them away again: the programs and the map page copied from the installed
// package's program folder, the chart library folder, on request the file that
// lets the map work through the simulator bridge, and the user's menu entries.
// A record in the Norvane folder (LayoutManifest) says what was laid, so that a
// second run changes nothing, an upgraded package's files replace only our own
// unchanged ones, and removing takes away exactly what was added: never the
// user's charts, calibrations or settings.
//
// Every check comes before the first change: a folder that is not X-Plane's, one
// the user cannot write, or a Norvane folder holding something else is refused
// with the reason and nothing changed. A failure while laying undoes what that
// run had done.

#include <QString>
#include <QStringList>

namespace vtl::setup {

struct SetupReport {
    bool ok = true;
    QString error;    // when not ok: what and why, ending with what was (not) changed
    QStringList done; // what changed, a line each; empty when nothing had to
    QStringList kept; // what was left as it was, and why
};

class NorvaneSetup {
public:
    // programFolder: the installed programs, laid out as the Norvane folder is
    // (VantrelleSkyplot, mappage/, charts_skyplot/VantrelleChartManager).
    // applicationsFolder: where the user's menu entries go.
    NorvaneSetup(QString programFolder, QString xplaneFolder, QString applicationsFolder);

    // bridge also lays the file that lets the map run without our plug-in; once
    // laid it stays on later runs until removed.
    SetupReport lay(bool bridge) const;
    SetupReport remove() const;

    QString norvaneFolder() const;

    // The empty file beside the map program that skips its plug-in checks.
    static inline const QString kBridgeFileName = QStringLiteral("SimConnect.CFG");

private:
    QString m_programFolder;
    QString m_xplaneFolder;
    QString m_applicationsFolder;
};

} // namespace vtl::setup
