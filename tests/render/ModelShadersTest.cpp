// Models read their draw groups' shaders from their own shader-definition
// file, and a skinned model from a file draws lit and posed on OpenGL.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "ShaderSceneSupport.h"
#include "core/QvECase.h"
#include "render/QvEBatchRender.h"
#include "render/shaders/QvEPass.h"
#include "render/shaders/QvEShader.h"
#include "render/shaders/QvEShaderConstants.h"
#include "render/shaders/QvEShaderEffectResource.h"
#include "render/shaders/QvEShaderResource.h"
#include "render/shadows/QvEShadowBlackList.h"
#include "render/textures/QvETexture.h"
#include "scene/ModelFixtures.h"
#include "scene/QvE3DPhysiqueObject.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvESceneHooks.h"
#include "scene/model/QvEModel.h"
#include "scene/model/QvEModelLoader.h"
#include "scene/model/QvEModelResource.h"
#include "scene/trees/QvEModelBoxTree.h"
#include "support/FileFixtures.h"
#include "support/TraceCapture.h"

namespace {

const char kConstantEffect[] = "{ array<technique> techniques { { array<pass> pass { { } } } } }";

class ModelShadersTest : public ShaderSceneTest
{
protected:
    void SetUp() override
    {
        ShaderSceneTest::SetUp();
        CQvEModel::CreateCache();
        SetModelDataRoot((dir.Program() + "\\").c_str());
        AddEffect("Constant", kConstantEffect);
    }
    void TearDown() override
    {
        CQvEModel::PurgeCache(true);
        SetModelDataRoot("");
        GetShadowBlackList().SetCount(0);
        g_sQvECurrentShaderFile = "";
        ShaderSceneTest::TearDown();
    }

