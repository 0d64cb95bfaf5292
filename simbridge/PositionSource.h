#pragma once

// Where the aircraft's positions come from: a simulator over the network or a
// recorded track. A source hands on usable positions and says what it dropped;
// what becomes of the positions is the bridge's business.

#include "simbridge/Position.h"
#include "simbridge/Rejection.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>

namespace vtl::simbridge {

class PositionSource : public QObject {
    Q_OBJECT
public:
    explicit PositionSource(QObject* parent = nullptr);

    // Opens what it reads from; false with the reason when it cannot.
    virtual bool start(QString* error) = 0;
    // Takes leave of the simulator (X-Plane's subscription ends). Safe to repeat;
    // the destructor of a source that needs it calls it too.
    virtual void stop() {}
    // For messages: "X-Plane at 127.0.0.1:49000".
    virtual QString description() const = 0;
    // What to check when nothing comes for a while; empty when silence is normal.
    virtual QString silenceAdvice() const { return {}; }
    // Told at every registration of a map window.
    virtual void mapRegistered() {}

    // A usable position came within the silence interval.
    bool receiving() const { return m_receiving; }

signals:
    void position(const vtl::simbridge::Position& position);
    void rejected(vtl::simbridge::Rejection why);
    void receivingChanged(bool receiving);
    // Nothing more will come (a replay without a loop is over).
    void finished();

protected:
    void deliver(const Position& position);
    void reject(Rejection why);
    // From now on silent() is called after each stretch of this long without a
    // position (again and again while the silence lasts).
    void watchSilence(std::chrono::milliseconds interval);
    void stopWatchingSilence();
    virtual void silent() {}

private:
    void setReceiving(bool receiving);

    QTimer m_silence;
    bool m_receiving = false;
};

} // namespace vtl::simbridge
