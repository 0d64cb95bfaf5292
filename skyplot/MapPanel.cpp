/*
 * Builds the map panel. The browser from the caller's factory fills the map area above the tool
 * bar, and the tool bar, a hidden zoom spin box, the flight plan and chart panels and five status
 * panels follow it. The status panels are made last and all start hidden. Each is raised above the
 * children made before it, and showOnTop raises one again before showing it. The reload question
 * passes its Yes and No images on as the panel's own signals.
 */
#include "skyplot/MapPanel.h"

#include "platform/Browser.h"
#include "shared/MapZoom.h"
#include "skyplot/ChartPanel.h"
#include "skyplot/FlightPlanPanel.h"
#include "skyplot/MapToolBar.h"
#include "skyplot/SkinGeometry.h"
#include "skyplot/SkinWidgets.h"

#include <QSpinBox>

namespace vtl::skyplot {

namespace {

constexpr int kStatusBarHeight = 33;
const QRect kQuestionBox(97, 241, 297, 63);

// Makes a strip as wide as the map area and kStatusBarHeight tall at the given top, with the icon
// at 10,8 and the label beside it at 34,8.
QWidget* makeStatusBar(QWidget* parent, const char* name, int top, const QColor& colour,
                       const QString& icon, const char* labelName, const QString& text) {
    QWidget* bar = makePanel(parent, QString::fromLatin1(name),
                             QRect(0, top, skin::kMapArea.width(), kStatusBarHeight), colour);
    auto* picture = new QLabel(bar);
    picture->setGeometry(10, 8, 16, 16);
    picture->setPixmap(artPixmap(icon));
    makeLabel(bar, QString::fromLatin1(labelName), text, QPoint(34, 8), 13, true);
    return bar;
}

} // namespace

MapPanel::MapPanel(QWidget* parent, const BrowserFactory& createBrowser) : QWidget(parent) {
    dressPanel(this, QStringLiteral("pnlSkyplot"), skin::kMapArea);
    hide();

    m_browser = createBrowser(this);
    // A browser that comes back from the factory without a parent is given this panel as its
    // parent.
    if (m_browser->parent() == nullptr) {
        m_browser->setParent(this); // goes after the view it holds
    }
    m_browser->setObjectName(QStringLiteral("brwSkyplot"));
    m_browser->widget()->setObjectName(QStringLiteral("brwSkyplot"));
    // The view stops where the tool bar starts, at the map area's height minus
    // skin::kToolBarHeight.
    m_browser->widget()->setGeometry(0, 0, skin::kMapArea.width(),
                                     skin::kMapArea.height() - skin::kToolBarHeight);

    m_toolBar = new MapToolBar(this);

    m_zoom = new QSpinBox(this);
    m_zoom->setObjectName(QStringLiteral("seZoom"));
    m_zoom->setRange(kZoomMin, kZoomMax);
    m_zoom->setValue(kZoomStart);
    m_zoom->setGeometry(0, 0, 44, 24);
    // Never shown, so no user changes it: seZoomChange is only ever called directly.
    m_zoom->hide();

    m_planPanel = new FlightPlanPanel(this);
    m_chartPanel = new ChartPanel(this);
    buildStatusPanels();
}

void MapPanel::showOnTop(QWidget* panel) {
    panel->raise();
    panel->show();
}

void MapPanel::showDisconnected(const QString& text) {
    // Only the label's text changes here. When no label of that name is found, the bar still shows
    // with the text it already had.
    if (auto* label = m_disconnected->findChild<QLabel*>(QStringLiteral("lbSkyplotDisc"))) {
        label->setText(text);
    }
    showOnTop(m_disconnected);
}

void MapPanel::buildStatusPanels() {
    m_loading = makeStatusBar(this, "pnlLoadingSkyplot", 0, QColor(131, 135, 150),
                              QStringLiteral("loading.png"), "lbLoadingSkyplot",
                              QStringLiteral("Loading Google Map Data..."));
    // The red bar sits on the tool bar's top edge. With map area height H and tool bar height T,
    // its top is H − T − 33.
    const int footOfBrowser = skin::kMapArea.height() - skin::kToolBarHeight - kStatusBarHeight;
    m_disconnected =
        makeStatusBar(this, "pnlSkyplotDisc", footOfBrowser, QColor(255, 51, 51),
                      QStringLiteral("disconnected.png"), "lbSkyplotDisc", kDisconnectedText);

    // The reload, busy and unreadable-plan panels all use kQuestionBox, so they cover the same
    // spot and the one raised last shows on top.
    m_reload = makePanel(this, QStringLiteral("pnlReloadSkyplot"), kQuestionBox, kPanelColour, 2);
    auto* question = new QLabel(m_reload);
    question->setGeometry(10, 16, 32, 32);
    question->setPixmap(artPixmap(QStringLiteral("question.png")));
    makeLabel(m_reload, QStringLiteral("lbReloadSkyplot"), QStringLiteral("Fully Reload SKYPLOT?"),
              QPoint(48, 23), 13, true);
    auto* yes =
        new ClickableImage(m_reload, QStringLiteral("imgReloadSkyplotYes"), QRect(226, 18, 28, 28),
                           artPixmap(QStringLiteral("reload_yes.png")));
    yes->setAccessibleName(QStringLiteral("Yes"));
    connect(yes, &ClickableImage::clicked, this, &MapPanel::reloadYesClicked);
    auto* no =
        new ClickableImage(m_reload, QStringLiteral("imgReloadSkyplotNo"), QRect(259, 18, 28, 28),
                           artPixmap(QStringLiteral("reload_no.png")));
    no->setAccessibleName(QStringLiteral("No"));
    connect(no, &ClickableImage::clicked, this, &MapPanel::reloadNoClicked);

    m_busy = makePanel(this, QStringLiteral("pnlSkyplotBusy"), kQuestionBox, kPanelColour, 2);
    makeLabel(m_busy, QStringLiteral("lbSkyplotBusy"),
              QStringLiteral("SKYPLOT busy, please wait..."), QPoint(40, 23), 13, true);

    m_planUnreadable =
        makePanel(this, QStringLiteral("pnlNotOrgFS9FltPlnSkyplot"), kQuestionBox, kPanelColour, 2);
    auto* warning = new QLabel(m_planUnreadable);
    warning->setObjectName(QStringLiteral("imgPlanUnreadable"));
    warning->setGeometry(20, 16, 32, 32);
    warning->setPixmap(artPixmap(QStringLiteral("warning.png"), QSize(32, 32)));
    makeLabel(m_planUnreadable, QStringLiteral("lbPlanUnreadable"),
              QStringLiteral("Flight plan format unreadable!"), QPoint(62, 23), 13, true);

    // Every status panel starts hidden and is raised above the widgets made before it, the
    // browser's view among them, so it lies over the map when shown.
    for (QWidget* panel : {m_loading, m_disconnected, m_reload, m_busy, m_planUnreadable}) {
        panel->hide();
        panel->raise();
    }
}

} // namespace vtl::skyplot
