// The profile file reader and writer, on the file's bytes: read a key, change
// it (or delete it), write, read again. Besides not crashing, every other line
// of the file must read back as it was, and a plain value as it was written.

#include "fuzz/FuzzSupport.h"
#include "platform/ProfileFile.h"
#include "platform/TextGrammar.h"
#include "platform/Windows1252.h"

#include <QStringDecoder>
#include <QStringList>
#include <fuzzer/FuzzedDataProvider.h>
#include <optional>

using namespace vtl;

namespace {

// A U+FEFF at the start of a line is text, not a byte-order mark.
constexpr auto kKeepInitialFeff =
    QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom;

// The file's lines as text, by the reader's own rules: a byte-order mark or valid
// UTF-8 means UTF-8, anything else Windows-1252; lines end at LF, CRLF or CR.
QStringList textLines(QByteArray bytes) {
    const QByteArray bom("\xEF\xBB\xBF");
    QString text;
    if (bytes.startsWith(bom)) {
        text = QStringDecoder(QStringDecoder::Utf8, kKeepInitialFeff).decode(bytes.sliced(3));
    } else {
        QStringDecoder decoder(QStringDecoder::Utf8, kKeepInitialFeff);
        text = decoder.decode(bytes);
        if (decoder.hasError()) {
            text = platform::fromWindows1252(bytes);
        }
    }
    // Both encodings give CR and LF for those bytes alone, so the text splits
    // where the bytes would.
    QStringList lines;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r') {
            ++end;
        }
        lines.append(text.sliced(start, end - start));
        if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n') {
            ++end;
        }
        start = end + 1;
    }
    return lines;
}

bool isLineOfKey(const QString& line, const QString& key) {
    const qsizetype equals = line.indexOf(u'=');
    return equals >= 0 &&
           platform::trimmed(line.left(equals)).toString().compare(key, Qt::CaseInsensitive) == 0;
}

// A value that reads back as itself: no blanks around it, no quotes around it.
bool isPlain(const QString& value) {
    const bool quoted = value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
                        value.back() == value.front();
    return value == platform::trimmed(value).toString() && !quoted &&
           value.size() <= platform::kProfileValueMaxChars;
}

// The lines that differ between before and after, past their common start and end.
struct Change {
    QStringList removed;
    QStringList added;
};

Change changeBetween(const QStringList& before, const QStringList& after) {
    qsizetype head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) {
        ++head;
    }
    qsizetype tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
        ++tail;
    }
    return {before.mid(head, before.size() - head - tail),
            after.mid(head, after.size() - head - tail)};
}

QString describe(const Change& change) {
    return QStringLiteral("removed: [%1]\nadded: [%2]")
        .arg(change.removed.join(QStringLiteral("] [")), change.added.join(QStringLiteral("] [")));
}

void checkWrite(const QStringList& before, const QStringList& after, const QString& section,
                const QString& key, const std::optional<QString>& value) {
    const Change change = changeBetween(before, after);
    const auto detail = [&change] { return describe(change); };
    fuzz::check(change.removed.size() <= 1, "at most the key's own line goes", detail);
    for (const QString& line : change.removed) {
        fuzz::check(isLineOfKey(line, key), "only the key's own line goes", detail);
    }
    if (!value) {
        fuzz::check(change.added.isEmpty(), "a deletion adds nothing", detail);
        return;
    }
    fuzz::check(change.added.size() <= 2, "at most the section and the key are added", detail);
    const QString header = QLatin1Char('[') + section + QLatin1Char(']');
    for (const QString& line : change.added) {
        fuzz::check(line == header || isLineOfKey(line, key),
                    "only the key and its section are added", detail);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The file, and the few bytes that choose the section, the key and the value.
    fuzz::acceptInputsUpTo(argc, argv,
                           static_cast<std::size_t>(platform::kProfileFileMaxBytes) + 4096);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const QString section = QString::fromStdString(input.ConsumeRandomLengthString(40));
    const QString key = QString::fromStdString(input.ConsumeRandomLengthString(40));
    const QString newValue = QString::fromStdString(input.ConsumeRandomLengthString(80));
    const bool deleteKey = input.ConsumeBool();
    const std::vector<std::uint8_t> file = input.ConsumeRemainingBytes<std::uint8_t>();

    // The bytes the file reader and writer parse, without the file around them.
    const QByteArray before(reinterpret_cast<const char*>(file.data()),
                            static_cast<qsizetype>(file.size()));
    const QString fallback = QStringLiteral("(none)");
    // The program reads its settings before it changes one.
    [[maybe_unused]] const QString oldValue =
        platform::profileStringIn(before, section, key, fallback);

    const std::optional<QString> value = deleteKey ? std::nullopt : std::optional(newValue);
    const std::optional<QByteArray> after =
        platform::profileWithString(before, section, key, value);
    if (!after) {
        return 0; // refused: the file is not written
    }
    checkWrite(textLines(before), textLines(*after), platform::trimmed(section).toString(),
               platform::trimmed(key).toString(), value);

    const QString readBack = platform::profileStringIn(*after, section, key, fallback);
    if (value && isPlain(*value)) {
        fuzz::check(readBack == *value, "a plain value reads back as written",
                    [&] { return QStringLiteral("wrote [%1], read [%2]").arg(*value, readBack); });
    }
    return 0;
}
