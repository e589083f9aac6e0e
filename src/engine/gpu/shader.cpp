/*
 * Keeps shaders in a map by name that lives until the process ends. Defining a name again swaps
 * the description inside the existing object, so pointers already handed out see the new passes.
 */
#include "engine/gpu/shader.h"

#include <unordered_map>

namespace engine {
namespace {

std::unordered_map<std::string, ShaderPtr>& registry() {
    static std::unordered_map<std::string, ShaderPtr> r;
    return r;
}

}  // namespace

Shader::Shader(ShaderDesc desc) : desc_(std::move(desc)) {}

ShaderPtr Shader::define(ShaderDesc desc) {
    auto& r = registry();
    auto it = r.find(desc.name);
    if (it != r.end()) {
        it->second->desc_ = std::move(desc);
        return it->second;
    }
    // Copied first, because the next line moves desc away and the map still needs its key.
    std::string name = desc.name;
    auto shader = std::make_shared<Shader>(std::move(desc));
    r.emplace(std::move(name), shader);
    return shader;
}

ShaderPtr Shader::find(std::string_view name) {
    auto& r = registry();
    auto it = r.find(std::string(name));
    return it == r.end() ? nullptr : it->second;
}

int Shader::findPass(std::string_view passName) const {
    for (std::size_t i = 0; i < desc_.passes.size(); ++i)
        if (desc_.passes[i].name == passName) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
