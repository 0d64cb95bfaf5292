#pragma once

// The flown track's panel (pnlTrack) over the map: what the track holds, and
// Show or Hide, Clear, Export and Close.

#include <QWidget>

class QLabel;
class QPushButton;

namespace vtl::skyplot {

class TrackPanel : public QWidget {
    Q_OBJECT
public:
    explicit TrackPanel(QWidget* parent);

    // The summary line, e.g. "412 points over 1 h 35 min".
    void showSummary(const QString& text);
    // The show button's caption for whether the track is on the map.
    void showTrackShown(bool shown);

    QPushButton* showButton() const { return m_show; }
    QPushButton* clearButton() const { return m_clear; }
    QPushButton* exportButton() const { return m_export; }
    QPushButton* closeButton() const { return m_close; }

private:
    QLabel* m_summary = nullptr;
    QPushButton* m_show = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace vtl::skyplot
