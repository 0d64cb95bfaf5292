#include "chartmanager/Messages.h"

#include "platform/MessageBox.h"
#include "platform/SafeApplication.h"

#include <QGuiApplication>

namespace vtl::chartmanager {

namespace {

QString shown(QString text) {
    return text.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

platform::MessageResult ask(QWidget* owner, platform::MessageIcon icon,
                            platform::MessageButtons buttons, const QString& text) {
    return platform::showMessageBox(
        {icon, buttons, QGuiApplication::applicationDisplayName(), shown(text)}, owner);
}

} // namespace

void showInformation(QWidget* owner, const QString& text) {
    ask(owner, platform::MessageIcon::Information, platform::MessageButtons::Ok, text);
}

bool askYesNo(QWidget* owner, const QString& text) {
    return ask(owner, platform::MessageIcon::Question, platform::MessageButtons::YesNo, text) ==
           platform::MessageResult::Yes;
}

void reportUnwritable(const QString& calibrationPath) {
    platform::reportUncaughtError(QStringLiteral("Unable to write to %1").arg(calibrationPath));
}

} // namespace vtl::chartmanager
