#pragma once

// The flight plan panel (pnlLoadFlightPlanSkyplot) over the map: the list of
// the simulator's plan files and the Clear, Load and Close buttons.

#include <QWidget>

class QPushButton;

namespace vtl::skyplot {

class ShellFileList;

class FlightPlanPanel : public QWidget {
    Q_OBJECT
public:
    explicit FlightPlanPanel(QWidget* parent);

    ShellFileList& fileList() const { return *m_list; }
    QPushButton* clearButton() const { return m_clear; }
    QPushButton* loadButton() const { return m_load; }
    QPushButton* closeButton() const { return m_close; }

    // The list shows names only, in one column wide enough for them.
    void SetupPlanListColumns();

signals:
    void listDoubleClicked();

private:
    ShellFileList* m_list = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_load = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace vtl::skyplot
