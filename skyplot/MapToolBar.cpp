/*
 * Builds the map tool bar along the foot of the map area: a radio group with one button per entry
 * in kMapTypes, and six small buttons for connecting, the vector map, the plan box, charts and
 * zoom. A change of map type is emitted as mapTypeClicked only when the user picks a type other
 * than the one already chosen. checkMapType and showTracking let the window set the group and the
 * connect caption without emitting mapTypeClicked.
 */
#include "skyplot/MapToolBar.h"

#include "skyplot/MapTypes.h"
#include "skyplot/SkinGeometry.h"
#include "skyplot/SkinWidgets.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>

namespace vtl::skyplot {

MapToolBar::MapToolBar(QWidget* parent) : QWidget(parent) {
    dressPanel(this, QStringLiteral("pnlSkyplotTools"),
               QRect(0, skin::kMapArea.height() - skin::kToolBarHeight, skin::kMapArea.width(),
                     skin::kToolBarHeight));

    auto* group = new QWidget(this);
    group->setObjectName(QStringLiteral("rgMapType"));
    group->setGeometry(10, 4, 236, 84);
    m_mapType = new QButtonGroup(group);
    for (int i = 0; i < static_cast<int>(kMapTypes.size()); ++i) {
        const QString caption = QString::fromLatin1(kMapTypes[static_cast<std::size_t>(i)].caption);
        auto* item = new QRadioButton(caption, group);
        item->setObjectName(QStringLiteral("rgMapType_%1").arg(caption));
        item->setAccessibleName(caption);
        item->setStyleSheet(QStringLiteral(
            "QRadioButton { color: white; font-weight: bold; }"
            "QRadioButton::indicator { width: 10px; height: 10px; border-radius: 7px;"
            " border: 2px solid white; background: transparent; }"
            "QRadioButton::indicator:checked { background: #ffc838; }"));
        item->setFocusPolicy(Qt::NoFocus);
        item->setCursor(Qt::PointingHandCursor);
        // Two columns: index i goes to column i % 2 and row i / 2. Index 3, for example, lands at
        // x 124, y 46.
        item->setGeometry(8 + (i % 2) * 116, 12 + (i / 2) * 34, 110, 26);
        // The button's id is its index in kMapTypes, and mapTypeClicked and checkMapType both use
        // it.
        m_mapType->addButton(item, i);
    }
    // The first type is checked at start, so the group always has a choice.
    m_mapType->button(0)->setChecked(true);
    // Only choosing another type counts: a click on the chosen one does nothing.
    connect(m_mapType, &QButtonGroup::idPressed, this,
            [this] { m_chosenBeforeClick = m_mapType->checkedId(); });
    // idPressed arrives before idClicked, so m_chosenBeforeClick holds the type that was checked
    // before this click. A press released off the button sends no idClicked and changes nothing.
    connect(m_mapType, &QButtonGroup::idClicked, this, [this](int id) {
        if (id != m_chosenBeforeClick) {
            emit mapTypeClicked(id);
        }
    });

    // The caption starts as "- DISC", the same caption showTracking gives when tracking is on.
    m_connect = makeSmallButton(this, "btnConnectSkyplot", QStringLiteral("- DISC"), {255, 8});
    m_vector = makeSmallButton(this, "btnToggleTGlobe", QStringLiteral("VECTOR"), {255, 47});
    m_plan = makeSmallButton(this, "btnPlanBoxSkyplot", QStringLiteral("FMS PLN"), {330, 8});
    m_chart = makeSmallButton(this, "btnChart", QStringLiteral("CHART"), {330, 47});
    m_zoomIn = makeSmallButton(this, "btnSkyplotZoomIn", QStringLiteral("+"), {405, 8});
    m_zoomIn->setAccessibleName(QStringLiteral("Zoom in"));
    m_zoomOut = makeSmallButton(this, "btnSkyplotZoomOut", QStringLiteral("-"), {405, 47});
    m_zoomOut->setAccessibleName(QStringLiteral("Zoom out"));
}

void MapToolBar::checkMapType(int index) {
    // An index with no button in the group is ignored.
    if (QAbstractButton* item = m_mapType->button(index)) {
        item->setChecked(true);
    }
}

void MapToolBar::showTracking(bool on) {
    // The accessible name is kept equal to the caption.
    const QString caption = on ? QStringLiteral("- DISC") : QStringLiteral("+ CONN");
    m_connect->setText(caption);
    m_connect->setAccessibleName(caption);
}

} // namespace vtl::skyplot
