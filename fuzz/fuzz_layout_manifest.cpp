// The record vantrelle-setup keeps in the user's Norvane folder: it decides
// which files a later run deletes, so whatever it holds, a record that is
// taken names only paths inside the folder, and reads back as it was written.

#include "fuzz/FuzzSupport.h"
#include "setup/LayoutManifest.h"

#include <cstdint>

using namespace vtl;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    const auto manifest = setup::LayoutManifest::parse(text, &error);
    if (!manifest) {
        fuzz::check(error.startsWith(QStringLiteral("line ")), "a refusal names its line",
                    [&] { return error; });
        return 0;
    }
    for (const QString& folder : manifest->folders) {
        fuzz::check(folder == QLatin1String(".") || setup::isPlainRelativePath(folder),
                    "a folder stays inside", [&] { return folder; });
    }
    for (auto it = manifest->files.cbegin(); it != manifest->files.cend(); ++it) {
        fuzz::check(setup::isPlainRelativePath(it.key()) && it.value().size() == 64,
                    "a file stays inside and has its digest", [&] { return it.key(); });
    }
    QString again;
    const auto reread = setup::LayoutManifest::parse(manifest->text(), &again);
    fuzz::check(reread && reread->folders == manifest->folders && reread->files == manifest->files,
                "a record reads back as written", [&] { return again; });
    return 0;
}
