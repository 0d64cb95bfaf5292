#include "platform/ProfileFile.h"

#include "platform/AtomicFile.h"
#include "platform/LimitedRead.h"
#include "platform/TextGrammar.h"
#include "platform/Windows1252.h"

#include <QByteArray>
#include <QDebug>
#include <QList>
#include <QStringDecoder>
#include <algorithm>

namespace vtl::platform {
namespace {

constexpr QByteArrayView kBom("\xEF\xBB\xBF");
constexpr QByteArrayView kCrLf("\r\n");
constexpr QByteArrayView kLf("\n");
constexpr QByteArrayView kCr("\r");

// The constant with these bytes, which are a line end or none.
QByteArrayView endingOf(QByteArrayView bytes) {
    for (const QByteArrayView ending : {kCrLf, kLf, kCr}) {
        if (bytes == ending) {
            return ending;
        }
    }
    return {};
}

// A file with a byte-order mark, or whose bytes are valid UTF-8, is UTF-8; any
// other is in the Windows code page that the Windows edition wrote it in.
enum class Encoding { Utf8, Windows1252 };

bool isValidUtf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    [[maybe_unused]] const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

// Bytes that a reader would take for UTF-8 and not for Windows-1252.
bool readsAsUtf8(QByteArrayView bytes) {
    const bool hasNonAscii =
        std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; });
    return hasNonAscii && isValidUtf8(bytes);
}

QString decode(QByteArrayView bytes, Encoding encoding) {
    if (encoding == Encoding::Windows1252) {
        return fromWindows1252(bytes);
    }
    // A U+FEFF that begins a name or a value belongs to it (the file's own
    // byte-order mark is off by now); QString::fromUtf8 would drop it.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return utf8.decode(bytes);
}

std::optional<QByteArray> encode(const QString& text, Encoding encoding) {
    return encoding == Encoding::Utf8 ? std::optional(text.toUtf8()) : toWindows1252(text);
}

// One line of the file as raw bytes, so that lines we do not touch are written
// back exactly as they were (encoding mistakes included).
struct Line {
    enum class Kind { Other, Section, Key };

    QByteArray text; // without its line end
    // "\r\n", "\n", "\r" or "" for a last line without one: a view of one of the
    // constants below, so that a file of line ends costs no allocation per line.
    QByteArrayView ending;
    Kind kind = Kind::Other;
    QString name;            // section or key name, blanks dropped
    qsizetype valueFrom = 0; // byte range of a key's value, blanks excluded
    qsizetype valueTo = 0;
};

struct Span {
    qsizetype from;
    qsizetype to;
};

Span trimmed(const QByteArray& text, qsizetype from, qsizetype to) {
    const QByteArrayView part = platform::trimmed(QByteArrayView(text).sliced(from, to - from));
    const qsizetype begin = part.data() - text.constData();
    return {begin, begin + part.size()};
}

QByteArrayView bytesOf(const QByteArray& text, Span span) {
    return QByteArrayView(text).sliced(span.from, span.to - span.from);
}

// The structure characters are ASCII, the same bytes in both encodings.
void classify(Line& line, Encoding encoding) {
    const QByteArray& text = line.text;
    const Span all = trimmed(text, 0, text.size());
    if (all.from == all.to || text[all.from] == ';') {
        return;
    }
    if (text[all.from] == '[') {
        // Like Windows, the last "]" on the line closes the name.
        const qsizetype close = text.lastIndexOf(']');
        if (close > all.from) {
            line.kind = Line::Kind::Section;
            line.name = decode(bytesOf(text, trimmed(text, all.from + 1, close)), encoding);
            return;
        }
    }
    const qsizetype equals = text.indexOf('=', all.from);
    if (equals < 0) {
        return;
    }
    line.kind = Line::Kind::Key;
    line.name = decode(bytesOf(text, trimmed(text, all.from, equals)), encoding);
    const Span value = trimmed(text, equals + 1, all.to);
    line.valueFrom = value.from;
    line.valueTo = value.to;
}

// Where the line that starts at `start` ends: at a line feed, a carriage return
// with a line feed, or a carriage return alone (old Mac files).
Span lineEnding(const QByteArray& bytes, qsizetype start) {
    for (qsizetype i = start; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            return {i, i + 1};
        }
        if (bytes[i] == '\r') {
            const bool withLineFeed = i + 1 < bytes.size() && bytes[i + 1] == '\n';
            return {i, withLineFeed ? i + 2 : i + 1};
        }
    }
    return {bytes.size(), bytes.size()};
}

struct ProfileText {
    QByteArray bom;
    Encoding encoding = Encoding::Utf8;
    // Lines we add end like the file's first line; CRLF in a new file.
    QByteArray newLineEnd = kCrLf.toByteArray();
    QList<Line> lines;

