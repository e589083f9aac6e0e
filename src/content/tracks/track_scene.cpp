#include "content/tracks/track_scene.h"

#include "content/cars/mesh_convert.h"
#include "content/geometry/mesh_tiles.h"
#include "content/geometry/primitives.h"
#include "content/geometry/scenery_library.h"
#include "content/geometry/track_data.h"
#include "content/look/atmosphere.h"
#include "content/look/material_library.h"
#include "content/look/scene_sky.h"
#include "content/look/surface_textures.h"
#include "content/sounds/sound_bank.h"
#include "engine/audio/audio_source.h"
#include "engine/core/parallel.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_environment.h"
#include "engine/render/shader_ids.h"
#include "engine/scene/animator.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "race/scenery.h"
#include "vehicle/car_damage.h"

#include <map>
#include <set>

namespace content {

using engine::Colour;
using engine::Object;
using engine::vec3;

namespace {

/// Track and scenery surfaces: the paint is in the vertex colours, the material gives the finish.
engine::MaterialPtr surfaceFor(const std::string& slot, const TrackTheme& theme) {
    const Colour white(1, 1, 1);
    if (slot == "road") return litMaterial("Road", white, 0.0f, theme.surface.smoothness);
    if (slot == "water") return litMaterial("Water", theme.water.colour, 0.0f, 0.92f);
    if (slot == "glass") return litMaterial("Glass", white, 0.2f, 0.9f);
    if (slot == "metal" || slot == "barrier") return litMaterial(slot, white, 0.6f, 0.5f);
    if (slot == "lamp" || slot == "lamp_start")
        return litMaterial(slot, white, 0.0f, 0.5f, Colour(1.6f, 1.4f, 1.0f, 1.0f));
    if (slot == "paint" || slot == "sign") return litMaterial(slot, white, 0.1f, 0.55f);
    if (slot == "foliage" || slot == "verge" || slot == "terrain")
        return litMaterial(slot, white, 0.0f, 0.08f);
    return litMaterial(slot, white, 0.0f, 0.3f);
}

class TrackBuilder {
  public:
    TrackBuilder(engine::Scene& scene, const TrackData& track, bool visuals, const sounds::SoundBank* sounds)
        : scene_(scene), track_(track), visuals_(visuals), sounds_(sounds) {}

    void surfaces() {
        const TrackMeshes& m = track_.meshes;
        const TrackSurface& surface = track_.theme.surface;
        // The kerbs lie along the road with its tag: one collider holds both, so that every wheel
        // and sensor ray meets one mesh less.
        if (Object* road = add(m.road, "Road", surface.roadTag, false, false)) {
            collide(*road, {&m.road, &m.kerbs});
            road->setLayer(kTrackSolidLayer);
        }
        add(m.kerbs, "Kerbs", surface.roadTag, false, false);
        if (Object* verges = add(m.verges, "Verges", surface.vergeTag, true, false))
            verges->setLayer(kTrackSolidLayer);
        if (Object* terrain = add(m.terrain, "Terrain", surface.vergeTag, true, false))
            terrain->setLayer(kTrackSolidLayer);
        if (visuals_) {
            // The road and what lies on it hug the ground: their shadows would fall on themselves
            // or under them, so only the ground and the barriers cast.
            drawInTiles({&m.road, &m.kerbs, &m.lines, &m.verges}, engine::ShadowCasting::Off);
            drawInTiles({&m.terrain, &m.barriers}, engine::ShadowCasting::On);
        }
        add(m.gantry, "Gantry", "", false);
        if (Object* water = add(m.water, "Water", "", false)) {
            auto& panner = water->addComponent<Korvath::UV_Panner>();
            panner.horizontalScrollSpeed = track_.theme.water.scroll.x;
            panner.verticalScrollSpeed = track_.theme.water.scroll.y;
        }
        Object& barriers = scene_.createObject("Barrier Colliders");
        for (const OrientedBox& b : track_.barrierColliders) {
            Object& o = scene_.createObject("Barrier Collider", &barriers.transform());
            o.setLayer(kTrackSolidLayer);
            o.transform().setPositionAndRotation(b.centre, b.rotation);
            o.addComponent<engine::BoxCollider>().size = b.halfExtents * 2.0f;
        }
    }

