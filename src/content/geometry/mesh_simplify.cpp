#include "content/geometry/mesh_simplify.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace content {
namespace {

using dvec3 = glm::dvec3;

constexpr std::uint32_t kNone = ~0u;
constexpr float kNever = 1e30f;
/// cos 60 degrees: no face may turn further than this from its input face, nor in one collapse.
constexpr float kMaxTurnCos = 0.5f;
/// cos 40 degrees: a vertex does not move onto a neighbour whose normal differs by more, so smooth
/// shading is not smeared across a bend that the normals still round off.
constexpr float kSmearCos = 0.766f;
/// cos 37 degrees: a border or seam that turns by more at a vertex keeps that vertex as a corner.
constexpr float kCornerCos = 0.8f;
/// Among collapses of equal error (all of them over a flat panel) the shorter go first, a
/// hundredth of an edge's length counting as much as that distance off the surface: the mesh
/// coarsens evenly instead of piling thousands of faces round one vertex.
constexpr float kShortFirst = 1e-4f;
/// Removed points that a face keeps although they lie on it (within a tenth of the error).
constexpr std::uint32_t kPointsOnAFace = 8;
/// Square metres: a collapse may not leave a face smaller than this (unless it was already).
constexpr float kMinArea = 1e-8f;

/// Sum of squared distances to weighted planes (Garland and Heckbert's quadric): the symmetric
/// 4x4 matrix of sum w p p^T for planes p = (n, d), as its ten distinct entries.
struct Quadric {
    std::array<double, 10> q{};

