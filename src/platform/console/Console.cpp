/*
 * Plays text commands against the running game and answers in JSON, one line for each command.
 * Execute splits a line into words, picks a handler by the first word, and the handler ends in
 * either a reply or a call to Fail. Fail reads line_ and command_, so Execute sets both before any
 * handler runs. The flag over_ ends the session: quit, a host that runs no more frames, and a
 * failure in a script that stops on errors all set it. The commands until and expect share one
 * path, with ParseCondition turning words into a Condition and Holds testing it against the world
 * as it is now.
 */
#include "platform/console/Console.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <ostream>

#include "platform/Services.h"
#include "platform/adverts/LocalRewardedVideo.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/store/KeyValueStore.h"

namespace console {

namespace {
constexpr double kDefaultTimeout = 10.0;
// Enough frames for any sane wait (30 minutes at 60 a second); protects scripts from
// a stopped clock and a mistyped count alike.
constexpr int kMaxFramesPerCommand = 60 * 60 * 30;
constexpr char kReplayShowing[] =
    "a replay is showing, which plays only what was recorded; key Escape (or Backspace, or GamepadB) stops watching";

// The whole text must be a number: "5s" leaves strtod short of the end and is refused, as are
// "nan", "inf" and anything too large for a double. The value may be overwritten even when the
// answer is false.
bool ParseNumber(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(value);
}

// Unlike strtod, from_chars takes no leading spaces or plus sign, and it reports a count too big
// for an int as an error instead of wrapping. "-1" parses, so the sign is tested separately.
bool ParseCount(const std::string& text, int& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc{} && result.ptr == text.data() + text.size() && value >= 0;
}

// The visitor returns true to go on and false to stop. An object with the right name but no
// control on it does not end the search, so another of the same name can still be found. Disabled
// controls are returned too, which lets callers tell "not shown" from "not tappable".
engine::Selectable* FindControl(engine::World& world, std::string_view name) {
    engine::Selectable* found = nullptr;
    world.VisitActive([&](engine::GameObject& object) {
        if (object.name != name) return true;
        found = object.Get<engine::Selectable>();
        return found == nullptr;
    });
    return found;
}

const engine::Text* FindText(engine::World& world, std::string_view name) {
    const engine::Text* found = nullptr;
    world.VisitActive([&](engine::GameObject& object) {
        if (object.name != name) return true;
        found = object.Get<engine::Text>();
        // A name that belongs to a button rather than to a text reads the button's caption
        // instead.
        if (found == nullptr) found = engine::LabelOf(object);
        return found == nullptr;
    });
    return found;
}

// Looks at the control's own switches only; what lies over it is a separate question, which Tap
// puts to CoverOf.
bool Tappable(const engine::Selectable& control) { return control.IsActiveAndEnabled() && control.interactable; }
}  // namespace

std::vector<std::string> SplitCommand(std::string_view line) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const char character = line[at];
        if (character == ' ' || character == '\t' || character == '\r') {
            ++at;
            continue;
        }
        // A # opens a comment only where a word would begin: in a#b it is an ordinary character of
        // the word.
        if (character == '#') break;
        std::string word;
        if (character == '"') {
            ++at;
            while (at < line.size() && line[at] != '"') {
                if (line[at] == '\\' && at + 1 < line.size()) ++at;
                word += line[at++];
            }
            // Steps over the closing quote. If the line ended without one, this goes one past the
            // end, which the outer loop's test allows for, and the word counts as closed.
            ++at;
            // With its quotes on, a quoted word can't be mistaken for a bare keyword such as
            // timeout, and "" still counts as a word.
            words.push_back("\"" + word + "\"");  // quoted words keep their quotes
            continue;
        }
        while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\r') word += line[at++];
        words.push_back(word);
    }
    return words;
}

namespace {
// Takes off the one pair of quotes SplitCommand left on; the size test keeps a lone quote from
// being counted as both ends. Escapes were already resolved during splitting.
std::string Unquoted(const std::string& word) {
    if (word.size() >= 2 && word.front() == '"' && word.back() == '"') return word.substr(1, word.size() - 2);
    return word;
}
}  // namespace

// One parsed condition. ParseCondition fills it from brace lists, so the order of the fields
// matters, and a field left out of a list falls back to its default. The expected value stays text
// because a state field may be compared as a number or as a string.
struct Console::Condition {
    enum class Kind { Text, ButtonTappable, ButtonGone, State, Tagged } kind = Kind::State;
    std::string subject;
    std::string op;
    std::string expected;
    double timeout = kDefaultTimeout;
    char axis = 'x';
};

