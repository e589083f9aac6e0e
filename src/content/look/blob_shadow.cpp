/*
 * Builds a transparent unlit plane with a generated round alpha texture and lays it on the ground
 * under a car. The renderer starts disabled; `start` takes the shown flag from the current quality
 * level, and `lateUpdate` then places, fades or hides the disc from the wheels' ground contacts.
 * `lateUpdate` relies on the renderer and material that `addTo` sets up, so create the component
 * through `addTo`.
 */
#include "content/look/blob_shadow.h"

#include "content/look/quality_levels.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader_ids.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "vehicle/trubek_controller.h"

#include <cmath>

namespace content {

using engine::vec3;

namespace {

/// Black with a soft round falloff of alpha, for the disc.
engine::TexturePtr blobTexture() {
    constexpr int kSize = 64;
    std::vector<std::uint8_t> rgba(kSize * kSize * 4, 0);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
            // The clamp keeps the corners clear: there the sum reaches about 1.94, and squaring 1
            // - 1.94 would bring alpha back to about 0.88. Halfway out, r2 is 0.25 and alpha
            // 0.5625, stored as 143.
            const float r2 = std::min(1.0f, u * u + v * v);
            const float a = (1.0f - r2) * (1.0f - r2);
            rgba[static_cast<std::size_t>((y * kSize + x) * 4 + 3)] =
                static_cast<std::uint8_t>(std::lround(a * 255.0f));
        }
    engine::TextureDesc d;
    d.name = "Blob Shadow";
    d.width = d.height = kSize;
    d.mipmaps = true;
    d.autoGenerateMips = true;
    d.filter = engine::FilterMode::Trilinear;
    auto t = engine::Texture::create(d);
    t->setPixels(std::span<const std::uint8_t>(rgba));
    return t;
}

}  // namespace

CarBlobShadow& CarBlobShadow::addTo(Korvath::TrubekController& car) {
    engine::Object& o = car.object().scene().createObject(car.object().name() + " Blob Shadow");
    auto mesh = engine::Mesh::plane(1.0f);
    o.addComponent<engine::MeshFilter>().mesh = mesh;
    auto& renderer = o.addComponent<engine::MeshRenderer>();
    renderer.shadowCasting = engine::ShadowCasting::Off;
    renderer.setEnabled(false);
    auto& blob = o.addComponent<CarBlobShadow>();
    blob.car = car;
    engine::builtin::registerShaders();
    const auto& ids = engine::ShaderIds::get();
    blob.material_ = engine::Material::create(engine::Shader::find(engine::builtin::kUnlit), "Blob Shadow");
    blob.material_->setTexture(ids.baseMap, blobTexture());
    blob.material_->setColour(ids.baseColour, engine::Colour(0, 0, 0, blob.opacity));
    blob.material_->setTransparent(engine::BlendState::alpha());
    renderer.setMaterial(blob.material_);
    return blob;
}

void CarBlobShadow::setShown(bool shown) {
    shown_ = shown;
    if (auto* r = object().getComponent<engine::MeshRenderer>()) r->setEnabled(shown && car.get());
}

void CarBlobShadow::start() {
    // Without a quality service the disc stays hidden.
    const GameQuality* quality = world().service<GameQuality>();
    setShown(quality ? quality->current().blobShadows : false);
}

void CarBlobShadow::lateUpdate() {
    Korvath::TrubekController* c = car.get();
    // Checked before the shown flag, so a hidden disc also goes when its car does; being a
    // separate object, it has to remove itself.
    if (!c) {
        object().scene().destroy(object());
        return;
    }
    if (!shown_) return;
    vec3 point(0.0f), normal(0.0f);
    int grounded = 0;
    for (const auto& wheel : c->Wheel_Colliders) {
        engine::WheelHit hit;
        if (!wheel || !wheel->getGroundHit(hit)) continue;
        point += hit.point;
        normal += hit.normal;
        ++grounded;
    }
    auto* renderer = object().getComponent<engine::MeshRenderer>();
    if (grounded == 0) {
        // `shown_` stays true, so the disc returns with the next wheel contact.
        renderer->setEnabled(false);
        return;
    }
    renderer->setEnabled(true);
    point /= static_cast<float>(grounded);
    normal = engine::safeNormalize(normal);
    const engine::Transform& body = c->transform();
    // Removing the part of the heading along the normal leaves it in the ground plane, so body
    // pitch doesn't tilt the disc.
    const vec3 forward = engine::safeNormalize(body.forward() - normal * glm::dot(body.forward(), normal));
    object().transform().setPositionAndRotation(point + normal * lift, engine::lookRotation(forward, normal));
    object().transform().setLocalScale(vec3(width, 1.0f, length));
    // Null wheels count in the total but never as grounded. Three of four wheels down give 0.62 *
    // 0.75 = 0.465 at the default opacity.
    const float share = static_cast<float>(grounded) / static_cast<float>(c->Wheel_Colliders.size());
    material_->setColour(engine::ShaderIds::get().baseColour, engine::Colour(0, 0, 0, opacity * share));
}

}  // namespace content