    void scenery() {
        Object& root = scene_.createObject("Scenery");
        for (const InstanceList& list : track_.scenery) {
            switch (list.behaviour) {
                case SceneryBehaviour::Spin:
                    spinning(root, list);
                    break;
                case SceneryBehaviour::Breakable:
                    breakable(root, list);
                    break;
                case SceneryBehaviour::Flare:
                    flares(root, list);
                    break;
                case SceneryBehaviour::Turn:
                    turning(root, list);
                    break;
                case SceneryBehaviour::Walk:
                    walker(root, list);
                    break;
                case SceneryBehaviour::Spent:
                    spent(root, list);
                    break;
                default:
                    instanced(root, list);
                    break;
            }
        }
    }

    /// The track's tints over the shared scenery materials, applied as the scene starts.
    void tints() {
        if (!visuals_ || track_.theme.sceneryTints.empty()) return;
        Object& o = scene_.createObject("Scenery Tint");
        for (const SceneryTint& tint : track_.theme.sceneryTints) {
            auto& exposure = o.addComponent<Korvath::Imposter_Exposure>();
            exposure.color = tint.colour.linear();
            exposure.materials.push_back(material()(tint.slot));
        }
    }

    void lighting(const std::string& sceneName, const PaintedSky* sky) {
        const TrackEnvironment& env = track_.theme.environment;
        Object& sun = scene_.createObject("Sun");
        sun.transform().setEulerAngles(engine::vec3(env.sunElevation, env.sunAzimuth, 0.0f));
        auto& light = sun.addComponent<engine::Light>();
        light.intensity = 0.6f + 0.8f * (1.0f - env.cloudCover);
        light.shadows = engine::LightShadows::Soft;
        // Low suns graze the road: a larger bias keeps the asphalt free of acne.
        light.shadowBias = 0.12f;
        light.shadowNormalBias = 1.2f;
        auto& environment = scene_.extension<engine::RenderEnvironment>();
        environment.sun = light;
        environment.fog = env.fogDensity > 0.0f;
        environment.fogMode = engine::FogMode::Exponential;
        environment.fogColour = env.fogColour;
        environment.fogDensity = env.fogDensity;
        if (sky) applySky(scene_, *sky, &light);
        addAtmosphere(scene_, atmosphereFor(track_.theme));
        // A soft fill from the sky side, without shadows of its own.
        Object& fill = scene_.createObject("Sky Fill Light");
        fill.transform().setEulerAngles(engine::vec3(60.0f, env.sunAzimuth + 180.0f, 0.0f));
        auto& fillLight = fill.addComponent<engine::Light>();
        fillLight.intensity = 0.25f;
        fillLight.shadows = engine::LightShadows::Soft;
        fill.addComponent<Korvath::DisableShadow>();
        weather(sceneName);
    }

  private:
    /// Metres along each side of a track tile: small enough that a view and a shadow cascade
    /// leave most of the track's triangles out and that little of a view's ground lies in a tile
    /// drawn in full, large enough that a view holds a few dozen.
    static constexpr float kTileSize = 250.0f;
    /// Faces meeting more sharply than this show an edge on the scenery's simpler levels, as on
    /// the library's own meshes.
    static constexpr float kSceneryLodCreaseDegrees = 40.0f;

    /// An object named and tagged for rays and contacts; drawn by its own renderer unless
    /// `drawn` is false (the track tiles draw it).
    Object* add(const MeshData& mesh, const std::string& name, const std::string& tag, bool collides,
                bool drawn = true) {
        if (mesh.empty()) return nullptr;
        Object& o = scene_.createObject(name);
        if (!tag.empty()) o.setTag(tag);
        if (visuals_ && drawn) addMeshRenderer(o, mesh, name, material());
        if (collides) collide(o, {&mesh});
        return &o;
    }

