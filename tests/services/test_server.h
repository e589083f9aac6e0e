/*
 * Runs a small HTTP server on a thread of its own and lets a test choose how it treats its
 * requests. Each route passes through respond, which applies the current mode. Handlers run on the
 * server's threads while the test thread changes settings, so the configuration, the events and
 * the release flag are guarded by the mutex, while the mode and the hanging count are atomic.
 */
#pragma once

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace services_test {

/// A loopback server that misbehaves on request: it answers, fails with 500, or hangs until
/// released. A port nobody listens on stands for a refusing host.
class HostileServer {
  public:
    enum class Mode { Answer, Fail500, Hang };

    HostileServer() {
        server.Get("/probe",
                   [this](const httplib::Request&, httplib::Response& res) { respond(res, 204, ""); });
        server.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
            std::string body;
            {
                std::lock_guard lock(mutex);
                // Copied so that the lock ends before respond is called. In Hang mode respond
                // locks the same mutex, and a second lock on one thread would block for good.
                body = config;
            }
            respond(res, 200, body);
        });
        server.Post("/events", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mutex);
                // Stored before the mode is applied, so events that are then failed or left
                // hanging are recorded too.
                events.push_back(req.body);
            }
            respond(res, 204, "");
        });
        // Bound on the calling thread, so base() knows the port before any request; the loop below
        // then waits until the server is really running.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::yield();
    }
    ~HostileServer() {
        // Hanging handlers must be let go first. Otherwise the server could not finish its work
        // and join would wait forever.
        release();
        server.stop();
        thread.join();
    }

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port); }
    /// A base URL on which nothing listens: connections are refused.
    static std::string refusingBase() {
        // Bind a port, then close it: nothing listens there afterwards.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed port asks the system for any free one; getsockname then reads back which it
        // was.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        ::close(fd);
        return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    }

    void setMode(Mode m) { mode = m; }
    void setConfig(std::string body) {
        std::lock_guard lock(mutex);
        config = std::move(body);
    }
    /// Lets every hanging request go (they then answer normally).
    void release() {
        {
            std::lock_guard lock(mutex);
            // Never set back, so a request that arrives in Hang mode after this no longer waits.
            released = true;
        }
        wake.notify_all();
    }
    int hanging() const { return hangingNow; }
    std::vector<std::string> eventBodies() {
        std::lock_guard lock(mutex);
        return events;
    }

  private:
    void respond(httplib::Response& res, int status, const std::string& body) {
        if (mode == Mode::Hang) {
            std::unique_lock lock(mutex);
            ++hangingNow;
            // Waiting gives up the mutex, so other requests can hang as well and release can set
            // the flag.
            wake.wait(lock, [this] { return released; });
            --hangingNow;
        }
        // The mode is read again after a wait: a request released after a switch to Fail500 gets a
        // 500, and one still in Hang mode gets its normal reply.
        if (mode == Mode::Fail500) {
            res.status = 500;
            return;
        }
        res.status = status;
        if (!body.empty()) res.set_content(body, "application/json");
    }

    httplib::Server server;
    std::thread thread;
    int port = -1;
    std::atomic<Mode> mode{Mode::Answer};
    std::mutex mutex;
    std::condition_variable wake;
    bool released = false;
    std::atomic<int> hangingNow{0};
    std::string config = "{}";
    std::vector<std::string> events;
};

}  // namespace services_test
