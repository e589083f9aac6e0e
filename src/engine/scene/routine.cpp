#include "engine/scene/routine.h"

#include "engine/core/log.h"

#include <exception>

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // A failing routine ends; the frame goes on.
    try {
        throw;
    } catch (const std::exception& e) {
        logError("routine ended by an exception: {}", e.what());
    } catch (...) {
        logError("routine ended by an unknown exception");
    }
}

bool Routine::await_suspend(Handle caller) {
    // The scheduler owns the child from here on: the awaiting expression's Routine is left empty,
    // so its destructor has nothing to do whenever the compiler runs it.
    Handle child = release();
    child.resume();
    if (child.done()) {
        child.destroy();
        return false;  // finished at once: the caller goes on without suspending
    }
    child.promise().parent = caller;
    auto& p = caller.promise();
    p.wait = WaitKind::Child;
    p.child = child;
    return true;
}

}  // namespace engine
