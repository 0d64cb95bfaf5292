/*
 * Connects the share panel's switch and new-key button to the share server and the settings file.
 * Each start reads the settings, lets withShareKey supply a key when there is none, and starts the
 * server. The panel then shows the address and the browser count, or the reason sharing failed.
 * While the server runs, its browsersChanged signal keeps the count on the panel up to date.
 */
#include "skyplot/MapSharing.h"

#include "skyplot/SharePanel.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QtDebug>

namespace vtl::skyplot {

MapSharing::MapSharing(SharePanel& panel, QString settingsFile, ShareFiles files, QObject* parent)
    : QObject(parent), m_panel(panel), m_settingsFile(std::move(settingsFile)),
      m_server(m_map, std::move(files)) {
    connect(panel.shareBox(), &QCheckBox::toggled, this, &MapSharing::cbShareClick);
    connect(panel.newKeyButton(), &QPushButton::clicked, this, &MapSharing::btnShareNewKeyClick);
    connect(&m_server, &ShareServer::browsersChanged, this, &MapSharing::showBrowsers);
    m_panel.showStatus(QStringLiteral("Not shared."));
}

void MapSharing::startIfEnabled() {
    const ShareSettings read = readShareSettings(m_settingsFile);
    if (read.enabled) {
        // The blocker stops setChecked from reaching cbShareClick, which would start the server a
        // second time and write the setting again.
        const QSignalBlocker quiet(m_panel.shareBox());
        m_panel.shareBox()->setChecked(start(read));
    }
}

void MapSharing::cbShareClick(bool on) {
    if (on) {
        // The enabled flag is stored only after a successful start, and the switch is set back to
        // off when the start failed.
        const bool started = start(readShareSettings(m_settingsFile));
        if (started) {
            writeShareEnabled(m_settingsFile, true);
        }
        // Blocked so that correcting the switch does not run this slot again.
        const QSignalBlocker quiet(m_panel.shareBox());
        m_panel.shareBox()->setChecked(started);
        return;
    }
    // Turning off stops the server, stores the off flag and clears the address.
    m_server.stop();
    writeShareEnabled(m_settingsFile, false);
    m_panel.showAddress(QString());
    m_panel.showStatus(QStringLiteral("Not shared."));
}

void MapSharing::btnShareNewKeyClick() {
    // When the new key cannot be saved, nothing else changes.
    if (!renewShareKey(m_settingsFile)) {
        m_panel.showStatus(QStringLiteral("The new key could not be saved: the old one stays."));
        return;
    }
    // Every browser with the old key is dropped as the server starts again.
    start(readShareSettings(m_settingsFile));
}

bool MapSharing::start(const ShareSettings& read) {
    // An empty result means the settings with a key could not be written; sharing then stays off.
    const std::optional<ShareSettings> settings = withShareKey(read, m_settingsFile);
    if (!settings) {
        m_panel.showAddress(QString());
        m_panel.showStatus(QStringLiteral("Not shared: the settings file cannot be written."));
        return false;
    }
    // A value returned by m_server.start is the cause of failure; no value means the server is
    // listening.
    if (const std::optional<QString> cause = m_server.start(*settings)) {
        qWarning().noquote() << QStringLiteral("Sharing on %1 port %2 failed: %3")
                                    .arg(settings->listenAddress().toString())
                                    .arg(settings->port)
                                    .arg(*cause);
        m_panel.showAddress(QString());
        m_panel.showStatus(QStringLiteral("Not shared: port %1 cannot be used (%2).")
                               .arg(settings->port)
                               .arg(*cause));
        return false;
    }
    // The address is built from the port the server reports.
    m_panel.showAddress(shareAddress(*settings, m_server.port()));
    showBrowsers(m_server.browserCount());
    return true;
}

void MapSharing::showBrowsers(int count) {
    // Counts that arrive while the server is stopped are ignored, so they never replace a "Not
    // shared" status.
    if (!m_server.isRunning()) {
        return;
    }
    // A count of 0 gives the invitation and 1 the singular; 3, for example, gives "Shared with 3
    // browsers."
    m_panel.showStatus(count == 0   ? QStringLiteral("Shared: open this address on a tablet.")
                       : count == 1 ? QStringLiteral("Shared with 1 browser.")
                                    : QStringLiteral("Shared with %1 browsers.").arg(count));
}

} // namespace vtl::skyplot
