/*
 * Finds the program's aubio module beside the executable and resolves every function listed in
 * hearing/aubiofunctions.h into an AubioLibrary through the loader's once-per-file loading.
 */
#include "hearing/aubiolibrary.h"

#include "loader/librarysymbols.h"

#include <QCoreApplication>
#include <QFile>

namespace hearing {

QByteArray AubioLibrary::installed()
{
    // encodeName gives the path in the file system's byte form, the form load() takes.
    return QFile::encodeName(
        QCoreApplication::applicationDirPath() + QStringLiteral("/" VINTROPE_AUBIO_MODULE));
}

AubioLibrary::Loaded AubioLibrary::load(const QByteArray &fileName)
{
    const auto [library, reason] = loader::loadLibraryOnce<AubioLibrary>(fileName,
        QStringLiteral("aubio のモジュールがありません (インストールし直してください)"),
        QStringLiteral("aubio の関数がありません: %1"),
        [](void *handle, AubioLibrary &library) -> const char * {
// Each listed name expands to VINTROPE_RESOLVE(name), so the resolved members follow the list one
// for one.
#define VINTROPE_AUBIO_FUNCTION(name) VINTROPE_RESOLVE(name)
#include "hearing/aubiofunctions.h"
#undef VINTROPE_AUBIO_FUNCTION
            return nullptr;
        });
    return { library, reason };
}

} // namespace hearing
