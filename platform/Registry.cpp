#include "platform/Registry.h"

#include "platform/AtomicFile.h"
#include "platform/LimitedRead.h"
#include "platform/Paths.h"
#include "platform/UniqueFd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QMutex>
#include <QSet>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <utility>

// The store is one JSON object: key path -> object of named values, where a
// text is a JSON string and a 32-bit number a JSON number. Every call reads the
// file afresh so that both programs see each other's writes.

namespace vtl::platform {
namespace {

constexpr QStringView kCacheValueName = u"Cache";

// "Software\\A\\" and "software\\a" are the same key.
QString normalizedKey(const QString& key) {
    return key.split(u'\\', Qt::SkipEmptyParts).join(u'\\');
}

bool isSameOrParent(const QString& parent, const QString& key) {
    if (parent.isEmpty()) {
        return true;
    }
    if (!key.startsWith(parent, Qt::CaseInsensitive)) {
        return false;
    }
    return key.size() == parent.size() || key[parent.size()] == u'\\';
}

// The stored spelling of a name that matches without case, or the name itself.
QString storedName(const QJsonObject& object, const QString& name) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
            return it.key();
        }
    }
    return name;
}

std::optional<QJsonValue> findValue(const QJsonObject& store, const QString& key,
                                    const QString& name) {
    const QJsonValue values = store.value(storedName(store, normalizedKey(key)));
    if (!values.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = values.toObject();
    const auto it = object.find(storedName(object, name));
    if (it == object.end()) {
        return std::nullopt;
    }
    return it.value();
}

// A damaged store is reported once, not on every read; once it reads again, a
// new damage is reported anew.
class DamageReports {
public:
    static void damaged(const QString& file, const QString& cause) {
        const QMutexLocker lock(&mutex());
        if (!reported().contains(file)) {
            reported().insert(file);
            qWarning("The registry store %s is damaged (%s): it is read as empty and left as it "
                     "is, and nothing is written to it until it is repaired or removed.",
                     qUtf8Printable(file), qUtf8Printable(cause));
        }
    }
    static void readable(const QString& file) {
        const QMutexLocker lock(&mutex());
        reported().remove(file);
    }

private:
    static QMutex& mutex() {
        static QMutex instance;
        return instance;
    }
    static QSet<QString>& reported() {
        static QSet<QString> files;
        return files;
    }
};

// The store's values; an empty store when there is no file (or an empty one), and
// none when the file cannot be read or is not a store. A damaged store must never
// be replaced by a write: that would lose every value it still holds.
std::optional<QJsonObject> loadStore(const QString& file) {
    const FileRead read = readFileLimited(file, kRegistryStoreMaxBytes);
    if (read.missing) {
        return QJsonObject();
    }
    if (!read.ok()) {
        DamageReports::damaged(file, read.error);
        return std::nullopt;
    }
    if (read.bytes.isEmpty()) {
        DamageReports::readable(file);
        return QJsonObject();
    }
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(read.bytes, &parseError);
    if (!document.isObject()) {
        DamageReports::damaged(file, parseError.error == QJsonParseError::NoError
                                         ? QStringLiteral("not a JSON object")
                                         : QStringLiteral("at byte %1: %2")
                                               .arg(parseError.offset)
                                               .arg(parseError.errorString()));
        return std::nullopt;
    }
    DamageReports::readable(file);
    return document.object();
}

QJsonObject readStore(const QString& file) {
    return loadStore(file).value_or(QJsonObject());
}

// Both programs write the store: each read-modify-write holds an exclusive lock
// on a file beside it, so that neither loses the other's values. The lock goes
// with the descriptor, also when the process dies.
class StoreLock {
public:
    explicit StoreLock(const QString& storeFile)
        : m_fd(::open(QFile::encodeName(storeFile + QStringLiteral(".lock")).constData(),
                      O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600)) {
        if (!m_fd) {
            return;
        }
        int result = 0;
        do {
            result = ::flock(m_fd.get(), LOCK_EX);
        } while (result != 0 && errno == EINTR);
        m_held = result == 0;
    }

    bool held() const { return m_held; }

private:
    UniqueFd m_fd;
    bool m_held = false;
};

bool saveStore(const QString& file, const QJsonObject& store) {
    const QByteArray bytes = QJsonDocument(store).toJson(QJsonDocument::Indented);
    return writeFileAtomically(file, bytes);
}

// One locked read-modify-write. `change` edits the values and says whether it
// changed anything; an unchanged store is not written again.
bool updateStore(const QString& file, const std::function<bool(QJsonObject&)>& change) {
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
        return false;
    }
    const StoreLock lock(file);
    if (!lock.held()) {
        return false;
    }
    std::optional<QJsonObject> store = loadStore(file);
    if (!store) {
        return false;
    }
    if (!change(*store)) {
        return true;
    }
    return saveStore(file, *store);
}

