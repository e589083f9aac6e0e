/*
 * Records camera globals and skybox draws into the command list and hands the list to the
 * renderer. A capture borrows the camera globals with setCameraGlobals and must put the frame's
 * own back with restoreCameraGlobals, or later draws would use the capture's view.
 */
#include "engine/render/render_context.h"

#include "engine/render/render_environment.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_ids.h"

namespace engine {

void RenderContext::submit() {
    renderer_.submit(commands_);
}

// Writes only part of what restoreCameraGlobals does: the non-jittered and previous
// view-projection matrices and zBufferParams keep the values they had. targetSize must not be zero
// on either axis, as its reciprocals are stored.
void RenderContext::setCameraGlobals(const mat4& view, const mat4& projection, const vec3& position,
                                     ivec2 targetSize) {
    const ShaderIds& id = ShaderIds::get();
    mat4 viewProjection = projection * view;
    vec2 s(targetSize);
    commands_.setGlobalMatrix(id.viewMatrix, view);
    commands_.setGlobalMatrix(id.projectionMatrix, projection);
    commands_.setGlobalMatrix(id.viewProjectionMatrix, viewProjection);
    commands_.setGlobalMatrix(id.inverseViewProjectionMatrix, glm::inverse(viewProjection));
    commands_.setGlobalVector(id.cameraPosition, vec4(position, 0.0f));
    commands_.setGlobalVector(id.screenParams, vec4(s, 1.0f + 1.0f / s.x, 1.0f + 1.0f / s.y));
    commands_.setGlobalVector(id.screenSize, vec4(s, 1.0f / s.x, 1.0f / s.y));
}

void RenderContext::restoreCameraGlobals() {
    const ShaderIds& id = ShaderIds::get();
    const CameraFrame& f = frame_;
    commands_.setGlobalMatrix(id.viewMatrix, f.view);
    // The frame's jittered projection is the one shaders see as the projection matrix.
    commands_.setGlobalMatrix(id.projectionMatrix, f.jitteredProjection);
    commands_.setGlobalMatrix(id.viewProjectionMatrix, f.viewProjection);
    commands_.setGlobalMatrix(id.inverseViewProjectionMatrix, f.inverseViewProjection);
    commands_.setGlobalMatrix(id.nonJitteredViewProjectionMatrix, f.nonJitteredViewProjection);
    commands_.setGlobalMatrix(id.previousViewProjectionMatrix, f.previousViewProjection);
    commands_.setGlobalVector(id.cameraPosition, vec4(f.position, 0.0f));
    vec2 s(f.size);
    commands_.setGlobalVector(id.screenParams, vec4(s, 1.0f + 1.0f / s.x, 1.0f + 1.0f / s.y));
    commands_.setGlobalVector(id.screenSize, vec4(s, 1.0f / s.x, 1.0f / s.y));
    commands_.setGlobalVector(id.zBufferParams, vec4(f.nearClip, f.farClip, 0, 0));
}

void RenderContext::drawSkybox(const mat4& view, const mat4& projection) {
    if (!frame_.environment || !frame_.environment->skybox) return;
    // A 1 x 1 size keeps the reciprocals finite; the real target size is not known here.
    setCameraGlobals(view, projection, vec3(0.0f), ivec2(1));
    commands_.drawFullScreen(frame_.environment->skybox, 0);
    restoreCameraGlobals();
}

// Relies on the globals already holding the frame's camera; it sets none itself.
void RenderContext::drawSkybox() {
    if (!frame_.environment || !frame_.environment->skybox) return;
    commands_.drawFullScreen(frame_.environment->skybox, 0);
}

RenderTargetSetup RenderContext::cameraTarget(LoadAction load) const {
    return RenderTargetSetup::to(frame_.colour, frame_.depthAttachment, load);
}

}  // namespace engine
