#include "platform/Log.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace platform {

namespace {

// Guards the list of live captures and keeps lines from different threads from
// interleaving on standard error.
std::mutex& LogMutex() {
    static std::mutex mutex;
    return mutex;
}

// Call only with LogMutex held.
std::vector<Log::Capture*>& LiveCaptures() {
    static std::vector<Log::Capture*> captures;
    return captures;
}

}  // namespace

void Log::Line(std::string_view text) {
    std::lock_guard<std::mutex> lock(LogMutex());
    bool silenced = false;
    for (Capture* capture : LiveCaptures()) {
        capture->Append(text);
        silenced = silenced || capture->echo_ == Capture::Echo::Silent;
    }
    if (silenced) return;
    // One write for the line and its end, so that it reaches standard error whole; a
    // usual line is put together on the stack, so that a line said during play (a
    // recording that has filled) asks the heap for nothing.
    std::array<char, 512> shortLine;
    if (text.size() < shortLine.size()) {
        std::copy(text.begin(), text.end(), shortLine.begin());
        shortLine[text.size()] = '\n';
        std::fwrite(shortLine.data(), 1, text.size() + 1, stderr);
    } else {
        std::string line(text);
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    std::fflush(stderr);
}

Log::Capture::Capture(Echo echo) : echo_(echo) {
    std::lock_guard<std::mutex> lock(LogMutex());
    LiveCaptures().push_back(this);
}

Log::Capture::~Capture() {
    std::lock_guard<std::mutex> lock(LogMutex());
    auto& captures = LiveCaptures();
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

// Returns a copy, because other threads may still be appending.
std::vector<std::string> Log::Capture::Lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

bool Log::Capture::Contains(std::string_view fragment) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [fragment](const std::string& line) { return line.find(fragment) != std::string::npos; });
}

void Log::Capture::Append(std::string_view text) {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.emplace_back(text);
}

}  // namespace platform