namespace {
// Compares with a tolerance that grows with the expected value but is never below 0.0001. Against
// 200 the slack is 0.02, so 200.01 passes == and <= but not > or !=; against 20000 it is 2. The
// last return stands for >=, so op must be one of the six operators ParseCondition accepts.
bool Compare(double actual, const std::string& op, double expected) {
    const double slack = 1e-4 * std::max(1.0, std::fabs(expected));
    const double difference = actual - expected;
    if (op == "==") return std::fabs(difference) <= slack;
    if (op == "!=") return std::fabs(difference) > slack;
    if (op == "<") return difference < -slack;
    if (op == "<=") return difference <= slack;
    if (op == ">") return difference > slack;
    return difference >= -slack;
}
}  // namespace

engine::Input& ConsoleHost::input() { return world().input(); }

double ConsoleHost::Seconds() { return world().time().unscaledTime; }

Console::Console(ConsoleHost& host, std::ostream& out, OnFailure onFailure)
    : host_(host), out_(out), onFailure_(onFailure) {}

// Flushed at once, so a program reading through a pipe gets its answer before it has to send the
// next command.
void Console::Reply(const JsonWriter& json) { out_ << json.str() << '\n' << std::flush; }

void Console::Fail(std::string_view message) {
    ++failures_;
    if (firstFailure_.empty()) {
        // Only the first failure is kept, as later ones may merely follow from it. The command is
        // escaped because it can hold bytes that are not UTF-8.
        firstFailure_ = "line " + std::to_string(line_) + " (" + EscapeJson(command_) + "): " + std::string(message);
    }
    if (onFailure_ == OnFailure::StopTheScript) over_ = true;
    JsonWriter json;
    json.BeginObject().Field("error", message).Field("line", line_).Field("command", command_).EndObject();
    Reply(json);
}

void Console::Run(std::istream& in) {
    std::string line;
    // The flag is tested before getline, so no further line is taken from the stream once the
    // session is over.
    while (!over_ && std::getline(in, line)) {
        if (!Execute(line)) break;
    }
}

// Stops at the first frame the host refuses and marks the session over. The handler can still send
// its reply; Execute then returns false.
bool Console::RunFrames(int count) {
    for (int frame = 0; frame < count; ++frame) {
        if (!host_.RunFrame()) {
            over_ = true;
            return false;
        }
    }
    return true;
}

bool Console::Execute(std::string_view line) {
    // Blank and comment lines count too, so the number in an error matches the line in the script.
    ++line_;
    const std::vector<std::string> words = SplitCommand(line);
    if (words.empty()) return !over_;
    // Set before the UTF-8 check, since that check can itself fail and Fail quotes the command.
    command_ = std::string(line);
    if (!IsValidUtf8(line)) {
        Fail("the command is not valid UTF-8 text");
        return !over_;
    }
    const std::string& verb = words[0];
    if (verb == "frames") {
        Frames(words);
    } else if (verb == "wait") {
        Wait(words);
    } else if (verb == "until") {
        Until(words, true);
    } else if (verb == "expect") {
        Until(words, false);
    } else if (verb == "key") {
        PressKey(words);
    } else if (verb == "press") {
        PressMachineKey(words);
    } else if (verb == "tap") {
        Tap(words, false);
    } else if (verb == "toggle") {
        Tap(words, true);
    } else if (verb == "ui") {
        Ui();
    } else if (verb == "state") {
        State();
    } else if (verb == "stored") {
        Stored(words);
    } else if (verb == "screenshot") {
        Screenshot(words);
    } else if (verb == "record") {
        Record(words);
    } else if (verb == "ad") {
        Advert(words);
    } else if (verb == "day") {
        Day(words);
    } else if (verb == "quit") {
        JsonWriter json;
        json.BeginObject().Field("quit", true).EndObject();
        Reply(json);
        over_ = true;
    } else {
        Fail("unknown command \"" + verb + "\"");
    }
    // Also false after a failed command when failures stop the script, because Fail has then set
    // over_.
    return !over_;
}

