#pragma once

// A read-only list of the files of one folder that match a pattern, as a file
// manager's report view shows them: names (and, where asked, sizes), no folders,
// one selection. It follows the folder's changes while it has one.

#include <QStringList>
#include <QTreeWidget>

class QFileSystemWatcher;

namespace vtl::skyplot {

class ShellFileList : public QTreeWidget {
    Q_OBJECT
public:
    enum class Columns { Name, NameAndSize };

    ShellFileList(QWidget* parent, QString pattern, Columns columns);

    // The folder to show; an empty text or a missing folder shows nothing.
    void setFolder(const QString& folder);
    QString folder() const { return m_folder; }
    // Reads the folder again.
    void refresh();
    // The full path of the selected file; empty when nothing is selected.
    QString selectedPath() const;

private:
    QString m_folder;
    QString m_pattern;
    Columns m_columns;
    QFileSystemWatcher* m_watcher = nullptr;
};

} // namespace vtl::skyplot
