/*
 * Starts a separate program for each address that passes the check and keeps its process id until
 * it has ended. Nothing here blocks on a child: ended ones are collected at the next Open or at
 * destruction, and one still running then is left to itself.
 */
#include "platform/links/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <algorithm>
#include <cstring>

#include "platform/Log.h"

extern char** environ;

namespace platform {

DesktopLinkOpener::DesktopLinkOpener(WebAddressReader read, std::string program)
    : read_(read), program_(std::move(program)) {}

DesktopLinkOpener::~DesktopLinkOpener() { ReapFinished(); }

void DesktopLinkOpener::ReapFinished() {
    children_.erase(std::remove_if(children_.begin(), children_.end(),
                                   [](pid_t child) {
                                       int status = 0;
                                       // 0 means the child still runs, so it stays listed; its own
                                       // id (now reaped) or -1 (nothing to wait for) drops it.
                                       return waitpid(child, &status, WNOHANG) != 0;
                                   }),
                    children_.end());
}

void DesktopLinkOpener::Open(const std::string& address) {
    ReapFinished();
    if (const std::string refusal = AddressRefusal(address, read_(address)); !refusal.empty()) {
        Log::Line("link: " + refusal + "; not opened");
        return;
    }
    // The argument array takes writable char pointers, hence the copies.
    std::string program = program_;
    std::string argument = address;
    char* const arguments[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    // The error number is the return value, not errno.
    const int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ);
    if (error != 0) {
        Log::Line("link: could not start " + program_ + " for " + address + ": " + std::strerror(error));
        return;
    }
    children_.push_back(child);
}

void LoggingLinkOpener::Open(const std::string& address) {
    opened_.push_back(address);
    Log::Line("link: " + address);
}

}  // namespace platform
