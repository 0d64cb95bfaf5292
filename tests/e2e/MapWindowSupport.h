#pragma once

// What the end-to-end tests of the map window share: a throw-away
// installation with the plug-in in place and a window bus of its own, the
// simulator stand-in in a process of its own, and the window's options with the
// real browser.

#include "platform/WebBrowser.h"
#include "skyplot/MainWindow.h"
#include "support/TempInstallation.h"

#include <QProcess>
#include <QStringList>

namespace vtl::test {

// Puts the plug-in's file under the installation's X-Plane folder, so that
// SKYPLOT connects, and the window bus in the installation's runtime folder.
void prepareForConnect(const TempInstallation& install);

// Starts the stand-in with these arguments; true once it has published the
// simulator's window ("simulator window N").
bool startStandIn(QProcess& standIn, const QStringList& arguments);

// The window's options for the installation, its waits at a tenth of their
// length; `browser` is the real browser once the window has made it.
skyplot::TfrmMain_Skyplot::Options mapWindowOptions(const TempInstallation& install,
                                                    const QString& instanceBlockName,
                                                    platform::WebBrowser*& browser,
                                                    const platform::BrowserIdentity& identity = {});

} // namespace vtl::test
