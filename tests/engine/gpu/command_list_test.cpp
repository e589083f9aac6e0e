/*
 * Checks the plain data behind rendering: the commands a CommandList records, the property and
 * keyword sets, and interned names. Nothing is drawn; the tests read back what was stored.
 * Commands are variants kept in call order, and instance matrices sit in one array per list that
 * draws refer to by index.
 */
#include "engine/gpu/command_list.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(CommandList, RecordsCommandsInOrderWithTheirValues) {
    CommandList list;
    auto colour =
        Texture::create({.name = "colour", .format = TextureFormat::RGBA16F, .width = 8, .height = 4});
    auto material = Material::create(nullptr, "m");
    PropertyId exposure("_Exposure");
    PropertyId keyword("FOG_LINEAR");

    RenderTargetSetup target = RenderTargetSetup::to(colour, nullptr, LoadAction::Clear);
    target.clearColour = vec4(0.25f);
    target.colourStore = StoreAction::DontCare;
    list.setRenderTarget(target);
    list.setGlobalFloat(exposure, 2.0f);
    list.enableKeyword(keyword);
    list.drawFullScreen(material, 3, colour, vec4(1, -1, 0, 1));
    list.generateMips(colour);

    ASSERT_EQ(list.size(), 5u);
    const auto& c = list.commands();
    // std::get throws if the command at that index is of another type, so these reads check the
    // order as well as the values.
    const auto& rt = std::get<cmd::SetRenderTarget>(c[0]).target;
    EXPECT_EQ(rt.colour[0].texture, colour);
    EXPECT_EQ(rt.colourLoad, LoadAction::Clear);
    EXPECT_EQ(rt.colourStore, StoreAction::DontCare);
    EXPECT_EQ(rt.clearColour, vec4(0.25f));
    // The setup has no size of its own here; it comes from the 8 x 4 colour texture.
    EXPECT_EQ(rt.size(), ivec2(8, 4));
    EXPECT_EQ(std::get<cmd::SetGlobal>(c[1]).id, exposure);
    EXPECT_FLOAT_EQ(std::get<cmd::SetGlobal>(c[1]).value.asFloat(), 2.0f);
    EXPECT_TRUE(std::get<cmd::SetGlobalKeyword>(c[2]).enabled);
    const auto& blit = std::get<cmd::DrawFullScreen>(c[3]);
    EXPECT_EQ(blit.pass, 3);
    EXPECT_EQ(blit.scaleBias, vec4(1, -1, 0, 1));
    EXPECT_TRUE(std::holds_alternative<cmd::GenerateMips>(c[4]));
}

TEST(CommandList, InstanceMatricesAreStoredInTheListAndRebasedOnAppend) {
    // An empty mesh and a null material will do, as the draws are only recorded.
    auto mesh = std::make_shared<GpuMesh>();
    std::vector<mat4> a = {glm::translate(mat4(1), vec3(1, 0, 0))};
    std::vector<mat4> b = {glm::translate(mat4(1), vec3(2, 0, 0)), glm::translate(mat4(1), vec3(3, 0, 0))};
    CommandList first, second;
    first.drawMeshInstanced(mesh, 0, nullptr, 0, a);
    second.drawMeshInstanced(mesh, 0, nullptr, 0, b);
    first.append(second);

    auto draws = first.all<cmd::DrawMesh>();
    ASSERT_EQ(draws.size(), 2u);
    // In its own list this draw began at matrix 0. The first list already holds one matrix, so
    // appending moves it to 1.
    EXPECT_EQ(draws[1]->firstInstance, 1u);
    EXPECT_EQ(draws[1]->instanceCount, 2u);
    // Index 1 + 1 = 2 is the last of the three matrices. Column 3 of a glm matrix is its
    // translation, here x = 3.
    EXPECT_EQ(first.instanceMatrices()[draws[1]->firstInstance + 1][3], vec4(3, 0, 0, 1));

    first.clear();
    EXPECT_TRUE(first.empty());
    EXPECT_TRUE(first.instanceMatrices().empty());
}

TEST(PropertySheet, KeepsOneValuePerNameAndSortsKeywords) {
    PropertySheet sheet;
    PropertyId a("_A"), b("_B");
    sheet.setFloat(b, 1.0f);
    sheet.setVector(a, vec4(1, 2, 3, 4));
    // Setting a name again replaces its value, so there are two entries and not three.
    sheet.setFloat(b, 5.0f);
    EXPECT_EQ(sheet.entries().size(), 2u);
    EXPECT_FLOAT_EQ(sheet.getFloat(b), 5.0f);
    EXPECT_EQ(sheet.getVector(a), vec4(1, 2, 3, 4));
    EXPECT_FLOAT_EQ(sheet.getFloat(PropertyId("_Missing"), 7.0f), 7.0f);

    // The same keywords enabled in another order, one of them twice, must compare equal.
    KeywordSet x, y;
    x.enable(PropertyId("K1"));
    x.enable(PropertyId("K2"));
    y.enable(PropertyId("K2"));
    y.enable(PropertyId("K1"));
    y.enable(PropertyId("K1"));
    EXPECT_EQ(x, y);
    // One disable is enough although K1 was enabled twice: enabling is not counted.
    y.disable(PropertyId("K1"));
    EXPECT_FALSE(y.isEnabled(PropertyId("K1")));
    EXPECT_TRUE(y.isEnabled(PropertyId("K2")));
}

TEST(PropertyId, InternsEachNameOnce) {
    PropertyId a("_SameName"), b("_SameName"), c("_OtherName");
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(a.name(), "_SameName");
}

}  // namespace
}  // namespace engine
