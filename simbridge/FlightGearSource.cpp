/*
 * Listens for FlightGear's datagrams on a UDP socket and passes each one through the sender filter
 * and the line parser to the base class's deliver or reject. start binds the socket and begins the
 * silence watch. The description and the advice name the bound port, and fall back to the
 * configured one before binding.
 */
#include "simbridge/FlightGearSource.h"

#include "simbridge/UdpIntake.h"

namespace vtl::simbridge {

FlightGearSource::FlightGearSource(FlightGearSettings settings, QObject* parent)
    : PositionSource(parent), m_settings(std::move(settings)) {
    connect(&m_socket, &QUdpSocket::readyRead, this, &FlightGearSource::readLines);
}

bool FlightGearSource::start(QString* error) {
    // DontShareAddress makes the bind fail while another socket holds the port, rather than
    // sharing the port with it.
    if (!m_socket.bind(m_settings.listen, m_settings.port, QAbstractSocket::DontShareAddress)) {
        *error = QStringLiteral("cannot listen on UDP %1:%2: %3")
                     .arg(m_settings.listen.toString())
                     .arg(m_settings.port)
                     .arg(m_socket.errorString());
        return false;
    }
    watchSilence(m_settings.silence);
    return true;
}

QString FlightGearSource::description() const {
    return QStringLiteral("FlightGear on port %1")
        .arg(localPort() != 0 ? localPort() : m_settings.port);
}

QString FlightGearSource::silenceAdvice() const {
    // When port 0 was asked for, localPort gives the port the system chose, so the advised option
    // names the port the bridge really listens on.
    return QStringLiteral("is it running with %1? If it is, its log (%2) says why it sends "
                          "nothing")
        .arg(flightgear::fgfsOption(localPort() != 0 ? localPort() : m_settings.port),
             flightgear::fgfsLogPath());
}

quint16 FlightGearSource::localPort() const {
    return m_socket.localPort();
}

void FlightGearSource::readLines() {
    readDatagrams(m_socket, flightgear::kMaxLineSize, [this](const QNetworkDatagram& d) {
        // The sender check comes first, so a stranger's datagram counts as WrongSender whatever it
        // holds.
        if (m_settings.from && !sameHost(d.senderAddress(), *m_settings.from)) {
            reject(Rejection::WrongSender);
            return;
        }
        const QByteArray bytes = d.data();
        const Parsed<Position> position = flightgear::parseFlightGearLine(bytes);
        if (!position) {
            reject(position.rejection());
            return;
        }
        deliver(*position);
    });
}

} // namespace vtl::simbridge
