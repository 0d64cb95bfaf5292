// The map window's face: frame, title band, screen recess, side details and
// the bottom band with the close button and the stay-on-top switch.

#include "resources/art/Drawing.h"
#include "resources/art/Motifs.h"
#include "resources/art/Pictures.h"
#include "skyplot/SkinGeometry.h"

#include <QPainter>
#include <QRadialGradient>

namespace vtl::art {

namespace {

// Places the programs rely on: the map panels, the close hot spot and the switch.
using namespace vtl::skyplot;
constexpr QRect kMapArea = skin::kMapArea;
constexpr QRect kCloseButton = skin::kCloseSpot;
// The switch's pictures are drawn whole on the skin, where its hot spot lies.
constexpr QRect kTopmostSwitch(skin::kTopMostSpot.topLeft(), skin::kTopMostPicture);
constexpr QSize kSkinSize = skin::kSize;

void drawScrew(QPainter& p, QPointF centre, qreal radius, qreal slotAngle) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(Qt::black, 90));
    p.drawEllipse(centre + QPointF(0.6, 1.2), radius + 1.2, radius + 1.2);
    p.setBrush(QColor(110, 130, 190, 120));
    p.drawEllipse(centre, radius + 1.2, radius + 1.2);
    QRadialGradient head(centre + QPointF(-radius * 0.4, -radius * 0.5), radius * 1.6);
    head.setColorAt(0, QColor(222, 228, 245));
    head.setColorAt(0.5, QColor(150, 160, 190));
    head.setColorAt(1, QColor(70, 78, 105));
    p.setBrush(head);
    p.setPen(QPen(QColor(30, 36, 60), 0.8));
    p.drawEllipse(centre, radius, radius);
    p.translate(centre);
    p.rotate(slotAngle);
    p.setPen(QPen(QColor(40, 46, 70), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-radius * 0.7, 0), QPointF(radius * 0.7, 0));
    p.setPen(QPen(QColor(240, 244, 255, 120), 0.7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-radius * 0.6, 1.1), QPointF(radius * 0.6, 1.1));
    p.restore();
}

void drawSkinBody(QPainter& p) {
    const QRectF outer(skin::kFrameInset, skin::kFrameInset,
                       kSkinSize.width() - 2 * skin::kFrameInset,
                       kSkinSize.height() - 2 * skin::kFrameInset);
    p.fillRect(QRect(QPoint(0, 0), kSkinSize), kBacking);

    // Outer rim: light at the top edge, dark at the bottom, like a cast frame lit from above.
    QLinearGradient rim(outer.topLeft(), outer.bottomLeft());
    rim.setColorAt(0, QColor(112, 134, 204));
    rim.setColorAt(0.08, QColor(70, 92, 162));
    rim.setColorAt(0.9, QColor(40, 54, 108));
    rim.setColorAt(1, QColor(26, 35, 74));
    p.setPen(Qt::NoPen);
    p.setBrush(rim);
    p.drawPath(roundedRect(outer, skin::kFrameRadius));

    // Face plate, inset in the rim with a slight top-left sheen.
    const QRectF face = outer.adjusted(7, 7, -7, -7);
    QLinearGradient faceFill(face.topLeft(), face.bottomRight());
    faceFill.setColorAt(0, QColor(66, 87, 156));
    faceFill.setColorAt(0.5, kNavy);
    faceFill.setColorAt(1, QColor(44, 60, 116));
    p.setBrush(faceFill);
    p.setPen(QPen(QColor(20, 28, 60, 200), 1.4));
    p.drawPath(roundedRect(face, 20));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(kEdgeLight, 70), 1.0));
    p.drawPath(roundedRect(face.adjusted(1.4, 1.4, -1.4, -1.4), 19));

    // Bright lip on the outer edge, strongest along the top.
    QLinearGradient lip(outer.topLeft(), outer.bottomLeft());
    lip.setColorAt(0, withAlpha(QColor(210, 222, 255), 230));
    lip.setColorAt(0.3, withAlpha(kEdgeLight, 90));
    lip.setColorAt(1, withAlpha(kEdgeLight, 30));
    p.setPen(QPen(QBrush(lip), 1.3));
    p.drawPath(roundedRect(outer.adjusted(0.6, 0.6, -0.6, -0.6), 25.5));
}

