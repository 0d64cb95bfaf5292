#include "simbridge/NumberText.h"

#include "platform/TextGrammar.h"

namespace vtl::simbridge {

Parsed<double> parseNumber(QByteArrayView text) {
    // printf's "%+f" writes a leading plus; padding comes from "%10f".
    const platform::NumberRead<double> read =
        platform::readDecimal(platform::trimmed(text), platform::kAnyDecimal);
    if (read.ok()) {
        return read.value();
    }
    return read.fault() == platform::NumberFault::Malformed ? Rejection::Malformed
                                                            : Rejection::BadValue;
}

} // namespace vtl::simbridge
