/*
 * Plays an advert network inside the game: it draws its own adverts, consent form and inspector on
 * one overlay and answers calls through the main-thread queue. The network owns a shared State;
 * adverts, banner views and queued tasks hold it weakly, so a failed lock means the network is
 * gone. A load decides its result when called and delivers it after loadSeconds; showing an advert
 * suspends the world until it is closed. The ticker added in the constructor drives the reward
 * countdown and refreshes the inspector. The fail settings and consent errors let a caller
 * rehearse failures.
 */
#include "platform/house_ad_network.h"

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_theme.h"
#include "platform/house_ad_views.h"
#include "platform/ui_build.h"

#include <fmt/format.h>

namespace platform {

using engine::Colour;
using engine::Object;
using engine::Ref;
using engine::vec2;

const char* toString(AdFormat format) {
    switch (format) {
        case AdFormat::AppOpen:
            return "App open";
        case AdFormat::Banner:
            return "Banner";
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::MediumRectangle:
            return "Medium rectangle";
        case AdFormat::Rewarded:
            return "Rewarded";
        case AdFormat::RewardedInterstitial:
            return "Rewarded interstitial";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new format is not named here.
    return "?";
}

const char* toString(AdapterState state) {
    return state == AdapterState::Ready ? "Ready" : "NotReady";
}

const char* toString(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown:
            return "Unknown";
        case ConsentStatus::NotRequired:
            return "NotRequired";
        case ConsentStatus::Required:
            return "Required";
        case ConsentStatus::Obtained:
            return "Obtained";
    }
    return "?";
}

std::vector<HouseCreative> defaultHouseCreatives() {
    // The six cars, each on one of the game's tracks whose palette it suits.
    return {
        {"Hatchback", "Greenvale Club Circuit", Colour::hex(0xE8452C), Colour::hex(0x9CCBF0),
         Colour::hex(0x4F9A46), 0.52f, 0.62f},
        {"Coupe", "Saltcliff Point", Colour::hex(0x2F6FE0), Colour::hex(0xBFD9EC), Colour::hex(0xD9C48F),
         0.58f, 0.5f},
        {"Muscle Car", "Redrock Canyon", Colour::hex(0xF2B11B), Colour::hex(0xF4B37A), Colour::hex(0xB5653A),
         0.66f, 0.45f},
        {"Rally Car", "Dustback Hills", Colour::hex(0xFFFFFF), Colour::hex(0xF0A060), Colour::hex(0x8A6A3A),
         0.56f, 0.58f},
        {"GT", "Stormport Docks", Colour::hex(0x1FB58F), Colour::hex(0x56616F), Colour::hex(0x2E3540), 0.66f,
         0.42f},
        {"Hypercar", "Sunmere Lakeside", Colour::hex(0xB02CE8), Colour::hex(0xF08A5A), Colour::hex(0x3F6F58),
         0.7f, 0.34f},
    };
}

namespace {

// The enumerators run from 0 to 5 without gaps, so the value indexes the arrays of kAdFormatCount
// entries in State. A new format needs the count raised with it.
int formatIndex(AdFormat f) {
    return static_cast<int>(f);
}

bool rewardedKind(AdFormat f) {
    return f == AdFormat::Rewarded || f == AdFormat::RewardedInterstitial;
}

}  // namespace

// ---- Shared state --------------------------------------------------------------------------

class HouseFullScreenAd;
class HouseBannerView;

// Everything the network, its adverts and its views share. The raw pointers are set in the
// network's constructor and are read through a locked State, so the network, world and queue must
// outlive such use.
struct HouseAdNetwork::State {
    HouseAdNetwork* network = nullptr;
    engine::World* world = nullptr;
    MainThreadQueue* queue = nullptr;
    Ref<Object> root;
    // How many of the next loads of each format are to fail; full-screen and banner loads both
    // count it down.
    std::array<int, kAdFormatCount> failingLoads{};
    std::array<bool, kAdFormatCount> emptyLoad{};
    std::array<std::string, kAdFormatCount> loadMessage{};
    std::array<std::optional<std::string>, kAdFormatCount> openFailure{};
    int nextCreative = 0;
    std::vector<HouseAdNetwork::RequestRecord> requests;

