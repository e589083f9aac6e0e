#include "engine/storage/background_writer.h"

#include <utility>

namespace engine {

BackgroundWriter::BackgroundWriter(Write write) : write_(std::move(write)), thread_([this] { run(); }) {}

BackgroundWriter::~BackgroundWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void BackgroundWriter::submit(std::string bytes, std::uint64_t generation) {
    {
        std::lock_guard lock(mutex_);
        waiting_ = Pending{std::move(bytes), generation};
    }
    wake_.notify_one();
}

std::optional<BackgroundWriter::Outcome> BackgroundWriter::takeOutcome() {
    std::lock_guard lock(mutex_);
    return std::exchange(outcome_, std::nullopt);
}

bool BackgroundWriter::busy() const {
    std::lock_guard lock(mutex_);
    return writing_ || waiting_;
}

void BackgroundWriter::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !writing_ && !waiting_; });
}

void BackgroundWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || waiting_; });
        // Stopping still writes what waits: the last contents are the ones that must not be lost.
        if (!waiting_) return;
        Pending pending = std::move(*waiting_);
        waiting_.reset();
        writing_ = true;
        lock.unlock();
        std::string error = write_(pending.bytes);
        lock.lock();
        writing_ = false;
        outcome_ = Outcome{pending.generation, std::move(error)};
        if (!waiting_) idle_.notify_all();
    }
}

}  // namespace engine
