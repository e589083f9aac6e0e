#pragma once

#include "engine/core/handle.h"
#include "engine/net/http_client.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/routine.h"

#include <string>

/// Polls the probe endpoint in game scenes, 3 s of real time after each probe ends, and shows its
/// no-internet panel while the game looks offline. It only shows the panel; it never pauses.
class ConnectivityChecker : public engine::Component {
  public:
    static constexpr double kPollInterval = 3.0;  ///< real seconds
    static constexpr double kProbeTimeout = 5.0;

    bool haveInternet = false;
    engine::Ref<engine::Object> InternetPanel;

    std::string TestUrl() const;
    int probeCount() const { return probes_; }

    void start() override;

  private:
    engine::Routine CheckConnectionSequence();

    engine::HttpRequest request_;
    int probes_ = 0;
};
