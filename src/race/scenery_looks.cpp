/*
 * Four independent components restyle the scene from engine callbacks. A routine re-aims the flare
 * at intervals, gated by a flag that its visibility callbacks flip. The fog component brackets a
 * camera's render with a saved switch, while the tint and the scroller write to materials, so
 * whatever shares a material changes with it.
 */
#include "race/scenery_looks.h"

#include "engine/render/mesh_renderer.h"
#include "engine/render/render_environment.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"

namespace Korvath {

void Flare_LookAt::start() {
    startRoutine(face());
}

engine::Routine Flare_LookAt::face() {
    co_await engine::endOfFrame();  // the player's car is spawned by then
    engine::Object* player = scene().findWithTag("Player");
    target = player ? &player->transform() : nullptr;
    turnToTarget();
    for (;;) {
        // The flag reads inverted: false means a camera sees the flare, so it is turned only then.
        if (!isVisible) turnToTarget();
        co_await engine::seconds(double(updateInterval));
    }
}

void Flare_LookAt::turnToTarget() {
    if (engine::Transform* t = target.get()) transform().lookAt(t->position());
}

void DisableFog::start() {
    doWeHaveFogInScene = scene().extension<engine::RenderEnvironment>().fog;
}

void DisableFog::onPreRender() {
    scene().extension<engine::RenderEnvironment>().fog = false;
}

// Puts back the value read in start(), not the one found just before rendering.
void DisableFog::onPostRender() {
    scene().extension<engine::RenderEnvironment>().fog = doWeHaveFogInScene;
}

void Imposter_Exposure::Apply_Imposter_Exposure(const engine::Colour& tint) {
    for (const engine::MaterialPtr& material : materials)
        if (material) material->setColour(propertyName, tint);
}

void Imposter_Exposure::start() {
    Apply_Imposter_Exposure(color);
}

void Imposter_Exposure::update() {
    if (!apply) return;
    Apply_Imposter_Exposure(color);
    apply = false;
}

void UV_Panner::fixedUpdate() {
    if (!scroll) return;
    auto* renderer = getComponent<engine::RendererComponent>();
    engine::Material* material = renderer ? renderer->material().get() : nullptr;
    if (!material) return;
    // The offset is absolute in game time, so it stays smooth across steps and stands in pause.
    static const engine::PropertyId kMainTextureSt("_BaseMap_ST");
    const auto t = static_cast<float>(world().time().time);
    engine::vec4 st = material->getVector(kMainTextureSt, engine::vec4(1.0f, 1.0f, 0.0f, 0.0f));
    // Only z and w, the offset, are replaced; x and y keep the material's tiling. At 10 s and a
    // speed of 0.25 the offset is 2.5 repeats.
    st.z = t * horizontalScrollSpeed;
    st.w = t * verticalScrollSpeed;
    material->setVector(kMainTextureSt, st);
}

}  // namespace Korvath
