#pragma once

// The chart tool's message boxes. Texts name the first page as "Load && View
// Chart", as its caption is written; the box shows one ampersand.

#include <QString>

class QWidget;

namespace vtl::chartmanager {

// An information box with OK.
void showInformation(QWidget* owner, const QString& text);
// A confirmation box with Yes and No; true for Yes.
bool askYesNo(QWidget* owner, const QString& text);
// "Unable to write to <path>", through the program's report of uncaught errors.
void reportUnwritable(const QString& calibrationPath);

inline const QString kNoChartSelected =
    QStringLiteral("No chart selected in the \"Load && View Chart\" list!");

} // namespace vtl::chartmanager
