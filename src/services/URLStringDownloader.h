#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Sequence.h"
#include "platform/http/HttpClient.h"

namespace engine {
class Text;
}

namespace game {

// Fills the text display on its own object with a text fetched from the settings
// file's address, once each time its scene is built. Until a usable answer arrives,
// and when none does, the display keeps the text the scene gave it.
class URLStringDownloader final : public engine::Behaviour {
public:
    std::string webText;              // the last text shown from the download
    engine::Text* guiText = nullptr;  // the display on this object
    platform::HttpLimits limits;      // what one fetch may cost

    // Sends the request, waits frame by frame for its end, then shows the text.
    engine::Sequence GetTextFromWebsite();

    // The downloaded bytes as the display can show them: valid UTF-8 (a broken
    // sequence becomes U+FFFD), no control characters but line breaks, wrapped to the
    // display's width and cut to its height. Empty when nothing printable is left.
    static std::string Displayable(std::string_view body, const engine::Text& display);

protected:
    // Creation: starts the download, then takes the display.
    void OnCreate() override;
    // Switched on again after a download was cut short by a switch-off: tries again.
    void OnEnable() override;

private:
    bool answered_ = false;
};

}  // namespace game