    // Consent.
    ConsentStatus consentStatus = ConsentStatus::Unknown;
    // What canRequestAds returns: false until an update finds that no form is needed or the player
    // accepts.
    bool personalisedAllowed = false;
    Ref<Object> consentForm;
    std::function<void(std::optional<AdError>)> consentDone;

    // Adverts.
    std::vector<std::weak_ptr<HouseFullScreenAd>> loaded;
    // Weak, so that listing a view for the inspector does not keep it alive; entries whose view is
    // gone are skipped there.
    std::vector<std::weak_ptr<HouseBannerView>> banners;
    std::shared_ptr<HouseFullScreenAd> shown;  // held while on screen
    Ref<Object> inspector;

    // Creates the overlay on first use and returns the same object while the reference still
    // resolves; if the object has gone, the next call builds a new one.
    Object& overlay() {
        if (Object* r = root.get()) return *r;
        Object& o = world->persistentScene().createObject("House Adverts");
        o.addComponent<engine::UiRect>();
        o.addComponent<engine::Canvas>().sortOrder = network->sortOrder;
        root = o;
        return o;
    }
    // Hands out the creatives in rotation: with six in the list, calls 0 to 5 take each once and
    // call 6 starts again at index 0. The list must not be empty, since its size is the divisor.
    const HouseCreative& takeCreative() {
        const auto& list = network->creatives;
        return list[static_cast<std::size_t>(nextCreative++) % list.size()];
    }
};

// ---- Full-screen adverts -------------------------------------------------------------------

class HouseFullScreenAd final : public FullScreenAd, public std::enable_shared_from_this<HouseFullScreenAd> {
  public:
    HouseFullScreenAd(std::weak_ptr<HouseAdNetwork::State> state, AdFormat format, HouseCreative creative,
                      std::string unitId)
        : state_(std::move(state)),
          format_(format),
          creative_(std::move(creative)),
          unitId_(std::move(unitId)) {}

    AdFormat format() const override { return format_; }
    // An advert is good for one showing: used_ is set when it goes on screen and is not cleared
    // again. It also becomes unshowable once the network is gone.
    bool canShow() const override { return !destroyed_ && !used_ && !state_.expired(); }
    std::string responseInfo() const override {
        // Doubled braces print as single ones, giving for example {house advert: Coupe at
        // Saltcliff Point, unit X}.
        return fmt::format("{{house advert: {} at {}, unit {}}}", creative_.car, creative_.track, unitId_);
    }
    // Clearing the handlers also releases whatever they captured. Tasks already queued still run,
    // which is why they test destroyed_ before raising an event.
    void destroy() override {
        destroyed_ = true;
        onPaid = {};
        onImpression = {};
        onClosed = {};
        onFailedToOpen = {};
    }

    void show(std::function<void(const AdReward&)> onReward) override {
        auto state = state_.lock();
        if (!state) return;
        // The queued tasks and the close button hold this pointer, so the advert survives until
        // they are done even if the caller lets go of it. It requires that the advert was created
        // as a shared_ptr.
        auto self = shared_from_this();
        // A reference, not a copy, so that the reset below clears the armed failure in State and
        // it spoils one opening only.
        auto& failure = state->openFailure[formatIndex(format_)];
        if (!canShow() || failure || state->shown) {
            // An armed failure takes precedence over a showing advert, and that over a used one.
            // The text is copied here because the reset that follows would destroy the original.
            std::string message = failure        ? *failure
                                  : state->shown ? "Another advert is showing."
                                                 : "Advert already used.";
            failure.reset();
            // Posted rather than called, because events must not be raised from inside a call of
            // the game. An opening refused this way leaves used_ as it was, so after an armed
            // failure the same advert can be shown again.
            state->queue->post([self, message] {
                if (self->onFailedToOpen && !self->destroyed_) self->onFailedToOpen({message});
            });
            return;
        }
        used_ = true;
        onReward_ = std::move(onReward);
        // From here State keeps the advert alive, the ticker counts its reward, and other adverts
        // are refused until close clears the field.
        state->shown = self;
        view_ = buildFullScreenAdView(state->overlay(), format_, creative_, [self] { self->close(); });
        // Covering the screen sends the game to the background, as a phone's system would: the
        // pause notification, then the game stands still under the advert.
        state->world->setSuspended(true);
        // The impression comes before the paid event, which reports an amount of 0.
        state->queue->post([self] {
            if (self->destroyed_) return;
            if (self->onImpression) self->onImpression();
            if (self->onPaid) self->onPaid({0, "USD"});
        });
    }

