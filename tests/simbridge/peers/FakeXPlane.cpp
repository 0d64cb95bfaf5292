#include "FakeXPlane.h"

#include <QNetworkDatagram>
#include <cstring>

namespace vtl::test {

namespace {

std::int32_t int32At(const QByteArray& bytes, int at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | std::uint8_t(bytes[at + i]);
    }
    return std::int32_t(value);
}

void appendLittleEndian(QByteArray& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.append(char((value >> (8 * i)) & 0xFF));
    }
}

} // namespace

FakeXPlane::FakeXPlane(quint16 port) {
    m_socket.bind(QHostAddress::LocalHost, port);
    connect(&m_socket, &QUdpSocket::readyRead, this, &FakeXPlane::readRequests);
}

void FakeXPlane::readRequests() {
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket.receiveDatagram();
        const QByteArray bytes = datagram.data();
        // "RREF" and a zero, two int32s, then the path: 5 + 4 + 4 + 400.
        if (bytes.size() != 413 || std::memcmp(bytes.constData(), "RREF\0", 5) != 0) {
            ++m_badRequests;
            continue;
        }
        const QByteArray pathField = bytes.mid(13, 400);
        const qsizetype end = pathField.indexOf('\0');
        if (end <= 0 || pathField.mid(end).count('\0') != pathField.size() - end) {
            ++m_badRequests;
            continue;
        }
        Request request{int32At(bytes, 5), int32At(bytes, 9), pathField.left(end)};
        m_requests.push_back(request);
        if (request.frequency > 0) {
            m_subscriptions[request.index] = request;
        } else {
            m_subscriptions.erase(request.index);
        }
        m_subscriber = datagram.senderAddress();
        m_subscriberPort = quint16(datagram.senderPort());
    }
}

QByteArray FakeXPlane::answerBytes(const std::vector<std::pair<std::int32_t, float>>& values) {
    QByteArray bytes("RREF,");
    for (const auto& [index, value] : values) {
        appendLittleEndian(bytes, std::uint32_t(index));
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        appendLittleEndian(bytes, bits);
    }
    return bytes;
}

void FakeXPlane::answer(const std::vector<std::pair<std::int32_t, float>>& values) {
    sendRaw(answerBytes(values));
}

void FakeXPlane::sendRaw(const QByteArray& bytes) {
    m_socket.writeDatagram(bytes, m_subscriber, m_subscriberPort);
}

} // namespace vtl::test
