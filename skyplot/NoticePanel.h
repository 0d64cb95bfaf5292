#pragma once

// The notice panel (pnlNorvaneOnly): an icon and one short text, over everything.

#include <QWidget>

class QLabel;

namespace vtl::skyplot {

class NoticePanel : public QWidget {
    Q_OBJECT
public:
    explicit NoticePanel(QWidget* parent);

    QString text() const;
    // Shows the text, raised above every other panel.
    void showText(const QString& text);
    // Where the text goes, in the panel: long texts wrap inside it.
    static QRect textArea();

private:
    QLabel* m_text = nullptr;
};

} // namespace vtl::skyplot
