/*
 * Reads and writes the [Share] section of the settings file and makes and checks the access key.
 * readShareSettings checks each value and logs any bad one, keeping the default in its place. A
 * bad or empty key is left empty, so withShareKey then makes a new one with renewShareKey and
 * writes it back to the file. makeShareKey and isShareKey agree on one form: 16 random bytes as 22
 * URL-safe characters.
 */
#include "skyplot/ShareSettings.h"

#include "platform/ProfileFile.h"
#include "skyplot/Settings.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtDebug>
#include <array>

namespace vtl::skyplot {

namespace {

const QString kSection = QStringLiteral("Share");
constexpr int kKeyBytes = 16;

} // namespace

QHostAddress ShareSettings::listenAddress() const {
    // Any stands for every address, IPv4 and IPv6 alike; readShareSettings stores listen only
    // after it parses as an address.
    return listen.isEmpty() ? QHostAddress(QHostAddress::Any) : QHostAddress(listen);
}

ShareSettings readShareSettings(const QString& settingsFile) {
    const platform::ProfileContents contents(platform::readProfileFile(settingsFile));
    ShareSettings settings;
    const auto read = [&](const char* key) {
        return contents.read(kSection, QString::fromLatin1(key), QString());
    };
    // Only exactly 1 turns sharing on: 0, 2, text or a missing value all read as off.
    // writeShareEnabled writes only 1 or 0.
    settings.enabled = parseSettingInteger(read("enabled")).value_or(0) == 1;

    const QString portText = read("port");
    // A missing port keeps the default without a warning. One that is not a number, or is out of
    // range such as 70000, is logged and 8765 is used.
    if (!portText.isEmpty()) {
        const std::optional<int> port = parseSettingInteger(portText);
        if (port && *port >= 1 && *port <= 65535) {
            settings.port = static_cast<quint16>(*port);
        } else {
            qWarning().noquote() << settingsFile + QStringLiteral(": [Share] port ") + portText +
                                        QStringLiteral(" is not a port from 1 to 65535; using ") +
                                        QString::number(kDefaultSharePort);
        }
    }

    const QString listen = read("listen");
    if (!listen.isEmpty()) {
        if (QHostAddress(listen).isNull()) {
            qWarning().noquote() << settingsFile + QStringLiteral(": [Share] listen ") + listen +
                                        QStringLiteral(" is not an IP address; listening on all");
        } else {
            settings.listen = listen;
        }
    }

    const QString key = read("key");
    // A key that fails the form is logged and left empty, so it is never used as written; the
    // caller's withShareKey replaces it.
    if (isShareKey(key)) {
        settings.key = key;
    } else if (!key.isEmpty()) {
        qWarning().noquote() << settingsFile +
                                    QStringLiteral(": [Share] key is not one this program made; "
                                                   "a new one is made");
    }
    return settings;
}

QString makeShareKey() {
    // Four 32-bit words fill the 16 bytes. fillRange takes a count of words, not of bytes.
    std::array<quint32, kKeyBytes / 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray bytes(reinterpret_cast<const char*>(words.data()), kKeyBytes);
    // 16 bytes are 128 bits; at 6 bits a character that is 22 characters (21 hold 126). Dropping
    // the padding leaves exactly the form that isShareKey accepts.
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

bool isShareKey(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9_-]{22}$"));
    return form.match(text).hasMatch();
}

bool sameShareKey(const QString& given, const QString& key) {
    // An empty key never matches, not even an empty given text.
    if (given.size() != key.size() || key.isEmpty()) {
        return false;
    }
    char16_t difference = 0;
    for (qsizetype i = 0; i < key.size(); ++i) {
        // Each character pair is XORed and ORed in, so any difference leaves a bit set, and the
        // loop always runs to the end.
        difference |= given.at(i).unicode() ^ key.at(i).unicode();
    }
    return difference == 0;
}

bool writeShareEnabled(const QString& settingsFile, bool enabled) {
    if (!platform::writeProfileString(settingsFile, kSection, QStringLiteral("enabled"),
                                      enabled ? QStringLiteral("1") : QStringLiteral("0"))) {
        qWarning().noquote() << settingsFile + QStringLiteral(": cannot write [Share] enabled");
        return false;
    }
    return true;
}

std::optional<QString> renewShareKey(const QString& settingsFile) {
    const QString key = makeShareKey();
    // The new key is returned only once it is in the file, so what the server uses always matches
    // what is stored.
    if (!platform::writeProfileString(settingsFile, kSection, QStringLiteral("key"), key)) {
        qWarning().noquote() << settingsFile + QStringLiteral(": cannot write [Share] key");
        return std::nullopt;
    }
    return key;
}

std::optional<ShareSettings> withShareKey(ShareSettings settings, const QString& settingsFile) {
    // A key already read is kept. The file is written only when there is none.
    if (settings.key.isEmpty()) {
        const std::optional<QString> key = renewShareKey(settingsFile);
        if (!key) {
            return std::nullopt;
        }
        settings.key = *key;
    }
    return settings;
}

} // namespace vtl::skyplot
