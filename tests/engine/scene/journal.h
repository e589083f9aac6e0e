#pragma once

#include "engine/core/log.h"
#include "engine/scene/world.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::testing {

/// Lines written by the components under test, read back as one sequence. Declare it before the
/// World: the world's teardown still writes onDisable and onDestroy.
struct Journal {
    std::vector<std::string> lines;
    void add(std::string line) { lines.push_back(std::move(line)); }
    /// Returns what was written since the last take and clears it.
    std::vector<std::string> take() { return std::exchange(lines, {}); }
};

/// Writes "name:call" for every lifecycle call it hears; tests hook extra behaviour on calls.
class Recorder : public Component {
  public:
    Recorder(Journal& journal, std::string name) : journal_(&journal), name_(std::move(name)) {}

    std::function<void(Recorder&)> onStart;
    bool logSteps = true;  // fixedUpdate lines

    void awake() override { write("awake"); }
    void onEnable() override { write("onEnable"); }
    void start() override {
        write("start");
        if (onStart) onStart(*this);
    }
    void fixedUpdate() override {
        if (logSteps) write("fixedUpdate");
    }
    void update() override { write("update"); }
    void lateUpdate() override { write("lateUpdate"); }
    void onDisable() override { write("onDisable"); }
    void onDestroy() override { write("onDestroy"); }
    void onApplicationPause(bool paused) override { write(paused ? "pause" : "resume"); }

    void write(const std::string& call) { journal_->add(name_ + ":" + call); }

  private:
    Journal* journal_;
    std::string name_;
};

using Lines = std::vector<std::string>;

}  // namespace engine::testing
