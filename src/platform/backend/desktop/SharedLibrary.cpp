/*
 * Turns the system loader's dlopen and dlsym into calls that report failure as text, and finds the
 * running binary's folder through its /proc link.
 */
#include "platform/backend/desktop/SharedLibrary.h"

#include <dlfcn.h>

#include <system_error>

namespace desktop {

namespace {
std::string LastLoaderError() {
    const char* reason = dlerror();
    return reason != nullptr ? reason : "unknown reason";
}
}  // namespace

bool SharedLibrary::Open(const std::string& file, Symbols symbols, std::string& error) {
    // Once a handle is held, later calls succeed without looking at `file` or `symbols`.
    if (handle_ != nullptr) return true;
    handle_ = dlopen(file.c_str(), RTLD_NOW | (symbols == Symbols::Shared ? RTLD_GLOBAL : RTLD_LOCAL));
    if (handle_ == nullptr) {
        error = LastLoaderError();
        return false;
    }
    return true;
}

void* SharedLibrary::Find(const char* symbol, std::string& error) const {
    if (handle_ == nullptr) {
        error = std::string("no library is open to find ") + symbol + " in";
        return nullptr;
    }
    // Drops any message left by an earlier loader call, so the one read below belongs to this
    // lookup.
    dlerror();
    void* address = dlsym(handle_, symbol);
    if (address == nullptr) error = LastLoaderError();
    return address;
}

std::filesystem::path GameBinaryFolder() {
    std::error_code failed;
    const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", failed);
    return failed ? std::filesystem::path() : binary.parent_path();
}

}  // namespace desktop
