#include "chartmanager/StatusBar.h"

#include <QDate>
#include <QLabel>
#include <QProgressBar>
#include <algorithm>

namespace vtl::chartmanager {

ChartStatusBar::ChartStatusBar(QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("statBar"));
    setSizeGripEnabled(false);
    const int widths[2] = {200, 100};
    for (int i = 0; i < 2; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(QStringLiteral("statBarPanel%1").arg(i));
        m_panels[i]->setMinimumWidth(widths[i]);
        addWidget(m_panels[i], i);
    }
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("statBarProgress"));
    m_progress->setTextVisible(true);
    m_progress->setMaximumWidth(300);
    addWidget(m_progress, 1);
    m_progress->hide();
    m_panels[0]->setText(QStringLiteral("Vantrelle Chart Manager (c) %1")
                             .arg(QDate::currentDate().toString(QStringLiteral("yyyy"))));
}

QString ChartStatusBar::panelText(int index) const {
    return m_panels[index]->text();
}

void ChartStatusBar::setPanelText(int index, const QString& text) {
    m_panels[index]->setText(text);
}

void ChartStatusBar::showProgress() {
    m_panels[1]->hide();
    m_progress->show();
}

void ChartStatusBar::setProgress(int progress, int progressMax) {
    // The engine may report nothing to measure yet; the bar then stays empty.
    m_progress->setMaximum(std::max(progressMax, 0));
    m_progress->setValue(std::clamp(progress, 0, std::max(progressMax, 0)));
}

void ChartStatusBar::showText() {
    m_progress->hide();
    m_panels[1]->show();
}

bool ChartStatusBar::showsProgress() const {
    return !m_progress->isHidden();
}

} // namespace vtl::chartmanager
