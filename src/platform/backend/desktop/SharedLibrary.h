#pragma once

#include <filesystem>
#include <string>

namespace desktop {

// A shared library opened at run time, for the parts of the game that only some
// runs need: a headless run never maps the window's, the sound's or the network's
// libraries. Kept open for the life of the process once opened (what it made may be
// in use until the very end), so it has no destructor of its own.
class SharedLibrary final {
public:
    enum class Symbols { Private, Shared };

    // Opens `file` (a name the system's loader looks up, or a path), binding every
    // symbol now so that a missing one fails here and not in the middle of a frame.
    // Shared puts its symbols where libraries preloaded into the game find them too.
    // False with the loader's reason when it cannot be opened.
    bool Open(const std::string& file, Symbols symbols, std::string& error);
    bool IsOpen() const { return handle_ != nullptr; }

    // The address of `symbol`, or nullptr with the reason in `error`.
    void* Find(const char* symbol, std::string& error) const;

    template <typename Function>
    bool Find(const char* symbol, Function*& function, std::string& error) const {
        function = reinterpret_cast<Function*>(Find(symbol, error));
        return function != nullptr;
    }

private:
    void* handle_ = nullptr;
};

// The folder of the running game's binary (empty when it cannot be told).
std::filesystem::path GameBinaryFolder();

}  // namespace desktop
