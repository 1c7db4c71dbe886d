#pragma once

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

extern char** environ;

namespace engine::testing {

// The test's own http and https servers on loopback (loopback_server.py), on ports the system
// chose, with a certificate made for this run in `folder`. Ends with the object; should the
// test die instead, the server sees its input close and ends by itself.
class LoopbackServer {
public:
    int httpPort = 0;
    int httpsPort = 0;
    int closedPort = 0;  // nothing listens here
    std::string certificate;
    std::string error;  // why it did not start; empty once it runs

    explicit LoopbackServer(const std::filesystem::path& folder) {
        int input[2];
        int output[2];
        if (::pipe(input) != 0 || ::pipe(output) != 0) {
            error = "no pipe";
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        posix_spawn_file_actions_addclose(&actions, input[1]);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        std::string folderText = folder.string();
        const char* argv[] = {PARKLINE_PYTHON, PARKLINE_NET_SERVER, folderText.c_str(), PARKLINE_OPENSSL, nullptr};
        int spawned = posix_spawn(&pid_, PARKLINE_PYTHON, &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        toServer_ = input[1];
        fromServer_ = output[0];
        if (spawned != 0) {
            pid_ = -1;
            error = "cannot start " PARKLINE_PYTHON;
            return;
        }
        readPorts();
    }

    ~LoopbackServer() {
        if (toServer_ >= 0) ::close(toServer_);
        if (fromServer_ >= 0) ::close(fromServer_);
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }

    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string http(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(httpPort) + path; }
    std::string https(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(httpsPort) + path;
    }

private:
    void readPorts() {
        // Making the key and starting Python take well under a second; twenty is a hung server.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::string line;
        while (line.find('\n') == std::string::npos) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd wait{fromServer_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&wait, 1, static_cast<int>(left.count())) <= 0) {
                error = "the server did not report its ports";
                return;
            }
            char buffer[512];
            ssize_t got = ::read(fromServer_, buffer, sizeof buffer);
            if (got <= 0) {
                error = "the server ended before reporting its ports";
                return;
            }
            line.append(buffer, static_cast<std::size_t>(got));
        }
        auto report = nlohmann::json::parse(line.substr(0, line.find('\n')), nullptr, false);
        if (!report.is_object()) {
            error = "unreadable report: " + line;
            return;
        }
        httpPort = report.value("http", 0);
        httpsPort = report.value("https", 0);
        closedPort = report.value("closed", 0);
        certificate = report.value("certificate", "");
    }

    pid_t pid_ = -1;
    int toServer_ = -1;
    int fromServer_ = -1;
};

}  // namespace engine::testing
