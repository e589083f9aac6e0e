/*
 * Keeps tasks with a due time on its own clock and runs them from step, which the hook set by
 * attach calls with unscaled frame time. post merely stores a task; step advances the clock, takes
 * out what is due, runs it and then runs the tickers. The state is shared so that the hook can
 * tell whether the queue still exists.
 */
#include "platform/main_thread_queue.h"

#include "engine/scene/world.h"

#include <utility>

namespace platform {

struct MainThreadQueue::State {
    struct Task {
        double dueAt;
        std::function<void()> run;
    };
    double now = 0.0;
    std::vector<Task> tasks;
    std::vector<Task> running;
    std::vector<std::function<void(double)>> tickers;
};

MainThreadQueue::MainThreadQueue() : state_(std::make_shared<State>()) {}
MainThreadQueue::~MainThreadQueue() = default;

void MainThreadQueue::attach(engine::World& world) {
    std::weak_ptr<State> weak = state_;
    engine::World* w = &world;
    world.addStageHook(engine::FrameStage::Input, [weak, w, this] {
        if (weak.lock()) step(w->time().unscaledDeltaTime);
    });
}

void MainThreadQueue::post(std::function<void()> task, double delayRealSeconds) {
    // The delay counts from the clock as the last step left it: with now at 2.0, a delay of 0.5
    // falls due on the step that brings now to 2.5 or more. A negative delay counts as none.
    state_->tasks.push_back({state_->now + std::max(delayRealSeconds, 0.0), std::move(task)});
}

void MainThreadQueue::step(double realSeconds) {
    // Keep the state alive while tasks run: a task may destroy the owner of this queue.
    std::shared_ptr<State> keep = state_;
    State& s = *keep;
    s.now += realSeconds;
    s.running.clear();
    // The index stays put after an erase because the next task slides into its place. Due tasks
    // run in the order they were posted, not by due time.
    for (std::size_t i = 0; i < s.tasks.size();) {
        if (s.tasks[i].dueAt <= s.now) {
            s.running.push_back(std::move(s.tasks[i]));
            s.tasks.erase(s.tasks.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // The batch is local, so a task that calls step again, which clears running, cannot disturb
    // this loop.
    std::vector<State::Task> due = std::move(s.running);
    for (auto& task : due)
        task.run();
    for (std::size_t i = 0; i < s.tickers.size(); ++i)
        s.tickers[i](realSeconds);
}

void MainThreadQueue::addTicker(std::function<void(double)> ticker) {
    state_->tickers.push_back(std::move(ticker));
}

std::size_t MainThreadQueue::pendingCount() const {
    return state_->tasks.size();
}

}  // namespace platform
