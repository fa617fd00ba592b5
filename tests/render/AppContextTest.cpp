#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "reflection/QvEPropertyBasic.h"
#include "registry/RegistrySupport.h"
#include "render/QvEAppContext.h"
#include "render/shaders/QvEShader.h"
#include "render/shaders/QvEShaderConstants.h"

namespace {

std::unique_ptr<CQvEAppContext> MakeContext(const char* name, int values)
{
    auto c = std::make_unique<CQvEAppContext>();
    c->m_Name = name;
    c->m_arrValues.SetCount(uint32_t(values));
    return c;
}

} // namespace

TEST(AppContextTest, FieldsAreTakenFromBit31Down)
{
    struct Case
    {
        int values;
        uint32_t width;
    } widths[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 3}, {7, 3}, {8, 4}};
    for (const Case& c : widths)
        EXPECT_EQ(CQvEAppContext::FieldWidth(uint32_t(c.values)), c.width) << c.values;

    auto one = MakeContext("alpha_blend", 1);
    auto none = MakeContext("unused", 0);
    auto three = MakeContext("three", 3);
    auto two = MakeContext("two", 2);
    EXPECT_EQ(CQvEAppContext::GetMask("alpha_blend"), 0x80000000u);
    EXPECT_EQ(CQvEAppContext::GetMask("unused"), 0u);
    EXPECT_EQ(CQvEAppContext::GetMask("three"), 0x60000000u);
    EXPECT_EQ(CQvEAppContext::GetMask("two"), 0x18000000u);
    EXPECT_EQ(CQvEAppContext::GetMask("ALPHA_BLEND"), 0u);
    EXPECT_EQ(CQvEAppContext::GetMask("missing"), 0u);

    // Value v of a context selects its entry v - 1.
    const uint32_t key = 0x80000000u | (2u << 29) | (1u << 27) | 0x00FFFFFFu;
    const TQvEDArray<const CQvEAppContext::Fragment*>& sel = CQvEAppContext::GetSelectedFragments(key);
    ASSERT_EQ(sel.count, 3u);
    EXPECT_EQ(sel[0], &one->m_arrValues[0]);
    EXPECT_EQ(sel[1], &three->m_arrValues[1]);
    EXPECT_EQ(sel[2], &two->m_arrValues[0]);
    EXPECT_EQ(CQvEAppContext::GetSelectedFragments(0x00FFFFFFu).count, 0u);
    // Value 3 of a two-value context is past its list: nothing.
    EXPECT_EQ(CQvEAppContext::GetSelectedFragments(3u << 27).count, 0u);
}

class AppContextRegistryTest : public RegistryTest
{
};

TEST_F(AppContextRegistryTest, ReadContextParsesFragmentsAndSharesConstants)
{
    ASSERT_EQ(QvEGetGlobalConstantIndex("G_MATWORLD"), 0);
    EXPECT_EQ(QvEGetGlobalConstantIndex("g_f3"), QVE_NUM_ENGINE_CONSTANTS - 1);
    EXPECT_EQ(QvEGetGlobalConstantIndex("g_fAlphaBlend"), -1);

    const char* text =
        "{ property_struct constants { array<property_instance> properties { { \"float\" \"g_fAlphaBlend\" } "
        "{ \"float\" \"g_f1\" } } } "
        "array<app_context_value> values { { shader_fragment vs { string source \"void vs(out float vFade) { }\" } "
        "shader_fragment ps { string source \"void ps(float vFade, inout float4 vColor) { }\" } } } }";
    std::unique_ptr<CQvEGenericObject> object(ReadObject(CQvEAppContext::s_iType, text));
    ASSERT_NE(object, nullptr);
    CQvEAppContext& c = *static_cast<CQvEAppContext*>(object.get());
    c.Init();
    ASSERT_EQ(c.m_arrValues.count, 1u);
    EXPECT_STREQ(c.m_arrValues[0].m_tVS.m_sEntry.c_str(), "vs");
    EXPECT_STREQ(c.m_arrValues[0].m_tPS.m_sEntry.c_str(), "ps");
    // Both stages give the shared variable one index.
    EXPECT_EQ(c.m_arrValues[0].m_tVS.m_tSignature.m_arrParams[0].m_uSemanticIndex,
              c.m_arrValues[0].m_tPS.m_tSignature.m_arrParams[0].m_uSemanticIndex);

    const int alpha = QvEGetGlobalConstantIndex("g_fAlphaBlend");
    EXPECT_EQ(alpha, QVE_NUM_ENGINE_CONSTANTS);
    // An engine name is reused, not added twice, and keeps no value buffer.
    EXPECT_EQ(QvEGetGlobalConstantIndex("g_f1"), 101);
    EXPECT_EQ(QvEGlobalShaderConstants()->GetFieldCount(), uint32_t(QVE_NUM_ENGINE_CONSTANTS + 1));
    EXPECT_EQ(QvEGlobalConstantValue(101), nullptr);
    ASSERT_NE(QvEGlobalConstantValue(alpha), nullptr);
    EXPECT_EQ(QvEGlobalConstantValue(alpha)->count, 4u);
    const float half = 0.5f;
    EXPECT_TRUE(QvESetGlobalConstantValue(alpha, &half, sizeof half));
    EXPECT_FALSE(QvESetGlobalConstantValue(5, &half, sizeof half));

    // A second context declaring the same name shares the constant.
    CQvEAppContext other;
    other.m_tConstants.AddMemberPackedKeepCase("G_FALPHABLEND", 0, DescriptorForShaderType("float"));
    other.Init();
    EXPECT_EQ(QvEGlobalShaderConstants()->GetFieldCount(), uint32_t(QVE_NUM_ENGINE_CONSTANTS + 1));
}

