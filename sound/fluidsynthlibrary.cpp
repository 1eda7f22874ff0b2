#include "sound/fluidsynthlibrary.h"

#include <dlfcn.h>
#include <map>
#include <memory>
#include <mutex>

namespace sound {

namespace {

// Sets `function` to the library's function `name`; false when the library has none.
template<typename Function>
bool resolve(void *handle, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

// Loads the library and resolves its functions, or says why not.
std::pair<std::unique_ptr<FluidSynthLibrary>, QString> openLibrary(const QByteArray &fileName)
{
    void *handle = dlopen(fileName.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return { nullptr, QStringLiteral("FluidSynth がありません (libfluidsynth3)") };
    auto library = std::make_unique<FluidSynthLibrary>();
    const char *missing = nullptr;
    // Each function under its own name, so that no name can pair with another's type.
#define VINTROPE_RESOLVE(name)                                                                     \
    if (!missing && !resolve(handle, #name, library->name))                                        \
        missing = #name;
    VINTROPE_RESOLVE(new_fluid_settings)
    VINTROPE_RESOLVE(delete_fluid_settings)
    VINTROPE_RESOLVE(fluid_settings_setint)
    VINTROPE_RESOLVE(fluid_settings_setnum)
    VINTROPE_RESOLVE(fluid_settings_setstr)
    VINTROPE_RESOLVE(new_fluid_synth)
    VINTROPE_RESOLVE(delete_fluid_synth)
    VINTROPE_RESOLVE(fluid_is_soundfont)
    VINTROPE_RESOLVE(fluid_synth_sfload)
    VINTROPE_RESOLVE(new_fluid_defsfloader)
    VINTROPE_RESOLVE(fluid_sfloader_set_callbacks)
    VINTROPE_RESOLVE(fluid_synth_add_sfloader)
    VINTROPE_RESOLVE(fluid_synth_program_select)
    VINTROPE_RESOLVE(fluid_synth_noteon)
    VINTROPE_RESOLVE(fluid_synth_noteoff)
    VINTROPE_RESOLVE(fluid_synth_all_sounds_off)
    VINTROPE_RESOLVE(fluid_synth_write_float)
    VINTROPE_RESOLVE(fluid_synth_process)
    VINTROPE_RESOLVE(new_fluid_audio_driver2)
    VINTROPE_RESOLVE(delete_fluid_audio_driver)
#undef VINTROPE_RESOLVE
    if (missing) {
        dlclose(handle);
        return { nullptr,
            QStringLiteral("FluidSynth の関数がありません: %1").arg(QLatin1StringView(missing)) };
    }
    return { std::move(library), QString() };
}

} // namespace

FluidSynthLibrary::Loaded FluidSynthLibrary::load(const QByteArray &fileName)
{
    static std::mutex mutex;
    static std::map<QByteArray, std::pair<std::unique_ptr<FluidSynthLibrary>, QString>> opened;
    const std::lock_guard lock(mutex);
    auto found = opened.find(fileName);
    if (found == opened.end())
        found = opened.emplace(fileName, openLibrary(fileName)).first;
    return { found->second.first.get(), found->second.second };
}

} // namespace sound
