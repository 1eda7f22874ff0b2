// libzip, loaded at run time rather than linked, as the sound's libraries are
// (loader/librarysymbols.h): linked, it would bring its compression and crypto libraries into every
// start of the program, though only a compressed MusicXML file needs it. It is loaded the first
// time one is read.
#pragma once

#include <QByteArray>
#include <QString>
#include <zip.h>

namespace imports {

// The libzip functions the .mxl reader calls, named as libzip names them.
struct ZipLibrary {
    // Debian's libzip4.
    static constexpr const char *installed = "libzip.so.4";

    // The library file named `fileName` with every function resolved, or nothing and why not, in
    // Japanese. Each file is loaded once and stays loaded until the program ends.
    struct Loaded {
        const ZipLibrary *library = nullptr;
        QString reason;
    };
    static Loaded load(const QByteArray &fileName = installed);

    decltype(&::zip_error_init) zip_error_init = nullptr;
    decltype(&::zip_error_fini) zip_error_fini = nullptr;
    decltype(&::zip_source_buffer_create) zip_source_buffer_create = nullptr;
    decltype(&::zip_source_free) zip_source_free = nullptr;
    decltype(&::zip_open_from_source) zip_open_from_source = nullptr;
    decltype(&::zip_discard) zip_discard = nullptr;
    decltype(&::zip_fopen) zip_fopen = nullptr;
    decltype(&::zip_fread) zip_fread = nullptr;
    decltype(&::zip_fclose) zip_fclose = nullptr;
};

} // namespace imports