TEST_F(AppContextRegistryTest, ConstantsBindToTheGlobalTableBeforeTheEffects)
{
    CQvEPropertyStruct effect("constants");
    effect.AddMemberPackedKeepCase("g_matWorld", 0, DescriptorForShaderType("float"));
    effect.AddMemberPackedKeepCase("g_vTint", 0, DescriptorForShaderType("float4"));
    effect.Repack();
    struct Case
    {
        const char* name;
        bool bound;
        int global;
    } cases[] = {{"G_MATWORLD", true, 0}, {"g_vTint", true, -1}, {"g_fNowhere", false, -1}};
    for (const Case& c : cases)
    {
        SQvEConstantBinding b;
        EXPECT_EQ(CQvEShader::BindConstant(b, 7, c.name, &effect), c.bound) << c.name;
        EXPECT_EQ(b.iGlobalIndex, c.global) << c.name;
        EXPECT_EQ(b.pDescriptor != nullptr, c.bound) << c.name;
    }
    CQvEPropertyInstance* tint = nullptr;
    ASSERT_TRUE(CQvEShader::FindConstant(effect, "G_VTINT", &tint));
    TQvEDArray<uint8_t> block;
    const float value[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    CQvEShader::WriteConstant(block, *tint, value);
    ASSERT_EQ(block.count, uint32_t(tint->m_iOffset) + 16u);
    float back[4];
    std::memcpy(back, block.begin() + tint->m_iOffset, sizeof back);
    EXPECT_EQ(back[3], 4.0f);
}

TEST_F(AppContextRegistryTest, TheGameDeclaresAlphaBlend)
{
    const std::string text = ReadFixture("../../game/Effects/shader_contexts.txt");
    ASSERT_FALSE(text.empty());
    const size_t open = text.find('{');
    ASSERT_NE(open, std::string::npos);
    std::unique_ptr<CQvEGenericObject> object(ReadObject(CQvEAppContext::s_iType, text.substr(open)));
    ASSERT_NE(object, nullptr);
    static_cast<CQvEAppContext*>(object.get())->Init();
    EXPECT_EQ(CQvEAppContext::GetMask("alpha_blend"), 0x80000000u);
    EXPECT_GE(CQvEShader::GetGlobalConstantIndex("g_fAlphaBlend"), QVE_NUM_ENGINE_CONSTANTS);
    const CQvEAppContext::Fragment& f = static_cast<CQvEAppContext*>(object.get())->m_arrValues[0];
    EXPECT_STREQ(f.m_tPS.m_sEntry.c_str(), "alpha_blend_ps");
    EXPECT_EQ(f.m_tPS.m_tSignature.m_uWritten, 0x10u);
}

TEST_F(AppContextRegistryTest, TheGameDeclaresTheTranslucentShadowCasterContext)
{
    const std::string text = ReadFixture("../../game/Effects/shader_contexts.txt");
    const size_t name = text.find("\"shadow_map_alpha\"");
    ASSERT_NE(name, std::string::npos);
    const size_t open = text.rfind('{', name);
    ASSERT_NE(open, std::string::npos);
    std::unique_ptr<CQvEGenericObject> object(ReadObject(CQvEAppContext::s_iType, text.substr(open)));
    ASSERT_NE(object, nullptr);
    auto* context = static_cast<CQvEAppContext*>(object.get());
    context->Init();
    EXPECT_NE(CQvEAppContext::GetMask("shadow_map_alpha"), 0u);
    ASSERT_EQ(context->m_arrValues.count, 1u);
    EXPECT_STREQ(context->m_arrValues[0].m_tPS.m_sEntry.c_str(), "shadow_map_alpha_ps");
}
