/*
 * Subscribes to X-Plane's position datarefs over UDP and turns its answers into positions. start
 * binds a local socket, sends one request per dataref and begins watching for silence. Each
 * datagram that arrives is checked for its sender, parsed and fed to the tracker, and a position
 * is delivered whenever the tracker holds all three values. A silence clears the tracker and
 * subscribes again; stop ends the subscription with frequency 0, and the destructor calls it.
 */
#include "simbridge/XPlaneSource.h"

#include "simbridge/UdpIntake.h"

namespace vtl::simbridge {

XPlaneSource::XPlaneSource(XPlaneSettings settings, QObject* parent)
    : PositionSource(parent), m_settings(std::move(settings)) {
    connect(&m_socket, &QUdpSocket::readyRead, this, &XPlaneSource::readAnswers);
}

XPlaneSource::~XPlaneSource() {
    stop();
}

bool XPlaneSource::start(QString* error) {
    // Binds to the loopback interface alone when the host is local; DontShareAddress keeps another
    // socket from binding the same port.
    if (!m_socket.bind(bindAddressFor(m_settings.host), m_settings.localPort,
                       QAbstractSocket::DontShareAddress)) {
        *error = QStringLiteral("cannot open a UDP port for X-Plane's answers: %1")
                     .arg(m_socket.errorString());
        return false;
    }
    subscribe(m_settings.perSecond);
    watchSilence(m_settings.silence);
    return true;
}

void XPlaneSource::stop() {
    stopWatchingSilence();
    if (m_subscribed) {
        // Frequency 0 ends the subscription. It is sent only while subscribed, so a second stop,
        // or one before start, sends nothing.
        subscribe(0);
        m_subscribed = false;
    }
}

QString XPlaneSource::description() const {
    return QStringLiteral("X-Plane at %1:%2").arg(m_settings.host.toString()).arg(m_settings.port);
}

QString XPlaneSource::silenceAdvice() const {
    return QStringLiteral("is it running, and is its network output on?");
}

quint16 XPlaneSource::localPort() const {
    return m_socket.localPort();
}

void XPlaneSource::subscribe(std::int32_t perSecond) {
    for (const xplane::Dataref& dataref : xplane::kPositionDatarefs) {
        if (const auto request = xplane::rrefRequest(perSecond, dataref.index, dataref.path)) {
            // A send that fails (no route yet) is retried with the next subscription.
            m_socket.writeDatagram(*request, m_settings.host, m_settings.port);
        }
    }
    // A frequency of 0 is an unsubscription and does not mark the source as subscribed.
    if (perSecond > 0) {
        m_subscribed = true;
        ++m_subscriptions;
    }
}

void XPlaneSource::silent() {
    // Values from before the silence may belong to a simulator that has since
    // restarted elsewhere on the globe.
    m_tracker.reset();
    subscribe(m_settings.perSecond);
}

quint16 XPlaneSource::answerPort() const {
    // An answer port of 0 means answers are expected from the port the requests go to.
    return m_settings.answerPort != 0 ? m_settings.answerPort : m_settings.port;
}

void XPlaneSource::readAnswers() {
    // The limit makes an oversized datagram arrive one byte too long, so parseRref reports it as
    // oversized.
    readDatagrams(m_socket, qint64(xplane::kMaxAnswerSize), [this](const QNetworkDatagram& d) {
        // Both the address and the port must match; the address comparison accepts either way of
        // writing an IPv4 address.
        if (!sameHost(d.senderAddress(), m_settings.host) || d.senderPort() != answerPort()) {
            reject(Rejection::WrongSender);
            return;
        }
        const QByteArray bytes = d.data();
        const Parsed<xplane::RrefValues> values = xplane::parseRref(bytes);
        if (!values) {
            reject(values.rejection());
            return;
        }
        // A rejected datagram leaves the tracker as it was.
        if (const auto why = m_tracker.take(*values)) {
            reject(*why);
            return;
        }
        // Once all three values are known, every accepted datagram delivers, even one that carried
        // a single value.
        if (const auto position = m_tracker.position()) {
            deliver(*position);
        }
    });
}

} // namespace vtl::simbridge
