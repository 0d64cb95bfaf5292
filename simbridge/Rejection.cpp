/*
 * Maps each rejection kind to the word shown on the status line.
 */
#include "simbridge/Rejection.h"

namespace vtl::simbridge {

QString rejectionName(Rejection why) {
    switch (why) {
    case Rejection::Short:
        return QStringLiteral("short");
    case Rejection::Oversized:
        return QStringLiteral("oversized");
    case Rejection::Malformed:
        return QStringLiteral("malformed");
    case Rejection::BadValue:
        return QStringLiteral("bad value");
    case Rejection::WrongSender:
        return QStringLiteral("stranger");
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer.
    return QStringLiteral("unknown");
}

} // namespace vtl::simbridge
