// What the application sets up for the shader system at start-up.
#include "render/QvEAppContext.h"
#include "render/QvED3DDevice.h"
#include "render/shaders/QvEShader.h"
#include "render/shaders/QvEShaderEffectResource.h"
#include "render/shaders/QvEShaderResource.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"

uint32_t g_uQvEAlphaBlendMask = 0;
int g_iQvEAlphaBlendConstant = -1;
CQvEBlendState g_tQvEDefaultBlend;
CQvEShader g_tQvEShaderConstant;
CQvEShader g_tQvEShaderConstantBlend;
CQvEShader g_tQvEShaderVertexColor;
CQvEShader g_tQvEShaderCelerity;
CQvETexture g_tQvEFloorColour;

namespace {

// A "Constant" shader with black diffuse and no specular.
CQvEShaderResource* MakeConstant()
{
    CQvEScene* scene = CQvEScene::s_pCurrent;
    if (!scene || CQvEShaderResource::s_iType < 0)
        return nullptr;
    auto* shader = static_cast<CQvEShaderResource*>(scene->CreateObject(CQvEShaderResource::s_iType));
    if (!shader)
        return nullptr;
    shader->SetName("Constant");
    shader->SetEffect("Constant");
    shader->Init();
    const float diffuse[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const float specular = 0.0f;
    CQvEPropertyStruct* constants = shader->GetConstants();
    CQvEPropertyInstance* field = nullptr;
    if (constants && CQvEShader::FindConstant(*constants, "g_vDiffuse", &field))
        CQvEShader::WriteConstant(shader->m_tEffect.m_arrParams, *field, diffuse);
    if (constants && CQvEShader::FindConstant(*constants, "g_fSpecular", &field))
        CQvEShader::WriteConstant(shader->m_tEffect.m_arrParams, *field, &specular);
    return shader;
}

} // namespace

void QvEReadShaderContexts()
{
    g_tSceneCommon.ReadObjectList("Effects\\shader_contexts.txt", CQvEAppContext::s_iType);
    g_uQvEAlphaBlendMask = CQvEAppContext::GetMask("alpha_blend");
    g_iQvEAlphaBlendConstant = CQvEShader::GetGlobalConstantIndex("g_fAlphaBlend");
}

void QvECreateDefaultShaders()
{
    g_tQvEDefaultBlend.Set(1, 5, 6, 255, 255, 255);
    g_tQvEShaderConstant.Set(MakeConstant());
    g_tQvEShaderConstant.m_sName = "Constant";
    // A second shader of that name that blends; lookups by name find the first.
    if (CQvEShaderResource* blended = MakeConstant())
    {
        blended->m_uPassBlendOp = 1;
        blended->m_uPassSrcBlend = 5;
        blended->m_uPassDestBlend = 6;
        g_tQvEShaderConstantBlend.Set(blended);
        g_tQvEShaderConstantBlend.m_sName = "Constant";
    }
    CQvEScene* scene = CQvEScene::s_pCurrent;
    if (scene && CQvEShaderResource::s_iType >= 0)
        if (auto* shader = static_cast<CQvEShaderResource*>(scene->CreateObject(CQvEShaderResource::s_iType)))
        {
            shader->SetName("VertexColor");
            shader->SetEffect("Vertex_Alpha");
            shader->Init();
            g_tQvEShaderVertexColor.Set(shader);
            g_tQvEShaderVertexColor.m_sName = "VertexColor";
            shader->m_uPassFlags = uint8_t(g_tQvEShaderVertexColor.GetFirstPassFlags() & ~3u);
        }
    g_tQvEShaderCelerity.Load("celerity");
}
