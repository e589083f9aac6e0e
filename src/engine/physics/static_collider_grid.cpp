/*
 * Keeps static colliders findable by ray, trading exact upkeep of the cells for a short loose
 * list. Adding or moving a collider puts it on that list without editing a cell, and a list grown
 * past its limit only marks the grid dirty, leaving the next walk to call lay(). Cells may
 * therefore name slots that have since moved or been freed; an entry's filed flag and null object
 * tell the walk to pass them over. RaySegment is the box test applied to each candidate's stored
 * bounds.
 */
#include "engine/physics/static_collider_grid.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <algorithm>

namespace engine {

namespace {

constexpr btScalar kCellSize = 4.0f;         // metres: a barrier box or two a cell
constexpr int kLargeCells = 256;             // a collider over more cells than this stays loose
constexpr std::size_t kLooseBeforeLay = 32;  // colliders added or moved before the grid is laid again
constexpr std::int64_t kMaxCells = std::int64_t{1} << 20;

}  // namespace

// Walks test these stored bounds, not the object's live ones, so a changed transform counts only
// after moved().
void StaticColliderGrid::bounds(Entry& e) const {
    e.object->getCollisionShape()->getAabb(e.object->getWorldTransform(), e.lo, e.hi);
}

int StaticColliderGrid::add(const btCollisionObject& object, int formerSlot) {
    if (formerSlot >= 0 && static_cast<std::size_t>(formerSlot) < entries_.size()) {
        Entry& e = entries_[static_cast<std::size_t>(formerSlot)];
        if (!e.object && e.filed) {
            // Works on a copy: the stored bounds must survive for the comparison, and stay with
            // the free slot if it fails.
            Entry back = e;
            back.object = &object;
            bounds(back);
            if (back.lo == e.lo && back.hi == e.hi) {
                e.object = &object;
                // Left in the free list, the slot would be handed out again while in use.
                std::erase(free_, formerSlot);
                return formerSlot;
            }
        }
    }
    int slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<int>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[static_cast<std::size_t>(slot)];
    // The reset also clears filed, so cells still naming this slot for its former collider are
    // skipped.
    e = {};
    e.object = &object;
    bounds(e);
    e.loose = true;
    loose_.push_back(slot);
    if (loose_.size() > kLooseBeforeLay) dirty_ = true;
    return slot;
}

void StaticColliderGrid::remove(int slot) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= entries_.size()) return;
    Entry& e = entries_[static_cast<std::size_t>(slot)];
    // A second remove stops here, or the slot would enter the free list twice.
    if (!e.object) return;
    // A filed entry stays in its cells, passed over by rays while free, in case it comes back.
    if (e.loose) unfile(slot);
    e.object = nullptr;
    free_.push_back(slot);
}

void StaticColliderGrid::moved(int slot) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= entries_.size()) return;
    Entry& e = entries_[static_cast<std::size_t>(slot)];
    if (!e.object) return;
    bounds(e);
    if (e.loose) return;
    // The old cells still name the slot; clearing filed hides those stale places, and the loose
    // list offers it instead.
    e.filed = false;
    e.loose = true;
    loose_.push_back(slot);
    if (loose_.size() > kLooseBeforeLay) dirty_ = true;
}

void StaticColliderGrid::unfile(int slot) {
    Entry& e = entries_[static_cast<std::size_t>(slot)];
    e.filed = false;
    if (e.loose) std::erase(loose_, slot);
    e.loose = false;
}

void StaticColliderGrid::lay() {
    dirty_ = false;
    loose_.clear();
    grid_ = {};
    cellStart_.clear();
    cellSlots_.clear();
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    for (Entry& e : entries_) {
        // Free entries lose their place too, since the new cells won't name them; add() can then
        // no longer revive them.
        e.filed = false;
        e.loose = false;
        if (!e.object) continue;
        lo.setMin(e.lo);
        hi.setMax(e.hi);
    }
    if (size() == 0) return;
    const btScalar width = std::max(hi.x() - lo.x(), kCellSize), depth = std::max(hi.z() - lo.z(), kCellSize);
    // One cell per 16 square metres: 100 by 40 metres asks for 251.
    const auto cells = static_cast<std::int64_t>(width * depth / (kCellSize * kCellSize)) + 1;
    grid_.cover(lo, hi, 0, 2, std::min(cells, kMaxCells));

    struct Span {
        int u0, u1, v0, v1;
    };
    // A small margin: a ray along a cell's border may be walked on either side of it.
    const btScalar margin = kCellSize * btScalar(0.01);
    const auto span = [&](const Entry& e) {
        return Span{grid_.columnU(e.lo.x() - margin), grid_.columnU(e.hi.x() + margin),
                    grid_.columnV(e.lo.z() - margin), grid_.columnV(e.hi.z() + margin)};
    };
    cellStart_.assign(static_cast<std::size_t>(grid_.cellCount()) + 1, 0);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.object) continue;
        const Span s = span(e);
        // A span of 16 by 16 cells is still filed; 17 by 16 is not.
        if ((s.u1 - s.u0 + 1) * (s.v1 - s.v0 + 1) > kLargeCells) {
            e.loose = true;
            loose_.push_back(static_cast<int>(i));
            continue;
        }
        e.filed = true;
        for (int cv = s.v0; cv <= s.v1; ++cv)
            for (int cu = s.u0; cu <= s.u1; ++cu)
                ++cellStart_[static_cast<std::size_t>(grid_.cell(cu, cv)) + 1];
    }
    // Counts were stored one place ahead, so the running sum leaves each cell's start: counts 2,
    // 0, 3 become 0, 2, 2, 5, the last being the total.
    for (std::size_t c = 1; c < cellStart_.size(); ++c)
        cellStart_[c] += cellStart_[c - 1];
    cellSlots_.resize(cellStart_.back());
    // Write positions advance in a copy, keeping the starts intact. This pass must repeat the
    // counted spans exactly, or cells would overrun each other.
    std::vector<std::uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (!e.filed) continue;
        const Span s = span(e);
        for (int cv = s.v0; cv <= s.v1; ++cv)
            for (int cu = s.u0; cu <= s.u1; ++cu)
                cellSlots_[fill[static_cast<std::size_t>(grid_.cell(cu, cv))]++] = static_cast<int>(i);
    }
}

RaySegment::RaySegment(const btVector3& start, const btVector3& end) : from(start), to(end) {
    for (int i = 0; i < 3; ++i) {
        const btScalar d = to[i] - from[i];
        inverse[i] = d != 0 ? btScalar(1) / d : btScalar(0);
    }
}

bool RaySegment::mayCross(const btVector3& lo, const btVector3& hi) const {
    constexpr btScalar kMargin = 1e-3f;  // metres
    btScalar enter = 0, exit = 1;
    for (int i = 0; i < 3; ++i) {
        const btScalar low = lo[i] - kMargin, high = hi[i] + kMargin;
        // A level segment must lie between the two faces throughout. Multiplying by the zero would
        // give 0 for both crossings and wrongly cut exit to 0.
        if (inverse[i] == 0) {
            if (from[i] < low || from[i] > high) return false;
            continue;
        }
        btScalar t0 = (low - from[i]) * inverse[i], t1 = (high - from[i]) * inverse[i];
        if (t0 > t1) std::swap(t0, t1);
        // What remains is the part of the segment inside every slab so far: from x 0 to 10, a box
        // at 4..6 leaves about 0.4..0.6, and a z range of 0.7..0.9 then rejects it.
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    return true;
}

}  // namespace engine