void Console::Frames(const std::vector<std::string>& words) {
    int count = 0;
    if (words.size() != 2 || !ParseCount(words[1], count)) return Fail("usage: frames N");
    if (count > kMaxFramesPerCommand) {
        return Fail("frames takes at most " + std::to_string(kMaxFramesPerCommand) +
                    " frames at a time (30 minutes of play)");
    }
    RunFrames(count);
    JsonWriter json;
    // "frames" is the count asked for, while "frame" is the world's running total.
    json.BeginObject().Field("frames", count).Field("frame", host_.world().time().frameCount).EndObject();
    Reply(json);
}

void Console::Wait(const std::vector<std::string>& words) {
    double seconds = 0.0;
    if (words.size() != 2 || !ParseNumber(words[1], seconds) || seconds < 0.0) return Fail("usage: wait SECONDS");
    const double start = host_.Seconds();
    int frames = 0;
    // The small allowance absorbs rounding: steps that add up to 0.99999999 s satisfy a wait of 1
    // s without costing an extra frame. A wait of 0 runs no frame at all.
    while (host_.Seconds() - start + 1e-7 < seconds && frames < kMaxFramesPerCommand) {
        if (!RunFrames(1)) break;
        ++frames;
    }
    JsonWriter json;
    json.BeginObject().Field("waited", host_.Seconds() - start).Field("frames", frames).EndObject();
    Reply(json);
}

// Reads the condition that starts at word `from`, after the verb. On failure `error` holds the
// message to show, and the condition may be partly filled.
bool Console::ParseCondition(const std::vector<std::string>& words, std::size_t from, Condition& condition,
                             std::string& error) {
    std::vector<std::string> rest(words.begin() + static_cast<std::ptrdiff_t>(from), words.end());
    // The timeout is cut off first, so that the shapes below can be told apart by their word
    // count: text A == "b" timeout 3 has six words here and four afterwards.
    if (rest.size() >= 2 && rest[rest.size() - 2] == "timeout") {
        if (!ParseNumber(rest.back(), condition.timeout) || condition.timeout < 0.0) {
            error = "timeout needs a number of seconds";
            return false;
        }
        rest.resize(rest.size() - 2);
    }
    if (rest.size() == 4 && rest[0] == "text" && (rest[2] == "==" || rest[2] == "!=" || rest[2] == "contains")) {
        // The assignment replaces the whole struct, so the timeout read above is passed back in;
        // without it the default would return.
        condition = {Condition::Kind::Text, Unquoted(rest[1]), rest[2], Unquoted(rest[3]), condition.timeout};
        return true;
    }
    if (rest.size() == 3 && rest[0] == "button" && (rest[2] == "tappable" || rest[2] == "gone")) {
        // The two button conditions set neither op nor expected, and Holds reads neither for them.
        condition.kind = rest[2] == "tappable" ? Condition::Kind::ButtonTappable : Condition::Kind::ButtonGone;
        condition.subject = Unquoted(rest[1]);
        return true;
    }
    static const char* const kOperators[] = {"==", "!=", "<", "<=", ">", ">="};
    if (rest.size() == 4 && rest[0] == "state") {
        for (const char* op : kOperators) {
            if (rest[2] != op) continue;
            condition = {Condition::Kind::State, rest[1], rest[2], Unquoted(rest[3]), condition.timeout};
            return true;
        }
    }
    if (rest.size() == 5 && rest[0] == "tagged" && (rest[2] == "x" || rest[2] == "y")) {
        for (const char* op : kOperators) {
            if (rest[3] != op) continue;
            double number = 0.0;
            // The number is checked here so that Holds can rely on it. A bad one leaves the loop
            // and ends in the usage message below.
            if (!ParseNumber(rest[4], number)) break;
            condition = {Condition::Kind::Tagged, rest[1], rest[3], rest[4], condition.timeout};
            // The brace list above put the axis back to its default, so it has to be set after
            // that assignment.
            condition.axis = rest[2][0];
            return true;
        }
    }
    error =
        "conditions: text NAME == \"CONTENT\" | button NAME tappable | button NAME gone | "
        "state FIELD OP VALUE | tagged TAG x OP NUMBER, optionally followed by timeout SECONDS";
    return false;
}

// Shared by the state command and by state conditions, so a script can test just the fields it
// sees printed.
std::string Console::StateLine() {
    JsonWriter json;
    json.BeginObject();
    host_.WriteState(json);
    json.EndObject();
    return json.str();
}