    static ProfileText parse(QByteArray bytes) {
        ProfileText profile;
        if (bytes.startsWith(kBom)) {
            profile.bom = kBom.toByteArray();
            bytes.remove(0, profile.bom.size());
        } else if (!isValidUtf8(bytes)) {
            profile.encoding = Encoding::Windows1252;
        }
        qsizetype start = 0;
        while (start < bytes.size()) {
            const Span end = lineEnding(bytes, start);
            Line line;
            line.text = bytes.mid(start, end.from - start);
            line.ending = endingOf(QByteArrayView(bytes).sliced(end.from, end.to - end.from));
            classify(line, profile.encoding);
            profile.lines.push_back(std::move(line));
            start = end.to;
        }
        if (!profile.lines.isEmpty() && !profile.lines.front().ending.isEmpty()) {
            profile.newLineEnd = profile.lines.front().ending.toByteArray();
        }
        return profile;
    }

    // The same file in UTF-8 with a byte-order mark, for a text its own code page
    // cannot hold.
    [[nodiscard]] ProfileText asUtf8() const {
        return parse(kBom.toByteArray() + decode(serialize(), encoding).toUtf8());
    }

    [[nodiscard]] QByteArray serialize() const {
        QByteArray bytes = bom;
        for (const Line& line : lines) {
            bytes.append(line.text).append(line.ending);
        }
        return bytes;
    }

    [[nodiscard]] QString valueOf(const Line& line) const {
        return decode(
            QByteArrayView(line.text).sliced(line.valueFrom, line.valueTo - line.valueFrom),
            encoding);
    }

    // Index of the first section header with this name, or -1.
    [[nodiscard]] qsizetype findSection(const QString& section) const {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].kind == Line::Kind::Section &&
                lines[i].name.compare(section, Qt::CaseInsensitive) == 0) {
                return i;
            }
        }
        return -1;
    }

    // One past the last line of the section whose header is at `header`.
    [[nodiscard]] qsizetype sectionEnd(qsizetype header) const {
        qsizetype i = header + 1;
        while (i < lines.size() && lines[i].kind != Line::Kind::Section) {
            ++i;
        }
        return i;
    }

    [[nodiscard]] qsizetype findKey(qsizetype header, const QString& key) const {
        const qsizetype end = sectionEnd(header);
        for (qsizetype i = header + 1; i < end; ++i) {
            const Line& line = lines[i];
            if (line.kind == Line::Kind::Key && line.name.compare(key, Qt::CaseInsensitive) == 0) {
                return i;
            }
        }
        return -1;
    }

    // Where a new key of the section goes: after its last key line, so that blank
    // lines and comments that lead into the next section stay in front of it.
    [[nodiscard]] qsizetype insertionPoint(qsizetype header) const {
        qsizetype at = header + 1;
        const qsizetype end = sectionEnd(header);
        for (qsizetype i = header + 1; i < end; ++i) {
            if (lines[i].kind == Line::Kind::Key) {
                at = i + 1;
            }
        }
        return at;
    }

    void insert(qsizetype at, QByteArray text) {
        // The line before may be the file's last one without a line end.
        if (at > 0 && lines[at - 1].ending.isEmpty()) {
            lines[at - 1].ending = endingOf(newLineEnd);
        }
        Line line;
        line.text = std::move(text);
        line.ending = endingOf(newLineEnd);
        lines.insert(at, std::move(line));
        keepApart(at + 1);
    }

    void remove(qsizetype at) {
        lines.removeAt(at);
        keepApart(at);
    }

    // A line ending in a lone CR followed by a blank line ending in LF would read
    // back as one line ending in CRLF, and the blank line would be gone: the CR
    // becomes a CRLF, which still ends that line alone.
    void keepApart(qsizetype at) {
        if (at <= 0 || at >= lines.size()) {
            return;
        }
        Line& before = lines[at - 1];
        const Line& after = lines[at];
        if (before.ending == "\r" && after.text.isEmpty() && after.ending.startsWith('\n')) {
            before.ending = kCrLf;
        }
    }
};

QString stripQuotes(const QString& value) {
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front()) {
        return value.mid(1, value.size() - 2);
    }
    return value;
}

QString cut(QString value) {
    if (value.size() <= kProfileValueMaxChars) {
        return value;
    }
    value.truncate(kProfileValueMaxChars);
    if (value.back().isHighSurrogate()) {
        value.chop(1);
    }
    return value;
}

bool hasLineBreak(const QString& text) {
    return text.contains(u'\n') || text.contains(u'\r');
}

// Names that would change the structure of the file are refused rather than
// written into it.
bool isWritable(const QString& section, const QString& key, const std::optional<QString>& value) {
    if (hasLineBreak(section) || section.contains(u']')) {
        return false;
    }
    if (key.isEmpty() || hasLineBreak(key) || key.contains(u'=') || key.startsWith(u';') ||
        key.startsWith(u'[')) {
        return false;
    }
    return !value || !hasLineBreak(*value);
}

} // namespace

struct ProfileContents::Parsed {
    ProfileText text;
};