    /// The track-long surfaces drawn together, cut into square tiles: each view and each shadow
    /// cascade draws only the tiles it can see, and a tile casts its shadow in one draw.
    void drawInTiles(std::initializer_list<const MeshData*> meshes, engine::ShadowCasting shadows) {
        MeshData all;
        MeshBuilder builder(all);
        for (const MeshData* mesh : meshes)
            if (!mesh->empty()) builder.append(*mesh);
        if (all.empty()) return;
        const std::vector<MeshData> tiles = splitIntoTiles(all, kTileSize);
        // Each tile's simpler levels, made side by side: most of a view's ground lies far out. The
        // tiles keep their outlines whole, so neighbours at different levels meet.
        std::vector<std::vector<LodData>> levels(tiles.size());
        engine::parallelFor(static_cast<int>(tiles.size()), 1, [&](int begin, int end) {
            for (int i = begin; i < end; ++i)
                levels[std::size_t(i)] =
                    simplerLevels(tiles[std::size_t(i)], {.steps = kFarLodSteps, .keepOpenBorders = true});
        });
        Object& root = scene_.createObject("Track Tiles");
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            Object& o = scene_.createObject("Track Tile", &root.transform());
            engine::MeshPtr mesh = toEngineMesh(tiles[i], "Track Tile");
            mesh->lods = toEngineLods(levels[i], "Track Tile");
            addMeshRenderer(o, mesh, tiles[i], material());
            o.getComponent<engine::MeshRenderer>()->shadowCasting = shadows;
        }
    }

    /// A static mesh collider on the object of all the meshes' triangles.
    static void collide(Object& o, std::initializer_list<const MeshData*> meshes) {
        auto& collider = o.addComponent<engine::MeshCollider>();
        for (const MeshData* mesh : meshes) {
            const auto first = static_cast<std::uint32_t>(collider.vertices.size());
            collider.vertices.insert(collider.vertices.end(), mesh->positions.begin(), mesh->positions.end());
            for (const Submesh& s : mesh->submeshes)
                for (std::uint32_t i : s.indices)
                    collider.indices.push_back(first + i);
        }
    }

    std::function<engine::MaterialPtr(const std::string&)> material() {
        return [this](const std::string& slot) {
            auto found = materials_.find(slot);
            if (found != materials_.end()) return found->second;
            static const std::set<std::string> library{"road",    "kerb",    "line",   "verge",
                                                       "terrain", "barrier", "gantry", "dirt"};
            if (slot == "water") return materials_[slot] = waterMaterial();
            if (slot == "flare") return materials_[slot] = flareMaterial();
            return materials_[slot] = library.count(slot) ? MaterialLibrary::of(scene_).trackSurface(slot)
                                                          : surfaceFor(slot, track_.theme);
        };
    }

    /// Glossy water whose wave picture the water's panner scrolls.
    engine::MaterialPtr waterMaterial() {
        engine::MaterialPtr m = surfaceFor("water", track_.theme);
        m->setTexture(engine::ShaderIds::get().baseMap,
                      MaterialLibrary::of(scene_).texture(SurfaceKind::Water));
        // The water's coordinates repeat every 40 m; the waves repeat twice in that.
        m->setVector("_BaseMap_ST", engine::vec4(2.0f, 2.0f, 0.0f, 0.0f));
        return m;
    }

    /// Flat glows: vertex alpha fades them out at the rim, and a colour over 1 lets them bloom.
    static engine::MaterialPtr flareMaterial() {
        engine::builtin::registerShaders();
        auto m = engine::Material::create(engine::Shader::find(engine::builtin::kUnlit), "Flare");
        m->setColour(engine::ShaderIds::get().baseColour, engine::Colour(2.6f, 2.4f, 2.1f, 1.0f));
        m->setTransparent(engine::BlendState::alpha());
        m->stateOverride.overrideCull = true;
        m->stateOverride.cull = engine::CullMode::Off;
        return m;
    }