    static Quadric plane(const dvec3& n, double d, double weight) {
        Quadric r;
        r.q = {n.x * n.x, n.x * n.y, n.x * n.z, n.x * d, n.y * n.y,
               n.y * n.z, n.y * d,   n.z * n.z, n.z * d, d * d};
        for (double& v : r.q)
            v *= weight;
        return r;
    }
    Quadric& operator+=(const Quadric& o) {
        for (std::size_t i = 0; i < q.size(); ++i)
            q[i] += o.q[i];
        return *this;
    }
    /// Weighted sum of squared distances (square metres times the weights) from `p`.
    double at(const dvec3& p) const {
        const double x = p.x, y = p.y, z = p.z;
        return x * (q[0] * x + 2 * (q[1] * y + q[2] * z + q[3])) + y * (q[4] * y + 2 * (q[5] * z + q[6])) +
               z * (q[7] * z + 2 * q[8]) + q[9];
    }
};

float distanceToSegment(const vec3& p, const vec3& a, const vec3& b) {
    const vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

/// Distance from p to the triangle, or some value of at least `beyond` when it is that far.
/// `over`, when given, tells whether p lies straight over the triangle's inside.
float distanceToTriangle(const vec3& p, const vec3& a, const vec3& b, const vec3& c, float beyond = 1e30f,
                         bool* over = nullptr) {
    const vec3 n = glm::cross(b - a, c - a);
    const float n2 = glm::dot(n, n);
    if (over) *over = false;
    if (n2 > 1e-20f) {
        const float plane = std::abs(glm::dot(p - a, n)) / std::sqrt(n2);
        if (plane >= beyond) return plane;  // never nearer than its plane
        if (glm::dot(glm::cross(b - a, p - a), n) >= 0.0f && glm::dot(glm::cross(c - b, p - b), n) >= 0.0f &&
            glm::dot(glm::cross(a - c, p - c), n) >= 0.0f) {
            if (over) *over = true;
            return plane;
        }
    }
    return std::min({distanceToSegment(p, a, b), distanceToSegment(p, b, c), distanceToSegment(p, c, a)});
}

/// Float bits with -0 read as +0, so that equal values weld.
std::uint32_t bitsOf(float f) {
    return f == 0.0f ? 0u : std::bit_cast<std::uint32_t>(f);
}

/// How a welded position may move: freely over the surface, only along the one border or seam
/// through it, or not at all (corners, non-manifold spots, removed points).
enum class Kind : std::uint8_t { Free, Border, Locked };

struct EdgeInfo {
    int triangles = 0;
    bool border = false;
};

/// Points by the cost of their cheapest collapse, cheapest first: a binary heap that knows
/// where each point sits, so that a new cost moves its entry rather than queueing another.
/// Ties go to the lower point, so that the order never depends on the heap's layout.
class CollapseQueue {
  public:
    void reset(std::size_t points) {
        heap_.clear();
        heap_.reserve(points);
        place_.assign(points, kNone);
        cost_.assign(points, 0.0f);
    }
    bool empty() const { return heap_.empty(); }
    bool contains(std::uint32_t p) const { return place_[p] != kNone; }
    float cost(std::uint32_t p) const { return cost_[p]; }
    std::uint32_t top() const { return heap_.front(); }
    void set(std::uint32_t p, float cost) {
        if (place_[p] == kNone) {
            place_[p] = static_cast<std::uint32_t>(heap_.size());
            heap_.push_back(p);
        }
        cost_[p] = cost;
        up(down(place_[p]));
    }
    void erase(std::uint32_t p) {
        const std::uint32_t at = place_[p];
        if (at == kNone) return;
        place_[p] = kNone;
        const std::uint32_t last = heap_.back();
        heap_.pop_back();
        if (last == p) return;
        heap_[at] = last;
        place_[last] = at;
        up(down(at));
    }

  private:
    bool before(std::uint32_t a, std::uint32_t b) const {
        return cost_[a] != cost_[b] ? cost_[a] < cost_[b] : a < b;
    }
    void put(std::uint32_t at, std::uint32_t p) {
        heap_[at] = p;
        place_[p] = at;
    }
    std::uint32_t down(std::uint32_t at) {
        const std::uint32_t p = heap_[at], n = static_cast<std::uint32_t>(heap_.size());
        for (std::uint32_t child = 2 * at + 1; child < n; child = 2 * at + 1) {
            if (child + 1 < n && before(heap_[child + 1], heap_[child])) ++child;
            if (!before(heap_[child], p)) break;
            put(at, heap_[child]);
            at = child;
        }
        put(at, p);
        return at;
    }
    void up(std::uint32_t at) {
        const std::uint32_t p = heap_[at];
        while (at > 0 && before(p, heap_[(at - 1) / 2])) {
            put(at, heap_[(at - 1) / 2]);
            at = (at - 1) / 2;
        }
        put(at, p);
    }

    std::vector<std::uint32_t> heap_, place_;
    std::vector<float> cost_;
};

class Simplifier {
  public:
    Simplifier(const MeshData& mesh, const SimplifyOptions& options) : mesh_(mesh), options_(options) {}
    MeshData run();

  private:
    struct Candidate {
        std::uint32_t target = kNone;
        float cost = 0.0f;
    };

    void weld();
    void gatherTriangles();
    void buildAdjacency();
    void classify(std::uint32_t p);
    void addFaceQuadrics();
    Candidate evaluate(std::uint32_t u, bool checked);
    bool acceptable(std::uint32_t u, std::uint32_t v);
    void collapse(std::uint32_t u, std::uint32_t v);
    void push(std::uint32_t p, bool checked);
    MeshData output() const;

    std::uint32_t pointAt(std::uint32_t t, int k) const { return points_[3 * t + k]; }
    int cornerOf(std::uint32_t t, std::uint32_t p) const {
        for (int k = 0; k < 3; ++k)
            if (pointAt(t, k) == p) return k;
        return -1;
    }
    EdgeInfo edgeInfo(std::uint32_t p, std::uint32_t q) const;
    void gatherRing(std::uint32_t p, std::vector<std::uint32_t>& ring);
    float cost(std::uint32_t u, std::uint32_t v) const;
    float queueKey(std::uint32_t u, std::uint32_t v) const;
    void requeueAround(std::uint32_t u, std::uint32_t v);
    template <typename F>
    void forFan(std::uint32_t p, F&& f) const {
        const std::uint32_t* r = refs_.data() + refStart_[p];
        for (std::uint32_t i = 0; i < refCount_[p]; ++i)
            if (alive_[r[i]]) f(r[i]);
    }

    const MeshData& mesh_;
    SimplifyOptions options_;
    std::size_t vertexCount_ = 0;
    bool hasNormals_ = false;

    // Per vertex of the input: the first vertex with the same attributes, and its welded point.
    std::vector<std::uint32_t> copyOf_, pointOf_;
    // Per welded point.
    std::vector<vec3> position_;
    std::vector<Quadric> quadric_;
    std::vector<double> area_, ownError_;  // ownError_: a point's quadric at its own position
    std::vector<Kind> kind_;
    std::vector<std::array<std::uint32_t, 2>> lineEnds_;  // a border point's neighbours along it
    std::vector<std::uint32_t> refStart_, refCount_;
    std::vector<std::uint32_t> target_;  // where each queued point would go
    std::vector<std::uint32_t> refs_;
    // Per triangle: three vertex copies, their welded points, submesh, whether still there.
    std::vector<std::uint32_t> corners_, points_, submesh_;
    std::vector<std::uint8_t> alive_;
    std::vector<vec3> facing_;  // unit normal of the input face, zero for a degenerate one
    std::size_t live_ = 0;

    CollapseQueue queue_;
    std::vector<std::uint32_t> mark_, ring_, touched_, beside_;
    std::uint32_t besideId_ = 0;
    std::uint32_t markId_ = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> moves_;  // copy of u -> copy of v
    std::vector<std::pair<float, std::uint32_t>> byCost_;
    // The faces u's would become, as positions, and which faces they are.
    std::vector<std::array<vec3, 3>> newFaces_;
    std::vector<std::uint32_t> newFaceIds_, removed_;
    // Every removed input point belongs to the face nearest it when it went, through a list per
    // face (firstRemoved_ per triangle, nextRemoved_ per point): the surface must stay near them.
    std::vector<std::uint32_t> firstRemoved_, nextRemoved_, removedCount_;
};

void Simplifier::weld() {
    const std::size_t n = vertexCount_;
    constexpr std::size_t kKey = 16;
    std::vector<std::uint32_t> keys(n * kKey, 0);
    auto fill = [&](std::size_t v, std::size_t at, const float* values, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            keys[v * kKey + at + i] = bitsOf(values[i]);
    };
    for (std::size_t v = 0; v < n; ++v) {
        fill(v, 0, &mesh_.positions[v].x, 3);
        if (mesh_.normals.size() == n) fill(v, 3, &mesh_.normals[v].x, 3);
        if (mesh_.uvs.size() == n) fill(v, 6, &mesh_.uvs[v].x, 2);
        if (mesh_.colours.size() == n) {
            const Colour& c = mesh_.colours[v];
            const float rgba[4] = {c.r, c.g, c.b, c.a};
            fill(v, 8, rgba, 4);
        }
        if (mesh_.tangents.size() == n) fill(v, 12, &mesh_.tangents[v].x, 4);
    }
    std::vector<std::uint32_t> order(n);
    for (std::size_t v = 0; v < n; ++v)
        order[v] = static_cast<std::uint32_t>(v);
    auto row = [&](std::uint32_t v) { return keys.data() + std::size_t(v) * kKey; };
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const int c = std::memcmp(row(a), row(b), kKey * sizeof(std::uint32_t));
        return c != 0 ? c < 0 : a < b;
    });
    copyOf_.assign(n, kNone);
    pointOf_.assign(n, kNone);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t v = order[i];
        const std::uint32_t prev = i > 0 ? order[i - 1] : kNone;
        const bool samePoint =
            prev != kNone && std::memcmp(row(v), row(prev), 3 * sizeof(std::uint32_t)) == 0;
        const bool sameCopy = samePoint && std::memcmp(row(v), row(prev), kKey * sizeof(std::uint32_t)) == 0;
        copyOf_[v] = sameCopy ? copyOf_[prev] : v;
        if (!samePoint) position_.push_back(mesh_.positions[v]);
        pointOf_[v] = static_cast<std::uint32_t>(position_.size() - 1);
    }
}

