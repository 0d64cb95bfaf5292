#pragma once

// The Windows-1252 code page ("ANSI" on western Windows), in which profile files
// without a byte-order mark are often saved.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

namespace vtl::platform {

// Every byte has a character, so decoding and encoding again gives the same bytes.
QString fromWindows1252(QByteArrayView bytes);
// None when the text holds a character that the code page has no byte for.
std::optional<QByteArray> toWindows1252(QStringView text);

} // namespace vtl::platform
