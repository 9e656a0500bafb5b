#pragma once

#include <string>

#include "platform/links/LinkOpener.h"

namespace backend {

// Opens an address that `AddressRefusal` takes, as the page parses it (https, or plain
// http to this machine), in a new tab, without giving that page a hold on this one;
// anything else is refused with a log line. Its page half is PageLinkOpener.js.
class PageLinkOpener final : public platform::LinkOpener {
public:
    void Open(const std::string& address) override;
};

}  // namespace backend