// Tests the condition once, without running a frame. Each case also fills `observed`, which Until
// puts in its reply or its failure message.
bool Console::Holds(const Condition& condition, std::string& observed) {
    engine::World& world = host_.world();
    switch (condition.kind) {
        case Condition::Kind::Text: {
            const engine::Text* text = FindText(world, condition.subject);
            if (text == nullptr) {
                observed = "no text named " + condition.subject + " is shown";
                // A text that is not shown differs from any content, so it satisfies != but
                // neither == nor contains.
                return condition.op == "!=";
            }
            observed = text->text;
            if (condition.op == "contains") return text->text.find(condition.expected) != std::string::npos;
            // Equal text must go with == and unequal text with !=. For "A" against "B" with !=,
            // both sides are false, so the condition holds.
            return (text->text == condition.expected) == (condition.op == "==");
        }
        case Condition::Kind::ButtonTappable: {
            const engine::Selectable* control = FindControl(world, condition.subject);
            observed = control == nullptr ? "not shown" : Tappable(*control) ? "tappable" : "shown but not tappable";
            return control != nullptr && Tappable(*control);
        }
        case Condition::Kind::ButtonGone: {
            // A control that is on show but disabled or not interactable is still found, so it
            // does not count as gone.
            const engine::Selectable* control = FindControl(world, condition.subject);
            observed = control == nullptr ? "gone" : "shown";
            return control == nullptr;
        }
        case Condition::Kind::State: {
            std::string value;
            if (!FindTopLevelField(StateLine(), condition.subject, value)) {
                observed = "no state field " + condition.subject;
                return false;
            }
            observed = value;
            double actualNumber = 0.0;
            double expectedNumber = 0.0;
            // Numbers are compared as numbers when both sides parse, so 3 equals 3.0. Otherwise
            // only == and != have a meaning, and the ordering operators fail with a note in
            // `observed`.
            if (ParseNumber(value, actualNumber) && ParseNumber(condition.expected, expectedNumber)) {
                return Compare(actualNumber, condition.op, expectedNumber);
            }
            if (condition.op == "==") return value == condition.expected;
            if (condition.op == "!=") return value != condition.expected;
            observed += " (not a number)";
            return false;
        }
        case Condition::Kind::Tagged: {
            double expected = 0.0;
            ParseNumber(condition.expected, expected);
            bool any = false;
            observed = "none with tag " + condition.subject;
            // One matching object is enough, and the visit stops there. `observed` then shows that
            // object's coordinate, or the last one looked at if none matched. With no object of
            // that tag the condition is false, even for !=.
            world.VisitActive([&](engine::GameObject& object) {
                if (object.tag != condition.subject) return true;
                const engine::Vec2 position = object.Position();
                const double coordinate = condition.axis == 'x' ? position.x : position.y;
                observed = std::string(1, condition.axis) + " " + std::to_string(coordinate);
                any = Compare(coordinate, condition.op, expected);
                return !any;
            });
            return any;
        }
    }
    return false;
}

// With waitForIt false the loop is skipped, which makes expect a single test of the present
// moment.
void Console::Until(const std::vector<std::string>& words, bool waitForIt) {
    Condition condition;
    std::string error;
    if (!ParseCondition(words, 1, condition, error)) return Fail(error);
    // Frames may change the world on show (a replay starts or ends): it is asked for
    // afresh each time, and the time is the host's.
    const double start = host_.Seconds();
    std::string observed;
    int frames = 0;
    // Tested before any frame runs, so a condition that already holds answers with 0 frames and
    // leaves the game where it was.
    bool holds = Holds(condition, observed);
    while (waitForIt && !holds && host_.Seconds() - start + 1e-7 < condition.timeout && frames < kMaxFramesPerCommand) {
        if (!RunFrames(1)) break;
        ++frames;
        holds = Holds(condition, observed);
    }
    if (!holds) {
        const std::string what =
            waitForIt ? "timed out after " + std::to_string(host_.Seconds() - start) + " s; last seen: " + observed
                      : "does not hold; seen: " + observed;
        return Fail(what);
    }
    JsonWriter json;
    json.BeginObject()
        .Field(waitForIt ? "until" : "expect", true)
        .Field("after", host_.Seconds() - start)
        .Field("frames", frames)
        .Field("seen", observed)
        .EndObject();
    Reply(json);
}

