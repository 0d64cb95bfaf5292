#include "skyplot/LoaderPanel.h"

#include "skyplot/ShellFileList.h"
#include "skyplot/SkinWidgets.h"

#include <QPushButton>

namespace vtl::skyplot {

namespace {

// Both panels lie in the same place over the map.
const QRect kPanelArea(97, 90, 297, 364);
constexpr int kButtonTop = 323;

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

    m_clear = makeSmallButton(this, names.clear, QStringLiteral("Clear"), {37, kButtonTop});
    m_load = makeSmallButton(this, names.load, QStringLiteral("Load"), {113, kButtonTop});
    m_close = makeSmallButton(this, names.close, QStringLiteral("Close"), {189, kButtonTop});
    hide();
}

} // namespace vtl::skyplot
