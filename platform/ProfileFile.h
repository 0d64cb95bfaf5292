#pragma once

// INI files read and written the way the Windows profile functions do, so that
// files stay interchangeable with the Windows edition. A file is UTF-8 when it
// has a byte-order mark or its bytes are valid UTF-8, and Windows-1252 otherwise;
// a write keeps the file's encoding and line ends.

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace vtl::platform {

inline constexpr int kProfileValueMaxChars = 2047;
// Settings and calibration files hold a few dozen lines; a larger file is not one
// of them and is neither read nor rewritten.
inline constexpr qint64 kProfileFileMaxBytes = qint64{1} << 20;

// Section and key matched without case, blanks around the value dropped, at most
// 2,047 characters. A missing file, section or key gives the default; a present
// but empty value gives the empty text.
QString readProfileString(const QString& file, const QString& section, const QString& key,
                          const QString& defaultValue);

// Replaces the value in place, or appends the key at the end of its section;
// creates the section and the file when missing. No value deletes the key.
// The file is replaced atomically. False when the file could not be written.
bool writeProfileString(const QString& file, const QString& section, const QString& key,
                        const std::optional<QString>& value);

// One key to write: a value replaces the key's value where it stands or adds the
// key at the end of the section; no value deletes the key.
struct ProfileEntry {
    QString key;
    std::optional<QString> value;
};

// The entries in order, as writeProfileString writes each, in one atomic
// replacement of the file: either every entry is in it afterwards or it is as
// it was. A file that cannot be read whole (beyond the limit, not a regular
// file) is not rewritten.
bool writeProfileStrings(const QString& file, const QString& section,
                         const QList<ProfileEntry>& entries);

// The file's bytes for ProfileContents: none for a missing file, and none, with
// the cause logged, for one that cannot be read or is larger than the limit.
QByteArray readProfileFile(const QString& file);

// A file's bytes parsed once, for reading several keys of it.
class ProfileContents {
public:
    explicit ProfileContents(const QByteArray& contents);
    ~ProfileContents();
    ProfileContents(const ProfileContents&) = delete;
    ProfileContents& operator=(const ProfileContents&) = delete;

    // As readProfileString.
    QString read(const QString& section, const QString& key, const QString& defaultValue) const;

private:
    struct Parsed;
    std::unique_ptr<const Parsed> m_parsed;
};

// The same two on a file's bytes already in memory: the value, and the file's
// new bytes (none when the names or the value are refused, as above).
QString profileStringIn(const QByteArray& contents, const QString& section, const QString& key,
                        const QString& defaultValue);
std::optional<QByteArray> profileWithString(const QByteArray& contents, const QString& section,
                                            const QString& key,
                                            const std::optional<QString>& value);

} // namespace vtl::platform
