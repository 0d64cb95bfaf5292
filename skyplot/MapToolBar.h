#pragma once

// The map panel's tool bar (pnlSkyplotTools): the map type choice, the tracking
// button, the VECTOR button, the flight plan and chart buttons and the zoom
// buttons.

#include <QWidget>

class QButtonGroup;
class QPushButton;

namespace vtl::skyplot {

class MapToolBar : public QWidget {
    Q_OBJECT
public:
    explicit MapToolBar(QWidget* parent);

    // Marks a map type as chosen without raising mapTypeClicked.
    void checkMapType(int index);
    // The map type the page was last told to show (the kMapTypes row), and
    // telling it; 0, terrain, as the page starts.
    int MapTypeIndex() const { return m_shownType; }
    void mapTypeShown(int index) { m_shownType = index; }
    // The tracking button's caption for the switch's state.
    void showTracking(bool on);

    QPushButton* connectButton() const { return m_connect; }
    QPushButton* vectorButton() const { return m_vector; }
    QPushButton* planButton() const { return m_plan; }
    QPushButton* chartButton() const { return m_chart; }
    QPushButton* zoomInButton() const { return m_zoomIn; }
    QPushButton* zoomOutButton() const { return m_zoomOut; }

signals:
    // A click that chooses another type; choosing from code raises nothing.
    void mapTypeClicked(int index);

private:
    QButtonGroup* m_mapType = nullptr;
    int m_chosenBeforeClick = -1;
    int m_shownType = 0;
    QPushButton* m_connect = nullptr;
    QPushButton* m_vector = nullptr;
    QPushButton* m_plan = nullptr;
    QPushButton* m_chart = nullptr;
    QPushButton* m_zoomIn = nullptr;
    QPushButton* m_zoomOut = nullptr;
};

} // namespace vtl::skyplot
