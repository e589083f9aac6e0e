#pragma once

#include <memory>
#include <span>
#include <string>

namespace engine {

class AudioDevice;
namespace detail {
struct ClipData;
}

/// A sound made of PCM samples, uploaded to a device's mixer once. Copies share the samples, so
/// handing a clip to a voice costs a reference count. A clip of a silent device keeps its name
/// and length and plays nothing.
class AudioClip {
  public:
    /// An empty clip: no samples, plays nothing.
    AudioClip() = default;
    /// samples are floats in -1..1, interleaved left/right when channels is 2; channels is 1 or 2.
    AudioClip(AudioDevice& device, std::string name, std::span<const float> samples, int channels = 1,
              int sampleRate = 44100);

    bool empty() const { return data_ == nullptr; }
    const std::string& name() const;
    int channels() const;
    int sampleRate() const;
    /// Sample frames (one value a channel each).
    int frames() const;
    /// Length in seconds at pitch 1.
    float length() const;

    const std::shared_ptr<const detail::ClipData>& data() const { return data_; }

  private:
    std::shared_ptr<const detail::ClipData> data_;
};

}  // namespace engine
