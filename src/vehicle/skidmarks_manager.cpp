/*
 * Keeps tyre-trail sections in a ring and turns them into one mesh of quads. AddSkidMark stores a
 * section under an index that keeps growing, and the caller passes that index back as lastIndex to
 * continue its trail. Each stored section sets updated; lateUpdate or mesh() then runs
 * rebuildMesh, which clears the flag and joins each section to its previous one. Both AddSkidMark
 * and rebuildMesh go through fitRing first, so a changed maxMarks takes effect before a slot is
 * written or read.
 */
#include "vehicle/skidmarks_manager.h"

#include "engine/render/mesh_renderer.h"
#include "engine/scene/object.h"

#include <algorithm>

namespace Korvath {

using engine::vec3;

namespace {

/// The ring slot of an unwrapped index, also for a negative one.
std::size_t wrap(long long unwrapped, std::size_t size) {
    // The second modulo brings a negative remainder back into range: with size 4, index 6 gives
    // slot 2 and index -1 gives slot 3.
    const auto n = static_cast<long long>(size);
    return static_cast<std::size_t>((unwrapped % n + n) % n);
}

}  // namespace

void Skidmarks_Manager::awake() {
    maxMarks = std::clamp(maxMarks, 1, kMostMarks);
    skidmarks.assign(static_cast<std::size_t>(maxMarks), markSection{});
    auto* filter = getComponent<engine::MeshFilter>();
    if (!filter) filter = &object().addComponent<engine::MeshFilter>();
    if (!filter->mesh) filter->mesh = engine::Mesh::create("Skidmarks");
    filter->mesh->markDynamic();
    mesh_ = filter->mesh;
    renderer_ = getComponent<engine::MeshRenderer>();
}

void Skidmarks_Manager::start() {
    // Section positions go into the mesh as they were passed in, with no conversion to local
    // space, so the object has to sit at the origin. An offset shorter than 1e-5 is left alone.
    if (glm::dot(transform().position(), transform().position()) >= 1e-10f)
        transform().setPosition(vec3(0.0f));
}

Skidmarks_Manager::markSection& Skidmarks_Manager::slot(int unwrapped) {
    return skidmarks[wrap(unwrapped, skidmarks.size())];
}

void Skidmarks_Manager::fitRing() {
    maxMarks = std::clamp(maxMarks, 1, kMostMarks);
    const auto size = static_cast<std::size_t>(maxMarks);
    if (skidmarks.size() == size) return;
    // Slots the old ring did not fill draw nothing; a kept section whose previous one is dropped
    // starts its trail.
    markSection blank;
    // A default section has lastIndex 0, which can name a real section; -1 is the value drawsQuad
    // rejects.
    blank.lastIndex = -1;
    std::vector<markSection> ring(size, blank);
    // With numMarks 10, an old ring of 8 and maxMarks now 4, kept is 4 and oldest is 6, so
    // sections 6 to 9 move to slots 2, 3, 0 and 1.
    const int kept = std::min({std::max(numMarks, 0), static_cast<int>(skidmarks.size()), maxMarks});
    const int oldest = numMarks - kept;
    for (int k = oldest; k < numMarks; ++k) {
        markSection& s = ring[wrap(k, size)];
        // slot() still wraps by the old size here, because skidmarks is replaced only after the
        // loop.
        s = slot(k);
        if (s.lastIndex < oldest) s.lastIndex = -1;
    }
    skidmarks = std::move(ring);
}

int Skidmarks_Manager::AddSkidMark(vec3 pos, vec3 normal, float intensity, int lastIndex) {
    if (intensity > 1.0f) intensity = 1.0f;
    if (intensity < 0.0f) return -1;
    fitRing();
    if (lastIndex < 0 || lastIndex >= numMarks) lastIndex = -1;  // no such section: a new trail
    // Once numMarks has passed the ring size, this slot holds the oldest section, which is
    // overwritten.
    markSection& c = slot(numMarks);
    c.pos = pos + normal * groundOffset;
    c.normal = normal;
    c.intensity = intensity;
    c.lastIndex = lastIndex;
    if (lastIndex != -1) {
        markSection& l = slot(lastIndex);
        // The cross product of travel direction and surface normal points across the trail; each
        // edge lies half of markWidth from the centre.
        const vec3 sideways = engine::safeNormalize(glm::cross(c.pos - l.pos, normal));
        c.posl = c.pos + sideways * markWidth * 0.5f;
        c.tangent = engine::vec4(sideways, 1.0f);
        c.posr = c.pos - sideways * markWidth * 0.5f;
        // A trail's first section had no direction when it was added, so its tangent and edge
        // points are filled in when the second arrives.
        if (l.lastIndex == -1) {
            l.tangent = c.tangent;
            l.posl = c.pos + sideways * markWidth * 0.5f;
            l.posr = c.pos - sideways * markWidth * 0.5f;
        }
    }
    updated = true;
    return numMarks++;
}

void Skidmarks_Manager::lateUpdate() {
    // While the renderer is off the flag stays set, so the first drawn frame afterwards catches
    // up.
    if (updated && drawn()) rebuildMesh();
}

bool Skidmarks_Manager::drawn() const {
    const engine::MeshRenderer* renderer = renderer_.get();
    return renderer && renderer->enabled();
}

const engine::MeshPtr& Skidmarks_Manager::mesh() {
    if (updated) rebuildMesh();
    return mesh_;
}

void Skidmarks_Manager::rebuildMesh() {
    if (!mesh_) return;
    updated = false;
    fitRing();
    mesh_->clear();
    const int slots = std::min(numMarks, maxMarks);
    auto drawsQuad = [&](const markSection& c) {
        // The previous section must be newer than the oldest one the ring can hold. With maxMarks
        // 4 and numMarks 10 that means lastIndex 7 to 9; an older index would now lead to another
        // trail's section.
        return c.lastIndex >= 0 && c.lastIndex > numMarks - maxMarks && c.lastIndex < numMarks;
    };
    std::size_t quads = 0;
    for (int j = 0; j < slots; ++j)
        if (drawsQuad(skidmarks[static_cast<std::size_t>(j)])) ++quads;
    std::vector<vec3> vertices(4 * quads), normals(4 * quads);
    std::vector<engine::vec4> tangents(4 * quads);
    std::vector<engine::Colour> colours(4 * quads);
    std::vector<engine::vec2> uvs(4 * quads);
    std::vector<std::uint32_t> triangles(6 * quads);
    std::size_t q = 0;
    for (int j = 0; j < slots; ++j) {
        const markSection& c = skidmarks[static_cast<std::size_t>(j)];
        if (!drawsQuad(c)) continue;
        const markSection& l = slot(c.lastIndex);
        const std::size_t b = 4 * q;
        const markSection* ends[2] = {&l, &c};
        for (std::size_t e = 0; e < 2; ++e) {
            const markSection& s = *ends[e];
            for (std::size_t side = 0; side < 2; ++side) {
                // The four vertices are previous left, previous right, current left, current
                // right.
                const std::size_t v = b + 2 * e + side;
                vertices[v] = side == 0 ? s.posl : s.posr;
                normals[v] = s.normal;
                tangents[v] = s.tangent;
                colours[v] = engine::Colour(0, 0, 0, s.intensity);
                uvs[v] = engine::vec2(static_cast<float>(side), static_cast<float>(e));
            }
        }
        const auto base = static_cast<std::uint32_t>(b);
        // Both triangles wind the same way. The third quad has base 8 and gives 8, 10, 9 and 10,
        // 11, 9.
        const std::uint32_t tri[6] = {base, base + 2, base + 1, base + 2, base + 3, base + 1};
        std::copy(std::begin(tri), std::end(tri), triangles.begin() + static_cast<std::ptrdiff_t>(6 * q));
        ++q;
    }
    mesh_->setVertices(std::move(vertices));
    mesh_->setNormals(std::move(normals));
    mesh_->setTangents(std::move(tangents));
    mesh_->setTriangles(std::move(triangles));
    mesh_->setColours(std::move(colours));
    mesh_->setUv(std::move(uvs));
    mesh_->recalculateBounds();
}

}  // namespace Korvath