void Simplifier::gatherTriangles() {
    for (std::size_t s = 0; s < mesh_.submeshes.size(); ++s) {
        const std::vector<std::uint32_t>& idx = mesh_.submeshes[s].indices;
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            if (idx[i] >= vertexCount_ || idx[i + 1] >= vertexCount_ || idx[i + 2] >= vertexCount_) continue;
            const std::uint32_t a = copyOf_[idx[i]], b = copyOf_[idx[i + 1]], c = copyOf_[idx[i + 2]];
            // A triangle with two corners at one position covers nothing; it goes now.
            if (pointOf_[a] == pointOf_[b] || pointOf_[b] == pointOf_[c] || pointOf_[c] == pointOf_[a])
                continue;
            corners_.insert(corners_.end(), {a, b, c});
            points_.insert(points_.end(), {pointOf_[a], pointOf_[b], pointOf_[c]});
            submesh_.push_back(static_cast<std::uint32_t>(s));
        }
    }
    live_ = submesh_.size();
    alive_.assign(live_, 1);
    facing_.assign(live_, vec3(0));
}

void Simplifier::buildAdjacency() {
    const std::size_t points = position_.size();
    refStart_.assign(points, 0);
    refCount_.assign(points, 0);
    for (std::uint32_t c : corners_)
        ++refCount_[pointOf_[c]];
    std::uint32_t at = 0;
    for (std::size_t p = 0; p < points; ++p) {
        refStart_[p] = at;
        at += refCount_[p];
    }
    // Room for the lists that collapses append, so that they rarely reallocate.
    refs_.reserve(std::size_t(at) * 3);
    refs_.assign(at, 0);
    std::vector<std::uint32_t> filled(points, 0);
    for (std::uint32_t t = 0; t < submesh_.size(); ++t)
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t p = pointAt(t, k);
            refs_[refStart_[p] + filled[p]++] = t;
        }
}

