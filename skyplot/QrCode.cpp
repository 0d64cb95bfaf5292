#include "skyplot/QrCode.h"

#include <QPainter>
#include <memory>
#include <qrencode.h>

namespace vtl::skyplot {

namespace {

constexpr int kQuietModules = 4;

struct CodeFree {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

} // namespace

QImage qrCodeImage(const QString& text, int largestSide) {
    const QByteArray bytes = text.toUtf8();
    const std::unique_ptr<QRcode, CodeFree> code(
        QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M));
    if (!code) {
        return {};
    }
    const int modules = code->width + 2 * kQuietModules;
    const int moduleSize = largestSide / modules;
    if (moduleSize < 1) {
        return {};
    }
    QImage image(modules * moduleSize, modules * moduleSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // The lowest bit of each module's byte says whether it is dark.
            if (code->data[y * code->width + x] & 1) {
                painter.fillRect((x + kQuietModules) * moduleSize, (y + kQuietModules) * moduleSize,
                                 moduleSize, moduleSize, Qt::black);
            }
        }
    }
    return image;
}

} // namespace vtl::skyplot
