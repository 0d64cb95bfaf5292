// The JPEG decoder both programs use for charts and skins, with a small pixel
// budget so that no input makes a run take gigabytes.

#include "fuzz/FuzzSupport.h"
#include "platform/ImageDecoders.h"

using namespace vtl;

namespace {

// 2048 x 2048 pixels; the programs' own budget is 1 GiB.
constexpr quint64 kBudget = quint64{16} << 20;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Files far larger are accepted, but the limits a picture can reach (its
    // size, its scans) are all reached by small ones.
    fuzz::acceptInputsUpTo(argc, argv, std::size_t{1} << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const platform::DecodedImage decoded = platform::decodeJpeg(bytes, kBudget);
    if (!decoded.ok()) {
        fuzz::check(!decoded.error.isEmpty(), "a refused picture says why");
        return 0;
    }
    fuzz::check(decoded.error.isEmpty(), "a decoded picture has no error", decoded.error);
    fuzz::check(static_cast<quint64>(decoded.image.sizeInBytes()) <= kBudget,
                "a decoded picture keeps to the budget");
    fuzz::check(decoded.image.format() == QImage::Format_RGB32, "pictures come as RGB32");
    return 0;
}
