#include "engine/render/reflection_cube_filter.h"

#include "engine/render/shader_ids.h"

namespace engine {

mat4 cubeFaceView(int face) {
    static const float rows[6][9] = {{0, 0, 1, 0, -1, 0, -1, 0, 0}, {0, 0, -1, 0, -1, 0, 1, 0, 0},
                                     {1, 0, 0, 0, 0, -1, 0, -1, 0}, {1, 0, 0, 0, 0, 1, 0, 1, 0},
                                     {1, 0, 0, 0, -1, 0, 0, 0, 1},  {-1, 0, 0, 0, -1, 0, 0, 0, -1}};
    const float* r = rows[face];
    mat3 rot;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            rot[col][row] = r[row * 3 + col];
    return mat4(rot * mat3(glm::scale(mat4(1), vec3(1, 1, -1))));
}

void ReflectionCubeFilter::record(CommandList& list, const TexturePtr& source,
                                  const TexturePtr& destination) {
    if (!material_)
        material_ = Material::create(Shader::find(builtin::kReflectionFilter), "Reflection Filter");
    const ShaderIds& id = ShaderIds::get();
    list.beginSample(PropertyId("Filter Reflection"));
    list.generateMips(source);
    list.setMaterialValue(material_, id.filterSource, PropertyValue::ofTexture(source));
    list.setMaterialValue(
        material_, id.filterSourceParams,
        PropertyValue::ofVector(vec4(float(source->width()), float(source->mipCount()), 0, 0)));
    const mat4 proj = glm::perspectiveRH_NO(90.0f * kDegToRad, 1.0f, 0.1f, 10.0f);
    const int mips = destination->mipCount();
    for (int mip = 0; mip < mips; ++mip) {
        float roughness = mips > 1 ? float(mip) / float(mips - 1) : 0.0f;
        list.setMaterialValue(material_, id.filterRoughness, PropertyValue::ofFloat(roughness));
        for (int face = 0; face < 6; ++face) {
            RenderTargetSetup t;
            t.colour[0] = {destination, mip, face};
            t.colourCount = 1;
            t.colourLoad = LoadAction::DontCare;
            list.setRenderTarget(t);
            list.setMaterialValue(material_, id.filterFaceInvViewProjection,
                                  PropertyValue::ofMatrix(glm::inverse(proj * cubeFaceView(face))));
            list.drawFullScreen(material_, 0);
        }
    }
    list.endSample(PropertyId("Filter Reflection"));
}

}  // namespace engine
