/*
 * Builds the controls for a player's settings and wires them both ways: presses call into the
 * options object, which in turn receives pointers to the labels, bars, toggles and panels it has
 * to update. Each row is taken from a layout cursor passed in by the caller, so the order of the
 * calls is the order of the rows on the card. The callbacks hold the options object by reference,
 * so it must outlive the controls.
 */
#include "content/PlayerOptionsUi.h"

#include <functional>
#include <string>
#include <tuple>

#include "content/ScreenArt.h"
#include "flow/PlayerOptions.h"
#include "platform/engine/Button.h"
#include "platform/engine/Slider.h"
#include "platform/engine/Text.h"

namespace content {

namespace {
using engine::BoundAction;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

// Height of the row, its label and its step buttons alike, so changing it resizes all three
// together.
constexpr float kVolumeRow = 90.0f;
constexpr Vec2 kStepButton{100.0f, kVolumeRow};

// The label of the first text under a button, to be rewritten as the setting changes.
engine::Text* LabelOf(engine::Button& button) {
    // The lookup yields a pointer to const; the cast gives back write access, which the caller
    // already has through its mutable button. The result is not checked here, and the volume row
    // writes through it at once, so the button must have a text.
    return const_cast<engine::Text*>(engine::LabelOf(button.gameObject()));
}
}  // namespace

void AddVolumeRow(GameObject& card, layout::CardRows& rows, game::PlayerOptions& options, bool music) {
    // Everything in the row is placed from this one point. Across, the label spans -410 to -80,
    // the bar -60 to 90, the minus button 120 to 220 and the plus button 250 to 350, so widening
    // one part means shifting its neighbours.
    const Vec2 row = rows.Next(kVolumeRow, kOptionGap);
    const std::string name = music ? "MusicVolume" : "EffectsVolume";
    auto& label = MakeText(card, name + "Label", music ? "Music 100 %" : "Effects 100 %", row + Vec2{-245.0f, 0.0f},
                           {330.0f, kVolumeRow}, 44.0f, palette::kInk);
    // Set against the bar, so the gap beside it stays the same as the percentage gains or loses
    // digits.
    label.align = engine::TextAlign::Right;
    label.outline = false;
    // "Music" and "Effects" read at one size, whichever is the longer.
    label.sizeRow = kVolumeLabelsRow;
    // Label, bar, then - and + over the toggles' column, so that the highlight moving
    // up or down from a toggle meets them.
    auto& barObject = MakeGroup(card, name, row + Vec2{15.0f, 0.0f});
    auto& bar = barObject.Add<engine::Slider>();
    bar.size = {150.0f, 44.0f};
    bar.background = Color::Bytes(40, 30, 20, 200);
    // The signs are drawn as large as the buttons allow.
    const auto stepButton = [&card, &row](std::string buttonName, const char* sign, float x,
                                          std::function<void()> step) {
        engine::Text* label = LabelOf(
            MakeFacedButton(card, std::move(buttonName), sign, row + Vec2{x, 0.0f}, kStepButton, std::move(step)));
        // 100 - 20 leaves the sign 80 wide, a margin of 10 on either side.
        label->size.x = kStepButton.x - 20.0f;
        label->fontSize = 56.0f;
    };
    // `music` is captured by value because the parameter is gone by the time the button is
    // pressed.
    stepButton(name + "Down", "-", 170.0f,
               [&options, music] { music ? options.MusicVolumeDown() : options.EffectsVolumeDown(); });
    stepButton(name + "Up", "+", 300.0f,
               [&options, music] { music ? options.MusicVolumeUp() : options.EffectsVolumeUp(); });
    (music ? options.musicLabel : options.effectsLabel) = &label;
    (music ? options.musicBar : options.effectsBar) = &bar;
}

void AddViewToggles(GameObject& card, layout::CardRows& rows, game::PlayerOptions& options) {
    // The callback drops the state it is handed and calls the handler without it.
    options.reduceMotionToggle = &MakeToggle(
        card, "ReduceMotionToggle", "Reduce motion", rows.Next(kOptionRow, kOptionGap) + kToggleShift,
        [&options](bool) { options.ReduceMotionToggle(); }, palette::kInk);
    options.largerTextToggle = &MakeToggle(
        card, "LargerTextToggle", "Larger text", rows.Next(kOptionRow, kOptionGap) + kToggleShift,
        [&options](bool) { options.LargerTextToggle(); }, palette::kInk);
}

void AddKeysCard(GameObject& card, layout::CardRows& rows, GameObject& panel, game::PlayerOptions& options) {
    MakeFacedButton(card, "OpenKeys", "KEYS", rows.Next(120.0f, kOptionGap), {640.0f, 120.0f},
                    [&options] { options.OpenKeys(); });

    constexpr Vec2 kCardSize{940.0f, 1120.0f};
    auto& shade = MakePanel(panel, "KeysPanel", {}, kWholeWindow, palette::kShade);
    auto& keys = MakeCard(shade, "Card", {0.0f, 0.0f}, kCardSize);
    // Must be given the size the card was made with, or the rows would not fit it.
    layout::CardRows lines(kCardSize);
    const float width = lines.ContentWidth();
    MakeText(keys, "KeysTitle", "KEYS", lines.Next(layout::kTitleHeight), {width, layout::kTitleHeight},
             layout::kTitleFont, palette::kInk);

    // Columns: the action, its key, its gamepad button.
    constexpr float kActionX = -250.0f;
    // With slots 210 wide, the key column spans -45 to 165 and the gamepad column 185 to 395,
    // leaving 20 between them.
    constexpr float kKeyX = 60.0f;
    constexpr float kPadX = 290.0f;
    constexpr Vec2 kSlot{210.0f, 110.0f};
    // Taken once, before the loop, so that both headings share a row; asking inside the loop would
    // put the second one lower.
    const Vec2 heads = lines.Next(60.0f, 10.0f);
    for (auto [name, title, x] :
         {std::tuple{"KeyColumn", "KEY", kKeyX}, std::tuple{"ButtonColumn", "GAMEPAD", kPadX}}) {
        engine::Text& head = MakeText(keys, name, title, heads + Vec2{x, 0.0f}, {kSlot.x, 60.0f}, 36.0f, palette::kInk);
        head.outline = false;
        head.sizeRow = kKeysHeadingsRow;
    }
    for (const BoundAction action : {BoundAction::Attack, BoundAction::Parry, BoundAction::Pause}) {
        const Vec2 row = lines.Next(kSlot.y, 20.0f);
        const std::string title(engine::ActionTitle(action));
        std::string name = title;
        // Lowers all but the first letter for the object names: "ATTACK" gives "Attack", hence
        // "ChooseAttackKey". The arithmetic holds only for capitals A to Z; a space would come out
        // as "@".
        for (std::size_t index = 1; index < name.size(); ++index)
            name[index] = static_cast<char>(name[index] - 'A' + 'a');
        auto& label =
            MakeText(keys, name + "Action", title, row + Vec2{kActionX, 0.0f}, {300.0f, kSlot.y}, 48.0f, palette::kInk);
        label.outline = false;
        // The label slot follows the action's enum value, not its turn in the loop, so reordering
        // the rows leaves the slots alone.
        const auto index = static_cast<std::size_t>(action);
        options.keyLabels[index] =
            LabelOf(MakeFacedButton(keys, "Choose" + name + "Key", "X", row + Vec2{kKeyX, 0.0f}, kSlot,
                                    [&options, action] { options.ChooseKey(action, false); }));
        options.buttonLabels[index] =
            LabelOf(MakeFacedButton(keys, "Choose" + name + "Button", "PAD A", row + Vec2{kPadX, 0.0f}, kSlot,
                                    [&options, action] { options.ChooseKey(action, true); }));
    }
    auto& fixed = MakeText(keys, "KeysFixed",
                           "The arrows Left and Right also parry and attack, and Escape always pauses and goes back.",
                           lines.Next(120.0f), {width, 120.0f}, 36.0f, palette::kInk);
    fixed.outline = false;
    // Empty at first, yet its row is reserved, so the buttons below stay put when a message
    // appears.
    auto& note = MakeText(keys, "KeysNote", "", lines.Next(100.0f), {width, 100.0f}, 38.0f, Color::Bytes(150, 50, 30));
    note.outline = false;
    options.keysNote = &note;
    const Vec2 buttons = lines.Next(120.0f);
    InRow(MakeFacedButton(
              keys, "ResetKeys", "RESET KEYS", buttons + Vec2{-205.0f, 0.0f}, {390.0f, 120.0f},
              [&options] { options.ResetKeys(); }, palette::kRedButton),
          kKeysButtonsRow);
    InRow(MakeFacedButton(keys, "CloseKeys", "DONE", buttons + Vec2{205.0f, 0.0f}, {390.0f, 120.0f},
                          [&options] { options.CloseKeys(); }),
          kKeysButtonsRow);

    // Over the keys while one is being chosen.
    auto& prompt = MakePanel(shade, "KeyPrompt", {}, kWholeWindow, palette::kShade);
    constexpr Vec2 kPromptSize{860.0f, 560.0f};
    auto& promptCard = MakeCard(prompt, "Card", {0.0f, 0.0f}, kPromptSize);
    layout::CardRows promptRows(kPromptSize);
    auto& ask = MakeText(promptCard, "KeyPromptText", "Press a key for ATTACK.", promptRows.Next(240.0f),
                         {promptRows.ContentWidth(), 240.0f}, 52.0f, palette::kInk);
    ask.outline = false;
    MakeFacedButton(
        promptCard, "CancelKeyChoice", "CANCEL", promptRows.Next(120.0f), {420.0f, 120.0f},
        [&options] { options.CancelKeyChoice(); }, palette::kRedButton);
    // Hidden separately from the keys card, so that opening the card does not bring up the prompt
    // with it.
    prompt.SetActive(false);
    options.keyPrompt = &prompt;
    options.keyPromptText = &ask;

    shade.SetActive(false);
    // This is the shade rather than the card inside it, so one switch covers the backdrop, the
    // keys and the prompt.
    options.keysCard = &shade;
}

}  // namespace content
