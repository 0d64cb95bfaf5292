#include "skyplot/ShellFileList.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHeaderView>
#include <QLocale>

namespace vtl::skyplot {

namespace {

// As a file manager shows a size: whole kilobytes, rounded up.
QString sizeText(qint64 bytes) {
    return QStringLiteral("%1 KB").arg((bytes + 1023) / 1024);
}

} // namespace

ShellFileList::ShellFileList(QWidget* parent, QString pattern, Columns columns)
    : QTreeWidget(parent), m_pattern(std::move(pattern)), m_columns(columns),
      m_watcher(new QFileSystemWatcher(this)) {
    setColumnCount(columns == Columns::Name ? 1 : 2);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setUniformRowHeights(true);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &ShellFileList::refresh);
}

void ShellFileList::setFolder(const QString& folder) {
    if (!m_watcher->directories().isEmpty()) {
        m_watcher->removePaths(m_watcher->directories());
    }
    m_folder = folder;
    if (!m_folder.isEmpty() && QFileInfo(m_folder).isDir()) {
        m_watcher->addPath(m_folder);
    }
    refresh();
}

void ShellFileList::refresh() {
    const QString selected = selectedPath();
    clear();
    if (m_folder.isEmpty()) {
        return;
    }
    QDir dir(m_folder);
    // Windows matches patterns without regard to case: "*.fms" finds "PLAN.FMS".
    dir.setNameFilters({m_pattern});
    dir.setFilter(QDir::Files | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : dir.entryInfoList()) {
        auto* item = new QTreeWidgetItem(this);
        item->setText(0, file.fileName());
        item->setData(0, Qt::UserRole, file.absoluteFilePath());
        if (m_columns == Columns::NameAndSize) {
            item->setText(1, sizeText(file.size()));
            item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        }
        if (file.absoluteFilePath() == selected) {
            setCurrentItem(item);
        }
    }
}

QString ShellFileList::selectedPath() const {
    const QList<QTreeWidgetItem*> items = selectedItems();
    return items.isEmpty() ? QString() : items.front()->data(0, Qt::UserRole).toString();
}

} // namespace vtl::skyplot
