#pragma once

namespace engine {
class GameObject;
class Text;
struct KeyNames;
}  // namespace engine

namespace content {

// The tutorial pages of the main menu.
struct TutorialScreenParts {
    engine::GameObject* pages = nullptr;     // the screen with the rack of pages; carries the TutorialScreen
    engine::GameObject* controls = nullptr;  // arrows, the page indicator and the two score lines
    engine::Text* highScore = nullptr;
    engine::Text* epicScore = nullptr;
    // Where the menu puts its buttons into the two training scenes.
    engine::GameObject* trainingRow = nullptr;
};

// Six pages on one rack, one idea a page, each with a picture made of the game's own
// drawings: the two moves; the skeleton and the arrow; the ghoul; the shield
// skeleton; the squid and the shark; gold, the store, tasks and continues. Every
// line is broken by hand to fit its page. Both parts start switched off; the caller
// adds the way back and hands them to the menu.
TutorialScreenParts BuildTutorialPages(engine::GameObject& canvas);

// The first page's keycaps and text name the keys that attack and parry as the
// player has chosen them ("Press X or tap ATTACK" with the keys as they come).
void ShowTutorialKeys(engine::GameObject& pages, const engine::KeyNames& names);

// The text lines of page `page` (0 to 5), for checks that every line fits.
const char* TutorialPageHeading(int page);
const char* TutorialPageText(int page);

}  // namespace content
