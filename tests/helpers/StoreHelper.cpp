// The saved progress, driven from the command line: the program the store tests
// start when they need the store in another process (one to kill, a second copy of
// the game, one running as another user or with a full disk). It runs the commands
// it is given in order and prints a line for each once it has returned, then every
// new log line as "log: TEXT":
//
//   as-nobody                   becomes "nobody" when started as root: "running as uid N"
//   open FILE                   SqliteStore::Open: "store sqlite" or "store none"
//   open-progress DIR           OpenProgressStore: "store sqlite" or "store memory"
//   write KEY VALUE             one write: "wrote KEY VALUE"
//   write-each KEY FIRST LAST   the values FIRST to LAST in turn, a "wrote" line each
//   find KEY                    "found KEY VALUE" or "found KEY nothing"
//   saved KEY                   "saved KEY yes" or "saved KEY no"
//   committed-within MS         WaitUntilCommitted: "committed yes" or "committed no"
//   file-size-limit BYTES|none  writes past BYTES fail as on a full disk: "file-size-limit BYTES"
//   close                       closes the store: "closed"
//   wait-for-go                 prints "waiting", then reads a line from standard input
//   hold                        prints "holding", then waits for standard input to end
//
// Exit code 0 once every command ran, 2 for a command it cannot run (said on
// standard error).

#include <grp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/ProgressStore.h"
#include "platform/store/SqliteStore.h"

namespace {

constexpr uid_t kNobody = 65534;

[[noreturn]] void Refuse(const std::string& why) {
    std::fprintf(stderr, "store helper: %s\n", why.c_str());
    std::exit(2);
}

class Commands final {
public:
    Commands(int count, char** words) : words_(words + 1, words + count) {}

    void RunAll() {
        while (next_ < words_.size()) {
            Run(Take());
            for (; logShown_ < log_.Lines().size(); ++logShown_) Say("log: " + log_.Lines()[logShown_]);
        }
    }

private:
    void Run(const std::string& command) {
        if (command == "as-nobody") {
            if (::geteuid() == 0 &&
                (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
                Refuse("could not become nobody");
            }
            // Changing user makes the process undumpable, which would keep the leak
            // checker of a sanitizer build from looking at it on the way out.
            ::prctl(PR_SET_DUMPABLE, 1);
            Say("running as uid " + std::to_string(::geteuid()));
        } else if (command == "open") {
            store_ = platform::SqliteStore::Open(Take());
            Say(store_ ? "store sqlite" : "store none");
        } else if (command == "open-progress") {
            store_ = platform::OpenProgressStore(Take());
            Say(dynamic_cast<platform::SqliteStore*>(store_.get()) != nullptr ? "store sqlite" : "store memory");
        } else if (command == "write") {
            const std::string key = Take();
            const int value = TakeNumber();
            Store().Write(key, value);
            Say("wrote " + key + " " + std::to_string(value));
        } else if (command == "write-each") {
            const std::string key = Take();
            const int first = TakeNumber();
            const int last = TakeNumber();
            for (int value = first; value <= last; ++value) {
                Store().Write(key, value);
                Say("wrote " + key + " " + std::to_string(value));
            }
        } else if (command == "find") {
            const std::string key = Take();
            const std::optional<int> found = Store().Find(key);
            Say("found " + key + " " + (found ? std::to_string(*found) : "nothing"));
        } else if (command == "saved") {
            const std::string key = Take();
            Say("saved " + key + (Store().Saved(key) ? " yes" : " no"));
        } else if (command == "committed-within") {
            auto* sqlite = dynamic_cast<platform::SqliteStore*>(&Store());
            if (sqlite == nullptr) Refuse("committed-within needs a store on a file");
            const bool committed = sqlite->WaitUntilCommitted(std::chrono::milliseconds(TakeNumber()));
            Say(committed ? "committed yes" : "committed no");
        } else if (command == "file-size-limit") {
            const std::string bytes = Take();
            // Past the limit a write fails instead of ending the program.
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{bytes == "none" ? RLIM_INFINITY : static_cast<rlim_t>(std::stoull(bytes)),
                               RLIM_INFINITY};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) Refuse("could not set the file size limit");
            Say("file-size-limit " + bytes);
        } else if (command == "close") {
            store_.reset();
            Say("closed");
        } else if (command == "wait-for-go") {
            Say("waiting");
            std::string line;
            std::getline(std::cin, line);
        } else if (command == "hold") {
            Say("holding");
            while (std::cin.get() != std::char_traits<char>::eof()) {
            }
        } else {
            Refuse("no such command: " + command);
        }
    }

    std::string Take() {
        if (next_ >= words_.size()) Refuse("a command lacks its arguments");
        return words_[next_++];
    }
    int TakeNumber() {
        const std::string word = Take();
        try {
            return std::stoi(word);
        } catch (const std::exception&) {
            Refuse("not a number: " + word);
        }
    }
    platform::KeyValueStore& Store() {
        if (!store_) Refuse("no store is open");
        return *store_;
    }
    static void Say(const std::string& line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }

    std::vector<std::string> words_;
    std::size_t next_ = 0;
    platform::Log::Capture log_;
    std::size_t logShown_ = 0;
    std::unique_ptr<platform::KeyValueStore> store_;
};

}  // namespace

int main(int count, char** words) {
    Commands commands(count, words);
    commands.RunAll();
    return 0;
}