    const MeshData& meshFor(const std::string& name) {
        auto found = meshes_.find(name);
        if (found != meshes_.end()) return found->second;
        return meshes_[name] = buildSceneryMesh(name);
    }

    engine::MeshPtr engineMeshFor(const std::string& name) {
        auto found = engineMeshes_.find(name);
        if (found != engineMeshes_.end()) return found->second;
        engine::MeshPtr mesh = toEngineMesh(meshFor(name), name);
        // The library's meshes are faceted: their levels crease their own normals again.
        mesh->lods = makeLods(meshFor(name), name, kSceneryLodCreaseDegrees, kFarLodSteps);
        return engineMeshes_[name] = mesh;
    }

    void instanced(Object& root, const InstanceList& list) {
        if (!visuals_ || list.instances.empty()) return;
        const MeshData& mesh = meshFor(list.mesh);
        if (mesh.empty()) return;
        Object& o = scene_.createObject(sceneryObjectName(list), &root.transform());
        o.setLayer(kSceneryLayer);
        auto& renderer = o.addComponent<engine::InstancedMeshRenderer>();
        renderer.mesh = engineMeshFor(list.mesh);
        for (const Submesh& s : mesh.submeshes)
            renderer.materials.push_back(material()(s.material));
        for (const Instance& i : list.instances)
            renderer.instances.push_back(placement(i.position, i.rotation, i.scale));
        renderer.markChanged();
    }

    /// Glows that turn to the player's car, each its own object since each turns its own way.
    void flares(Object& root, const InstanceList& list) {
        if (!visuals_) return;
        for (const Instance& i : list.instances) {
            Object& o = scene_.createObject(list.templateName + " Flare", &root.transform());
            o.setLayer(kSceneryLayer);
            o.transform().setPositionAndRotation(i.position, i.rotation);
            o.transform().setLocalScale(i.scale);
            meshOn(o, list.mesh);
            if (auto* renderer = o.getComponent<engine::MeshRenderer>()) {
                renderer->shadowCasting = engine::ShadowCasting::Off;
                renderer->receiveShadows = false;
            }
            o.addComponent<Korvath::Flare_LookAt>();
        }
    }

    void meshOn(Object& o, const std::string& meshName) {
        if (!visuals_) return;
        const MeshData& mesh = meshFor(meshName);
        if (mesh.empty()) return;
        o.addComponent<engine::MeshFilter>().mesh = engineMeshFor(meshName);
        auto& renderer = o.addComponent<engine::MeshRenderer>();
        for (const Submesh& s : mesh.submeshes)
            renderer.materials.push_back(material()(s.material));
    }

    /// A scenery object of the list, posed as one of its spots and wearing the list's mesh.
    Object& placed(Object& root, const InstanceList& list, const Instance& i, const std::string& name) {
        Object& o = scene_.createObject(name, &root.transform());
        o.setLayer(kSceneryLayer);
        o.transform().setPositionAndRotation(i.position, i.rotation);
        o.transform().setLocalScale(i.scale);
        meshOn(o, list.mesh);
        return o;
    }

    void spinning(Object& root, const InstanceList& list) {
        for (const Instance& i : list.instances) {
            Object& o = placed(root, list, i, list.templateName + " " + list.mesh);
            auto& spin = o.addComponent<Korvath::Simple_Rotator>();
            spin.angle = list.axis;
            spin.speed = list.rate * 6.0f;  // revolutions a minute in degrees a second
        }
    }

    /// Parts that turn from the pose they were placed in, each on its own pivot.
    void turning(Object& root, const InstanceList& list) {
        for (const Instance& i : list.instances) {
            Object& o = placed(root, list, i, list.templateName + " " + list.mesh);
            auto& turn = o.addComponent<Korvath::Rotator>();
            turn.dir = list.axis;
            turn.speed = list.rate * 6.0f;  // revolutions a minute in degrees a second
        }
    }

