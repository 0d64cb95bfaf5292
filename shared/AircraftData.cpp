/*
 * Packs and unpacks the aircraft record as a fixed array of kSize bytes. Latitude, longitude and
 * heading are stored as little-endian IEEE doubles at fixed offsets, so the layout does not depend
 * on the host's byte order. All other bytes pass through unchanged.
 */
#include "shared/AircraftData.h"

#include <QtEndian>
#include <bit>
#include <cstring>

namespace vtl {

TAircraftData TAircraftData::withPosition(double lat, double lon, double heading) {
    TAircraftData record;
    record.setLatitude(lat);
    record.setLongitude(lon);
    record.setHeading(heading);
    return record;
}

std::optional<TAircraftData> TAircraftData::fromBytes(const QByteArray& data) {
    // A shorter message gives nothing. From a longer one, only the first kSize bytes are copied.
    if (static_cast<std::size_t>(data.size()) < kSize) {
        return std::nullopt;
    }
    TAircraftData record;
    std::memcpy(record.bytes.data(), data.constData(), kSize);
    return record;
}

QByteArray TAircraftData::toBytes() const {
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(kSize)};
}

double TAircraftData::readDouble(std::size_t offset) const {
    // Assembled byte by byte from a possibly unaligned position, then reinterpreted bit for bit as
    // a double, with no numeric conversion.
    const auto bits = qFromLittleEndian<std::uint64_t>(bytes.data() + offset);
    return std::bit_cast<double>(bits);
}

void TAircraftData::writeDouble(std::size_t offset, double value) {
    qToLittleEndian(std::bit_cast<std::uint64_t>(value), bytes.data() + offset);
}

} // namespace vtl