EdgeInfo Simplifier::edgeInfo(std::uint32_t p, std::uint32_t q) const {
    EdgeInfo info;
    std::uint32_t first = kNone;
    forFan(p, [&](std::uint32_t t) {
        const int kq = cornerOf(t, q);
        if (kq < 0) return;
        if (++info.triangles == 1) {
            first = t;
            return;
        }
        const int kp = cornerOf(t, p), fp = cornerOf(first, p), fq = cornerOf(first, q);
        // The two faces of a plain edge run it in opposite directions and share both vertices.
        const bool sameDirection = (kp + 1) % 3 == kq ? (fp + 1) % 3 == fq : (fq + 1) % 3 == fp;
        if (sameDirection || submesh_[t] != submesh_[first] ||
            corners_[3 * t + kp] != corners_[3 * first + fp] ||
            corners_[3 * t + kq] != corners_[3 * first + fq])
            info.border = true;
    });
    if (info.triangles != 2) info.border = true;
    return info;
}

void Simplifier::gatherRing(std::uint32_t p, std::vector<std::uint32_t>& ring) {
    ring.clear();
    ++markId_;
    forFan(p, [&](std::uint32_t t) {
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t q = pointAt(t, k);
            if (q != p && mark_[q] != markId_) {
                mark_[q] = markId_;
                ring.push_back(q);
            }
        }
    });
}

