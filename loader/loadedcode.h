// The code of the libraries the program loads at run time, kept out of memory until it runs.
// Some of them touch nearly all their code as they start: FFTW's planner calls the registration
// function that sits beside each of its hundreds of transforms, libinstpatch registers every type
// of its own as FluidSynth loads it. Once the synth and the hearing are made, those pages are
// never run again, yet they stay resident: about 2 MiB of FFTW's 2.3 MiB, for the handful of
// transforms the hearing's plans use. Dropping them is safe because code is mapped from its file
// and never written: a page that runs again is read back from the page cache at its next call.
#pragma once

#include <link.h>
#include <mutex>
#include <set>
#include <string>

namespace loader {

// The files of the shared objects loaded in the process now.
inline std::set<std::string> loadedObjects()
{
    std::set<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::set<std::string> *>(data)->insert(info->dlpi_name);
            return 0;
        },
        &names);
    return names;
}

// The objects whose code releaseRunTimeCode() drops, under their lock. Inline, so that the
// loader's header, which import/ includes too, needs no library of its own.
struct MarkedObjects {
    std::mutex mutex;
    std::set<std::string> names;
};
inline MarkedObjects &markedObjects()
{
    static MarkedObjects marked;
    return marked;
}

// Counts the objects loaded since `before` (what a dlopen brought in with its dependencies) among
// those whose code releaseRunTimeCode() drops.
inline void markLoadedSince(const std::set<std::string> &before)
{
    const std::set<std::string> now = loadedObjects();
    MarkedObjects &marked = markedObjects();
    const std::lock_guard lock(marked.mutex);
    for (const std::string &name : now) {
        if (!before.contains(name))
            marked.names.insert(name);
    }
}

// Drops from memory the pages of code of every object marked, which come back one by one as they
// run. Objects whose code the loader wrote to (text relocations) are left alone.
void releaseRunTimeCode();

} // namespace loader
