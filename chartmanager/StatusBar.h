#pragma once

// statBar: panel 0 with the program's name and year, panel 1 with the path of
// the chosen chart, or a progress bar while the map page downloads.

#include <QStatusBar>

class QLabel;
class QProgressBar;

namespace vtl::chartmanager {

class ChartStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit ChartStatusBar(QWidget* parent = nullptr);

    QString panelText(int index) const;
    void setPanelText(int index, const QString& text);
    // Panel 1 shows the progress bar instead of its text, and back.
    void showProgress();
    void setProgress(int progress, int progressMax);
    void showText();
    bool showsProgress() const;

private:
    QLabel* m_panels[2] = {nullptr, nullptr};
    QProgressBar* m_progress = nullptr;
};

} // namespace vtl::chartmanager