void Simplifier::classify(std::uint32_t p) {
    gatherRing(p, ring_);
    int borders = 0;
    bool locked = false;
    std::array<std::uint32_t, 2> ends{kNone, kNone};
    for (std::uint32_t q : ring_) {
        const EdgeInfo info = edgeInfo(p, q);
        if (info.triangles > 2 || (info.triangles == 1 && options_.keepOpenBorders)) locked = true;
        if (!info.border) continue;
        if (borders < 2) ends[borders] = q;
        ++borders;
        if (p > q) continue;
        // Planes through the border, square to its faces, keep it from wandering off its line;
        // weighted by the edge's length squared, like the faces by their area.
        const vec3 e = position_[q] - position_[p];
        forFan(p, [&](std::uint32_t t) {
            if (cornerOf(t, q) < 0) return;
            const vec3 face = glm::cross(position_[pointAt(t, 1)] - position_[pointAt(t, 0)],
                                         position_[pointAt(t, 2)] - position_[pointAt(t, 0)]);
            const dvec3 m = glm::normalize(glm::cross(dvec3(e), dvec3(face)));
            if (!std::isfinite(m.x)) return;
            const Quadric plane = Quadric::plane(m, -glm::dot(m, dvec3(position_[p])), glm::dot(e, e));
            quadric_[p] += plane;
            quadric_[q] += plane;
        });
    }
    // A point whose faces do not form one fan (two cones tip to tip) stays where it is.
    const std::uint32_t* r = refs_.data() + refStart_[p];
    const std::uint32_t n = refCount_[p];
    std::vector<std::uint32_t> parent(n);
    for (std::uint32_t i = 0; i < n; ++i)
        parent[i] = i;
    auto root = [&](std::uint32_t i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    std::uint32_t fans = n;
    for (std::uint32_t i = 0; i < n; ++i)
        for (std::uint32_t j = i + 1; j < n; ++j) {
            bool shareEdge = false;
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t q = pointAt(r[i], k);
                shareEdge |= q != p && cornerOf(r[j], q) >= 0;
            }
            const std::uint32_t a = root(i), b = root(j);
            if (shareEdge && a != b) {
                parent[std::max(a, b)] = std::min(a, b);
                --fans;
            }
        }
    if (fans > 1 || (borders != 0 && borders != 2)) locked = true;
    if (!locked && borders == 2) {
        const vec3 in = engine::safeNormalize(position_[p] - position_[ends[0]]);
        const vec3 out = engine::safeNormalize(position_[ends[1]] - position_[p]);
        if (glm::dot(in, out) < kCornerCos) locked = true;
    }
    kind_[p] = locked ? Kind::Locked : borders == 2 ? Kind::Border : Kind::Free;
    lineEnds_[p] = ends;
}

void Simplifier::addFaceQuadrics() {
    for (std::uint32_t t = 0; t < submesh_.size(); ++t) {
        const dvec3 a(position_[pointAt(t, 0)]), b(position_[pointAt(t, 1)]), c(position_[pointAt(t, 2)]);
        const dvec3 n = glm::cross(b - a, c - a);
        const double len = glm::length(n);
        facing_[t] = len * 0.5 >= kMinArea ? vec3(n / len) : vec3(0);
        if (len <= 0.0) continue;
        const Quadric plane = Quadric::plane(n / len, -glm::dot(n / len, a), len * 0.5);
        for (int k = 0; k < 3; ++k) {
            quadric_[pointAt(t, k)] += plane;
            area_[pointAt(t, k)] += len * 0.5;
        }
    }
}

/// The order of u's collapse onto v in the queue, or kNever when its quadric error is over the
/// limit.
float Simplifier::queueKey(std::uint32_t u, std::uint32_t v) const {
    const float c = cost(u, v);
    if (c > options_.maxError * options_.maxError) return kNever;
    const vec3 edge = position_[v] - position_[u];
    return c + kShortFirst * glm::dot(edge, edge);
}

/// Square metres: the area-weighted mean squared distance from v to the planes merged into u and v.
float Simplifier::cost(std::uint32_t u, std::uint32_t v) const {
    const double area = area_[u] + area_[v];
    const double e = quadric_[u].at(dvec3(position_[v])) + ownError_[v];
    return static_cast<float>(std::max(0.0, area > 1e-30 ? e / area : e));
}

