/*
 * Gates each address on AddressRefusal, fed with the page's own parse: a non-empty answer is the
 * reason, which is logged, and no tab is requested.
 */
#include "platform/backend/web/PageLinkOpener.h"

#include "platform/Log.h"
#include "platform/backend/web/PageAddress.h"

// The page half, in PageLinkOpener.js.
extern "C" void ParryOpenInNewTab(const char* address);

namespace backend {

void PageLinkOpener::Open(const std::string& address) {
    if (const std::string refusal = platform::AddressRefusal(address, ReadWithPage(address)); !refusal.empty()) {
        platform::Log::Line("not opened: " + refusal);
        return;
    }
    ParryOpenInNewTab(address.c_str());
}

}  // namespace backend
