/*
 * Strips every trailing slash from a base, so "host//" becomes "host" and an empty base stays
 * empty.
 */
#include "platform/service_routes.h"

namespace platform {

ServiceRoutes ServiceRoutes::fromBase(std::string base) {
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return {std::move(base)};
}

}  // namespace platform
