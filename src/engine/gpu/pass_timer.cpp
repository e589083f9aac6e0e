/*
 * Keeps a stack of open labels. Closing one adds its time and the growth of the running totals to
 * its entry, then charges that time to the label around it.
 */
#include "engine/gpu/pass_timer.h"

namespace engine {

std::size_t PassTimer::entryFor(PropertyId label) {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].label == label) return i;
    entries_.push_back({label});
    return entries_.size() - 1;
}

void PassTimer::begin(PropertyId label, const DrawTally& tally) {
    open_.push_back({entryFor(label), Clock::now(), tally, 0.0});
}

void PassTimer::end(PropertyId label, const DrawTally& tally) {
    // An end without its begin (a list cut short) closes nothing.
    if (open_.empty() || entries_[open_.back().entry].label != label) return;
    const Open o = open_.back();
    open_.pop_back();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - o.start).count();
    Entry& e = entries_[o.entry];
    e.milliseconds += ms;
    // A label open for 10 ms around a nested one of 4 ms gets 10 ms inclusive and 6 ms self.
    e.selfMilliseconds += ms - o.childMilliseconds;
    e.drawCalls += tally.drawCalls - o.tally.drawCalls;
    e.triangles += tally.triangles - o.tally.triangles;
    e.samples++;
    if (!open_.empty()) open_.back().childMilliseconds += ms;
}

void PassTimer::reset() {
    entries_.clear();
    // Open records hold indices into entries_, so both are cleared together.
    open_.clear();
}

}  // namespace engine
