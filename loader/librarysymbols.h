// Loading the libraries the program loads at run time rather than links (the sound's FluidSynth
// and PulseAudio, the hearing's aubio module, the import's libzip): each into a table of typed
// function pointers, resolved by name, once per file for the whole program.
#pragma once

#include "loader/loadedcode.h"

#include <QByteArray>
#include <QString>
#include <dlfcn.h>
#include <map>
#include <memory>
#include <mutex>

namespace loader {

// Sets `function` to the function `name` of the library `handle`; false when it has none.
template<typename Function>
bool resolveSymbol(void *handle, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

// In the resolveAll of loadLibraryOnce(), whose parameters are named `handle` and `library`: sets
// the table's member `name` to the library's function of that name, or returns the name it lacks.
// Each function is resolved under its own name, so that no name can pair with another's type.
#define VINTROPE_RESOLVE(name)                                                                     \
    if (!::loader::resolveSymbol(handle, #name, library.name))                                     \
        return #name;

// The table of the library file `fileName`, or nothing and why not: `noLibrary` when the file
// does not load, `noFunction` with the name of the first function that `resolveAll(handle, table)`
// did not find (it returns that name, or nullptr), each followed by the dynamic loader's cause on a
// line of its own. Each file is loaded on the first call from any
// thread and stays loaded until the program ends, so the table lives as long.
template<typename Table, typename ResolveAll>
std::pair<const Table *, QString> loadLibraryOnce(const QByteArray &fileName,
    const QString &noLibrary, const QString &noFunction, ResolveAll resolveAll)
{
    static std::mutex mutex;
    static std::map<QByteArray, std::pair<std::unique_ptr<Table>, QString>> opened;
    const std::lock_guard lock(mutex);
    auto found = opened.find(fileName);
    if (found != opened.end())
        return { found->second.first.get(), found->second.second };
    std::pair<std::unique_ptr<Table>, QString> result;
    // The loader's own words follow on a line of their own: the file it looked for or the
    // library the file needs that is missing, the function it did not find.
    const auto withCause = [](const QString &reason) {
        const char *cause = dlerror();
        return cause ? reason + u'\n' + QString::fromLocal8Bit(cause) : reason;
    };
    dlerror();
    const std::set<std::string> before = loadedObjects();
    void *handle = dlopen(fileName.constData(), RTLD_NOW | RTLD_LOCAL);
    markLoadedSince(before);
    if (handle) {
        auto table = std::make_unique<Table>();
        if (const char *missing = resolveAll(handle, *table)) {
            result.second = withCause(noFunction.arg(QLatin1StringView(missing)));
            dlclose(handle);
        } else {
            result.first = std::move(table);
        }
    } else {
        result.second = withCause(noLibrary);
    }
    found = opened.emplace(fileName, std::move(result)).first;
    return { found->second.first.get(), found->second.second };
}

} // namespace loader
