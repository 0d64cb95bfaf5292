#include "chartmanager/LoadingNotice.h"

#include <QFileIconProvider>
#include <QHBoxLayout>
#include <QLabel>

namespace vtl::chartmanager {

LoadingNotice::LoadingNotice(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("pnlLoading"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    resize(kWidth, kHeight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* inner = new QLabel(this);
    inner->setObjectName(QStringLiteral("pnlLoadingInner"));
    inner->setAlignment(Qt::AlignCenter);
    inner->setTextFormat(Qt::RichText);
    inner->setText(QStringLiteral("<b>Loading Image...</b>"));
    inner->setAccessibleName(QStringLiteral("Loading Image..."));
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("imgLoadingIcon"));
    icon->setPixmap(QFileIconProvider().icon(QFileIconProvider::File).pixmap(16, 16));
    layout->addStretch(1);
    layout->addWidget(icon);
    layout->addWidget(inner);
    layout->addStretch(1);
    hide();
}

} // namespace vtl::chartmanager
