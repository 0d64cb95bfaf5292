#include "skyplot/MapOverlay.h"

#include "skyplot/SkinWidgets.h"

#include <QLabel>
#include <QPushButton>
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

QPushButton* makeControl(QWidget* parent, const char* name, const QString& caption,
                         const QString& picture, QPoint at) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(caption);
    button->setToolTip(caption);
    button->setGeometry(QRect(at, QSize(kControlSide, kControlSide)));
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { border-image: url(:/art/%1); }"
                                         "QPushButton:pressed { padding-top: 2px; }")
                              .arg(picture));
    return button;
}

} // namespace

MapOverlay::MapOverlay(QWidget* mapPanel, QWidget* view)
    : QObject(mapPanel), m_viewWidth(view->width()) {
    const int left = m_viewWidth - kMargin - kControlSide;
    m_track = makeControl(mapPanel, "btnTrack", QStringLiteral("Flown track"),
                          QStringLiteral("map_track.png"), {left, kMargin});
    m_recentre = makeControl(mapPanel, "btnRecentre", QStringLiteral("Follow the aircraft"),
                             QStringLiteral("map_recentre.png"),
                             {left, kMargin + kControlSide + kMargin / 2});
    m_recentre->hide();

    m_progress = new QLabel(mapPanel);
    m_progress->setObjectName(QStringLiteral("lbProgress"));
    QFont font = m_progress->font();
    font.setPixelSize(12);
    font.setBold(true);
    m_progress->setFont(font);
    // The page's own credits style: dark text on a pale, slightly clear strip.
    m_progress->setStyleSheet(
        QStringLiteral("QLabel { color: #222; background: rgba(255, 255, 255, 210);"
                       " border-radius: 4px; padding: 0 8px; }"));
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