    /// A walker on the path of the list's spots: he sets off as the scene starts, goes once along
    /// them in order and leaves at the last. Beside the middle of his path the road carries a
    /// slow-down zone; it slows only a navigation agent tagged as the player, so cars keep their
    /// own pace through it.
    void walker(Object& root, const InstanceList& list) {
        if (list.instances.size() < 2) return;
        Object& path = scene_.createObject(list.templateName + " Path", &root.transform());
        for (const Instance& i : list.instances)
            scene_.createObject("Waypoint", &path.transform()).transform().setPosition(i.position);
        auto& waypoints = path.addComponent<::WaypointSystem>();
        waypoints.collect();
        Object& o = placed(root, list, list.instances.front(), list.templateName);
        o.addComponent<engine::Animator>();
        auto& mover = o.addComponent<Korvath::NavMover>();
        mover.path = waypoints;
        mover.speed = list.rate;
        mover.remainingDistance = 0.3f;  // metres: a step short of the spot is there
        mover.invoke(&Korvath::NavMover::ActivateMover, 0.0f);
        slowZone(root, list);
    }

    /// A trigger across the road beside the middle of a walker's path.
    void slowZone(Object& root, const InstanceList& list) {
        const vec3 middle = list.instances[list.instances.size() / 2].position;
        const TrackSample& s = track_.samples[track_.nearestSample(middle)];
        Object& o = scene_.createObject(list.templateName + " Slow Zone", &root.transform());
        // Out of the drivers' sensor rays: the zone is no obstacle.
        o.setLayer(engine::kIgnoreRaycastLayer);
        o.transform().setPositionAndRotation(s.position, engine::lookRotation(s.forward, vec3(0, 1, 0)));
        auto& box = o.addComponent<engine::BoxCollider>();
        box.size = vec3(s.width + 2.0f, 4.0f, 30.0f);  // metres: the road's width, a car's height
        box.center = vec3(0.0f, 2.0f, 0.0f);
        box.setTrigger(true);
        o.addComponent<::BrakeZone>();
    }

    /// Props that burn out and are cleared a while after the scene starts; each carries its smoke.
    void spent(Object& root, const InstanceList& list) {
        for (const Instance& i : list.instances) {
            Object& o = placed(root, list, i, list.templateName);
            auto& clear = o.addComponent<Korvath::TimedObjectDetroyer>();
            clear.destroyTime = list.rate;
            if (!visuals_) continue;
            Object& smoke = scene_.createObject(list.templateName + " Smoke", &o.transform());
            smoke.transform().setLocalPosition(vec3(0.0f, 0.35f, 0.0f));
            smoke.transform().setEulerAngles(vec3(-90.0f, 0.0f, 0.0f));
            auto& ps = smoke.addComponent<engine::ParticleSystem>();
            ps.rateOverTime = 40.0f;
            ps.lifetime = 4.0f;
            ps.startSpeed = 1.6f;
            ps.spreadAngle = 18.0f;
            ps.size = {0.5f, 2.6f};
            ps.colour = {Colour(0.95f, 0.35f, 0.2f, 0.75f), Colour(0.9f, 0.55f, 0.45f, 0.0f)};
            ps.gravity = vec3(0.3f, 0.4f, 0.0f);  // m/s²: the plume rises and leans in the breeze
            smoke.addComponent<Korvath::ParticleBooster>();
            clear.smoke = smoke;
        }
    }

