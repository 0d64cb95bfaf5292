// The window bus's request frames as the receiver reads them, and the aircraft
// record in them as the map program decodes it.

#include "fuzz/FuzzSupport.h"
#include "platform/WindowBus.h"
#include "platform/bus/WireFormat.h"
#include "shared/AircraftData.h"
#include "shared/PluginProtocol.h"

using namespace vtl;
using namespace vtl::platform;

namespace {

// A parsed frame written again is the same frame, but for the lParam that a
// WM_COPYDATA request never carries.
void checkRequestRoundTrip(const char* frame, const BusMessage& message) {
    QByteArray expected(frame, static_cast<qsizetype>(bus::kHeaderSize + message.data.size()));
    if (message.message == WM_COPYDATA) {
        expected.replace(16, 8, QByteArray(8, '\0'));
    }
    fuzz::check(encodeRequest(message) == expected, "a frame reads back as it was written",
                QString::fromLatin1(expected.toHex()));
}

// As SimulatorConnection::recordFrom: only the aircraft record's dwData carries one.
void checkRecord(const BusMessage& message) {
    if (message.message != WM_COPYDATA || message.dwData != protocol::kAircraftRecordDwData) {
        return;
    }
    const auto record = TAircraftData::fromBytes(message.data);
    fuzz::check(record.has_value() == (message.data.size() >= qsizetype{TAircraftData::kSize}),
                "a record comes from 136 bytes or more");
    if (!record) {
        return;
    }
    fuzz::check(record->toBytes() == message.data.left(TAircraftData::kSize),
                "the record holds the message's first 136 bytes");
    // The map reads the position from any bytes; none of them may trip a sanitizer.
    [[maybe_unused]] const double position[] = {record->Latitude(), record->Longitude(),
                                                record->Heading()};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::acceptInputsUpTo(argc, argv, bus::kHeaderSize + kMaxCopyDataBytes);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto* in = reinterpret_cast<const char*>(data);
    if (size >= bus::kReplySize) {
        if (const auto result = bus::decodeReply(in)) {
            fuzz::check(bus::encodeReply(*result) == QByteArray(in, bus::kReplySize),
                        "a reply reads back as it was written");
        }
    }
    if (size < bus::kHeaderSize) {
        return 0;
    }
    const auto header = bus::parseHeader(in);
    // The receiver waits for cbData more bytes; a frame cut short is never decoded.
    if (!header || size - bus::kHeaderSize < header->cbData) {
        return 0;
    }
    const BusMessage message = bus::decodeRequest(*header, in + bus::kHeaderSize);
    fuzz::check(message.data.size() == qsizetype{header->cbData}, "the payload is cbData bytes");
    checkRequestRoundTrip(in, message);
    checkRecord(message);
    return 0;
}