    /// Counts the reward down while on screen.
    void tick(double realSeconds, double rewardSeconds) {
        // Ends the countdown for formats without a reward and after the grant, so onReward_ is
        // called at most once.
        if (!rewardedKind(format_) || granted_) return;
        watched_ += realSeconds;
        // With rewardSeconds at 5 and 1.2 seconds watched, 3.8 remain and the text rounds up to
        // "Reward in 4". It thus never shows 0; at exactly 0 left the reward is granted.
        const double left = rewardSeconds - watched_;
        if (left > 0.0) {
            setRewardText(view_, fmt::format("Reward in {}", static_cast<int>(std::ceil(left))));
            return;
        }
        granted_ = true;
        setRewardText(view_, "Reward granted");
        if (onReward_) onReward_({1.0, "Reward"});
    }

    /// In the order a phone delivers it: the game comes back and hears the resume, and the
    /// advert's closed event follows on the next frame.
    void close() {
        auto state = state_.lock();
        // Only the advert on screen can close, so a second tap or a late call does nothing and the
        // world is not resumed twice.
        if (!state || state->shown.get() != this) return;
        // Destroying the view and clearing State's pointer may drop the other references to this
        // advert; the local one keeps the object valid to the end of the method.
        auto self = shared_from_this();
        if (Object* v = view_.get()) v->scene().destroy(*v);
        state->shown.reset();
        state->world->setSuspended(false);
        postNextFrame(*state, [self] {
            if (self->onClosed && !self->destroyed_) self->onClosed();
        });
    }

    bool granted() const { return granted_; }
    std::string stateText() const { return destroyed_ ? "destroyed" : used_ ? "shown" : "loaded"; }

  private:
    /// The queue runs in the frame's input stage, where a tap on the close button also lands: a
    /// task posted from there would run in this same frame, so it waits for the next one.
    static void postNextFrame(HouseAdNetwork::State& state, std::function<void()> task) {
        const long frame = state.world->time().frameCount;
        engine::World* world = state.world;
        MainThreadQueue* queue = state.queue;
        // Posted in frame 100, a task that comes up again in frame 100 is put back, while one that
        // comes up in frame 101 runs at once. The lambda is mutable so that the task can be moved
        // on instead of copied.
        state.queue->post([world, queue, frame, task = std::move(task)]() mutable {
            if (world->time().frameCount == frame)
                queue->post(std::move(task));  // runs in the next step, that is the next frame
            else
                task();
        });
    }

    std::weak_ptr<HouseAdNetwork::State> state_;
    AdFormat format_;
    HouseCreative creative_;
    std::string unitId_;
    std::function<void(const AdReward&)> onReward_;
    Ref<Object> view_;
    double watched_ = 0.0;
    bool destroyed_ = false;
    bool used_ = false;
    bool granted_ = false;
};

// ---- Banner views --------------------------------------------------------------------------

class HouseBannerView final : public BannerView {
  public:
    HouseBannerView(std::weak_ptr<HouseAdNetwork::State> state, AdFormat format, std::string unitId,
                    AdSize size, AdPosition position)
        : state_(std::move(state)),
          format_(format),
          unitId_(std::move(unitId)),
          size_(size),
          position_(position) {
        if (auto s = state_.lock()) {
            view_ = buildBannerFrame(s->overlay(), format_, size_, position_);
            // The frame is built at once but stays hidden until show is called, whether or not a
            // load has finished by then.
            view_->setActive(false);
        }
    }
    ~HouseBannerView() override { destroy(); }

