#pragma once

// The map menu (pnlMapMenu): its heading, its picture and the two map buttons and sharing.

#include <QWidget>

class QPushButton;

namespace vtl::skyplot {

class MapMenuPanel : public QWidget {
    Q_OBJECT
public:
    explicit MapMenuPanel(QWidget* parent);

    QPushButton* vectorButton() const { return m_vector; }
    QPushButton* skyplotButton() const { return m_skyplot; }
    QPushButton* shareButton() const { return m_share; }

private:
    QPushButton* m_vector = nullptr;
    QPushButton* m_skyplot = nullptr;
    QPushButton* m_share = nullptr;
};

} // namespace vtl::skyplot
