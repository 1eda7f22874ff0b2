/*
 * Resolves the libzip functions the .mxl reader uses from a library loaded at run time, and passes
 * Japanese messages for a missing library or a missing function.
 */
#include "import/ziplibrary.h"

#include "loader/librarysymbols.h"

namespace imports {

ZipLibrary::Loaded ZipLibrary::load(const QByteArray &fileName)
{
    const auto [library, reason] = loader::loadLibraryOnce<ZipLibrary>(fileName,
        QStringLiteral("圧縮された MusicXML を読むライブラリがありません (libzip4)"),
        QStringLiteral("libzip の関数がありません: %1"),
        [](void *handle, ZipLibrary &library) -> const char * {
            // Reaching the nullptr return after all nine resolves is what reports success to
            // loadLibraryOnce.
            VINTROPE_RESOLVE(zip_error_init)
            VINTROPE_RESOLVE(zip_error_fini)
            VINTROPE_RESOLVE(zip_source_buffer_create)
            VINTROPE_RESOLVE(zip_source_free)
            VINTROPE_RESOLVE(zip_open_from_source)
            VINTROPE_RESOLVE(zip_discard)
            VINTROPE_RESOLVE(zip_fopen)
            VINTROPE_RESOLVE(zip_fread)
            VINTROPE_RESOLVE(zip_fclose)
            return nullptr;
        });
    return { library, reason };
}

} // namespace imports
