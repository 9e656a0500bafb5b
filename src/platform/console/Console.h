#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/JsonWriter.h"

namespace engine {
class Input;
class World;
}  // namespace engine
namespace platform {
class KeyValueStore;
}

namespace console {

// What the console drives: the running game.
class ConsoleHost {
public:
    virtual ~ConsoleHost() = default;
    virtual engine::World& world() = 0;
    // One whole frame: events, the world's step, drawing. False once the window closed.
    virtual bool RunFrame() = 0;
    virtual bool SaveScreenshot(const std::string& path, std::string& error) = 0;
    // The game's shared state as the fields of one JSON object (already opened).
    virtual void WriteState(JsonWriter& json) = 0;
    virtual platform::KeyValueStore& store() = 0;
    // Scripted recordings: `record start FILE` marks the frame a viewer is shown from,
    // `record stop` writes the session up to now to that file (and says which).
    virtual bool StartRecording(const std::string& path, std::string& error) = 0;
    virtual bool StopRecording(std::string& path, std::string& error) = 0;
    // The console answered the stand-in advert network (`ad NAME`), which changes play.
    virtual void AdvertAnswered(const std::string& answer) = 0;
    // `day YYYY-MM-DD`: from the next frame the game is handed this day, for tests of
    // the voyage of the day (midnight during a run, say); `shown` is the day as set.
    virtual bool SetDay(const std::string& day, std::string& shown, std::string& error) = 0;
    // Whether a replay is showing: it plays only what was recorded, so the console's
    // taps, toggles, keys other than Escape and advert answers are refused meanwhile.
    virtual bool ReplayShowing() const { return false; }
    // Where the console's keys go: the world's own input, or while a replay is showing,
    // its viewer's (where Escape stops watching).
    virtual engine::Input& input();
    // Real time, in seconds, as `wait` and `until` count it: it goes on while a replay
    // is showing, whichever world is on show.
    virtual double Seconds();
};

// The automation console: one command per line, one JSON line per reply. Scripts and
// end-to-end tests drive the real game through it, the way a player would: keys go
// down in the next frame, taps reach only buttons a finger could press. The commands
// and conditions are listed in CommandsHelp() (`--help` and the manual page show it).
class Console final {
public:
    // A script stops at its first failed command (the rest may depend on it); an
    // interactive console reports the failure and goes on.
    enum class OnFailure { StopTheScript, GoOn };

    Console(ConsoleHost& host, std::ostream& out, OnFailure onFailure = OnFailure::GoOn);

    // Runs one line. Returns false when the session is over (quit, window closed).
    bool Execute(std::string_view line);
    // Runs every line of the stream until it ends or a command ends the session.
    void Run(std::istream& in);

    bool anyFailed() const { return failures_ > 0; }
    // "line N (COMMAND): MESSAGE" of the first failure, or empty.
    const std::string& firstFailure() const { return firstFailure_; }

private:
    struct Condition;

    void Reply(const JsonWriter& json);
    void Fail(std::string_view message);
    bool RunFrames(int count);
    bool ParseCondition(const std::vector<std::string>& words, std::size_t from, Condition& condition,
                        std::string& error);
    bool Holds(const Condition& condition, std::string& observed);
    std::string StateLine();

    void Frames(const std::vector<std::string>& words);
    void Wait(const std::vector<std::string>& words);
    void Until(const std::vector<std::string>& words, bool waitForIt);
    // `press KEY`: a key of the keyboard or a gamepad's button, as the machine would
    // send it, through the player's bindings (and into a key being chosen).
    void PressMachineKey(const std::vector<std::string>& words);
    void PressKey(const std::vector<std::string>& words);
    void Tap(const std::vector<std::string>& words, bool toggleOnly);
    void Ui();
    void State();
    void Stored(const std::vector<std::string>& words);
    void Screenshot(const std::vector<std::string>& words);
    void Record(const std::vector<std::string>& words);
    void Advert(const std::vector<std::string>& words);
    void Day(const std::vector<std::string>& words);

    ConsoleHost& host_;
    std::ostream& out_;
    int line_ = 0;
    std::string command_;
    OnFailure onFailure_;
    int failures_ = 0;
    std::string firstFailure_;
    bool over_ = false;
};

// Splits a command line into words; "double quotes" keep spaces, # starts a comment.
std::vector<std::string> SplitCommand(std::string_view line);

}  // namespace console