// Queues one of the game's own keys directly, without going through the bindings as
// PressMachineKey does. The reply says the key was queued; it takes a later frame for the game to
// see it.
void Console::PressKey(const std::vector<std::string>& words) {
    const auto key = words.size() == 2 ? engine::KeyFromName(words[1]) : std::nullopt;
    if (!key) return Fail("usage: key X|Z|LeftAlt|LeftControl|Escape|Backspace|GamepadB");
    if (host_.ReplayShowing() && *key != engine::Key::Escape && *key != engine::Key::Backspace &&
        *key != engine::Key::GamepadB) {
        return Fail(kReplayShowing);
    }
    // The console's keys stand for a keyboard's.
    host_.input().NoteKeyboard();
    host_.input().QueueKeyDown(*key);
    JsonWriter json;
    json.BeginObject().Field("key", words[1]).EndObject();
    Reply(json);
}

void Console::PressMachineKey(const std::vector<std::string>& words) {
    const auto code = words.size() == 2 ? engine::KeyCode::FromConsoleName(words[1]) : std::nullopt;
    if (!code) return Fail("usage: press KEY (a letter, digit or sign, Space, Enter, Escape, Left, PadA, PadStart...)");
    engine::Input& input = host_.input();
    const std::optional<engine::Key> bound = input.bindings.KeyFor(*code);
    // A code with no binding compares unequal to both keys, so during a replay it is refused
    // unless it is the pad's B button, which is accepted whatever it is bound to.
    const bool stopsWatching =
        bound == engine::Key::Escape || bound == engine::Key::Backspace || *code == engine::KeyCode::kPadB;
    if (host_.ReplayShowing() && !stopsWatching) return Fail(kReplayShowing);
    // Pad buttons must not be noted as keyboard use.
    if (!engine::KeyCode::IsPad(*code)) input.NoteKeyboard();
    input.QueuePressed(*code);
    JsonWriter json;
    // Answers with the code's own console name rather than the word as typed.
    json.BeginObject().Field("press", engine::KeyCode::ConsoleName(*code)).EndObject();
    Reply(json);
}

void Console::Tap(const std::vector<std::string>& words, bool toggleOnly) {
    if (words.size() != 2) return Fail(toggleOnly ? "usage: toggle NAME" : "usage: tap NAME");
    if (host_.ReplayShowing()) return Fail(kReplayShowing);
    const std::string name = Unquoted(words[1]);
    engine::Selectable* control = FindControl(host_.world(), name);
    if (control == nullptr) return Fail("no button or toggle named " + name + " is shown");
    // Null for a plain button. The tap command accepts both kinds, while toggle insists on this
    // cast succeeding.
    auto* toggle = dynamic_cast<engine::Toggle*>(control);
    if (toggleOnly && toggle == nullptr) return Fail(name + " is not a toggle");
    // The checks run one by one so that each refusal names its cause.
    if (!control->interactable) return Fail(name + " is shown but not interactable");
    if (!control->enabled()) return Fail(name + " is shown but switched off for input");
    // A tap lands where a finger would: on whatever lies over the control's middle.
    if (const engine::GameObject* cover = engine::CoverOf(host_.world(), *control)) {
        return Fail(name + " is covered by " + cover->name + "; a finger would touch that instead");
    }
    host_.input().QueueTapOn(*control);
    JsonWriter json;
    json.BeginObject().Field(toggleOnly ? "toggle" : "tap", name);
    // The tap is only queued, so isOn() still gives the old state. The reply gives the state the
    // tap leads to: a toggle that is on now is reported as false.
    if (toggle != nullptr) json.Field("on", !toggle->isOn());
    json.EndObject();
    Reply(json);
}

// Walks the world three times because each JSON array has to be closed before the next one opens.
// The visitors always return true, so no object is skipped.
void Console::Ui() {
    engine::World& world = host_.world();
    JsonWriter json;
    json.BeginObject().Field("scene", world.activeSceneIndex());
    json.Key("buttons").BeginArray();
    world.VisitActive([&](engine::GameObject& object) {
        if (auto* button = object.Get<engine::Button>()) {
            const engine::Text* label = engine::LabelOf(object);
            json.BeginObject()
                .Field("name", object.name)
                .Field("label", label != nullptr ? label->text : std::string())
                .Field("interactable", button->interactable && button->enabled());
            // Written only when true; a button without this field has nothing over it.
            if (engine::CoverOf(world, *button) != nullptr) json.Field("covered", true);
            json.EndObject();
        }
        return true;
    });
    json.EndArray().Key("texts").BeginArray();
    world.VisitActive([&](engine::GameObject& object) {
        // Disabled texts are left out, whereas a disabled button is listed with "interactable"
        // false.
        if (auto* text = object.Get<engine::Text>(); text != nullptr && text->enabled()) {
            json.BeginObject().Field("name", object.name).Field("text", text->text).EndObject();
        }
        return true;
    });
    json.EndArray().Key("toggles").BeginArray();
    world.VisitActive([&](engine::GameObject& object) {
        if (auto* toggle = object.Get<engine::Toggle>()) {
            json.BeginObject().Field("name", object.name).Field("on", toggle->isOn());
            if (engine::CoverOf(world, *toggle) != nullptr) json.Field("covered", true);
            json.EndObject();
        }
        return true;
    });
    json.EndArray().EndObject();
    Reply(json);
}

