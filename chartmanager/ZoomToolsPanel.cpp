#include "chartmanager/ZoomToolsPanel.h"

#include "chartmanager/Pages.h"

#include <QCheckBox>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace vtl::chartmanager {

namespace {
// The panel floats over a chart, so it draws its own light face and frame
// rather than taking the chart area's colours.
const QColor kFace(244, 245, 248);
const QColor kFrame(56, 75, 139);

} // namespace

ZoomToolsPanel::ZoomToolsPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pnlZoomTools"));
    setGeometry(5, 5, kWidth, kHeight);

    m_caption = new QLabel(QStringLiteral(" Zoom Controls"), this);
    m_caption->setObjectName(QStringLiteral("pnlZoomToolsCaption"));
    QPalette captionColours = m_caption->palette();
    captionColours.setColor(QPalette::WindowText, Qt::white);
    m_caption->setPalette(captionColours);
    m_caption->setCursor(Qt::SizeAllCursor);
    m_caption->installEventFilter(this);
    m_collapse = new QToolButton(m_caption);
    m_collapse->setObjectName(QStringLiteral("btnZoomToolsCollapse"));
    m_collapse->setAccessibleName(QStringLiteral("Minimise"));
    m_collapse->setText(QStringLiteral("-"));
    connect(m_collapse, &QToolButton::clicked, this, [this] { setCollapsed(!m_collapsed); });

    m_body = new QWidget(this);
    auto* layout = new QVBoxLayout(m_body);
    layout->setContentsMargins(6, 6, 6, 6);
    btnZoomReset =
        makeZoomButton(m_body, "btnZoomReset", QStringLiteral("Zoom Reset"), "zoom_reset.png");
    btnZoomIn = makeZoomButton(m_body, "btnZoomIn", QStringLiteral("Zoom In"), "zoom_in.png");
    btnZoomOut = makeZoomButton(m_body, "btnZoomOut", QStringLiteral("Zoom Out"), "zoom_out.png");
    for (QToolButton* zoom : {btnZoomReset, btnZoomIn, btnZoomOut}) {
        zoom->setFixedSize(32, 32);
        zoom->setEnabled(false);
    }
    auto* row = new QHBoxLayout;
    row->addWidget(btnZoomReset);
    row->addWidget(btnZoomIn);
    row->addWidget(btnZoomOut);
    layout->addLayout(row);
    cbZoomToFit = new QCheckBox(QStringLiteral("Zoom to Fit"), m_body);
    cbZoomToFit->setObjectName(QStringLiteral("cbZoomToFit"));
    cbZoomToFit->setAccessibleName(cbZoomToFit->text());
    cbCenterImage = new QCheckBox(QStringLiteral("Center Image"), m_body);
    cbCenterImage->setObjectName(QStringLiteral("cbCenterImage"));
    cbCenterImage->setAccessibleName(cbCenterImage->text());
    cbCenterImage->setChecked(true);
    layout->addWidget(cbZoomToFit);
    layout->addWidget(cbCenterImage);
    layout->addStretch(1);
}

void ZoomToolsPanel::setCollapsed(bool collapsed) {
    if (collapsed == m_collapsed) {
        return;
    }
    m_collapsed = collapsed;
    m_body->setVisible(!collapsed);
    m_collapse->setText(collapsed ? QStringLiteral("+") : QStringLiteral("-"));
    m_collapse->setAccessibleName(collapsed ? QStringLiteral("Maximise")
                                            : QStringLiteral("Minimise"));
    resize(kWidth, collapsed ? kCaptionHeight : kHeight);
    emit endMoveSize();
}

void ZoomToolsPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_caption->setGeometry(0, 0, width(), kCaptionHeight);
    m_collapse->setGeometry(width() - kCaptionHeight, 0, kCaptionHeight, kCaptionHeight);
    m_body->setGeometry(0, kCaptionHeight, width(), height() - kCaptionHeight);
}

void ZoomToolsPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kFace);
    painter.fillRect(0, 0, width(), kCaptionHeight, kFrame);
    painter.setPen(kFrame);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool ZoomToolsPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_caption) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_moving = true;
            m_grab = mouse->position().toPoint();
            return true;
        }
        break;
    }
    case QEvent::MouseMove:
        if (m_moving) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            move(pos() + mouse->position().toPoint() - m_grab);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_moving && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_moving = false;
            emit endMoveSize();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vtl::chartmanager
