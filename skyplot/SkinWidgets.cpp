#include "skyplot/SkinWidgets.h"

#include "platform/ImageDecoders.h"
#include "skyplot/SkinGeometry.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainterPath>
#include <QPalette>
#include <QPushButton>

namespace vtl::skyplot {

QPixmap artPixmap(const QString& name, QSize fallbackSize) {
    QFile file(QStringLiteral(":/art/") + name);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        const auto decoded = name.endsWith(QLatin1String(".jpg")) ? platform::decodeJpeg(bytes)
                                                                  : platform::decodePng(bytes);
        if (decoded.ok()) {
            return QPixmap::fromImage(decoded.image);
        }
    }
    if (fallbackSize.isEmpty()) {
        return {};
    }
    QPixmap empty(fallbackSize);
    empty.fill(kPanelColour);
    return empty;
}

QRegion skinShape() {
    QPainterPath outline;
    const QRectF frame =
        QRectF(QPointF(0, 0), QSizeF(skin::kSize))
            .adjusted(skin::kFrameInset, skin::kFrameInset, -skin::kFrameInset, -skin::kFrameInset);
    outline.addRoundedRect(frame, skin::kFrameRadius, skin::kFrameRadius);
    return {outline.toFillPolygon().toPolygon()};
}

void dressSkinnedWindow(QWidget* window) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    window->setFont(font);
    window->setAutoFillBackground(true);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, kPanelColour);
    palette.setColor(QPalette::WindowText, Qt::white);
    window->setPalette(palette);
}

void dressPanel(QWidget* panel, const QString& name, const QRect& geometry, const QColor& colour,
                int whiteBevel) {
    panel->setObjectName(name);
    panel->setGeometry(geometry);
    panel->setAttribute(Qt::WA_StyledBackground);
    QString style = QStringLiteral("#%1 { background-color: %2;").arg(name, colour.name());
    if (whiteBevel > 0) {
        style += QStringLiteral(" border: %1px solid white;").arg(whiteBevel);
    }
    panel->setStyleSheet(style + QLatin1Char('}'));
}

QWidget* makePanel(QWidget* parent, const QString& name, const QRect& geometry,
                   const QColor& colour, int whiteBevel) {
    auto* panel = new QWidget(parent);
    dressPanel(panel, name, geometry, colour, whiteBevel);
    return panel;
}

QLabel* makePanelHeading(QWidget* parent, const QString& name, const QString& caption) {
    // The caption begins with a line break: the text sits in the band's lower half.
    auto* heading = new QLabel(QLatin1Char('\n') + caption, parent);
    heading->setObjectName(name);
    heading->setAccessibleName(caption);
    heading->setGeometry(0, 0, skin::kMapArea.width(), 55);
    heading->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    heading->setStyleSheet(QStringLiteral(
        "background-color: rgb(131, 135, 150); color: white; font-weight: bold; font-size: 16px;"));
    return heading;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, QPoint position,
                  int pixelSize, bool bold) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAccessibleName(text);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    label->move(position);
    label->adjustSize();
    return label;
}

QPushButton* makeGraphicButton(QWidget* parent, const QString& name, const QString& caption,
                               const QRect& geometry, const QString& background) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAccessibleName(caption);
    button->setGeometry(geometry);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(
        QStringLiteral("QPushButton { border-image: url(:/art/%1); color: white; font-size: 13px;"
                       " font-weight: bold; }"
                       "QPushButton:pressed { padding-top: 3px; }")
            .arg(background));
    return button;
}

QPushButton* makeSmallButton(QWidget* parent, const char* name, const QString& caption, QPoint at) {
    return makeGraphicButton(parent, QString::fromLatin1(name), caption,
                             QRect(at, skin::kToolButton), QStringLiteral("button_small.png"));
}

ClickableImage::ClickableImage(QWidget* parent, const QString& name, const QRect& geometry,
                               const QPixmap& picture)
    : QLabel(parent) {
    setObjectName(name);
    setGeometry(geometry);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_TranslucentBackground);
    if (!picture.isNull()) {
        setPixmap(picture);
    }
}

void ClickableImage::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
    QLabel::mouseReleaseEvent(event);
}

} // namespace vtl::skyplot
