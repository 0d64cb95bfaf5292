#include "skyplot/LoaderPanel.h"

#include "skyplot/ShellFileList.h"
#include "skyplot/SkinGeometry.h"
#include "skyplot/SkinWidgets.h"

#include <QPushButton>

namespace vtl::skyplot {

namespace {

// Both panels lie in the same place over the map.
const QRect kPanelArea(97, 90, 297, 364);

QPushButton* makePanelButton(QWidget* parent, const char* name, const char* caption, int left) {
    return makeGraphicButton(parent, QString::fromLatin1(name), QString::fromLatin1(caption),
                             QRect(QPoint(left, 323), skin::kToolButton),
                             QStringLiteral("button_small.png"));
}

} // namespace

LoaderPanel::LoaderPanel(QWidget* parent, const Names& names, const QString& title,
                         ShellFileList* list, const QRect& listArea)
    : QWidget(parent), m_list(list) {
    dressPanel(this, QString::fromLatin1(names.panel), kPanelArea);
    makeLabel(this, QString::fromLatin1(names.title), title, QPoint(10, 9), 13, true);

    m_list->setParent(this);
    m_list->setObjectName(QString::fromLatin1(names.list));
    m_list->setGeometry(listArea);
    m_list->setStyleSheet(
        QStringLiteral("QTreeWidget { background: rgb(131, 135, 150); color: white; border: none;"
                       " font-family: 'Segoe UI', 'DejaVu Sans'; font-size: 13px; }"
                       "QTreeWidget::item:selected { background: rgb(56, 75, 139); }"));
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &LoaderPanel::listDoubleClicked);

    m_clear = makePanelButton(this, names.clear, "Clear", 37);
    m_load = makePanelButton(this, names.load, "Load", 113);
    m_close = makePanelButton(this, names.close, "Close", 189);
    hide();
}

} // namespace vtl::skyplot
