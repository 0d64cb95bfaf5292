#pragma once

// Picture decoding through libjpeg and libpng. A damaged file, or one whose
// pixels would take more than the budget, gives a null image and an error text,
// never an abort.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace vtl::platform {

// A few bytes of header can ask for any size; larger pictures are refused
// before memory is taken for them. 1 GiB holds a 16384 x 16384 chart. JPEG's
// buffer for pictures with several scans has the same budget again.
inline constexpr quint64 kMaxDecodedPixelBytes = quint64{1} << 30;

// A progressive JPEG holds about ten scans; one whose scans repeat would cost a
// pass over the whole picture each, so more than this is refused as damaged.
inline constexpr int kMaxJpegScans = 100;
// The compressed file of the largest picture is far smaller than its pixels.
inline constexpr qint64 kMaxImageFileBytes = qint64{256} << 20;

struct DecodedImage {
    QImage image; // null on failure
    QString error;
    bool ok() const { return !image.isNull(); }
};

DecodedImage decodeJpeg(const QByteArray& bytes);
// The same with a budget of its own, for callers that must keep to less.
DecodedImage decodeJpeg(const QByteArray& bytes, quint64 maxPixelBytes);
DecodedImage decodeJpegFile(const QString& path);
// 8-bit RGBA and every other PNG kind, converted to ARGB32 premultiplied.
DecodedImage decodePng(const QByteArray& bytes);
DecodedImage decodePngFile(const QString& path);

} // namespace vtl::platform
