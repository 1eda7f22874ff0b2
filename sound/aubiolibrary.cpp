/*
 * Finds the program's aubio module beside the executable and loads it through loadLibraryOnce. A
 * resolver fills each function pointer of AubioLibrary from the symbol of the same name. It stops
 * at the first symbol that fails and returns that name; nullptr means every function was found.
 */
#include "sound/aubiolibrary.h"

#include "sound/librarysymbols.h"

#include <QCoreApplication>
#include <QFile>

namespace sound {

QByteArray AubioLibrary::installed()
{
    // encodeName turns the path into the file system's 8-bit encoding, which the loader expects.
    return QFile::encodeName(
        QCoreApplication::applicationDirPath() + QStringLiteral("/" VINTROPE_AUBIO_MODULE));
}

AubioLibrary::Loaded AubioLibrary::load(const QByteArray &fileName)
{
    const auto [library, reason] = loadLibraryOnce<AubioLibrary>(fileName,
        QStringLiteral("aubio のモジュールがありません (インストールし直してください)"),
        QStringLiteral("aubio の関数がありません: %1"),
        [](void *handle, AubioLibrary &library) -> const char * {
    // Each function under its own name, so that no name can pair with another's type.
#define VINTROPE_RESOLVE(name)                                                                     \
    if (!resolveSymbol(handle, #name, library.name))                                               \
        return #name;
            // A new function needs both a member in the header and a line here; without the line,
            // its pointer stays null after a successful load.
            VINTROPE_RESOLVE(new_aubio_pitch)
            VINTROPE_RESOLVE(del_aubio_pitch)
            VINTROPE_RESOLVE(aubio_pitch_do)
            VINTROPE_RESOLVE(aubio_pitch_set_unit)
            VINTROPE_RESOLVE(aubio_pitch_set_silence)
            VINTROPE_RESOLVE(aubio_pitch_set_tolerance)
            VINTROPE_RESOLVE(aubio_pitch_get_confidence)
            VINTROPE_RESOLVE(new_aubio_onset)
            VINTROPE_RESOLVE(del_aubio_onset)
            VINTROPE_RESOLVE(aubio_onset_do)
            VINTROPE_RESOLVE(aubio_onset_set_threshold)
            VINTROPE_RESOLVE(aubio_onset_set_silence)
            VINTROPE_RESOLVE(aubio_onset_set_minioi_ms)
            VINTROPE_RESOLVE(aubio_onset_get_last)
#undef VINTROPE_RESOLVE
            return nullptr;
        });
    return { library, reason };
}

} // namespace sound
