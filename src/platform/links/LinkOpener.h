#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

#include "platform/WebAddress.h"

namespace platform {

// Hands a web address to whatever opens addresses on this machine. The game does not
// wait for it or look at how it went.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    virtual void Open(const std::string& address) = 0;
};

// The desktop's opener (`xdg-open` by default), started without a shell: the address
// is its one argument, exactly as given, whatever characters it holds. An address is
// opened only when `AddressRefusal` takes it as `read` parses it (https, or plain http
// to this machine); others are refused with a log line.
class DesktopLinkOpener final : public LinkOpener {
public:
    explicit DesktopLinkOpener(WebAddressReader read, std::string program = "xdg-open");
    ~DesktopLinkOpener() override;
    void Open(const std::string& address) override;

private:
    void ReapFinished();

    WebAddressReader read_;
    std::string program_;
    std::vector<pid_t> children_;
};

// For runs with nobody in front of the screen: the address goes to the log instead.
class LoggingLinkOpener final : public LinkOpener {
public:
    void Open(const std::string& address) override;
    const std::vector<std::string>& opened() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

}  // namespace platform