void drawTitleBand(QPainter& p) {
    const qreal centreY = 33;
    const QFont font = spacedFont(23, 0.6);
    const QString title = QStringLiteral("Vantrelle Skyplot");
    const QPainterPath text = centredText(title, font, QPointF(314, centreY));

    // Engraved plate behind the title.
    const QRectF textBox = text.boundingRect();
    const QRectF plate(textBox.left() - 58, 14, textBox.width() + 78, 38);
    p.setPen(QPen(withAlpha(kEdgeLight, 90), 1.0));
    p.setBrush(vertical(plate, QColor(34, 47, 98), QColor(48, 65, 128)));
    p.drawPath(roundedRect(plate, 10));
    p.setPen(QPen(QColor(14, 20, 44, 170), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundedRect(plate.adjusted(1, 1, -1, -1), 9));

    // Side rules lead the eye from the screws to the plate.
    for (const qreal x : {plate.left() - 12.0, plate.right() + 12.0}) {
        const qreal far = x < 300 ? 46.0 : 554.0;
        QLinearGradient fade(QPointF(far, 0), QPointF(x, 0));
        fade.setColorAt(0, withAlpha(kEdgeLight, 0));
        fade.setColorAt(1, withAlpha(kEdgeLight, 120));
        p.setPen(QPen(QBrush(fade), 1.0));
        p.drawLine(QPointF(far, centreY - 1.5), QPointF(x, centreY - 1.5));
        p.setPen(QPen(withAlpha(Qt::black, 60), 1.0));
        p.drawLine(QPointF(far, centreY - 0.5), QPointF(x, centreY - 0.5));
    }

    // Small compass emblem at the plate's left end.
    const QPointF emblem(plate.left() + 24, centreY);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(14, 20, 44));
    p.drawEllipse(emblem, 14, 14);
    drawCompassRose(p, emblem, 13, 0.6, false);
    p.translate(emblem);
    drawAircraft(p, 0.52, 30, 1.0);
    p.translate(-emblem);

    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(Qt::black, 150));
    p.drawPath(text.translated(0, 1.5));
    p.setBrush(vertical(textBox, QColor(255, 255, 255), QColor(200, 212, 245)));
    p.drawPath(text);
}

void drawScreenRecess(QPainter& p) {
    // Bezel well, a few pixels larger than the map so its edge shows all round.
    const QRectF well(kMapArea.adjusted(-7, -7, 7, 7));
    QLinearGradient wellFill(well.topLeft(), well.bottomLeft());
    wellFill.setColorAt(0, QColor(18, 25, 54));
    wellFill.setColorAt(1, QColor(40, 54, 106));
    p.setBrush(wellFill);
    p.setPen(Qt::NoPen);
    p.drawPath(roundedRect(well, 9));
    // Highlight on the lower lip and shadow on the upper lip of the well.
    p.setBrush(Qt::NoBrush);
    QLinearGradient lip(well.topLeft(), well.bottomLeft());
    lip.setColorAt(0, withAlpha(Qt::black, 170));
    lip.setColorAt(0.5, withAlpha(Qt::black, 40));
    lip.setColorAt(1, withAlpha(kEdgeLight, 180));
    p.setPen(QPen(QBrush(lip), 1.4));
    p.drawPath(roundedRect(well.adjusted(-0.7, -0.7, 0.7, 0.7), 9.5));

    // The glass itself, with a thin inset border just outside the map area.
    const QRectF glass(kMapArea.adjusted(-3, -3, 3, 3));
    p.setPen(Qt::NoPen);
    p.setBrush(kScreen);
    p.drawPath(roundedRect(glass, 4));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(92, 112, 176, 200), 1.0));
    p.drawPath(roundedRect(glass.adjusted(0.5, 0.5, -0.5, -0.5), 3.5));
    p.setPen(QPen(QColor(0, 0, 0, 200), 1.0));
    p.drawRect(QRectF(kMapArea).adjusted(-1.5, -1.5, 1.5, 1.5));

    // A faint grid and sheen, only seen while the map is not yet showing.
    p.setPen(QPen(QColor(40, 56, 100, 90), 1.0));
    for (int x = kMapArea.left() + 35; x < kMapArea.right(); x += 70)
        p.drawLine(QPointF(x + 0.5, kMapArea.top()), QPointF(x + 0.5, kMapArea.bottom()));
    for (int y = kMapArea.top() + 37; y < kMapArea.bottom(); y += 70)
        p.drawLine(QPointF(kMapArea.left(), y + 0.5), QPointF(kMapArea.right(), y + 0.5));
    QLinearGradient sheen(kMapArea.topLeft(), kMapArea.bottomRight());
    sheen.setColorAt(0, QColor(255, 255, 255, 18));
    sheen.setColorAt(0.4, QColor(255, 255, 255, 0));
    p.fillRect(kMapArea, sheen);
}

void drawSideDetails(QPainter& p) {
    // Cooling slots down both sides, machined into the face.
    for (const qreal x : {20.0, 565.0}) {
        for (int i = 0; i < 7; ++i) {
            const QRectF slot(x, 330 + i * 14, 15, 4);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(16, 22, 48));
            p.drawRoundedRect(slot, 2, 2);
            p.setPen(QPen(withAlpha(kEdgeLight, 110), 0.8));
            p.drawLine(slot.bottomLeft() + QPointF(1.5, 0.6),
                       slot.bottomRight() + QPointF(-1.5, 0.6));
        }
    }
    for (const QPointF c : {QPointF(24, 24), QPointF(576, 24), QPointF(24, 731), QPointF(576, 731)})
        drawScrew(p, c, 6.5, c.x() < 300 ? 35 : -25);
}

