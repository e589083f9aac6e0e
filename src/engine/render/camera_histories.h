#pragma once

#include "engine/core/handle.h"
#include "engine/render/camera.h"
#include "engine/render/camera_frame.h"

#include <cstdint>
#include <unordered_map>

namespace engine {

/// State a temporal effect keeps for each camera from frame to frame (its history targets). An
/// entry goes as soon as its camera is gone, so a scene change frees the old scene's at once; a
/// live camera's stays however long it goes undrawn. Views drawn without a camera (probe
/// captures) share one entry.
template <typename T>
class CameraHistories {
  public:
    /// The entry of the frame's camera, made on its first frame.
    T& of(const CameraFrame& frame) {
        std::erase_if(entries_,
                      [](const auto& e) { return e.second.camera.id() != HandleId{} && !e.second.camera; });
        Entry& e = entries_[key(frame)];
        e.camera = frame.camera;
        return e.value;
    }
    std::size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

  private:
    struct Entry {
        Ref<Camera> camera;
        T value{};
    };
    static std::uint64_t key(const CameraFrame& frame) {
        if (!frame.camera) return 0;
        const HandleId id = frame.camera->handleId();
        return (std::uint64_t(id.generation) << 32) | id.index;
    }
    std::unordered_map<std::uint64_t, Entry> entries_;
};

}  // namespace engine
