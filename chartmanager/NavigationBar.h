#pragma once

// navbarChartManager: the bar at the window's left edge. One caption button per
// page, the active page below them.

#include <QString>
#include <QWidget>
#include <vector>

class QPushButton;
class QStackedWidget;

namespace vtl::chartmanager {

class NavigationBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 218;

    explicit NavigationBar(QWidget* parent = nullptr);

    // The page takes the caption as given; "&&" shows as one ampersand.
    void addPage(QWidget* page, const QString& caption);
    int activePageIndex() const;
    void setActivePageIndex(int index);
    int pageCount() const { return static_cast<int>(m_buttons.size()); }
    QString pageCaption(int index) const;

private:
    QStackedWidget* m_pages = nullptr;
    std::vector<QPushButton*> m_buttons;
};

} // namespace vtl::chartmanager