    /// A prop a car knocks loose: a trigger round a solid piece that gets a body when hit. Far
    /// from the player it is switched off.
    void breakable(Object& root, const InstanceList& list) {
        for (const Instance& i : list.instances) {
            Object& cull = scene_.createObject(list.templateName + " Culling", &root.transform());
            cull.transform().setPosition(i.position);
            Object& o = scene_.createObject(list.templateName, &cull.transform());
            o.transform().setPositionAndRotation(i.position, i.rotation);
            auto& trigger = o.addComponent<engine::BoxCollider>();
            trigger.size = engine::vec3(2.0f) * i.scale;
            trigger.center = engine::vec3(0.0f, i.scale.y, 0.0f);
            trigger.setTrigger(true);
            auto& crack = o.addComponent<Korvath::Crack_Trigger>();
            knockSound(o, static_cast<int>(&i - list.instances.data()));
            Object& piece = scene_.createObject(list.templateName + " Piece", &o.transform());
            piece.transform().setLocalScale(i.scale);
            meshOn(piece, list.mesh);
            auto& solid = piece.addComponent<engine::BoxCollider>();
            solid.size = engine::vec3(0.6f, 0.9f, 0.6f);
            solid.center = engine::vec3(0.0f, 0.45f, 0.0f);
            crack.crackRigids.emplace_back(piece);
            auto& culling = cull.addComponent<::ObjectDistanceCulling>();
            culling.targetObject = o;
        }
    }

    /// The clatter of a knocked prop, heard from where it stands; neighbours take different
    /// impact variants so that a row of cones knocked in turn does not repeat one sound. The
    /// first variant is the cars' own impact.
    void knockSound(Object& o, int index) {
        auto& source = o.addComponent<engine::AudioSource>();
        source.playOnAwake = false;
        source.spatialBlend = 1.0f;
        source.minDistance = 4.0f;    // metres
        source.maxDistance = 120.0f;  // metres
        source.volume = 0.6f;
        if (sounds_) source.clip = sounds_->impact(1 + index % (sounds::kImpactVariants - 1));
    }

    void weather(const std::string& sceneName) {
        const std::string& kind = track_.theme.environment.precipitation;
        Object& weather = scene_.createObject("Weather");
        auto& select = weather.addComponent<Korvath::WeatherSelect>();
        const auto particles = [&](const std::string& name, Colour colour, float speed, float size) {
            Object& o = scene_.createObject(name, &weather.transform());
            o.transform().setPosition(track_.startLine.position + engine::vec3(0.0f, 30.0f, 0.0f));
            o.transform().setEulerAngles(engine::vec3(90.0f, 0.0f, 0.0f));
            if (!visuals_) return std::ref(o);
            auto& ps = o.addComponent<engine::ParticleSystem>();
            ps.rateOverTime = 900.0f;
            ps.lifetime = 3.0f;
            ps.startSpeed = speed;
            ps.spreadAngle = 80.0f;
            ps.size = {size, size};
            ps.colour = {colour, colour};
            o.addComponent<Korvath::ParticleBooster>();
            return std::ref(o);
        };
        Object& snow = particles("Snow", Colour(1, 1, 1, 0.9f), 3.0f, 0.12f);
        Object& rain = particles("Rain", Colour(0.7f, 0.75f, 0.85f, 0.5f), 22.0f, 0.04f);
        select.snowParticle = snow;
        select.rainParticle = rain;
        if (kind == "snow") select.snowLevels.push_back(sceneName);
        if (kind == "rain") select.rainLevels.push_back(sceneName);
    }

    engine::Scene& scene_;
    const TrackData& track_;
    bool visuals_;
    const sounds::SoundBank* sounds_;
    std::map<std::string, engine::MaterialPtr> materials_;
    std::map<std::string, MeshData> meshes_;
    std::map<std::string, engine::MeshPtr> engineMeshes_;
};

}  // namespace

std::string sceneryObjectName(const InstanceList& list) {
    return list.templateName + " " + list.mesh + (list.hideable ? " Filler" : "");
}

void buildTrackScene(engine::Scene& scene, const TrackData& track, const std::string& sceneName, bool visuals,
                     const PaintedSky* sky, const sounds::SoundBank* sounds) {
    MaterialLibrary::of(scene).setPalette(surfaceLookFor(track.theme));
    TrackBuilder builder(scene, track, visuals, sounds);
    builder.surfaces();
    builder.scenery();
    builder.tints();
    builder.lighting(sceneName, sky);
}

}  // namespace content
