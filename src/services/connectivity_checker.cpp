#include "services/connectivity_checker.h"

#include "engine/net/http_wait.h"
#include "engine/scene/world.h"
#include "platform/service_routes.h"
#include "services/analytics_manager.h"

std::string ConnectivityChecker::TestUrl() const {
    const auto* routes = world().service<platform::ServiceRoutes>();
    return routes ? routes->probe() : std::string();
}

void ConnectivityChecker::start() {
    AnalyticsManager* analytics = AnalyticsManager::Instance();
    if (analytics && analytics->_gameData.isInternetPanel) startRoutine(CheckConnectionSequence());
}

engine::Routine ConnectivityChecker::CheckConnectionSequence() {
    for (;;) {
        co_await engine::realSeconds(kPollInterval);
        auto* http = world().service<engine::HttpClient>();
        if (!http) continue;
        ++probes_;
        // The probe needs the status alone: a body ends it at its first byte, kept nowhere.
        request_ = http->send({.method = engine::HttpMethod::Get,
                               .url = TestUrl(),
                               .timeoutSeconds = kProbeTimeout,
                               .maxBodyBytes = 0});
        auto wait = engine::response(request_);
        co_await wait;
        // A time-out is a failed connection too; only a reply that could not be read counts as online.
        const auto kind = request_.result().kind;
        haveInternet =
            !(request_.result().isConnectionOrProtocolError() || kind == engine::HttpResultKind::TimedOut);
        if (engine::Object* panel = InternetPanel.get()) panel->setActive(!haveInternet);
        request_ = {};
    }
}
