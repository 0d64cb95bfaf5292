#include "skyplot/NoticePanel.h"

#include "skyplot/SkinGeometry.h"
#include "skyplot/SkinWidgets.h"

#include <QLabel>

namespace vtl::skyplot {

NoticePanel::NoticePanel(QWidget* parent) : QWidget(parent) {
    dressPanel(this, QStringLiteral("pnlNorvaneOnly"), skin::kNoticePanel, kPanelColour, 2);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("imgNorvaneOnly"));
    icon->setGeometry(28, 16, 32, 32);
    icon->setPixmap(artPixmap(QStringLiteral("notice.png")));
    m_text =
        makeLabel(this, QStringLiteral("lbNorvaneOnly"),
                  QStringLiteral("Only available within Norvane..."), QPoint(72, 25), 13, true);
    hide();
}

QString NoticePanel::text() const {
    return m_text->text();
}

void NoticePanel::showText(const QString& text) {
    m_text->setText(text);
    m_text->setAccessibleName(text);
    m_text->adjustSize();
    raise();
    show();
}

} // namespace vtl::skyplot
