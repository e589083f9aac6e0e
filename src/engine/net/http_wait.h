#pragma once

#include "engine/net/http_client.h"
#include "engine/scene/routine.h"

namespace engine {

/// Lets a routine wait for a web request: `co_await response(request);` resumes in the first
/// frame after the request has finished or been cancelled. The handle must outlive the wait, so
/// keep it in a member or a local of the routine.
inline ConditionWait response(const HttpRequest& request) {
    return until([&request] { return request.done(); });
}

}  // namespace engine
