#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/routine.h"

namespace engine {
class UiText;
}

/// Paces the interstitial: counts the remote interval down in physics steps (so a paused game
/// stands still) and, when it runs out with an interstitial ready, raises the 3-2-1 overlay.
/// Also shows an app-open advert when the app returns from the background, except right after
/// one of our own full-screen adverts.
class AdCounterManager : public engine::Component {
  public:
    /// The countdown overlay, carrying AD_Counter.
    engine::Ref<engine::Object> ViewAdMenuWithCounter;
    /// Seconds left.
    float currentCounter = 0.0f;
    bool isTimerRunning = false;

    static AdCounterManager* Instance();

    /// A full interval from now, at the live record's timerValue.
    void ResetTimer();
    /// Raises the overlay when an interstitial can be shown.
    void ShowInterstitial();
    void OnAdStarted() { isTimerRunning = false; }

    /// The switches copied from the record when this service was created.
    bool timerAdSwitch() const { return _isTimerAd; }
    bool appOpenOnResumeSwitch() const { return _isAppOpenAdOnResume; }

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void onApplicationPause(bool paused) override;

  private:
    void raiseOverlay();

    bool _isTimerAd = false;
    bool _isAppOpenAdOnResume = false;
};

/// The overlay's countdown: "SHOWING AD : 3", 2, 1, 0.2 s of real time apart, then it closes
/// itself and asks for the interstitial.
class AD_Counter : public engine::Component {
  public:
    engine::Ref<engine::UiText> CounterText;

    void onEnable() override { StartCounter(); }

  private:
    void StartCounter();
    engine::Routine Counter();
    void setText(int n);
};

/// Shows the medium rectangle while its panel is enabled, when the remote switch allows it.
class MRECViewer : public engine::Component {
  public:
    void onEnable() override;
    void onDisable() override;
};
