#pragma once

// The window's own things over the map, apart from the page: the flown track's
// button and the re-centre button in the top right corner, and the progress
// line in the middle of the top row, clear of the page's zoom buttons and of
// the map's credits along the foot.

#include <QAbstractButton>
#include <QObject>
#include <QPixmap>
#include <QString>

class QLabel;
class QWidget;

namespace vtl::skyplot {

// A button that is its picture, nudged down while pressed. Everything over
// the map is painted again with every frame of the map beneath it, so it
// paints one ready picture and nothing else (a style sheet would be worked
// out anew each time).
class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    PictureButton(QWidget* parent, const QString& name, const QString& caption,
                  const QPixmap& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};

class MapOverlay : public QObject {
    Q_OBJECT
public:
    // Over the browser's view, inside the map panel.
    MapOverlay(QWidget* mapPanel, QWidget* view);

    QAbstractButton* trackButton() const { return m_track; }
    QAbstractButton* recentreButton() const { return m_recentre; }
    QLabel* progressLine() const { return m_progress; }

    // Shown while the user looks around: the map no longer follows the aircraft.
    void showRecentre(bool shown);
    // An empty text hides the line.
    void showProgress(const QString& text);

private:
    PictureButton* m_track = nullptr;
    PictureButton* m_recentre = nullptr;
    QLabel* m_progress = nullptr;
};

} // namespace vtl::skyplot
