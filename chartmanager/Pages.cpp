#include "chartmanager/Pages.h"

#include <QComboBox>
#include <QDir>
#include <QFileIconProvider>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vtl::chartmanager {

ChartFileList::ChartFileList(QWidget* parent) : QListWidget(parent) {
    setObjectName(QStringLiteral("lstJPGFiles"));
    setFrameShape(QFrame::StyledPanel);
    setIconSize(QSize(16, 16));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Before a chart folder is chosen, the list shows the process's current folder.
    setFolder(QDir::currentPath());
}

void ChartFileList::setFolder(const QString& folder) {
    m_folder = folder;
    const QSignalBlocker blocker(this);
    clear();
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    const QIcon picture = QFileIconProvider().icon(QFileIconProvider::File);
    for (const QString& name : names) {
        auto* row = new QListWidgetItem(picture, name, this);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(Qt::Unchecked);
        row->setSizeHint(QSize(0, 16));
    }
    setCurrentRow(-1);
}

QString ChartFileList::fileName() const {
    const QListWidgetItem* row = currentItem();
    if (row == nullptr || currentRow() < 0) {
        return {};
    }
    return QDir(m_folder).filePath(row->text());
}

void ChartFileList::setAllChecked(bool checked) {
    for (int i = 0; i < count(); ++i) {
        item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
}

int ChartFileList::checkedCount() const {
    int checked = 0;
    for (int i = 0; i < count(); ++i) {
        if (item(i)->checkState() == Qt::Checked) {
            ++checked;
        }
    }
    return checked;
}

QStringList ChartFileList::checkedFileNames() const {
    QStringList names;
    const QDir dir(m_folder);
    for (int i = 0; i < count(); ++i) {
        if (item(i)->checkState() == Qt::Checked) {
            names.append(dir.filePath(item(i)->text()));
        }
    }
    return names;
}

ViewChartPage::ViewChartPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("nbpViewChart"));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Select Skyplot Chart Folder:"), this);
    heading->setObjectName(QStringLiteral("Panel1"));
    heading->setStyleSheet(QStringLiteral("color: grey;"));
    layout->addWidget(heading);
    cbCalibCharts = new QComboBox(this);
    cbCalibCharts->setObjectName(QStringLiteral("cbCalibCharts"));
    cbCalibCharts->setAccessibleName(heading->text());
    layout->addWidget(cbCalibCharts);
    lstJPGFiles = new ChartFileList(this);
    layout->addWidget(lstJPGFiles, 1);
    auto* buttons = new QHBoxLayout;
    btnSelectAll = new QPushButton(QStringLiteral("Check All"), this);
    btnSelectAll->setObjectName(QStringLiteral("btnSelectAll"));
    btnSelectAll->setAccessibleName(btnSelectAll->text());
    btnDeSelectAll = new QPushButton(QStringLiteral("Clear All"), this);
    btnDeSelectAll->setObjectName(QStringLiteral("btnDeSelectAll"));
    btnDeSelectAll->setAccessibleName(btnDeSelectAll->text());
    buttons->addWidget(btnSelectAll);
    buttons->addWidget(btnDeSelectAll);
    layout->addLayout(buttons);
    auto* note = makeChartLabel(
        this, "lbCheckBoxNote",
        QStringLiteral("The checkboxes associated with each file are for use with the batch "
                       "process operation on the <B>Chart Zoom Settings</B> page."));
    note->setStyleSheet(QStringLiteral("color: grey;"));
    layout->addWidget(note);
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* made = new QPushButton(caption, parent);
    made->setObjectName(QString::fromLatin1(name));
    made->setAccessibleName(caption);
    return made;
}

QToolButton* makeZoomButton(QWidget* parent, const char* name, const QString& accessible,
                            const char* picture) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(accessible);
    button->setToolTip(accessible);
    button->setIcon(QIcon(QStringLiteral(":/art/") + QString::fromLatin1(picture)));
    button->setIconSize(QSize(24, 24));
    return button;
}

QLabel* makeChartLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace vtl::chartmanager