bool Simplifier::acceptable(std::uint32_t u, std::uint32_t v) {
    // Link condition: u and v may share no neighbour but the far corners of their common faces,
    // or the collapse would pinch the surface into a non-manifold edge.
    ++markId_;
    const std::uint32_t neighbourOfU = markId_, counted = ++markId_;
    int shared = 0;
    forFan(u, [&](std::uint32_t t) {
        for (int k = 0; k < 3; ++k)
            if (pointAt(t, k) != u) mark_[pointAt(t, k)] = neighbourOfU;
        if (cornerOf(t, v) >= 0) ++shared;
    });
    int common = 0;
    forFan(v, [&](std::uint32_t t) {
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t q = pointAt(t, k);
            if (q != v && q != u && mark_[q] == neighbourOfU) {
                mark_[q] = counted;
                ++common;
            }
        }
    });
    if (shared == 0 || common != shared) return false;

    // Each copy of u moves to the copy of v on its side of any seam; a copy with no side
    // (it does not touch the edge) or two would tear the seam open.
    moves_.clear();
    bool ok = true;
    forFan(u, [&](std::uint32_t t) {
        const int kv = cornerOf(t, v);
        if (kv < 0) return;
        const std::uint32_t cu = corners_[3 * t + cornerOf(t, u)], cv = corners_[3 * t + kv];
        auto it = std::find_if(moves_.begin(), moves_.end(), [&](const auto& m) { return m.first == cu; });
        if (it == moves_.end())
            moves_.push_back({cu, cv});
        else if (it->second != cv)
            ok = false;
    });
    if (!ok) return false;
    if (hasNormals_)
        for (const auto& [cu, cv] : moves_)
            if (glm::dot(mesh_.normals[cu], mesh_.normals[cv]) < kSmearCos) return false;

    // The faces that stay must keep their facing and stay near the surface they replace.
    const vec3 pu = position_[u], pv = position_[v];
    newFaces_.clear();
    newFaceIds_.clear();
    forFan(u, [&](std::uint32_t t) {
        if (!ok || cornerOf(t, v) >= 0) return;
        const int ku = cornerOf(t, u);
        const std::uint32_t cu = corners_[3 * t + ku];
        if (std::none_of(moves_.begin(), moves_.end(), [&](const auto& m) { return m.first == cu; })) {
            ok = false;
            return;
        }
        const vec3 a = position_[pointAt(t, (ku + 1) % 3)], b = position_[pointAt(t, (ku + 2) % 3)];
        const vec3 before = glm::cross(a - pu, b - pu), after = glm::cross(a - pv, b - pv);
        const float lenBefore = glm::length(before), lenAfter = glm::length(after);
        if (lenAfter * 0.5f < kMinArea && lenAfter < lenBefore) ok = false;
        // Against the face as it is and as it first was, so that turns do not add up over
        // collapses into a fold.
        if (lenBefore * 0.5f >= kMinArea && glm::dot(before, after) < kMaxTurnCos * lenBefore * lenAfter)
            ok = false;
        if (facing_[t] != vec3(0) && glm::dot(facing_[t], after) < kMaxTurnCos * lenAfter) ok = false;
        newFaces_.push_back({pv, a, b});
        newFaceIds_.push_back(t);
    });
    if (!ok || newFaces_.empty()) return false;
    // Every input point is on the original surface: u and those removed near its faces are
    // where the new faces stray from it most. Only the farthest matters, so a point stops being
    // looked at once a face nearer than that is found, its own face first. A point nearer than
    // a tenth of the limit cannot matter against it.
    const float near = 0.1f * options_.maxError;
    float strayed = 0.0f;
    auto raise = [&](const vec3& p, std::uint32_t own) {
        float d = own != kNone
                      ? distanceToTriangle(p, newFaces_[own][0], newFaces_[own][1], newFaces_[own][2])
                      : 1e30f;
        for (const std::array<vec3, 3>& f : newFaces_) {
            if (d <= std::max(strayed, near)) return;
            d = std::min(d, distanceToTriangle(p, f[0], f[1], f[2], d));
        }
        strayed = std::max(strayed, d);
    };
    raise(pu, kNone);
    if (kind_[u] == Kind::Border) {
        // Along a border or seam its line straightens from w-u-v to w-v.
        const std::array<std::uint32_t, 2>& ends = lineEnds_[u];
        const std::uint32_t w = ends[0] == v ? ends[1] : ends[0];
        strayed = std::max(strayed, distanceToSegment(pu, position_[w], pv));
    }
    std::size_t slot = 0;
    forFan(u, [&](std::uint32_t t) {
        // newFaces_ holds u's faces that stay, in the order of its fan.
        const bool stays = slot < newFaceIds_.size() && newFaceIds_[slot] == t;
        const std::uint32_t own = stays ? static_cast<std::uint32_t>(slot++) : kNone;
        for (std::uint32_t p = firstRemoved_[t]; p != kNone && strayed <= options_.maxError;
             p = nextRemoved_[p])
            raise(position_[p], own);
    });
    return strayed <= options_.maxError;
}

