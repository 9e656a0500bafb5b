#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {
class AdScript;
}

namespace content {

// The stand-in advert network's screen, kept for the whole process: the advert, its
// countdown to the reward and its close button, over everything else.
void BuildAdvertScreen(engine::World& world);

// The credits' outside links as buttons, and the text fetched from the studio's
// page, on the credits card.
void BuildCreditsLinks(engine::GameObject& credits);

// The phone package's store-rating dialog, kept for the whole process.
void BuildRatingDialog(engine::World& world);

// The leaderboard's table of reported epic runs and the player's best, on the
// leaderboard card, centred at `top` and downwards.
void BuildLeaderBoardTable(engine::GameObject& card, float top);
// The page of the voyages of the day on a card of the leaderboard's size: today's
// voyage, the last 30 days' history a page at a time, and the page arrows.
void BuildDailyVoyageBoard(engine::GameObject& card);

// The scene's advert glue, on an object of its own.
game::AdScript& AddAdScript(engine::World& world);

}  // namespace content
