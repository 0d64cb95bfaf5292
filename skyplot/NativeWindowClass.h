#pragma once

// Keeps the window class on a window's native window: Qt makes a new native
// window when the browser view arrives or the window's flags change, and that
// one starts without the class the running-copy search looks for.

#include <QObject>
#include <QString>
#include <QWidget>

namespace vtl::skyplot {

class NativeWindowClass : public QObject {
    Q_OBJECT
public:
    // Watches window (its parent) for new native windows.
    NativeWindowClass(QWidget* window, QString className);

    // Gives the current native window the class, once per native window.
    void apply();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    QString m_className;
    WId m_classed = 0; // the native window that last got the class
};

} // namespace vtl::skyplot
