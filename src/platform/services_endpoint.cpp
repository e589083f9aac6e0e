/*
 * Runs a small HTTP server on a loopback port, in a thread that the constructor starts and the
 * destructor joins. Routes are registered first, then the port is bound, then the thread begins to
 * listen, so the port is known before any request is served. The configuration file is read anew
 * for each request, while events are checked and appended to a file under a mutex. If the bind
 * fails, no thread is started.
 */
#include "platform/services_endpoint.h"

#include "engine/core/log.h"
#include "platform/bounded_json.h"

#include <httplib.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace platform {
namespace {

constexpr std::size_t kMaxEventBody = 4096;  // bytes: one event with a few parameters
constexpr std::size_t kMaxEventName = 64;

// Accepts 1 to 64 lower-case ASCII letters, digits and underscores: "race_start2" passes, "Race"
// and "race-start" do not. The explicit ranges keep the answer independent of the locale.
bool validEventName(const std::string& name) {
    if (name.empty() || name.size() > kMaxEventName) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

}  // namespace

struct ServicesEndpoint::Impl {
    Options options;
    httplib::Server server;
    std::thread thread;
    std::mutex eventsMutex;
    int port = -1;
    // Written by the server thread and read by the constructor, hence atomic. It ends the
    // constructor's wait if listening returns before the server is ever seen running.
    std::atomic<bool> finished{false};

    void routes() {
        server.set_payload_max_length(kMaxEventBody);
        // One request a connection and a short read time-out, so stopping never waits on an
        // idle connection the game keeps open.
        server.set_keep_alive_max_count(1);
        server.set_read_timeout(1, 0);
        server.Get("/probe", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
        // HEAD is answered by the GET handler without a body.
        server.Get("/config", [this](const httplib::Request&, httplib::Response& res) { serveConfig(res); });
        server.Post("/events",
                    [this](const httplib::Request& req, httplib::Response& res) { appendEvent(req, res); });
    }

    // The file is opened per request, so an edit shows in the next fetch without a restart. Its
    // text is sent as it stands; parsing is left to the client.
    void serveConfig(httplib::Response& res) {
        std::ifstream in(options.remoteConfigFile, std::ios::binary);
        if (!in) {
            res.status = 404;
            return;
        }
        std::ostringstream text;
        text << in.rdbuf();
        res.set_content(text.str(), "application/json");
    }

    void appendEvent(const httplib::Request& req, httplib::Response& res) {
        std::string error;
        auto body = parseBoundedJson(req.body, {.maxBytes = kMaxEventBody, .maxDepth = 4}, error);
        // Each test guards the next: looking up a missing name with [] would insert a null, and
        // get<std::string> throws on a value that is not a string.
        if (!body || !body->is_object() || !body->contains("name") || !(*body)["name"].is_string() ||
            !validEventName((*body)["name"].get<std::string>())) {
            res.status = 400;
            return;
        }
        // The line is rebuilt from the two known members, so anything else in the request is not
        // stored. Parameters that are missing or not an object are left out, and the event is
        // still kept.
        nlohmann::json line = {{"name", (*body)["name"]}};
        if (auto p = body->find("parameters"); p != body->end() && p->is_object()) line["parameters"] = *p;
        // dump escapes line breaks inside strings, so an event stays on one line of the file.
        const std::string text = line.dump() + "\n";

        // The size check, rename and append must be one step: two requests that both saw a full
        // file could both rename, and the second would replace the older events with a nearly
        // empty file.
        std::lock_guard lock(eventsMutex);
        std::error_code ec;
        const auto size = std::filesystem::file_size(options.eventsFile, ec);
        // A missing file sets ec and skips the rename. With the default limit of 262144, a file of
        // 262100 bytes and a line of 60 would reach 262160, so the file is moved first; landing
        // exactly on the limit is allowed. The rename replaces an earlier ".1".
        if (!ec && size + text.size() > options.maxEventBytes) {
            std::filesystem::path older = options.eventsFile;
            older += ".1";
            std::filesystem::rename(options.eventsFile, older, ec);
        }
        std::ofstream out(options.eventsFile, std::ios::app | std::ios::binary);
        out << text;
        res.status = out ? 204 : 500;
    }
};

ServicesEndpoint::ServicesEndpoint(Options options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    impl_->routes();
    impl_->port = impl_->server.bind_to_any_port("127.0.0.1");
    if (impl_->port <= 0) {
        engine::logError("Services endpoint could not bind a loopback port");
        return;
    }
    // The thread borrows a bare pointer to Impl, which stays valid because the destructor joins
    // before impl_ is released.
    impl_->thread = std::thread([impl = impl_.get()] {
        impl->server.listen_after_bind();
        impl->finished = true;
    });
    // stop() only reaches a server that is already running, so wait for it to begin.
    while (!impl_->server.is_running() && !impl_->finished)
        std::this_thread::yield();
    engine::logInfo("Services endpoint at {}", routes().base);
}

ServicesEndpoint::~ServicesEndpoint() {
    // Not joinable after a failed bind. Otherwise the join is required, since destroying a
    // joinable std::thread terminates the program.
    if (impl_->thread.joinable()) {
        impl_->server.stop();
        impl_->thread.join();
    }
}

bool ServicesEndpoint::started() const {
    return impl_->port > 0;
}

int ServicesEndpoint::port() const {
    return impl_->port;
}

// Gives a usable address only when started() is true, so test that first.
ServiceRoutes ServicesEndpoint::routes() const {
    return ServiceRoutes::fromBase("http://127.0.0.1:" + std::to_string(impl_->port));
}

}  // namespace platform
