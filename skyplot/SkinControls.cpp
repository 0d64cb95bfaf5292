#include "skyplot/SkinControls.h"

#include "skyplot/SkinGeometry.h"
#include "skyplot/SkinWidgets.h"
#include "skyplot/WindowDrag.h"

#include <QLabel>

namespace vtl::skyplot {

SkinControls::SkinControls(QWidget* window) : QObject(window) {
    m_surround = new QLabel(window);
    m_surround->setObjectName(QStringLiteral("imgSurround"));
    m_surround->setPixmap(artPixmap(QStringLiteral("skin.jpg"), skin::kSize));
    m_surround->setGeometry(QRect(QPoint(0, 0), surroundSize()));
    new WindowDrag(m_surround);

    auto* close = new ClickableImage(window, QStringLiteral("imgClose"), skin::kCloseSpot);
    close->setAccessibleName(QStringLiteral("Close"));
    connect(close, &ClickableImage::clicked, this, &SkinControls::closeClicked);

    auto* topOn = new ClickableImage(window, QStringLiteral("imgTopMostOn"), skin::kTopMostSpot,
                                     artPixmap(QStringLiteral("topmost_on.png")));
    topOn->setAccessibleName(QStringLiteral("Stay on top"));
    connect(topOn, &ClickableImage::clicked, this, &SkinControls::stayOnTopOnClicked);
    m_topMostOn = topOn;
    auto* topOff = new ClickableImage(window, QStringLiteral("imgTopMostOff"), skin::kTopMostSpot,
                                      artPixmap(QStringLiteral("topmost_off.png")));
    topOff->setAccessibleName(QStringLiteral("Do not stay on top"));
    connect(topOff, &ClickableImage::clicked, this, &SkinControls::stayOnTopOffClicked);
    m_topMostOff = topOff;
    // The window starts on top.
    showStayOnTop(true);
}

QSize SkinControls::surroundSize() const {
    return m_surround->pixmap().isNull() ? skin::kSize : m_surround->pixmap().size();
}

void SkinControls::showStayOnTop(bool on) {
    m_topMostOn->setVisible(!on);
    m_topMostOff->setVisible(on);
}

} // namespace vtl::skyplot
