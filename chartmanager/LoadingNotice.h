#pragma once

// pnlLoading: the notice "Loading Image..." shown over the chart area while a
// chart is decoded or stretched.

#include <QFrame>

namespace vtl::chartmanager {

class LoadingNotice : public QFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 215;
    static constexpr int kHeight = 46;
    explicit LoadingNotice(QWidget* parent = nullptr);
};

} // namespace vtl::chartmanager