    void load(const AdRequest& request) override {
        auto state = state_.lock();
        if (!state || destroyed_) return;
        state->requests.push_back({format_, unitId_, request});
        const int i = formatIndex(format_);
        // Decided when the load is requested, not when it completes, so the failures fall on loads
        // in the order they were asked for.
        const bool fail = state->failingLoads[i] > 0;
        if (fail) --state->failingLoads[i];
        // Taken even for a load that will fail, so the rotation moves on; a failed full-screen
        // load takes none.
        HouseCreative creative = state->takeCreative();
        std::weak_ptr<HouseAdNetwork::State> weak = state_;
        // The task holds a plain this and does not keep the view alive. It watches alive_ through
        // a weak pointer and touches no member once that has expired.
        state->queue->post(
            [this, weak, fail, creative, alive = std::weak_ptr<bool>(alive_)] {
                // A view's failed loads are not reported: it stays as it was.
                if (alive.expired() || destroyed_ || fail) return;
                creative_ = creative;
                loaded_ = true;
                // Each successful load may earn one paid event again, even if the view was already
                // paid for an earlier creative.
                paidSinceLoad_ = false;
                if (Object* v = view_.get()) fillBanner(*v, format_, creative_);
                if (onLoaded) onLoaded();
                // Covers a view that was already showing when the load finished. If the onLoaded
                // handler has just called show, the event is already queued and paidSinceLoad_
                // stops a second one.
                reportPaidIfSeen();
            },
            state->network->loadSeconds);
    }
    // May come before the load is done: the frame appears, no paid event is raised yet, and the
    // load's completion reports it.
    void show() override {
        if (destroyed_) return;
        if (Object* v = view_.get()) v->setActive(true);
        reportPaidIfSeen();
    }
    void hide() override {
        if (Object* v = view_.get()) v->setActive(false);
    }
    // Tells whether the view itself is switched on, loaded or not; false once its object is gone.
    bool visible() const override {
        Object* v = view_.get();
        return v && v->activeSelf();
    }
    // Also called by the destructor, so the flag makes a second call harmless. The scene object
    // may have gone earlier, hence the test of the reference.
    void destroy() override {
        if (destroyed_) return;
        destroyed_ = true;
        if (Object* v = view_.get()) v->scene().destroy(*v);
    }
    std::string responseInfo() const override {
        return loaded_ ? fmt::format("{{house advert: {} at {}, unit {}}}", creative_.car, creative_.track,
                                     unitId_)
                       : "";
    }
    std::string stateText() const {
        if (destroyed_) return "destroyed";
        if (!loaded_) return "loading";
        return visible() ? "loaded, showing" : "loaded, hidden";
    }
    AdFormat format() const { return format_; }

  private:
    /// One paid event for each load that has been on screen.
    void reportPaidIfSeen() {
        if (!loaded_ || paidSinceLoad_ || !visible()) return;
        // Set before the event is queued, so a hide and show before the queue runs cannot add
        // another.
        paidSinceLoad_ = true;
        auto state = state_.lock();
        if (!state) return;
        state->queue->post([this, alive = std::weak_ptr<bool>(alive_)] {
            if (!alive.expired() && !destroyed_ && onPaid) onPaid({0, "USD"});
        });
    }

