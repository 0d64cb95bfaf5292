#pragma once

// The skin's own controls: the surround picture (the window's face, which drags
// the window), the close spot and the stay-on-top switch, whose two pictures
// take turns on one spot.

#include <QObject>
#include <QSize>

class QLabel;
class QWidget;

namespace vtl::skyplot {

class SkinControls : public QObject {
    Q_OBJECT
public:
    // The pictures become children of window, in the skin's places.
    explicit SkinControls(QWidget* window);

    // The skin's size: its picture's, or the designed size without one.
    QSize surroundSize() const;
    // Shows the picture that turns stay-on-top the other way.
    void showStayOnTop(bool on);

signals:
    void closeClicked();
    void stayOnTopOnClicked();
    void stayOnTopOffClicked();

private:
    QLabel* m_surround;
    QLabel* m_topMostOn;  // imgTopMostOn: shown while stay-on-top is off
    QLabel* m_topMostOff; // imgTopMostOff: shown while it is on
};

} // namespace vtl::skyplot
