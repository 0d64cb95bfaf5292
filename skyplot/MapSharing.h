#pragma once

// Sharing the map on the local network, as the window offers it: the share
// panel's switch, address, code and new key, the [Share] settings, and the
// server with the shared parts of the map. The window tells it what the map
// shows through map(); when the port is taken the panel says so and the
// program goes on without sharing.

#include "skyplot/ShareServer.h"
#include "skyplot/SharedMap.h"

#include <QObject>
#include <QString>

namespace vtl::skyplot {

class SharePanel;

class MapSharing : public QObject {
    Q_OBJECT
public:
    MapSharing(SharePanel& panel, QString settingsFile, ShareFiles files, QObject* parent);

    SharedMap& map() { return m_map; }
    const ShareServer& server() const { return m_server; }
    // Shares at start when the settings say so.
    void startIfEnabled();

public slots:
    void cbShareClick(bool on);
    void btnShareNewKeyClick();

private:
    // Listens with the settings' port and key (made when they have none);
    // false, with the cause on the panel and in the log, when it cannot.
    bool start(const ShareSettings& read);
    void showBrowsers(int count);

    SharePanel& m_panel;
    const QString m_settingsFile;
    SharedMap m_map;
    ShareServer m_server;
};

} // namespace vtl::skyplot
