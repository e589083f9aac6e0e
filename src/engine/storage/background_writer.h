#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace engine {

/// Writes the successive contents of one store on a thread of its own, so that a slow, full or
/// failing disk never holds up a frame. Only the latest contents matter: contents handed over
/// while a write runs replace any that were still waiting, and are written next.
class BackgroundWriter {
  public:
    /// Does one write; returns an empty string on success, otherwise what failed. Runs on the
    /// writer's thread, so it may touch nothing the main thread changes.
    using Write = std::function<std::string(const std::string& bytes)>;

    /// How the latest finished write went.
    struct Outcome {
        std::uint64_t generation = 0;  ///< the number the contents were handed over with
        std::string error;             ///< empty on success
    };

    explicit BackgroundWriter(Write write);
    /// Writes what is still waiting, then stops the thread.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    /// Hands over `bytes`, numbered by the caller, without waiting for the disk.
    void submit(std::string bytes, std::uint64_t generation);
    /// The outcome of the latest write finished since the last call, if any.
    std::optional<Outcome> takeOutcome();
    /// True while contents wait or are being written.
    bool busy() const;
    /// Blocks until everything handed over has been written (or has failed).
    void waitIdle();

  private:
    struct Pending {
        std::string bytes;
        std::uint64_t generation = 0;
    };
    void run();

    Write write_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<Pending> waiting_;
    bool writing_ = false;
    bool stopping_ = false;
    std::optional<Outcome> outcome_;
    std::thread thread_;  // last, so it starts once everything above is built
};

}  // namespace engine
