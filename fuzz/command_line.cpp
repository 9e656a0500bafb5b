// Arbitrary command lines (arguments separated by NUL bytes): the parser either
// refuses them with a message or gives options the game can start with.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "state/StoredKeys.h"

// A broken promise ends in abort, which the fuzzer records as a crash; a refused line and a sound
// one both return 0.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Starts with one empty argument so that back() is valid from the first byte. Each NUL opens
    // another: the bytes a, NUL, b give "a" and "b", and a trailing NUL leaves an empty last
    // argument.
    std::vector<std::string> arguments(1);
    for (std::size_t index = 0; index < size; ++index) {
        if (data[index] == 0) {
            arguments.emplace_back();
        } else {
            arguments.back() += static_cast<char>(data[index]);
        }
    }
    // Empty input means no arguments at all, while a single NUL still passes two empty ones.
    if (arguments.size() == 1 && arguments[0].empty()) arguments.clear();
    const app::ParsedCommandLine parsed = app::ParseCommandLine(arguments);
    if (!parsed.error.empty()) return 0;
    const app::Options& options = parsed.options;
    if (options.scene < 0 || options.scene > 4) std::abort();
    if (options.width < 100 || options.width > 8192 || options.height < 100 || options.height > 8192) std::abort();
    if (options.script && options.console) std::abort();
    if (options.autoplay && (*options.autoplay < 0.0 || *options.autoplay > 1.0)) std::abort();
    // Leaving the frame count out is fine; a count of zero is not.
    if (options.frames && *options.frames == 0) std::abort();
    bool anyUnknown = false;
    for (const auto& [key, value] : options.storedValues) anyUnknown = anyUnknown || !game::StoredKeys::IsKnown(key);
    // An unknown key may get through only if --set-any stands somewhere among the arguments,
    // before or after the key.
    if (anyUnknown) {
        bool setAny = false;
        for (const std::string& argument : arguments) setAny = setAny || argument == "--set-any";
        if (!setAny) std::abort();
    }
    return 0;
}
