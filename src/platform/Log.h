#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The development log: plain text lines for whoever is watching the terminal.
// Nothing in the game reads them back. Safe to call from any thread (the store's
// checkpoint thread logs too); each line reaches standard error whole.
class Log final {
public:
    static void Line(std::string_view text);

    class Capture;
};

// While alive, collects every logged line so a test can look at what was said.
// Captures nest; each one sees the lines logged during its own life. Standard error
// stays quiet while any silent capture is alive.
class Log::Capture final {
public:
    enum class Echo { Silent, ToStandardError };

    explicit Capture(Echo echo = Echo::Silent);
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::vector<std::string> Lines() const;
    // Whether some captured line contains `fragment`.
    bool Contains(std::string_view fragment) const;

private:
    friend class Log;
    void Append(std::string_view text);

    Echo echo_;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace platform
