/*
 * Checks how shader files are joined into one text and how compiler messages are traced back to
 * them. Both halves rest on the same numbering: a file's index in the returned list is the number
 * written in #line and later turned back into a name.
 */
#include "engine/gpu/shader_sources.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ShaderSources, ExpandsIncludesOnceAndMarksEveryFileSwitch) {
    ShaderSources s;
    s.add("main.glsl",
          "#version 300 es\n#pragma keywords FOG SHADOWS\n#include \"a.glsl\"\n#include \"b.glsl\"\nmain\n");
    s.add("a.glsl", "#include \"b.glsl\"\nalpha\n");
    s.add("b.glsl", "beta\n");
    auto e = s.expand("main.glsl");
    ASSERT_TRUE(e.error.empty()) << e.error;
    EXPECT_EQ(e.files, (std::vector<std::string>{"main.glsl", "a.glsl", "b.glsl"}));
    EXPECT_EQ(e.keywords, (std::vector<std::string>{"FOG", "SHADOWS"}));
    EXPECT_EQ(e.text,
              "#version 300 es\n#line 2 0\n\n"
              "#line 1 1\n#line 1 2\nbeta\n#line 2 1\nalpha\n#line 4 0\n#line 5 0\nmain\n");
}

TEST(ShaderSources, ReportsMissingFilesAndCycles) {
    ShaderSources s;
    s.add("a.glsl", "#include \"b.glsl\"\n");
    s.add("b.glsl", "#include \"a.glsl\"\n");
    s.add("c.glsl", "#include \"gone.glsl\"\n");
    EXPECT_NE(s.expand("a.glsl").error.find("cycle"), std::string::npos);
    auto missing = s.expand("c.glsl").error;
    EXPECT_NE(missing.find("gone.glsl"), std::string::npos);
    // The including file is named too.
    EXPECT_NE(missing.find("c.glsl"), std::string::npos);
}

TEST(ShaderSources, MapsCompilerLocationsToFileNames) {
    std::vector<std::string> files = {"lit/forward.glsl", "common/lighting.glsl"};
    EXPECT_EQ(ShaderSources::mapLog("1:42(7): error: undeclared", files),
              "common/lighting.glsl:42(7): error: undeclared");
    EXPECT_EQ(ShaderSources::mapLog("ERROR: 0:3: 'x' : syntax", files),
              "ERROR: lit/forward.glsl:3: 'x' : syntax");
}

}  // namespace
}  // namespace engine