    // A file's shader, or null.
    CQvEShaderResource* Shader(const char* name) { return CQvEShader(name).GetResource(); }
    static bool Logged(const CTraceCapture& trace, const std::string& text)
    {
        for (const std::string& line : trace.Lines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    CTempFolder dir;
};

// One triangle with a group of that shader and that many UV sets.
SQomMesh Triangle(const char* key, const char* shader, uint32_t uvSets)
{
    SQomMesh m;
    m.key = key;
    m.uvSets = uvSets;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.indices = {0, 1, 2};
    m.groups = {{3, 0, 3, shader}};
    return m;
}

// A lit shader block as the definition files hold them.
std::string Block(const char* name) { return std::string(name) + " { HIGHDETAIL { pass { LIGHTING YES } } }\n"; }

const char* s_pFolderSeen = nullptr;
std::string s_sFolderSeen;
std::string s_sShaderFileSeen;
void (*s_pLoadGroupShader)(const char*, const char*, bool, bool) = nullptr;

// Notes what a group's shader is loaded under, then loads it as always.
void WatchGroupShader(const char* shader, const char* model, bool uv0, bool uv1)
{
    s_pFolderSeen = CQvETexture::GetLookupFolder();
    s_sFolderSeen = s_pFolderSeen ? s_pFolderSeen : "";
    s_sShaderFileSeen = g_sQvECurrentShaderFile.c_str();
    s_pLoadGroupShader(shader, model, uv0, uv1);
}

} // namespace

TEST_F(ModelShadersTest, TheDefinitionFileIsChosenInItsOrderAndOnlyForTheLoad)
{
    // Only the file that should win defines "Wood"; the others define another shader.
    struct Case
    {
        std::vector<std::pair<std::string, bool>> files; // name in the ".aux" folder, defines Wood
        bool found;
    } cases[] = {
        {{{"cube.qvsh", true}, {"cube_sh.qvsh", false}, {"a.qvsh", false}}, true},
        {{{"cube_sh.qvsh", true}, {"a.qvsh", false}}, true},
        {{{"other.qvsh", true}}, true},
        {{{"notes.txt", true}}, false},
        // A listed name that would climb out of the folder is passed over.
        {{{"..\\evil.qvsh", false}}, false},
    };
    int round = 0;
    for (const Case& c : cases)
    {
        const std::string model = "cube" + std::to_string(round++);
        for (const auto& [name, wood] : c.files)
        {
            std::string file = name;
            const size_t at = file.find("cube");
            if (at != std::string::npos)
                file.replace(at, 4, model);
            dir.Write("Models/" + model + ".aux/" + file, Block(wood ? "Wood" : "Other"));
        }
        // What a climbing name would reach.
        dir.Write("Models/evil.qvsh", Block("Wood"));
        dir.Write("Models/" + model + ".qom", WriteQom(8, {Triangle(("MOD_" + model).c_str(), "Wood", 0)}, {}));
        g_tSceneCommon.Clear();
        m_pScene = std::make_unique<CQvEScene>();
        m_pScene->MakeCurrent();
        AddEffect("Constant", kConstantEffect);
        g_sQvECurrentShaderFile = "before.qvsh";
        CTraceCapture trace;
        const CQvEModel loaded = CQvEModel::Load((model + ".qom").c_str(), "");
        EXPECT_STREQ(g_sQvECurrentShaderFile.c_str(), "before.qvsh") << model;
        ASSERT_EQ(loaded.GetResource()->m_arrGroups.count, 1u) << model;
        EXPECT_STREQ(loaded.GetResource()->m_arrGroups[0].m_hShader.c_str(), "WOOD");
        CQvEShaderResource* wood = Shader("WOOD");
        ASSERT_NE(wood, nullptr) << model;
        ASSERT_NE(wood->GetEffect(), nullptr) << model;
        const std::string effect = wood->GetEffect()->GetName().c_str();
        EXPECT_EQ(effect.rfind("Olds\\Old_", 0) == 0, c.found) << model << " " << effect;
        EXPECT_EQ(effect == "Constant", !c.found) << model;
        const std::string missing =
            "El shader 'WOOD' del modelo '" + model + ".qom' no se ha encontrado. Auto-creando...";
        EXPECT_EQ(Logged(trace, missing), !c.found) << model;
    }
}

TEST_F(ModelShadersTest, GroupsWarnOfTextureCoordinatesTheModelLacks)
{
    dir.Write("Models/uv.aux/uv.qvsh", "Tex { HIGHDETAIL { pass { TXTR0 { NAME \"wood.dds\" } } } }\n");
    // Coordinates of set 1 read by the pixel stage; set 0 made by the vertex stage.
    AddEffect("Detail", "{ int num_textures 1 array<technique> techniques { { array<pass> pass { { shader_fragment "
                        "ps_fragment { string source \"void DetailPS(float2 vTexCoords1, out float4 vDiffuse) "
                        "{ vDiffuse = tex2D(g_texSampler0,vTexCoords1); }\" } } } } } }");
    AddShader("DETAIL", "Detail");
    AddEffect("Made", "{ int num_textures 1 array<technique> techniques { { array<pass> pass { { shader_fragment "
                      "vs_fragment { string source \"void MadeVS(out float2 vTexCoords0) { vTexCoords0 = "
                      "float2(0.5f,0.5f); }\" } shader_fragment ps_fragment { string source \"void MadePS(float2 "
                      "vTexCoords0, out float4 vDiffuse) { vDiffuse = tex2D(g_texSampler0,vTexCoords0); }\" } } } } "
                      "} }");
    AddShader("MADE", "Made");
    const char* const one = "requiere 1 coordenadas de textura, pero el modelo no las contiene.";
    const char* const two = "requiere 2 coordenadas de textura, pero el modelo no las contiene.";
    struct Case
    {
        const char* shader;
        uint32_t uvSets;
        uint32_t bones;
        const char* message;
    } cases[] = {
        {"Tex", 0, 0, one},
        {"Tex", 1, 0, nullptr},
        {"Detail", 1, 0, two},
        {"Detail", 2, 0, nullptr},
        {"Made", 0, 0, nullptr},
        // A skinned model without coordinates has zero ones.
        {"Tex", 0, 2, nullptr},
    };
    for (const Case& c : cases)
    {
        SQomMesh m = Triangle("MOD_uv", c.shader, c.uvSets);
        if (c.bones)
        {
            m.boneInfo = c.bones;
            const CQvEVector3 z(0, 0, 0);
            m.skin = WriteSkin(4, 3, {{{0, {0}, {z}, {1}}, {1, {0}, {z}, {1}}, {2, {1}, {z}, {1}}}},
                               {0xFFFFF, 0xFFFFF, 0xFFFFF});
        }
        SQomNode root;
        root.name = "uv";
        root.bones.resize(c.bones);
        dir.Write("Models/uv.qom", WriteQom(8, {m}, {root}));
        CQvEModel::PurgeCache(true);
        CTraceCapture trace;
        const CQvEModel model = CQvEModel::Load("uv.qom", "");
        ASSERT_EQ(model.GetResource()->m_arrGroups.count, 1u);
        std::string upper = c.shader;
        for (char& ch : upper)
            ch = char(std::toupper(static_cast<unsigned char>(ch)));
        const std::string prefix = "El shader '" + upper + "' del modelo 'uv.qom' ";
        EXPECT_EQ(Logged(trace, prefix + one), c.message == one) << c.shader << " " << c.uvSets;
        EXPECT_EQ(Logged(trace, prefix + two), c.message == two) << c.shader << " " << c.uvSets;
        // The group keeps its shader either way.
        EXPECT_NE(Shader(upper.c_str()), nullptr);
    }
}

TEST_F(ModelShadersTest, TextureFolderAndShadowBlackListDuringTheLoad)
{
    dir.Write("Models/set.qom",
              WriteQom(8, {Triangle("MOD_Listed", "Wood", 0), Triangle("MOD_listed2", "Wood", 0)}, {}));
    GetShadowBlackList().Append(CQvEString("MOD_Listed"));
    GetShadowBlackList().Append(CQvEString("mod_listed2"));
    s_pLoadGroupShader = g_tModelLoadHooks.loadGroupShader;
    ASSERT_NE(s_pLoadGroupShader, nullptr);
    g_tModelLoadHooks.loadGroupShader = WatchGroupShader;
    const CQvEModel listed = CQvEModel::Load("set.qom", "MOD_Listed");
    EXPECT_EQ(s_sFolderSeen, "Models\\set.maps");
    EXPECT_STREQ(CQvETexture::GetLookupFolder(), "");
    // No definition file: none is current while the groups load.
    EXPECT_EQ(s_sShaderFileSeen, "");
    const CQvEModel other = CQvEModel::Load("set.qom", "MOD_listed2");
    g_tModelLoadHooks.loadGroupShader = s_pLoadGroupShader;
    EXPECT_TRUE(listed.GetResource()->m_uFlags & QV_MODEL_NO_SHADOW_VOLUME);
    // The list compares letter case too.
    EXPECT_FALSE(other.GetResource()->m_uFlags & QV_MODEL_NO_SHADOW_VOLUME);
}

// On OpenGL -----------------------------------------------------------------

namespace {

// Two squares facing the camera: the left one on bone 0, the right one on
// bone 1. Both bones rest at the origin, so each vertex's offset in its bone
// is its position. The file's normals are those of the exporter's frame: a
// quarter turn about y from the model's.
std::string SkinnedSquares(uint32_t width)
{
    SQomMesh m;
    m.key = "MOD_squares";
    m.uvSets = 0;
    m.boneInfo = 2;
    std::vector<SSkinRecord> records;
    for (int side = 0; side < 2; ++side)
    {
        const float x0 = side ? 0.4f : -1.6f, x1 = x0 + 1.2f;
        const uint32_t base = uint32_t(m.positions.size());
        for (CQvEVector3 p :
             {CQvEVector3(x0, 0.6f, 0), CQvEVector3(x1, 0.6f, 0), CQvEVector3(x0, -0.6f, 0), CQvEVector3(x1, -0.6f, 0)})
        {
            records.push_back({uint32_t(m.positions.size()), {uint8_t(side)}, {p}, {1.0f}});
            m.positions.push_back(p);
            m.normals.push_back(CQvEVector3(-1, 0, 0));
        }
        for (uint32_t i : {0u, 1u, 2u, 1u, 3u, 2u})
            m.indices.push_back(base + i);
    }
    m.groups = {{12, 0, 8, "Skin"}};
    m.skin = WriteSkin(width, 8, {records}, std::vector<uint32_t>(8, 0xFFFFF));
    SQomNode root;
    root.name = "squares";
    root.bones = {{0, "Root", {}, {}, 255}, {0, "Arm", {}, {}, 0}};
    return WriteQom(8, {m}, {root});
}

} // namespace

TEST_F(ModelShadersTest, ASkinnedModelFromItsFileDrawsLitAndPosedOnOpenGl)
{
    constexpr UINT kSize = 32;
    qvtest::CDeviceRig rig;
    if (!rig.Make(plat::EDeviceBackEnd::OpenGL, false, kSize, kSize))
        GTEST_SKIP() << "no OpenGL 3.3 context (surfaceless EGL) on this machine";
    CQvEBatchRender* savedBatch = CQvEBatchRender::s_pDefault;
    CQvEBatchRender::s_pDefault = nullptr;

    dir.Write("Models/squares.aux/squares.qvsh", Block("Skin"));
    dir.Write("Models/squares.qom", SkinnedSquares(4));
    const CQvEModel model = CQvEModel::Load("squares.qom", "");
    const CQvEModelResource& res = *model.GetResource();
    ASSERT_EQ(res.m_tMesh.m_arrPositions.count, 8u);
    ASSERT_EQ(res.m_arrBones.count, 2u);
    // The normals turned into the model's frame face the camera.
    for (const CQvEVector3& n : res.m_tMesh.m_arrNormals)
    {
        EXPECT_NEAR(n.x, 0.0f, 1e-5f);
        EXPECT_NEAR(n.z, -1.0f, 1e-5f);
    }
    CQvEShaderResource* skin = Shader("SKIN");
    ASSERT_NE(skin, nullptr);
    ASSERT_NE(skin->GetEffect(), nullptr);
    EXPECT_EQ(std::string(skin->GetEffect()->GetName().c_str()).rfind("Olds\\Old_", 0), 0u);

    // A camera 2 units in front of the model, 90 degrees both ways.
    g_tAppView.m_bExists = true;
    CQvERenderContext context;
    CQvECamera* camera = new CQvECamera;
    camera->SetLookAt(CQvEVector3(0, 0, -2), CQvEVector3(0, 0, 0), CQvEVector3(0, 1, 0));
    camera->SetNearFar(0.1f, 10.0f);
    camera->SetFovAspect(1.5707964f, 1.5707964f);
    camera->MakeCurrent(true);
    // One directional light of half intensity from the camera's side.
    SQvEShaderGlobals::Light& light = g_tShaderGlobals.arrLights[0];
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    std::memcpy(light.vColor, grey, sizeof grey);
    light.vDir[2] = -1.0f;
    g_uShaderContextKey = 0x4;

    CQvE3DPhysiqueObject object;
    object.SetModel(model);
    object.SetSkeleton(*model.GetSkeleton());
    const auto draw = [&] {
        rig->m_pDevice->Clear(0, nullptr, plat::D3DCLEAR_TARGET | plat::D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        model.RenderObject(&object, 1.0f, CQvEModel::DRAW_OPAQUE | CQvEModel::DRAW_BLENDING, nullptr);
        std::vector<uint32_t> px;
        plat::IDirect3DSurface9* back = nullptr;
        if (FAILED(rig->m_pDevice->GetBackBuffer(0, 0, 0, &back)))
            return px;
        plat::D3DLOCKED_RECT r{};
        if (SUCCEEDED(back->LockRect(&r, nullptr, plat::D3DLOCK_READONLY)))
        {
            for (UINT y = 0; y < kSize; ++y)
                for (UINT x = 0; x < kSize; ++x)
                {
                    uint32_t c;
                    std::memcpy(&c, static_cast<uint8_t*>(r.pBits) + size_t(y) * r.Pitch + x * 4, 4);
                    px.push_back(c & 0xFFFFFF);
                }
            back->UnlockRect();
        }
        back->Release();
        return px;
    };
    struct Probe
    {
        UINT x, y;
        int grey;
    };
    const auto expect = [&](const std::vector<uint32_t>& px, std::initializer_list<Probe> probes, const char* what) {
        ASSERT_EQ(px.size(), size_t(kSize) * kSize) << what;
        for (const Probe& p : probes)
        {
            const uint32_t c = px[p.y * kSize + p.x];
            for (int shift : {0, 8, 16})
                EXPECT_NEAR(int((c >> shift) & 0xFF), p.grey, 3)
                    << what << " at " << p.x << "," << p.y << std::hex << " 0x" << c;
        }
    };

    // At rest: both squares face the light fully (0.5 of white), centred on rows 16 at columns 8 and 24.
    expect(draw(), {{8, 16, 128}, {24, 16, 128}, {24, 8, 0}, {16, 16, 0}}, "at rest");

    // Bone 1 tilted 60 degrees back about x and lifted by 1: its square's centre goes to (1, 1, 0), drawn
    // at column 24, row 8. Its normal (0, -0.866, -0.5) meets the light at 0.5; the lighting terms give
    // 0.5 * 0.99957 * 0.47438 of white (60), worked out from the generated lighting by hand.
    const float half = -0.5235988f;
    object.SetBoneLocalRotation(1, CQvEQuaternion(std::sin(half), 0, 0, std::cos(half)));
    object.SetBoneLocalPosition(1, CQvEVector3(0, 1, 0));
    expect(draw(), {{8, 16, 128}, {24, 8, 60}, {24, 16, 0}, {24, 14, 0}}, "posed");

    g_tShaderGlobals = SQvEShaderGlobals{};
    delete camera;
    CQvEBatchRender::s_pDefault = savedBatch;
}

TEST_F(ModelShadersTest, ACopyWithOwnShadersGivesEachGroupAShaderOfItsOwn)
{
    dir.Write("Models/pair.aux/pair.qvsh", Block("Wood") + "Metal { HIGHDETAIL { pass { DIFFUSE 0.5 0.5 0.5 1 } } }\n");
    SQomMesh m = Triangle("MOD_pair", "Wood", 0);
    m.positions.push_back({1, 1, 0});
    m.indices = {0, 1, 2, 1, 3, 2};
    m.groups = {{3, 0, 3, "Wood"}, {3, 1, 3, "Metal"}};
    dir.Write("Models/pair.qom", WriteQom(8, {m}, {}));
    const CQvEModel source = CQvEModel::Load("pair.qom", "");
    CQvEModel copy;
    copy.CreateUnique();
    copy.CopyWithOwnShaders(source);
    const CQvEModelResource& res = *copy.GetResource();
    ASSERT_EQ(res.m_arrGroups.count, 2u);
    const char* const from[2] = {"WOOD", "METAL"};
    for (uint32_t j = 0; j < 2; ++j)
    {
        const std::string name = std::string(res.m_sKey.c_str()) + "_" + std::to_string(j);
        EXPECT_EQ(res.m_arrGroups[j].m_hShader.c_str(), name);
        CQvEShaderResource* own = Shader(name.c_str());
        CQvEShaderResource* shared = Shader(from[j]);
        ASSERT_NE(own, nullptr) << name;
        ASSERT_NE(shared, nullptr);
        EXPECT_NE(own, shared);
        EXPECT_EQ(own->GetEffect(), shared->GetEffect());
        ASSERT_EQ(own->m_tEffect.m_arrParams.count, shared->m_tEffect.m_arrParams.count);
        EXPECT_EQ(0, std::memcmp(own->m_tEffect.m_arrParams.begin(), shared->m_tEffect.m_arrParams.begin(),
                                 own->m_tEffect.m_arrParams.count));
    }
    // The source keeps the shared shaders.
    EXPECT_STREQ(source.GetResource()->m_arrGroups[1].m_hShader.c_str(), "METAL");
}
