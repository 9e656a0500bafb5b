/*
 * Finds, loads and checks the window module, then hands out the table its entry function returns.
 * OpenWindowModule runs Load once and keeps the outcome; Load takes a path from FindModule, opens
 * it, looks up the entry symbol and compares versions. Each step that fails writes its own message
 * for the player and ends in nullptr.
 */
#include "platform/backend/desktop/WindowModule.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/backend/desktop/SharedLibrary.h"

#ifndef PARRY_SDL_MODULE_FILE
#define PARRY_SDL_MODULE_FILE "parry-pirate-sdl.so"
#endif
// Where an install puts the module, from the folder of the game's binary.
#ifndef PARRY_SDL_MODULE_INSTALL_FOLDER
#define PARRY_SDL_MODULE_INSTALL_FOLDER "../lib/parry-pirate"
#endif

namespace desktop {

namespace {
std::filesystem::path FindModule(std::string& error) {
    const std::filesystem::path binaryFolder = GameBinaryFolder();
    const std::vector<std::filesystem::path> places{
        binaryFolder / PARRY_SDL_MODULE_FILE,
        binaryFolder / PARRY_SDL_MODULE_INSTALL_FOLDER / PARRY_SDL_MODULE_FILE,
    };
    for (const std::filesystem::path& place : places) {
        // With an error code, a place that cannot be examined counts as not there instead of
        // throwing, and the next one is tried.
        std::error_code failed;
        if (std::filesystem::is_regular_file(place, failed)) return place.lexically_normal();
    }
    error = "the game's window module (" PARRY_SDL_MODULE_FILE ") is neither beside the game's binary nor in " +
            (binaryFolder / PARRY_SDL_MODULE_INSTALL_FOLDER).lexically_normal().string() +
            "; reinstall the game, or run with --headless to play without a window";
    return {};
}

const backend::SdlModule* Load(std::string& error) {
    const std::filesystem::path file = FindModule(error);
    if (file.empty()) return nullptr;
    // Static, so the handle outlives this call: the returned table comes from the library's own
    // entry function.
    static SharedLibrary library;
    std::string reason;
    // Shared: a library preloaded into the game (tools/measure-window's present
    // stamp) then still finds SDL's own functions behind the ones it wraps.
    if (!library.Open(file.string(), SharedLibrary::Symbols::Shared, reason)) {
        error = "the game's window module could not be loaded (" + reason +
                "); install SDL2, SDL2_ttf, SDL2_mixer and libpng, or run with --headless to play without a window";
        return nullptr;
    }
    backend::SdlModuleEntry* entry = nullptr;
    if (!library.Find(backend::kSdlModuleEntry, entry, reason)) {
        error = file.string() + " is not the game's window module (" + reason + ")";
        return nullptr;
    }
    const backend::SdlModule* module = entry();
    // The version is compared before the table reaches any caller, since a table from a different
    // build may be laid out differently.
    if (module == nullptr || module->version != backend::kSdlModuleVersion) {
        error = file.string() + " is another build's window module; reinstall the game";
        return nullptr;
    }
    return module;
}
}  // namespace

const backend::SdlModule* OpenWindowModule(std::string& error) {
    // Declared before `module` because Load writes into it while `module` is being initialised. A
    // failure is kept too: later calls repeat the same message without searching the disk again.
    static std::string failure;
    static const backend::SdlModule* const module = Load(failure);
    if (module == nullptr) error = failure;
    return module;
}

}  // namespace desktop
