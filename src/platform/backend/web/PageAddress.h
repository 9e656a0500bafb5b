#pragma once

#include <optional>
#include <string>

#include "platform/WebAddress.h"

namespace backend {

// A `WebAddressReader` on the page's own URL parser, the one its fetch and its new
// tabs use, so that what is checked is what the browser reaches.
std::optional<platform::WebAddress> ReadWithPage(const std::string& address);

}  // namespace backend