ProfileContents::ProfileContents(const QByteArray& contents)
    : m_parsed(std::make_unique<const Parsed>(Parsed{ProfileText::parse(contents)})) {}

ProfileContents::~ProfileContents() = default;

QString ProfileContents::read(const QString& section, const QString& key,
                              const QString& defaultValue) const {
    // Windows drops trailing blanks from the default too.
    QString fallback = defaultValue;
    while (!fallback.isEmpty() && (fallback.back() == u' ' || fallback.back() == u'\t')) {
        fallback.chop(1);
    }

    const ProfileText& profile = m_parsed->text;
    const qsizetype header = profile.findSection(trimmed(section).toString());
    if (header < 0) {
        return cut(fallback);
    }
    const qsizetype line = profile.findKey(header, trimmed(key).toString());
    if (line < 0) {
        return cut(fallback);
    }
    return cut(stripQuotes(profile.valueOf(profile.lines[line])));
}

QString profileStringIn(const QByteArray& contents, const QString& section, const QString& key,
                        const QString& defaultValue) {
    return ProfileContents(contents).read(section, key, defaultValue);
}

QByteArray readProfileFile(const QString& file) {
    FileRead read = readFileLimited(file, kProfileFileMaxBytes);
    if (!read.ok() && !read.missing) {
        qWarning().noquote() << read.error << "- its values read as unset";
    }
    return std::move(read.bytes);
}

QString readProfileString(const QString& file, const QString& section, const QString& key,
                          const QString& defaultValue) {
    // A file that cannot be read has no sections: every key gives its default.
    return profileStringIn(readProfileFile(file), section, key, defaultValue);
}

std::optional<QByteArray> profileWithString(const QByteArray& contents, const QString& section,
                                            const QString& key,
                                            const std::optional<QString>& value) {
    const QString sectionName = trimmed(section).toString();
    const QString keyName = trimmed(key).toString();
    if (!isWritable(sectionName, keyName, value)) {
        return std::nullopt;
    }

    ProfileText profile = ProfileText::parse(contents);
    // A text that the file's code page has no bytes for turns the whole file into
    // UTF-8 with a byte-order mark, which keeps every character and tells readers
    // the encoding. (Existing names always fit: they were read from the file.)
    const auto holdsAll = [&](const ProfileText& text) {
        return (!value || encode(*value, text.encoding)) && encode(keyName, text.encoding) &&
               encode(sectionName, text.encoding);
    };
    if (!holdsAll(profile)) {
        profile = profile.asUtf8();
    }
    const qsizetype header = profile.findSection(sectionName);
    const qsizetype line = header < 0 ? -1 : profile.findKey(header, keyName);
    const auto bytes = [&](const QString& text) { return *encode(text, profile.encoding); };

    if (!value) {
        if (line < 0) {
            return contents;
        }
        profile.remove(line);
    } else if (line >= 0) {
        Line& target = profile.lines[line];
        target.text.replace(target.valueFrom, target.valueTo - target.valueFrom, bytes(*value));
    } else if (header >= 0) {
        profile.insert(profile.insertionPoint(header), bytes(keyName) + '=' + bytes(*value));
    } else {
        const qsizetype end = profile.lines.size();
        profile.insert(end, '[' + bytes(sectionName) + ']');
        profile.insert(end + 1, bytes(keyName) + '=' + bytes(*value));
    }

    const QByteArray updated = profile.serialize();
    // A Windows-1252 file whose bytes are now valid UTF-8 (its last stray byte
    // replaced or deleted) would be read as UTF-8 from then on, changing every
    // other non-ASCII text in it; UTF-8 with a byte-order mark keeps them all.
    if (profile.encoding == Encoding::Windows1252 && readsAsUtf8(updated)) {
        return profile.asUtf8().serialize();
    }
    return updated;
}

bool writeProfileString(const QString& file, const QString& section, const QString& key,
                        const std::optional<QString>& value) {
    return writeProfileStrings(file, section, {{key, value}});
}

bool writeProfileStrings(const QString& file, const QString& section,
                         const QList<ProfileEntry>& entries) {
    const FileRead read = readFileLimited(file, kProfileFileMaxBytes);
    if (!read.ok() && !read.missing) {
        // Rewriting what could not be read whole would lose the rest of it.
        qWarning().noquote() << read.error << "- not changed";
        return false;
    }
    // Every entry goes in by the profile rules, then the file is replaced once,
    // so a failure half-way leaves it as it was.
    QByteArray updated = read.bytes;
    for (const ProfileEntry& entry : entries) {
        std::optional<QByteArray> next =
            profileWithString(updated, section, entry.key, entry.value);
        if (!next) {
            return false;
        }
        updated = std::move(*next);
    }
    if (read.missing ? updated.isEmpty() : updated == read.bytes) {
        return true; // nothing changed, or only deletions and no file to delete from
    }
    return writeFileAtomically(file, updated);
}

} // namespace vtl::platform
