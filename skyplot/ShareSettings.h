#pragma once

// Sharing the map on the local network: the [Share] section of the program's
// settings file. Off until the user turns it on; the access key is made once,
// kept there, and renewed on request.

#include <QHostAddress>
#include <QString>
#include <optional>

namespace vtl::skyplot {

inline constexpr quint16 kDefaultSharePort = 8765;

struct ShareSettings {
    bool enabled = false;
    quint16 port = kDefaultSharePort;
    // Empty: every address of this machine.
    QString listen;
    // Empty until made.
    QString key;

    // The address the server listens on: listen, or any.
    QHostAddress listenAddress() const;
};

// The section as the file has it. A port outside 1 to 65535, an address that
// is no IP address and a key that is not one this program made are logged
// with the file and read as their defaults (an empty key is made anew).
ShareSettings readShareSettings(const QString& settingsFile);

// A new random key: 128 bits, URL-safe text of 22 characters.
QString makeShareKey();
// Whether text has the form of a key this program makes.
bool isShareKey(const QString& text);
// Keys compared in a time that does not depend on where they differ.
bool sameShareKey(const QString& given, const QString& key);

// Writes enabled (0 or 1) to the file; false, logged, when it cannot be written.
bool writeShareEnabled(const QString& settingsFile, bool enabled);
// Writes a new key to the file and returns it; none, logged, when the file
// cannot be written (the old key then stays in force).
std::optional<QString> renewShareKey(const QString& settingsFile);
// The settings read from the file, with a key: theirs, or a new one written
// there; none when it cannot be written.
std::optional<ShareSettings> withShareKey(ShareSettings settings, const QString& settingsFile);

} // namespace vtl::skyplot
