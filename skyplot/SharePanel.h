#pragma once

// The share panel (pnlShare) over the map area: turns sharing the map on the
// local network on and off, and shows where to point a tablet, as the address
// and as a QR code, with how many browsers watch and a new key on request.

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

namespace vtl::skyplot {

class SharePanel : public QWidget {
    Q_OBJECT
public:
    explicit SharePanel(QWidget* parent);

    QCheckBox* shareBox() const { return m_share; }
    QPushButton* newKeyButton() const { return m_newKey; }
    QPushButton* closeButton() const { return m_close; }

    // The address while sharing; empty hides it and its code.
    void showAddress(const QString& address);
    // A line under the address: the browsers watching, or why sharing is off.
    void showStatus(const QString& text);
    QString address() const;
    QString status() const;

private:
    QCheckBox* m_share = nullptr;
    QLabel* m_address = nullptr;
    QLabel* m_code = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_newKey = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace vtl::skyplot
