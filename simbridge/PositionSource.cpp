/*
 * The base of the position sources: subclasses call deliver and reject from their readers. A
 * repeating timer started by watchSilence turns each interval without a position into receiving
 * going false and a call to silent.
 */
#include "simbridge/PositionSource.h"

namespace vtl::simbridge {

PositionSource::PositionSource(QObject* parent) : QObject(parent) {
    m_silence.setSingleShot(false);
    connect(&m_silence, &QTimer::timeout, this, [this] {
        setReceiving(false);
        silent();
    });
}

void PositionSource::deliver(const Position& position) {
    // Only a running timer is restarted, so a source that never called watchSilence is never made
    // silent.
    if (m_silence.isActive()) {
        m_silence.start(); // the silence starts over
    }
    setReceiving(true);
    emit this->position(position);
}

void PositionSource::reject(Rejection why) {
    emit rejected(why);
}

void PositionSource::watchSilence(std::chrono::milliseconds interval) {
    m_silence.start(interval);
}

void PositionSource::stopWatchingSilence() {
    m_silence.stop();
}

void PositionSource::setReceiving(bool receiving) {
    if (m_receiving != receiving) {
        m_receiving = receiving;
        emit receivingChanged(receiving);
    }
}

} // namespace vtl::simbridge
