/*
 * Gives FluidSynth a soundfont loader whose file callbacks read from bytes in memory.
 * memorySoundfontName prints the address of a QByteArrayView into a name. When the synth's sfload
 * passes that name to the loader, open scans the address back out and keeps a read position over
 * the bytes. read, seek and tell move and report that position, and close frees it. Names that do
 * not parse are left to the synth's other loaders.
 */
#include "sound/memorysoundfont.h"

#include "sound/fluidsynthlibrary.h"

#include <cstdio>
#include <cstring>

namespace sound {

namespace {

// The same pattern both writes and parses the name, so the address round-trips through %p.
constexpr const char *namePattern = "&memory:%p";

// One opened soundfont: a copy of the view, which refers to the same bytes, and the read position
// from their start.
struct OpenedSoundfont {
    QByteArrayView bytes;
    qint64 at = 0;
};

// Opens only the names memorySoundfontName gives: any other goes on to FluidSynth's own loader.
void *open(const char *name)
{
    void *soundfont = nullptr;
    if (std::sscanf(name, namePattern, &soundfont) != 1 || !soundfont)
        return nullptr;
    // The view is copied out of the caller's at open, so the caller's view object need only last
    // until then, while the bytes must last longer.
    return new OpenedSoundfont { *static_cast<const QByteArrayView *>(soundfont) };
}

int read(void *buffer, fluid_long_long_t count, void *handle)
{
    auto *file = static_cast<OpenedSoundfont *>(handle);
    // A read that would run past the end fails whole instead of reading less: with 100 bytes and
    // `at` at 90, a count of 20 fails and `at` stays 90.
    if (count < 0 || count > file->bytes.size() - file->at)
        return FLUID_FAILED;
    std::memcpy(buffer, file->bytes.data() + file->at, size_t(count));
    file->at += count;
    return FLUID_OK;
}

int seek(void *handle, fluid_long_long_t offset, int origin)
{
    auto *file = static_cast<OpenedSoundfont *>(handle);
    // Any origin other than SEEK_SET or SEEK_CUR counts from the end.
    const qint64 from = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? file->at : file->bytes.size();
    // The new position must stay within 0 to size: from the end of 100 bytes, an offset of -100
    // gives 0, and an offset of +1 fails.
    if (offset < -from || offset > file->bytes.size() - from)
        return FLUID_FAILED;
    file->at = from + offset;
    return FLUID_OK;
}

fluid_long_long_t tell(void *handle)
{
    return static_cast<OpenedSoundfont *>(handle)->at;
}

int close(void *handle)
{
    delete static_cast<OpenedSoundfont *>(handle);
    return FLUID_OK;
}

} // namespace

bool addMemorySoundfontLoader(
    const FluidSynthLibrary &library, _fluid_hashtable_t *settings, _fluid_synth_t *synth)
{
    fluid_sfloader_t *loader = library.new_fluid_defsfloader(settings);
    if (!loader)
        return false;
    library.fluid_sfloader_set_callbacks(loader, open, read, seek, tell, close);
    // The synth owns its loaders and tries the last added first.
    library.fluid_synth_add_sfloader(synth, loader);
    return true;
}

QByteArray memorySoundfontName(const QByteArrayView &soundfont)
{
    char name[64];
    // The name holds the address of the view object itself, not of its bytes, so that view must
    // still exist when sfload runs.
    std::snprintf(name, sizeof name, namePattern, static_cast<const void *>(&soundfont));
    return name;
}

} // namespace sound
