#pragma once

#include "engine/physics/column_grid.h"

#include <LinearMath/btVector3.h>

#include <cstdint>
#include <vector>

class btCollisionObject;

namespace engine {

/// A ray's segment with its reciprocal, for quick tests against boxes.
struct RaySegment {
    RaySegment(const btVector3& start, const btVector3& end);
    /// Whether the segment may cross the box lo..hi (a millimetre's margin).
    bool mayCross(const btVector3& lo, const btVector3& hi) const;

    btVector3 from, to;
    btVector3 inverse;  // 1 / (to - from) on each axis, 0 where the segment is level with it
};

/// The static colliders of a world (track meshes, barriers, triggers) filed by their bounds in a
/// grid of columns over x and z, so that a ray meets only those near its path instead of walking
/// the broadphase's tree of every object. Colliders far larger than a cell (a whole track's mesh,
/// a ground slab) and those added or moved since the grid was laid are kept on a short list that
/// every ray checks; the grid is laid again once that list grows.
class StaticColliderGrid {
  public:
    /// Files a collision object by its current bounds; the returned slot names it from then on.
    /// A collider switched off and on again (culled scenery) comes back where it was: given the
    /// slot it had, and with the same bounds, it takes its old place in the cells.
    int add(const btCollisionObject& object, int formerSlot = -1);
    void remove(int slot);
    /// Takes the object's new bounds after its transform changed.
    void moved(int slot);

    /// Calls visit(object) for each filed object whose bounds the segment from..to may cross, each
    /// once, nearer columns first, stopping past `limit` (a fraction of the segment that visit may
    /// lower).
    template <typename Visit>
    void walk(const btVector3& from, const btVector3& to, const btScalar& limit, Visit&& visit);

    std::size_t size() const { return entries_.size() - free_.size(); }

  private:
    struct Entry {
        const btCollisionObject* object = nullptr;  // null for a free slot
        btVector3 lo, hi;
        std::uint32_t stamp = 0;  // the last walk that visited it
        bool filed = false;       // in the grid's cells (also while free, until reused or laid)
        bool loose = false;
    };

    void bounds(Entry& e) const;
    void unfile(int slot);
    void lay();

    std::vector<Entry> entries_;
    std::vector<int> free_;
    std::vector<int> loose_;  // slots checked by every ray
    ColumnGrid grid_;
    std::vector<std::uint32_t> cellStart_;  // cellCount + 1 offsets into cellSlots_
    std::vector<int> cellSlots_;
    std::uint32_t stamp_ = 0;
    bool dirty_ = false;
};

template <typename Visit>
void StaticColliderGrid::walk(const btVector3& from, const btVector3& to, const btScalar& limit,
                              Visit&& visit) {
    if (dirty_) lay();
    if (++stamp_ == 0) {
        for (Entry& e : entries_)
            e.stamp = 0;
        stamp_ = 1;
    }
    const RaySegment segment(from, to);
    const auto offer = [&](int slot) {
        Entry& e = entries_[static_cast<std::size_t>(slot)];
        if (!e.object || e.stamp == stamp_) return;
        e.stamp = stamp_;
        if (segment.mayCross(e.lo, e.hi)) visit(*e.object);
    };
    grid_.walk(from, to, limit, [&](int cell, btScalar, btScalar) {
        const std::uint32_t end = cellStart_[static_cast<std::size_t>(cell) + 1];
        for (std::uint32_t k = cellStart_[static_cast<std::size_t>(cell)]; k < end; ++k) {
            const int slot = cellSlots_[k];
            if (entries_[static_cast<std::size_t>(slot)].filed) offer(slot);
        }
    });
    for (int slot : loose_)
        offer(slot);
}

}  // namespace engine
