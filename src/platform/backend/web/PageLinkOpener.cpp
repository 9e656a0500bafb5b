#include "platform/backend/web/PageLinkOpener.h"

#include "platform/Log.h"

// The page half, in PageLinkOpener.js.
extern "C" void ParryOpenInNewTab(const char* address);

namespace backend {

void PageLinkOpener::Open(const std::string& address) {
    if (address.rfind("https://", 0) != 0 && address.rfind("http://", 0) != 0) {
        platform::Log::Line("not opened, not a web address: " + address);
        return;
    }
    ParryOpenInNewTab(address.c_str());
}

}  // namespace backend