bool writeValue(const QString& file, const QString& key, const QString& name,
                const QJsonValue& value) {
    return updateStore(file, [&](QJsonObject& store) {
        const QString keyName = storedName(store, normalizedKey(key));
        const QJsonValue stored = store.value(keyName);
        QJsonObject values = stored.isObject() ? stored.toObject() : QJsonObject();
        const QString valueName = storedName(values, name);
        // The same value of the same type: nothing to write.
        if (stored.isObject() && values.contains(valueName) && values.value(valueName) == value) {
            return false;
        }
        values.insert(valueName, value);
        store.insert(keyName, values);
        return true;
    });
}

bool hasKey(const QJsonObject& store, const QString& wanted) {
    for (auto it = store.begin(); it != store.end(); ++it) {
        if (it.value().isObject() && isSameOrParent(wanted, it.key())) {
            return true;
        }
    }
    return wanted.isEmpty();
}

} // namespace

QString Registry::defaultStoreFile() {
    return userFolder(UserFolder::Config) + QStringLiteral("/registry.json");
}

Registry::Registry(QString storeFile, QString browserCacheFolder)
    : m_storeFile(std::move(storeFile)), m_browserCacheFolder(std::move(browserCacheFolder)) {}

bool Registry::keyExists(const QString& key) const {
    return isAnsweredKey(key) || hasKey(readStore(m_storeFile), normalizedKey(key));
}

bool Registry::isAnsweredKey(const QString& key) const {
    return !m_browserCacheFolder.isEmpty() &&
           isSameOrParent(normalizedKey(key), normalizedKey(kShellFoldersKey));
}

bool Registry::createKey(const QString& key) {
    if (isAnsweredKey(key)) {
        return true;
    }
    const QString wanted = normalizedKey(key);
    return updateStore(m_storeFile, [&](QJsonObject& store) {
        if (hasKey(store, wanted)) {
            return false;
        }
        store.insert(wanted, QJsonObject());
        return true;
    });
}

bool Registry::writeString(const QString& key, const QString& name, const QString& value) {
    return writeValue(m_storeFile, key, name, value);
}

bool Registry::writeNumber(const QString& key, const QString& name, std::uint32_t value) {
    return writeValue(m_storeFile, key, name, static_cast<double>(value));
}

std::optional<QString> Registry::readString(const QString& key, const QString& name) const {
    const std::optional<QJsonValue> value = findValue(readStore(m_storeFile), key, name);
    if (value && value->isString()) {
        return value->toString();
    }
    if (!value && !m_browserCacheFolder.isEmpty() &&
        normalizedKey(key).compare(normalizedKey(kShellFoldersKey), Qt::CaseInsensitive) == 0 &&
        name.compare(kCacheValueName, Qt::CaseInsensitive) == 0) {
        return m_browserCacheFolder;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> Registry::readNumber(const QString& key, const QString& name) const {
    const std::optional<QJsonValue> value = findValue(readStore(m_storeFile), key, name);
    if (!value || !value->isDouble()) {
        return std::nullopt;
    }
    const double number = value->toDouble();
    if (number < 0 || number > 4294967295.0 || std::floor(number) != number) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(number);
}

} // namespace vtl::platform