Simplifier::Candidate Simplifier::evaluate(std::uint32_t u, bool checked) {
    Candidate best;
    if (kind_[u] == Kind::Locked) return best;
    byCost_.clear();
    auto consider = [&](std::uint32_t v) {
        const float key = queueKey(u, v);
        if (key < kNever) byCost_.push_back({key, v});
    };
    if (kind_[u] == Kind::Border) {
        for (std::uint32_t v : lineEnds_[u])
            consider(v);
    } else {
        gatherRing(u, ring_);
        for (std::uint32_t v : ring_)
            consider(v);
    }
    if (!checked) {
        const auto cheapest = std::min_element(byCost_.begin(), byCost_.end());
        return cheapest == byCost_.end() ? best : Candidate{cheapest->second, cheapest->first};
    }
    std::sort(byCost_.begin(), byCost_.end());
    for (const auto& [c, v] : byCost_)
        if (acceptable(u, v)) return {v, c};
    return best;
}

void Simplifier::push(std::uint32_t p, bool checked) {
    const Candidate c = evaluate(p, checked);
    if (c.target == kNone) {
        queue_.erase(p);
        return;
    }
    target_[p] = c.target;
    queue_.set(p, c.cost);
}

void Simplifier::collapse(std::uint32_t u, std::uint32_t v) {
    // v's neighbours before, to tell which of its neighbours after are new.
    ++besideId_;
    forFan(v, [&](std::uint32_t t) {
        for (int k = 0; k < 3; ++k)
            beside_[pointAt(t, k)] = besideId_;
    });
    removed_.assign(1, u);
    forFan(u, [&](std::uint32_t t) {
        for (std::uint32_t p = firstRemoved_[t]; p != kNone; p = nextRemoved_[p])
            removed_.push_back(p);
        firstRemoved_[t] = kNone;
        removedCount_[t] = 0;
    });
    const std::uint32_t start = static_cast<std::uint32_t>(refs_.size());
    forFan(v, [&](std::uint32_t t) {
        if (cornerOf(t, u) < 0) refs_.push_back(t);
    });
    forFan(u, [&](std::uint32_t t) {
        if (cornerOf(t, v) >= 0) {
            alive_[t] = 0;
            --live_;
            return;
        }
        const int ku = cornerOf(t, u);
        points_[3 * t + ku] = v;
        std::uint32_t& cu = corners_[3 * t + ku];
        for (const auto& [from, to] : moves_)
            if (from == cu) {
                cu = to;
                break;
            }
        refs_.push_back(t);
    });
    refStart_[v] = start;
    refCount_[v] = static_cast<std::uint32_t>(refs_.size()) - start;
    refCount_[u] = 0;
    for (std::uint32_t p : removed_) {
        std::size_t nearest = 0;
        float best = 1e30f;
        // Any face this near serves: the checks only ask whether a point is far.
        const float enough = 0.1f * options_.maxError;
        // The face it lies over is near enough to keep it by.
        bool over = false;
        for (std::size_t f = 0; f < newFaces_.size() && best > enough && !over; ++f) {
            const float d = distanceToTriangle(position_[p], newFaces_[f][0], newFaces_[f][1],
                                               newFaces_[f][2], best, &over);
            if (d < best) {
                best = d;
                nearest = f;
            }
        }
        // A face keeps a few points that lie on it, and every one that does not: over a flat
        // panel that collapses to a few faces, thousands would pile up to no purpose, and the
        // quadric still holds the panel's plane.
        const std::uint32_t face = newFaceIds_[nearest];
        if (best <= enough && removedCount_[face] >= kPointsOnAFace) continue;
        nextRemoved_[p] = firstRemoved_[face];
        firstRemoved_[face] = p;
        ++removedCount_[face];
    }
    quadric_[v] += quadric_[u];
    ownError_[v] = quadric_[v].at(dvec3(position_[v]));
    area_[v] += area_[u];
    if (kind_[u] == Kind::Border) {
        const std::array<std::uint32_t, 2> ends = lineEnds_[u];
        const std::uint32_t w = ends[0] == v ? ends[1] : ends[0];
        for (std::uint32_t& e : lineEnds_[v])
            if (e == u) e = w;
        for (std::uint32_t& e : lineEnds_[w])
            if (e == u) e = v;
    }
    kind_[u] = Kind::Locked;
    queue_.erase(u);
    requeueAround(u, v);
}

