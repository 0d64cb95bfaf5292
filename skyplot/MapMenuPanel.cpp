/*
 * Builds the map menu panel over the map area: a heading, a picture scaled to skin::kMenuPicture,
 * and three buttons that the accessors hand out for wiring.
 */
#include "skyplot/MapMenuPanel.h"

#include "skyplot/SkinGeometry.h"
#include "skyplot/SkinWidgets.h"

#include <QLabel>
#include <QPushButton>

namespace vtl::skyplot {

MapMenuPanel::MapMenuPanel(QWidget* parent) : QWidget(parent) {
    dressPanel(this, QStringLiteral("pnlMapMenu"), skin::kMapArea);

    makePanelHeading(this, QStringLiteral("lbMapMenuHdg"), QStringLiteral("MAP MENU"));

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgMapMenuSplash"));
    picture->setGeometry(skin::kMenuPicture);
    picture->setScaledContents(true);
    picture->setPixmap(artPixmap(QStringLiteral("mapmenu.png"), skin::kMenuPicture.size()));

    // The two map buttons share one row at y 489, their left edges 111 pixels apart, each of
    // skin::kMenuButton's size.
    m_vector =
        makeGraphicButton(this, QStringLiteral("btnVectorMap"), QStringLiteral("VECTOR"),
                          QRect(QPoint(137, 489), skin::kMenuButton), QStringLiteral("button.png"));
    m_skyplot =
        makeGraphicButton(this, QStringLiteral("btnSkyplot"), QStringLiteral("SKYPLOT"),
                          QRect(QPoint(248, 489), skin::kMenuButton), QStringLiteral("button.png"));
    // Centred across the panel: the left edge is half of the map area's width minus a tool
    // button's width.
    m_share =
        makeSmallButton(this, "btnShare", QStringLiteral("SHARE"),
                        QPoint((skin::kMapArea.width() - skin::kToolButton.width()) / 2, 560));
}

} // namespace vtl::skyplot
