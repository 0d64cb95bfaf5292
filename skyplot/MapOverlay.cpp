#include "skyplot/MapOverlay.h"

#include "skyplot/SkinWidgets.h"

#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <algorithm>

namespace vtl::skyplot {

namespace {

constexpr int kControlSide = 34;
constexpr int kMargin = 10;
// The line lies in the top row, from just right of the page's zoom buttons
// towards these controls, its left edge still while its figures change: the
// credits along the foot stay clear however long they are.
constexpr int kProgressLeft = 56;
constexpr int kProgressMaxWidth = 370;
constexpr int kProgressHeight = 20;

} // namespace

PictureButton::PictureButton(QWidget* parent, const QString& name, const QString& caption,
                             const QPixmap& picture)
    : QAbstractButton(parent), m_picture(picture) {
    setObjectName(name);
    setAccessibleName(caption);
    setToolTip(caption);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    resize(picture.isNull() ? QSize(kControlSide, kControlSide) : picture.size());
}

void PictureButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.drawPixmap(0, isDown() ? 1 : 0, m_picture);
}

MapOverlay::MapOverlay(QWidget* mapPanel, QWidget* view) : QObject(mapPanel) {
    const int left = view->width() - kMargin - kControlSide;
    m_track = new PictureButton(mapPanel, QStringLiteral("btnTrack"), QStringLiteral("Flown track"),
                                artPixmap(QStringLiteral("map_track.png")));
    m_track->move(left, kMargin);
    m_recentre = new PictureButton(mapPanel, QStringLiteral("btnRecentre"),
                                   QStringLiteral("Follow the aircraft"),
                                   artPixmap(QStringLiteral("map_recentre.png")));
    m_recentre->move(left, kMargin + kControlSide + kMargin / 2);
    m_recentre->hide();

    m_progress = new QLabel(mapPanel);
    m_progress->setObjectName(QStringLiteral("lbProgress"));
    QFont font = m_progress->font();
    font.setPixelSize(12);
    font.setBold(true);
    m_progress->setFont(font);
    // The page's own credits style: dark text on a pale, slightly clear strip;
    // a palette rather than a style sheet, for the reason above.
    QPalette colours = m_progress->palette();
    colours.setColor(QPalette::Window, QColor(255, 255, 255, 210));
    colours.setColor(QPalette::WindowText, QColor(0x22, 0x22, 0x22));
    m_progress->setPalette(colours);
    m_progress->setAutoFillBackground(true);
    m_progress->setContentsMargins(8, 0, 8, 0);
    m_progress->hide();
}

void MapOverlay::showRecentre(bool shown) {
    m_recentre->setVisible(shown);
    if (shown) {
        m_recentre->raise();
    }
}

void MapOverlay::showProgress(const QString& text) {
    if (text.isEmpty()) {
        m_progress->hide();
        return;
    }
    m_progress->setText(text);
    m_progress->setAccessibleName(text);
    const int width = std::min(m_progress->sizeHint().width(), kProgressMaxWidth);
    m_progress->setGeometry(kProgressLeft, kMargin, width, kProgressHeight);
    if (!m_progress->isVisible()) {
        m_progress->show();
        m_progress->raise();
    }
}

} // namespace vtl::skyplot
