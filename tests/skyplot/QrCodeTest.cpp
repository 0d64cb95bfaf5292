// The share panel's QR code, read back by a real scanner (zbarimg, from
// Debian's zbar-tools), as a tablet's camera would read it off the screen.

#include "skyplot/QrCode.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vtl::skyplot {
namespace {

QString scanned(const QImage& image) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("code.png"));
    if (!image.save(file)) {
        return QStringLiteral("(not saved)");
    }
    QProcess scanner;
    scanner.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), file});
    scanner.waitForFinished(10000);
    return QString::fromUtf8(scanner.readAllStandardOutput()).trimmed();
}

TEST(QrCode, AScannerReadsTheAddressBack) {
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        << "zbarimg is missing: run tools/install-deps.sh";
    const QString addresses[] = {
        QStringLiteral("http://192.168.1.20:8765/?key=Vb3kq0yQ2m7c1rTn_x9AZw"),
        QStringLiteral("http://[fd00::1234:5678]:65535/?key=-_-_AAAAAAAAAAAAAAAAAA"),
        QStringLiteral("http://localhost:1/?key=zzzzzzzzzzzzzzzzzzzzzz"),
    };
    for (const QString& address : addresses) {
        const QImage code = qrCodeImage(address, 300);
        ASSERT_FALSE(code.isNull()) << address.toStdString();
        EXPECT_LE(code.width(), 300);
        EXPECT_EQ(code.width(), code.height());
        EXPECT_EQ(scanned(code), address);
    }
}

TEST(QrCode, NothingWhenTheCodeCannotFitItsSide) {
    EXPECT_TRUE(qrCodeImage(QStringLiteral("http://192.168.1.20:8765/"), 20).isNull());
    EXPECT_TRUE(qrCodeImage(QString(8000, u'x'), 300).isNull());
}

} // namespace
} // namespace vtl::skyplot
