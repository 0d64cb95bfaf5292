#pragma once

// The window's own things over the map, apart from the page: the flown track's
// button and the re-centre button in the top right corner, and the progress
// line in the middle of the top row, clear of the page's zoom buttons and of
// the map's credits along the foot.

#include <QObject>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace vtl::skyplot {

class MapOverlay : public QObject {
    Q_OBJECT
public:
    // Over the browser's view, inside the map panel.
    MapOverlay(QWidget* mapPanel, QWidget* view);

    QPushButton* trackButton() const { return m_track; }
    QPushButton* recentreButton() const { return m_recentre; }
    QLabel* progressLine() const { return m_progress; }

    // Shown while the user looks around: the map no longer follows the aircraft.
    void showRecentre(bool shown);
    // An empty text hides the line.
    void showProgress(const QString& text);

private:
    QPushButton* m_track = nullptr;
    QPushButton* m_recentre = nullptr;
    QLabel* m_progress = nullptr;
    int m_viewWidth = 0;
};

} // namespace vtl::skyplot
