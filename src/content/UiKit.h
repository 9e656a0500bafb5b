#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ui.h"

namespace engine {
class World;
}

namespace content {

// The look shared by every screen: parchment panels, sea-blue and gold buttons, and
// the sizes a thumb can hit on a phone. Positions and sizes are reference pixels
// (1080 × 1920, origin at the centre of the screen, y up).
namespace palette {
inline constexpr engine::Color kParchment = engine::Color::Bytes(236, 214, 168, 245);
inline constexpr engine::Color kInk = engine::Color::Bytes(58, 36, 20);
inline constexpr engine::Color kSeaButton = engine::Color::Bytes(32, 96, 140);
inline constexpr engine::Color kGoldButton = engine::Color::Bytes(214, 160, 40);
inline constexpr engine::Color kRedButton = engine::Color::Bytes(170, 52, 40);
// The voyage of the day: the green of shallow water.
inline constexpr engine::Color kDailyButton = engine::Color::Bytes(34, 128, 104);
inline constexpr engine::Color kShade = engine::Color::Bytes(10, 16, 28, 190);
inline constexpr engine::Color kGold = engine::Color::Bytes(255, 214, 90);
// Prices and gold gained, dark on the gold buttons and the parchment.
inline constexpr engine::Color kPriceGold = engine::Color::Bytes(70, 40, 10);
}  // namespace palette

// Rows of labels drawn at one size (engine::Text::sizeRow): one number a row, so
// rows on screen together never mix.
enum TextRow : int {
    kNoRow = 0,
    kCreditsSocialRow,
    kCreditsMusicRow,
    kCreditsPolicyRow,
    kTutorialScoresRow,
    kTutorialTrainingRow,
    kMenuTopRow,
    kMenuMiddleRow,
    kMenuBottomRow,
    kVolumeLabelsRow,
    kStoreTabsRow,
    kActionButtonsRow,
    kTutorialMovesRow,
    kKeysHeadingsRow,
    kKeysButtonsRow,
    kConfirmAnswersRow,
    kDailyHeadingsRow,
    kConsentAnswersRow,
    kConsentNotesRow,
};

// What makes a run epic, wherever an epic score is shown.
inline constexpr const char* kEpicRunMeaning = "An epic run buys no continue: only the free one.";

// The whole screen in reference pixels: the field, which the layout is made for.
inline constexpr engine::Vec2 kReferenceScreen{engine::Canvas::kReferenceWidth, engine::Canvas::kReferenceHeight};
// The panels that shade or cover the screen reach past the window's edges, whatever
// its shape, and take every tap beside the field too.
inline constexpr engine::Vec2 kWholeWindow{16000.0f, 16000.0f};

// The one grid every screen is laid out on.
namespace layout {
inline constexpr engine::Vec2 kScreen = kReferenceScreen;
inline constexpr float kScreenMargin = 40.0f;  // nothing drawn closer to the screen's edge
inline constexpr float kCardInset = 60.0f;     // card content keeps this far from its sides
inline constexpr float kCardRuleDrop = 60.0f;  // the rule under a card's top edge
inline constexpr float kRowGap = 24.0f;
inline constexpr float kTitleHeight = 110.0f;
inline constexpr float kTitleFont = 84.0f;
inline constexpr float kButtonHeight = 140.0f;
inline constexpr float kTextOnButton = 0.42f;  // a label's font size over its button's height
inline constexpr float kLabelInset = 40.0f;    // a label keeps this far inside its button's sides

// Rows down a card of `size`, from just under its rule: each call gives the centre
// of the next row of `height` and moves on by it and a gap.
class CardRows {
public:
    explicit CardRows(engine::Vec2 size) : size_(size), cursor_(size.y * 0.5f - kCardRuleDrop - kRowGap) {}
    engine::Vec2 Next(float height, float gapAfter = kRowGap) {
        const engine::Vec2 centre{0.0f, cursor_ - height * 0.5f};
        cursor_ -= height + gapAfter;
        return centre;
    }
    void Skip(float height) { cursor_ -= height; }
    float ContentWidth() const { return size_.x - 2.0f * kCardInset; }
    // The centre of a row of `height` resting on the card's bottom inset.
    engine::Vec2 Bottom(float height) const { return {0.0f, -size_.y * 0.5f + kCardInset * 0.5f + height * 0.5f}; }

private:
    engine::Vec2 size_;
    float cursor_;
};
// Where a card's title goes: the first row under its rule.
inline engine::Vec2 TitlePlace(engine::Vec2 cardSize) { return CardRows(cardSize).Next(kTitleHeight); }
}  // namespace layout

engine::GameObject& MakeCanvas(engine::World& world, std::string name, int sortOrder = 0);

// An empty object to group controls (a screen, a panel's buttons).
engine::GameObject& MakeGroup(engine::GameObject& parent, std::string name, engine::Vec2 position = {});

engine::GameObject& MakePanel(engine::GameObject& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
                              engine::Color color = palette::kParchment);

engine::Text& MakeText(engine::GameObject& parent, std::string name, std::string text, engine::Vec2 position,
                       engine::Vec2 size, float fontSize, engine::Color color = engine::Color::White());

// A button object named `name` (the operation it invokes) with a centred label.
engine::Button& MakeButton(engine::GameObject& parent, std::string name, std::string label, engine::Vec2 position,
                           engine::Vec2 size, std::function<void()> onClick, engine::Color color = palette::kSeaButton);

// The button's label is drawn at the one size of `row` (returns the button).
engine::Button& InRow(engine::Button& button, TextRow row);

// A toggle with its label to the left, in `labelColor`.
engine::Toggle& MakeToggle(engine::GameObject& parent, std::string name, std::string label, engine::Vec2 position,
                           std::function<void(bool)> onChange, engine::Color labelColor = engine::Color::White());

// Fails with a clear message when a behaviour that a scene builds misses references
// it needs: `whose` says which ("the main menu scene's SceneManager"), `missing`
// names each missing piece. Logs the message and stops the game.
void FailOnMissingWiring(const std::string& whose, const std::vector<const char*>& missing);

}  // namespace content
