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
    // The text starts where the design puts it and wraps onto a second line
    // rather than run past the border; one line sits where it always did.
    m_text->setGeometry(textArea());
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    hide();
}

QString NoticePanel::text() const {
    return m_text->text();
}

QRect NoticePanel::textArea() {
    constexpr int kLeft = 72;
    constexpr int kMargin = 6; // inside the white border
    return {kLeft, kMargin, skin::kNoticePanel.width() - kLeft - kMargin,
            skin::kNoticePanel.height() - 2 * kMargin};
}

void NoticePanel::showText(const QString& text) {
    m_text->setText(text);
    m_text->setAccessibleName(text);
    raise();
    show();
}

} // namespace vtl::skyplot
