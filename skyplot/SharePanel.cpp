#include "skyplot/SharePanel.h"

#include "skyplot/QrCode.h"
#include "skyplot/SkinGeometry.h"
#include "skyplot/SkinWidgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace vtl::skyplot {

namespace {

constexpr QRect kCodeArea(95, 190, 300, 300);

} // namespace

SharePanel::SharePanel(QWidget* parent) : QWidget(parent) {
    dressPanel(this, QStringLiteral("pnlShare"), skin::kMapArea);
    const int width = skin::kMapArea.width();

    makePanelHeading(this, QStringLiteral("lbShareHdg"), QStringLiteral("SHARE THE MAP"));

    m_share = new QCheckBox(QStringLiteral("Share the map with browsers on this network"), this);
    m_share->setObjectName(QStringLiteral("cbShare"));
    m_share->setGeometry(30, 72, width - 60, 26);
    m_share->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 13px;"));

    m_address = new QLabel(this);
    m_address->setObjectName(QStringLiteral("lbShareAddress"));
    m_address->setGeometry(20, 110, width - 40, 40);
    m_address->setAlignment(Qt::AlignCenter);
    m_address->setWordWrap(true);
    m_address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_address->setStyleSheet(QStringLiteral("color: white; font-size: 13px;"));

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lbShareStatus"));
    m_status->setGeometry(20, 152, width - 40, 34);
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setWordWrap(true);
    m_status->setStyleSheet(QStringLiteral("color: rgb(255, 214, 102); font-size: 12px;"));

    m_code = new QLabel(this);
    m_code->setObjectName(QStringLiteral("imgShareCode"));
    m_code->setGeometry(kCodeArea);
    m_code->setAlignment(Qt::AlignCenter);

    m_newKey = makeSmallButton(this, "btnShareNewKey", QStringLiteral("NEW KEY"),
                               QPoint(width / 2 - skin::kToolButton.width() - 8, 560));
    m_close =
        makeSmallButton(this, "btnShareClose", QStringLiteral("CLOSE"), QPoint(width / 2 + 8, 560));
    showAddress(QString());
}

void SharePanel::showAddress(const QString& address) {
    m_address->setText(address);
    m_newKey->setEnabled(!address.isEmpty());
    if (address.isEmpty()) {
        m_code->clear();
        return;
    }
    m_code->setPixmap(QPixmap::fromImage(qrCodeImage(address, kCodeArea.width())));
}

void SharePanel::showStatus(const QString& text) {
    m_status->setText(text);
}

QString SharePanel::address() const {
    return m_address->text();
}

QString SharePanel::status() const {
    return m_status->text();
}

} // namespace vtl::skyplot
