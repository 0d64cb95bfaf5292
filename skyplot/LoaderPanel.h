#pragma once

// What the flight plan and chart panels share: a panel over the map with a
// title, a file list the derived panel places, and Clear, Load and Close.

#include <QWidget>

class QPushButton;

namespace vtl::skyplot {

class ShellFileList;

class LoaderPanel : public QWidget {
    Q_OBJECT
public:
    // The component names of one panel.
    struct Names {
        const char* panel;
        const char* title;
        const char* list;
        const char* clear;
        const char* load;
        const char* close;
    };

    QPushButton* clearButton() const { return m_clear; }
    QPushButton* loadButton() const { return m_load; }
    QPushButton* closeButton() const { return m_close; }
    ShellFileList& fileList() const { return *m_list; }

signals:
    void listDoubleClicked();

protected:
    // The list is made by the panel with its pattern and columns, placed at
    // listArea inside the panel.
    LoaderPanel(QWidget* parent, const Names& names, const QString& title, ShellFileList* list,
                const QRect& listArea);

private:
    ShellFileList* m_list = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_load = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace vtl::skyplot