/// After u went onto v: v's quadric only grew, so a neighbour's cheapest collapse is still its
/// cheapest unless it was onto u or v, or the neighbour has just met v. The checks wait until an
/// entry comes up.
void Simplifier::requeueAround(std::uint32_t u, std::uint32_t v) {
    push(v, false);
    gatherRing(v, touched_);
    for (std::uint32_t p : touched_) {
        if (kind_[p] == Kind::Locked) continue;
        const bool met = beside_[p] != besideId_;
        const bool lineMoved = kind_[p] == Kind::Border && (lineEnds_[p][0] == v || lineEnds_[p][1] == v);
        if (!queue_.contains(p) || target_[p] == u || target_[p] == v || lineMoved) {
            push(p, false);
        } else if (met && kind_[p] == Kind::Free) {
            const float key = queueKey(p, v);
            if (key < queue_.cost(p)) {
                target_[p] = v;
                queue_.set(p, key);
            }
        }
    }
}

MeshData Simplifier::output() const {
    MeshData out;
    for (const Submesh& s : mesh_.submeshes)
        out.submeshes.push_back({s.material, {}});
    std::vector<std::uint32_t> index(vertexCount_, kNone);
    for (std::uint32_t t = 0; t < submesh_.size(); ++t)
        if (alive_[t])
            for (int k = 0; k < 3; ++k)
                index[corners_[3 * t + k]] = 0;
    const std::size_t n = vertexCount_;
    for (std::size_t v = 0; v < n; ++v) {
        if (index[v] == kNone) continue;
        index[v] = static_cast<std::uint32_t>(out.positions.size());
        out.positions.push_back(mesh_.positions[v]);
        if (mesh_.normals.size() == n) out.normals.push_back(mesh_.normals[v]);
        if (mesh_.tangents.size() == n) out.tangents.push_back(mesh_.tangents[v]);
        if (mesh_.uvs.size() == n) out.uvs.push_back(mesh_.uvs[v]);
        if (mesh_.colours.size() == n) out.colours.push_back(mesh_.colours[v]);
    }
    for (std::uint32_t t = 0; t < submesh_.size(); ++t)
        if (alive_[t])
            for (int k = 0; k < 3; ++k)
                out.submeshes[submesh_[t]].indices.push_back(index[corners_[3 * t + k]]);
    computeBounds(out);
    return out;
}

MeshData Simplifier::run() {
    vertexCount_ = mesh_.positions.size();
    hasNormals_ = mesh_.normals.size() == vertexCount_;
    weld();
    gatherTriangles();
    buildAdjacency();
    const std::size_t points = position_.size();
    quadric_.assign(points, {});
    area_.assign(points, 0.0);
    kind_.assign(points, Kind::Free);
    lineEnds_.assign(points, {kNone, kNone});
    target_.assign(points, kNone);
    queue_.reset(points);
    mark_.assign(points, 0);
    beside_.assign(points, 0);
    nextRemoved_.assign(points, kNone);
    firstRemoved_.assign(submesh_.size(), kNone);
    removedCount_.assign(submesh_.size(), 0);
    addFaceQuadrics();
    for (std::uint32_t p = 0; p < points; ++p)
        classify(p);
    ownError_.resize(points);
    for (std::uint32_t p = 0; p < points; ++p)
        ownError_[p] = quadric_[p].at(dvec3(position_[p]));
    const std::size_t target = options_.targetRatio > 0.0f
                                   ? static_cast<std::size_t>(std::floor(double(options_.targetRatio) *
                                                                         double(mesh_.triangleCount())))
                                   : 0;
    for (std::uint32_t p = 0; p < points; ++p)
        push(p, false);
    while (!queue_.empty() && live_ > target) {
        const std::uint32_t u = queue_.top();
        // Entries are queued by cost alone and checked when they come up: most never do. When
        // the cheapest fails, u queues again with the cheapest that passes.
        if (!acceptable(u, target_[u])) {
            push(u, true);
            continue;
        }
        collapse(u, target_[u]);
    }
    return output();
}

}  // namespace

MeshData simplified(const MeshData& mesh, const SimplifyOptions& options) {
    return Simplifier(mesh, options).run();
}

}  // namespace content
