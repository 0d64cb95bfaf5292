#include "chartmanager/NavigationBar.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vtl::chartmanager {

NavigationBar::NavigationBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("navbarChartManager"));
    setFixedWidth(kWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages, 1);
}

void NavigationBar::addPage(QWidget* page, const QString& caption) {
    const int index = m_pages->addWidget(page);
    auto* button = new QPushButton(caption, this);
    button->setCheckable(true);
    button->setAccessibleName(QString(caption).replace(QStringLiteral("&&"), QStringLiteral("&")));
    button->setObjectName(page->objectName() + QStringLiteral("Button"));
    auto* box = static_cast<QVBoxLayout*>(layout());
    box->insertWidget(box->count() - 1, button);
    connect(button, &QPushButton::clicked, this, [this, index] { setActivePageIndex(index); });
    m_buttons.push_back(button);
    setActivePageIndex(m_pages->currentIndex());
}

int NavigationBar::activePageIndex() const {
    return m_pages->currentIndex();
}

void NavigationBar::setActivePageIndex(int index) {
    m_pages->setCurrentIndex(index);
    for (int i = 0; i < pageCount(); ++i) {
        m_buttons[static_cast<size_t>(i)]->setChecked(i == m_pages->currentIndex());
    }
}

QString NavigationBar::pageCaption(int index) const {
    return m_buttons.at(static_cast<size_t>(index))->accessibleName();
}

} // namespace vtl::chartmanager
