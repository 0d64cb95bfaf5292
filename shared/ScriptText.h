#pragma once

#include <QString>

namespace vtl {

// The text escaped to stand between double quotes in a script's string literal.
QString escapeForScriptString(const QString& text);

// The text escaped to show as itself inside HTML: no tag, entity or attribute
// can start in it.
QString escapeForHtml(const QString& text);

} // namespace vtl