// A panel push button in the bottom band; `lit` shows the pressed, engaged state.
void drawPanelButton(QPainter& p, const QRectF& r, bool lit) {
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(Qt::black, 120));
    p.drawPath(roundedRect(r.adjusted(0, 1, 0, 0), 5));
    const QRectF body = r.adjusted(1, 1, -1, -1.5);
    const QColor top = lit ? QColor(24, 34, 72) : QColor(84, 106, 176);
    const QColor bottom = lit ? QColor(46, 62, 122) : QColor(34, 46, 96);
    p.setBrush(vertical(body, top, bottom));
    p.setPen(QPen(lit ? withAlpha(kLedGreen, 150) : withAlpha(kEdgeLight, 190), 1.0));
    p.drawPath(roundedRect(body, 4.5));
    if (!lit) {
        p.setPen(QPen(QColor(255, 255, 255, 70), 1.0));
        p.drawLine(body.topLeft() + QPointF(4, 1.2), body.topRight() + QPointF(-4, 1.2));
    }
}

void drawCloseButton(QPainter& p) {
    const QRectF r(kCloseButton);
    drawPanelButton(p, r, false);
    const QPainterPath label =
        centredText("CLOSE", spacedFont(9, 0.4), r.center() + QPointF(0, -0.5));
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(Qt::black, 150));
    p.drawPath(label.translated(0, 1));
    p.setBrush(kTextLight);
    p.drawPath(label);
}

// The stay-on-top switch; drawn into the skin unlit and into both switch pictures.
void drawTopmostSwitch(QPainter& p, const QRectF& r, bool lit) {
    drawPanelButton(p, r.adjusted(0, 0, 0, -1), lit);
    const QPointF led(r.left() + 10, r.center().y() - 0.5);
    if (lit) {
        QRadialGradient glow(led, 8);
        glow.setColorAt(0, withAlpha(kLedGreen, 170));
        glow.setColorAt(1, withAlpha(kLedGreen, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(led, 8, 8);
    }
    QRadialGradient bulb(led + QPointF(-1, -1), 4);
    bulb.setColorAt(0, lit ? QColor(230, 255, 235) : QColor(130, 136, 150));
    bulb.setColorAt(0.5, lit ? kLedGreen : QColor(80, 86, 100));
    bulb.setColorAt(1, lit ? QColor(30, 170, 70) : QColor(44, 48, 60));
    p.setBrush(bulb);
    p.setPen(QPen(QColor(10, 14, 30), 0.9));
    p.drawEllipse(led, 3.3, 3.3);

    const QPainterPath label =
        centredText("TOP", spacedFont(9.5, 0.5), QPointF(r.left() + 28.5, r.center().y() - 0.5));
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(Qt::black, 150));
    p.drawPath(label.translated(0, 1));
    p.setBrush(lit ? QColor(200, 255, 214) : QColor(150, 158, 180));
    p.drawPath(label);
}

void drawBottomBand(QPainter& p) {
    // Engraved caption above the switch and a maker's mark between the two controls.
    const QFont caption = spacedFont(7.5, 0.9);
    p.setPen(Qt::NoPen);
    const auto engrave = [&](const QPainterPath& text, const QColor& color) {
        p.setBrush(withAlpha(kEdgeLight, 70));
        p.drawPath(text.translated(0, 0.8));
        p.setBrush(color);
        p.drawPath(text);
    };
    // Light on the dark plate, like the maker's mark, so it reads at a glance.
    engrave(centredText("STAY ON TOP", caption, QPointF(kTopmostSwitch.center().x() + 0.5, 715)),
            withAlpha(kTextDim, 235));

    const QRectF groove(160, 729, 280, 12);
    p.setBrush(QColor(28, 38, 80));
    p.setPen(QPen(withAlpha(kEdgeLight, 60), 1.0));
    p.drawPath(roundedRect(groove, 6));
    engrave(centredText("VANTRELLE  NAVIGATION", spacedFont(8, 2.2), groove.center()),
            withAlpha(kTextDim, 220));

    drawCloseButton(p);
}

} // namespace

QImage skinBase() {
    QImage image(kSkinSize, QImage::Format_RGB32);
    QPainter p(&image);
    prepare(p);
    drawSkinBody(p);
    drawTitleBand(p);
    drawScreenRecess(p);
    drawSideDetails(p);
    drawBottomBand(p);
    return image;
}

QImage skin(const QImage& base) {
    QImage image = base.copy();
    QPainter p(&image);
    prepare(p);
    drawTopmostSwitch(p, QRectF(kTopmostSwitch), false);
    return image;
}

QImage topmostSwitch(const QImage& base, bool lit) {
    QImage image = base.copy(kTopmostSwitch).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    prepare(p);
    drawTopmostSwitch(p, QRectF(QPointF(0, 0), QSizeF(kTopmostSwitch.size())), lit);
    return image;
}

} // namespace vtl::art