    std::weak_ptr<HouseAdNetwork::State> state_;
    AdFormat format_;
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    HouseCreative creative_;
    Ref<Object> view_;
    // Its only strong owner is the view, so it expires with the view and tells queued tasks that
    // this is no longer valid.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool loaded_ = false;
    bool paidSinceLoad_ = false;
    bool destroyed_ = false;
};

// ---- Network -------------------------------------------------------------------------------

HouseAdNetwork::HouseAdNetwork(engine::World& world, MainThreadQueue& queue)
    : state_(std::make_shared<State>()) {
    state_->network = this;
    state_->world = &world;
    state_->queue = &queue;
    std::weak_ptr<State> weak = state_;
    // The weak capture keeps the ticker from holding State alive; after the network is destroyed,
    // each tick returns at once.
    queue.addTicker([weak](double dt) {
        auto s = weak.lock();
        if (!s) return;
        if (s->shown) s->shown->tick(dt, s->network->rewardSeconds);
        if (Object* panel = s->inspector.get()) {
            std::string text;
            // Each later check overrides the earlier one: requested, then the full-screen adverts,
            // then the banners, then the one on screen. Among several live adverts of a format the
            // last created wins, so a used one followed by a fresh one reads "loaded".
            for (int i = 0; i < kAdFormatCount; ++i) {
                const auto f = static_cast<AdFormat>(i);
                std::string line = "not requested";
                if (s->network->requestCount(f) > 0) line = "requested, nothing loaded";
                for (auto& w : s->loaded)
                    if (auto ad = w.lock(); ad && ad->format() == f) line = ad->stateText();
                for (auto& w : s->banners)
                    if (auto view = w.lock(); view && view->format() == f) line = view->stateText();
                if (s->shown && s->shown->format() == f) line = "on screen";
                // Ready formats in green, empty ones dim, the one on screen in the accent.
                const char* colour = line == "on screen"            ? "#FF8C1A"
                                     : line.rfind("loaded", 0) == 0 ? "#7FD88F"
                                     : line == "shown"              ? "#F2F3F7"
                                                                    : "#8D94A0";
                text += fmt::format("{}\t<color={}>{}</color>\n", toString(f), colour, line);
            }
            setInspectorText(*panel, text);
        }
    });
}

HouseAdNetwork::~HouseAdNetwork() {
    // The overlay was put in the persistent scene, so it is removed here by hand. If nothing was
    // ever drawn there is no root and nothing to do.
    if (Object* r = state_->root.get()) r->scene().destroy(*r);
}

// Arms the next loads of a format: with a count of 2, two loads fail and the third succeeds. The
// count replaces what was left of an earlier one, and 0 disarms it. With empty set, a full-screen
// load completes with neither advert nor error, and the message is not used.
void HouseAdNetwork::failLoads(AdFormat format, int count, std::string message, bool empty) {
    const int i = formatIndex(format);
    state_->failingLoads[i] = count;
    state_->loadMessage[i] = std::move(message);
    state_->emptyLoad[i] = empty;
}

// Stays armed until an advert of this format is next asked to show; a second call before that
// replaces the message.
void HouseAdNetwork::failNextOpen(AdFormat format, std::string message) {
    state_->openFailure[formatIndex(format)] = std::move(message);
}

void HouseAdNetwork::setOptions(bool, bool) {
    // House adverts always pause the app while they cover it and always raise events on the
    // main thread, so both options hold whatever is asked.
}

void HouseAdNetwork::setRequestConfiguration(const RequestConfiguration&) {}

void HouseAdNetwork::initialize(std::function<void(std::optional<InitializationStatus>)> onDone) {
    // Copied now, so changing the setting after this call does not alter an answer already on its
    // way.
    const bool fail = failInitialization;
    state_->queue->post([onDone = std::move(onDone), fail] {
        if (fail) {
            onDone(std::nullopt);
            return;
        }
        onDone(InitializationStatus{{{"HouseAdverts", AdapterState::Ready}}});
    });
}

void HouseAdNetwork::loadFullScreen(AdFormat format, const std::string& unitId, const AdRequest& request,
                                    LoadDone onDone) {
    // Recorded before the outcome is known, so failed and empty loads count as requests too.
    state_->requests.push_back({format, unitId, request});
    const int i = formatIndex(format);
    State& s = *state_;
    std::optional<AdError> error;
    bool empty = false;
    if (s.failingLoads[i] > 0) {
        --s.failingLoads[i];
        if (s.emptyLoad[i])
            empty = true;
        else
            error = AdError{s.loadMessage[i]};
    }
    std::shared_ptr<HouseFullScreenAd> ad;
    if (!error && !empty) {
        ad = std::make_shared<HouseFullScreenAd>(state_, format, s.takeCreative(), unitId);
        // The list holds a weak reference. The queued task carries the strong one, and after
        // delivery the caller must keep it or the advert is gone.
        s.loaded.push_back(ad);
    }
    // Completes in one of three ways: an advert without error, an error without advert, or neither
    // for an empty load.
    s.queue->post([onDone = std::move(onDone), ad, error] { onDone(ad, error); }, loadSeconds);
}

std::shared_ptr<BannerView> HouseAdNetwork::createBannerView(AdFormat format, const std::string& unitId,
                                                             AdSize size, AdPosition position) {
    auto view = std::make_shared<HouseBannerView>(state_, format, unitId, size, position);
    state_->banners.push_back(view);
    return view;
}

void HouseAdNetwork::openInspector(std::function<void(std::optional<AdError>)> onDone) {
    // Opening it again while it is up keeps the existing panel. The ticker fills in the text on
    // its next run, and onDone reports the opening, not the closing.
    if (!state_->inspector) {
        std::weak_ptr<State> weak = state_;
        state_->inspector = buildInspector(state_->overlay(), [weak] {
            if (auto s = weak.lock()) s->network->closeInspector();
        });
    }
    state_->queue->post([onDone = std::move(onDone)] { onDone(std::nullopt); });
}

int HouseAdNetwork::requestCount(AdFormat format) const {
    int n = 0;
    for (const auto& r : state_->requests)
        n += r.format == format;
    return n;
}

// The reference points into State: it is valid only while the network lives, and a further load
// may move the elements it leads to.
const std::vector<HouseAdNetwork::RequestRecord>& HouseAdNetwork::requests() const {
    return state_->requests;
}

std::optional<AdFormat> HouseAdNetwork::showing() const {
    if (!state_->shown) return std::nullopt;
    return state_->shown->format();
}

// False as soon as no advert is on screen, so the result must be read before the advert is closed.
bool HouseAdNetwork::rewardGranted() const {
    return state_->shown && state_->shown->granted();
}

void HouseAdNetwork::closeShown() {
    // The local copy keeps the advert alive while close clears the shared pointer it came from.
    if (auto shown = state_->shown) shown->close();
}

bool HouseAdNetwork::consentFormVisible() const {
    return static_cast<bool>(state_->consentForm);
}

void HouseAdNetwork::answerConsent(bool accept) {
    State& s = *state_;
    Object* form = s.consentForm.get();
    // Without a form on screen there is no question to answer, so a repeated answer cannot change
    // the first.
    if (!form) return;
    form->scene().destroy(*form);
    s.consentForm.reset();
    s.consentStatus = ConsentStatus::Obtained;
    s.personalisedAllowed = accept;
    // The status and permission are already set when the handler runs. The slot is emptied first,
    // so a handler that stores a new completion does not have it wiped afterwards.
    if (auto done = std::exchange(s.consentDone, {})) done(std::nullopt);
}

void HouseAdNetwork::closeInspector() {
    if (Object* panel = state_->inspector.get()) panel->scene().destroy(*panel);
    state_->inspector.reset();
}

Object* HouseAdNetwork::overlayRoot() const {
    return state_->root.get();
}

// ---- Consent -------------------------------------------------------------------------------

ConsentStatus HouseAdNetwork::status() const {
    return state_->consentStatus;
}

void HouseAdNetwork::update(const ConsentRequestParameters& parameters,
                            std::function<void(std::optional<AdError>)> onDone) {
    // An error leaves the consent status and the permission as they were. The message is copied,
    // so the setting may change before the task runs.
    if (consentUpdateError) {
        state_->queue->post(
            [onDone = std::move(onDone), message = *consentUpdateError] { onDone(AdError{message}); });
        return;
    }
    // Only the European Economic Area asks for a form; the house network has no other rules.
    if (state_->consentStatus != ConsentStatus::Obtained)
        state_->consentStatus = parameters.debugGeography == DebugGeography::Eea ? ConsentStatus::Required
                                                                                 : ConsentStatus::NotRequired;
    // Where no form is needed there is no answer to wait for, so permission is given at once.
    // After a refusal the status stays Obtained, and a later update does not turn the permission
    // back on.
    if (state_->consentStatus == ConsentStatus::NotRequired) state_->personalisedAllowed = true;
    state_->queue->post([onDone = std::move(onDone)] { onDone(std::nullopt); });
}

void HouseAdNetwork::loadAndShowFormIfRequired(std::function<void(std::optional<AdError>)> onDone) {
    if (consentFormError) {
        state_->queue->post(
            [onDone = std::move(onDone), message = *consentFormError] { onDone(AdError{message}); });
        return;
    }
    // Unknown, NotRequired and Obtained all complete without a form, so asking again after an
    // answer does not show it twice.
    if (state_->consentStatus != ConsentStatus::Required) {
        state_->queue->post([onDone = std::move(onDone)] { onDone(std::nullopt); });
        return;
    }
    // Kept until answerConsent runs, since the completion must wait for the player's choice.
    state_->consentDone = std::move(onDone);
    if (!state_->consentForm) {
        std::weak_ptr<State> weak = state_;
        state_->consentForm = buildConsentForm(state_->overlay(), [weak](bool accept) {
            if (auto s = weak.lock()) s->network->answerConsent(accept);
        });
    }
}

// Reflects the answer, not just the status: after a refusal the status is Obtained but this stays
// false.
bool HouseAdNetwork::canRequestAds() const {
    return state_->personalisedAllowed;
}

}  // namespace platform
