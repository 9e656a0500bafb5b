/*
 * Gives HTTP client tests a real socket to talk to, on a port the kernel picks, so servers in
 * different tests don't collide. The constructor binds and listens before it starts the thread, so
 * a client may connect as soon as the object exists. The thread takes connections one at a time
 * and looks each request's path up in a map that doesn't change after construction. Destruction
 * raises a flag, joins the thread and only then closes the sockets it was using.
 */
#pragma once

// A tiny HTTP server on 127.0.0.1 for tests: each path answers with a fixed status
// and body; a path marked silent takes the connection and never answers. It runs on
// its own thread from construction to destruction.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LocalHttpServer final {
public:
    struct Answer {
        int status = 200;
        std::string body;
        bool silent = false;
    };

    explicit LocalHttpServer(std::map<std::string, Answer> answers) : answers_(std::move(answers)) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel choose a free port; getsockname then writes the chosen one back
        // into address for port_.
        address.sin_port = 0;
        socklen_t length = sizeof(address);
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            listen(listener_, 8) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("the test's HTTP server could not listen on 127.0.0.1");
        }
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LocalHttpServer() {
        // The flag must be set before the join, or Serve would not leave its loop. After the join
        // no other thread touches held_, so it is walked without a lock.
        stopping_.store(true);
        thread_.join();
        for (const int held : held_) close(held);
        close(listener_);
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    std::string Address(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // An address on this machine where nothing listens: connections are refused.
    static std::string RefusingAddress() {
        const int probe = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
        close(probe);
        return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
    }

private:
    void Serve() {
        while (!stopping_.load()) {
            pollfd waiting{listener_, POLLIN, 0};
            // The 20 ms limit makes the loop look at stopping_ again even when no client comes.
            if (poll(&waiting, 1, 20) <= 0) continue;
            const int connection = accept(listener_, nullptr, nullptr);
            if (connection < 0) continue;
            Reply(connection);
        }
    }

    void Reply(int connection) {
        std::string request;
        char buffer[1024];
        // Reads up to the blank line that ends the headers, which may take several reads. A second
        // without data, a close or an error ends the wait, and whatever came so far is used.
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd readable{connection, POLLIN, 0};
            if (poll(&readable, 1, 1000) <= 0) break;
            const ssize_t got = read(connection, buffer, sizeof(buffer));
            if (got <= 0) break;
            request.append(buffer, static_cast<std::size_t>(got));
        }
        const auto start = request.find(' ');
        // For "GET /a HTTP/1.1" start is 3 and end is 6, so the path is the 2 characters from
        // index 4, "/a". With no space at all the path is empty.
        const auto end = request.find(' ', start + 1);
        const std::string path = start == std::string::npos ? "" : request.substr(start + 1, end - start - 1);
        const auto found = answers_.find(path);
        const Answer answer = found != answers_.end() ? found->second : Answer{404, "no such page", false};
        if (answer.silent) {
            // Kept open until destruction: closing it here would show the client an end of stream
            // instead of silence.
            held_.push_back(connection);
            return;
        }
        const std::string reply =
            "HTTP/1.1 " + std::to_string(answer.status) + " Answer\r\nContent-Type: text/plain\r\n" +
            "Content-Length: " + std::to_string(answer.body.size()) + "\r\nConnection: close\r\n\r\n" + answer.body;
        std::size_t sent = 0;
        while (sent < reply.size()) {
            const ssize_t wrote = write(connection, reply.data() + sent, reply.size() - sent);
            if (wrote <= 0) break;
            sent += static_cast<std::size_t>(wrote);
        }
        close(connection);
    }

    std::map<std::string, Answer> answers_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::vector<int> held_;
    std::thread thread_;
};

}  // namespace testsupport
