#pragma once

// X-Plane's UDP interface as its public notes describe it, for tests: takes RREF
// requests ("RREF\0", int32 frequency, int32 index, 400 bytes of path, 413 bytes
// little-endian), remembers who subscribed to what, and answers with "RREF,"
// and (int32 index, float32 value) pairs. Decoded here by hand, not with the
// bridge's own code, so that both sides cannot share a mistake.

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QUdpSocket>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace vtl::test {

class FakeXPlane : public QObject {
public:
    struct Request {
        std::int32_t frequency = 0;
        std::int32_t index = 0;
        QByteArray path;
    };

    // On 127.0.0.1, at the port given or a free one.
    explicit FakeXPlane(quint16 port = 0);

    quint16 port() const { return m_socket.localPort(); }
    bool isBound() const { return m_socket.state() == QAbstractSocket::BoundState; }
    const std::vector<Request>& requests() const { return m_requests; }
    // Requests that did not follow the layout (wrong size, header or path).
    int badRequests() const { return m_badRequests; }
    // The datarefs subscribed now, by index, and the rate asked for each.
    const std::map<std::int32_t, Request>& subscriptions() const { return m_subscriptions; }

    // An answer to whoever subscribed last.
    void answer(const std::vector<std::pair<std::int32_t, float>>& values);
    // Any bytes, from this simulator's own port, to the subscriber.
    void sendRaw(const QByteArray& bytes);

    static QByteArray answerBytes(const std::vector<std::pair<std::int32_t, float>>& values);

private:
    void readRequests();

    QUdpSocket m_socket;
    std::vector<Request> m_requests;
    std::map<std::int32_t, Request> m_subscriptions;
    int m_badRequests = 0;
    QHostAddress m_subscriber;
    quint16 m_subscriberPort = 0;
};

} // namespace vtl::test
