/*
 * Sets up a world with a camera, a sun light and a volume of sky settings, so that a test can
 * render the sky into a float texture and read it back. The constructor does the wiring; a test
 * then edits atmosphere, visual or fog, aims with setSun and place, calls render once per frame
 * and reads pixels.
 */
#pragma once

// A small world drawn with the sky feature through the real renderer, on the test GL context.

#include "engine/gpu/gl_test_context.h"
#include "engine/render/camera.h"
#include "engine/render/feature_renderer.h"
#include "engine/render/light.h"
#include "engine/render/render_environment.h"
#include "engine/render/renderer.h"
#include "engine/render/volume.h"
#include "engine/render/volume_manager.h"
#include "engine/render/volume_profile.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "rendering/sky/fog.h"
#include "rendering/sky/physically_based_sky.h"
#include "rendering/sky/physically_based_sky_orvel.h"
#include "rendering/sky/visual_environment.h"

#include <memory>

namespace Korvath::test {

// Member order matters: profile must exist before the three references, whose initialisers add to
// it. Destruction runs in reverse, so the renderer goes before the features it was given as a pass
// source.
struct SkyScene {
    engine::World world;
    engine::FeatureRenderer features;
    std::shared_ptr<engine::VolumeProfile> profile = std::make_shared<engine::VolumeProfile>();
    PhysicallyBasedSky& atmosphere = profile->add<PhysicallyBasedSky>(true);
    VisualEnvironment& visual = profile->add<VisualEnvironment>(true);
    Fog& fog = profile->add<Fog>(true);
    std::unique_ptr<engine::Renderer> renderer;
    engine::Camera* camera = nullptr;
    engine::Light* sun = nullptr;
    PhysicallyBasedSkyOrvel* sky = nullptr;
    engine::TexturePtr target;

    // Without a device the renderer gets null and the GL context is not asked for here; pixels()
    // asks for it regardless.
    explicit SkyScene(engine::ivec2 size = {96, 64}, bool withDevice = true) {
        auto& volumes = engine::VolumeManager::global();
        volumes.registerType<PhysicallyBasedSky>();
        volumes.registerType<VisualEnvironment>();
        volumes.registerType<Fog>();
        visual.skyType.value = int(VisualEnvironment::SkyType::PhysicallyBased);
        engine::Device* device = withDevice ? engine::test::GlTestContext::get().device.get() : nullptr;
        renderer = std::make_unique<engine::Renderer>(device);
        renderer->renderSize = renderer->windowSize = size;
        renderer->addPassSource(features);
        engine::Scene& scene = world.activeScene();
        engine::Object& cam = scene.createObject("Camera");
        camera = &cam.addComponent<engine::Camera>();
        camera->postProcessing = false;
        camera->fieldOfView = 90.0f;
        camera->farClip = 5000.0f;
        engine::TextureDesc d;
        d.name = "target";
        // Float channels keep values above 1, so a test can apply its own exposure to what it
        // reads.
        d.format = engine::TextureFormat::RGBA32F;
        d.width = size.x;
        d.height = size.y;
        target = engine::Texture::create(d);
        camera->targetTexture = target;
        engine::Object& light = scene.createObject("Sun");
        sun = &light.addComponent<engine::Light>();
        sun->shadows = engine::LightShadows::Soft;
        environment().sun = *sun;
        engine::Object& volume = scene.createObject("Sky Volume");
        volume.addComponent<engine::Volume>().profile = profile;
        sky = &features.addFeature<PhysicallyBasedSkyOrvel>();
    }

    // Looked up on the active scene at each call, so it follows a scene change.
    engine::RenderEnvironment& environment() {
        return world.activeScene().extension<engine::RenderEnvironment>();
    }
    engine::VolumeStack& stack() { return features.volumeStack(); }

    /// Sun at an elevation and azimuth, degrees (azimuth 0 toward +z).
    void setSun(float elevation, float azimuth = 0.0f) {
        // The light travels along its forward: from the sun toward the ground.
        sun->transform().setEulerAngles(engine::vec3(elevation, azimuth + 180.0f, 0.0f));
    }
    // A positive x angle tips forward down, as in setSun, so a pitch of -10 looks ten degrees up.
    void place(const engine::vec3& position, const engine::vec3& eulerDegrees) {
        camera->transform().setPosition(position);
        camera->transform().setEulerAngles(eulerDegrees);
    }
    void render() { renderer->renderCamera(*camera); }
    // Holds width * height values, row by row from the bottom; call render() first.
    std::vector<engine::vec4> pixels() {
        return engine::test::GlTestContext::get().device->readPixelsFloat(*target);
    }
};

}  // namespace Korvath::test