void Console::State() { out_ << StateLine() << '\n' << std::flush; }

void Console::Stored(const std::vector<std::string>& words) {
    if (words.size() != 2) return Fail("usage: stored KEY");
    const std::string key = Unquoted(words[1]);
    const auto value = host_.store().Find(key);
    JsonWriter json;
    json.BeginObject().Field("key", key);
    if (value) {
        // Whether the value would be there after a restart: false while the disk
        // refuses it (the store keeps trying) or when the file is read-only.
        json.Field("value", *value).Field("saved", host_.store().Saved(key));
    } else {
        // A missing key is an answer, not a failure, so a script that stops on errors carries on.
        json.Field("missing", true);
    }
    json.EndObject();
    Reply(json);
}

void Console::Advert(const std::vector<std::string>& words) {
    // The replay's own network is installed while it shows, and answers only as recorded.
    if (host_.ReplayShowing()) return Fail(kReplayShowing);
    // The cast gives null both when no advert service is installed and when it is of another kind.
    auto* network = dynamic_cast<platform::LocalRewardedVideoService*>(platform::Services::Installed().adverts);
    if (network == nullptr) return Fail("this run has no stand-in advert network to answer");
    const std::string what = words.size() == 2 ? words[1] : std::string();
    // There are three outcomes: no value means the word is not one of the answers, false means
    // nothing was waiting for it, and true means it was delivered.
    const std::optional<bool> answered = network->Answer(what);
    if (!answered) return Fail("usage: ad fill|fail|reward|close");
    const bool done = *answered;
    if (!done) {
        return Fail(what == "fill" || what == "fail" ? "no advert request is waiting for its answer"
                    : what == "reward"               ? "no advert is on show counting down to its reward"
                                                     : "no advert is on show");
    }
    // The host is told only about answers that were delivered, as only those change play.
    host_.AdvertAnswered(what);
    JsonWriter json;
    json.BeginObject().Field("ad", what).EndObject();
    Reply(json);
}

void Console::Screenshot(const std::vector<std::string>& words) {
    if (words.size() != 2) return Fail("usage: screenshot FILE");
    std::string error;
    const std::string path = Unquoted(words[1]);
    // The reply is sent only once the host reports success; otherwise its own message becomes the
    // failure.
    if (!host_.SaveScreenshot(path, error)) return Fail(error);
    JsonWriter json;
    json.BeginObject().Field("screenshot", path).EndObject();
    Reply(json);
}

void Console::Day(const std::vector<std::string>& words) {
    if (words.size() != 2) return Fail("usage: day YYYY-MM-DD");
    std::string shown;
    std::string error;
    if (!host_.SetDay(Unquoted(words[1]), shown, error)) return Fail(error);
    JsonWriter json;
    // Replies with the day as the host set it, not as it was typed.
    json.BeginObject().Field("day", shown).EndObject();
    Reply(json);
}

void Console::Record(const std::vector<std::string>& words) {
    const bool start = words.size() == 3 && words[1] == "start";
    const bool stop = words.size() == 2 && words[1] == "stop";
    if (!start && !stop) return Fail("usage: record start FILE | record stop");
    std::string path = start ? Unquoted(words[2]) : std::string();
    std::string error;
    // The path goes in when starting and comes back out when stopping, so the reply names the file
    // in both cases.
    if (start ? !host_.StartRecording(path, error) : !host_.StopRecording(path, error)) return Fail(error);
    JsonWriter json;
    json.BeginObject().Field("record", words[1]).Field("file", path).Field("frame", host_.world().time().frameCount);
    json.EndObject();
    Reply(json);
}

}  // namespace console
