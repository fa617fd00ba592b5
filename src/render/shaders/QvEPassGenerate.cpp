// Writing the HLSL text of a pass's vertex and pixel stages for a shader
// context key: the fragments, the engine's transform and lighting code and
// the declarations of what the text uses.
#include "render/shaders/QvEPass.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "core/QvEFormat.h"
#include "reflection/QvEPropertyBasic.h"
#include "reflection/QvEPropertyStruct.h"
#include "render/QvEAppContext.h"
#include "render/QvED3DDevice.h"
#include "render/shaders/QvEShaderConstants.h"

namespace {

// Standard variables by bit.
enum : uint32_t
{
    V_POS = 0x1,
    V_NOR = 0x2,
    V_TAN = 0x4,
    V_BIN = 0x8,
    V_DIFFUSE = 0x10,
    F_SPECULAR = 0x20,
    V_EMISSIVE = 0x40,
    F_GLOSS = 0x80,
    V_LIGHTS_DIFFUSE = 0x100,
    V_LIGHTS_SPECULAR = 0x200,
    V_TEXCOORDS0 = 0x400,
    V_LIGHTS_COLOR = 0x2000,
    V_LIGHTS_DIR = 0x4000,
    V_LIGHTS_HALF = 0x8000,
    V_BONE_INDICES = 0x10000,
    V_BONE_WEIGHTS = 0x20000,
    F_CUBE = 0x40000,
    V_POS_ORIG = 0x80000,
    V_NOR_ORIG = 0x100000,
    V_POS_PROJ = 0x200000,
    V_COLOR = 0x400000,
    V_COLOR1 = 0x800000,
    LIGHT_TERMS = V_LIGHTS_DIFFUSE | V_LIGHTS_SPECULAR | V_LIGHTS_COLOR | V_LIGHTS_DIR | V_LIGHTS_HALF,
};

typedef CQvEShaderSignature Sig;

std::string Fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Fmt(const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    return buffer;
}

// Every statement of a body ends with a newline and a tab.
void Emit(std::string& text, const std::string& statement)
{
    text += statement;
    text += "\n\t";
}

const char* TypeName(const Sig::Param& p)
{
    const char* t = ShaderTypeName(p.m_pType);
    return t ? t : "float4";
}

// A standard parameter of that bit, indices taken against ref.
Sig::Param StandardParam(uint32_t bit, uint8_t direction, const Sig* ref)
{
    const SQvEStandardVariable* v = Sig::StandardOfBit(bit);
    return Sig::MakeParam(v->pType, v->pName, nullptr, 0, direction, ref);
}

void RemoveByName(Sig& s, uint32_t bit)
{
    const int32_t i = s.FindName(Sig::InternName(Sig::StandardOfBit(bit)->pName));
    if (i >= 0)
    {
        s.m_arrParams.RemoveAt(uint32_t(i), false);
        s.UpdateMasks();
    }
}

// Replaces the input of bit `from` by the standard input of bit `to`.
void Substitute(Sig& inputs, uint32_t from, uint32_t to, const Sig* ref)
{
    if (!(inputs.m_uRead & from))
        return;
    RemoveByName(inputs, from);
    inputs.Merge(StandardParam(to, Sig::DIR_IN, ref));
}

bool KeyLights(uint32_t key) { return (key & (QVE_KEY_DIR_LIGHTS | QVE_KEY_POINT_LIGHTS | QVE_KEY_SUN)) != 0; }

// What the colour of each debug view is made of.
uint32_t ColourIngredients(uint32_t key)
{
    switch ((key >> 16) & 15)
    {
    case 0: return V_DIFFUSE | (KeyLights(key) ? F_SPECULAR | V_EMISSIVE | V_LIGHTS_DIFFUSE | V_LIGHTS_SPECULAR : 0);
    case 1: return V_DIFFUSE | F_SPECULAR;
    case 2: return F_SPECULAR;
    case 3: return F_GLOSS;
    case 4:
    case 14: return V_NOR;
    case 5: return V_TAN;
    case 6: return V_TEXCOORDS0;
    case 7: return V_TEXCOORDS0 << 1;
    case 8: return V_LIGHTS_DIFFUSE | V_DIFFUSE;
    case 9: return V_LIGHTS_SPECULAR | F_SPECULAR;
    case 10: return V_LIGHTS_DIFFUSE;
    case 11: return V_LIGHTS_SPECULAR;
    case 12: return V_LIGHTS_DIR;
    case 13: return V_LIGHTS_HALF;
    default: return 0;
    }
}

void EmitLightVectors(std::string& t, uint32_t key, uint32_t needs)
{
    const bool sun = (key & QVE_KEY_SUN) != 0;
    const uint32_t directional = (key >> 2) & 15;
    const uint32_t point = (key >> 6) & 15;
    const uint32_t lights = directional + point < 15 ? directional + point : 15;
    Emit(t, sun ? "vLightsDir = -0.05f*g_vSolarDir;" : "vLightsDir = -0.05f*vNor;");
    for (uint32_t i = 0; i < lights; ++i)
    {
        if (i < directional)
        {
            Emit(t, Fmt("vLightsDir += g_vLightDir%u*(g_vLightColor%u.r+g_vLightColor%u.g+g_vLightColor%u.b)*"
                        "saturate((dot(vNor,g_vLightDir%u)+0.3f)*(1.0f/0.3f));",
                        i, i, i, i, i));
            continue;
        }
        Emit(t, Fmt("float3 vToLight%u = g_vLightPos%u-vPos;", i, i));
        Emit(t, Fmt("float fToLight%u = length(vToLight%u);", i, i));
        Emit(t, Fmt("float fLightAtten%u = saturate(1.0f-fToLight%u*g_fLightRange%u);", i, i, i));
        Emit(t, Fmt("float3 vLightDir%u = vToLight%u/fToLight%u;", i, i, i));
        Emit(t, Fmt("vLightsDir += vLightDir%u*(g_vLightColor%u.r+g_vLightColor%u.g+g_vLightColor%u.b)*fLightAtten%u*"
                    "saturate((dot(vNor,vLightDir%u)+0.3f)*(1.0f/0.3f));",
                    i, i, i, i, i, i));
    }
    Emit(t, "vLightsDir = normalize(vLightsDir);");
    if (!(needs & V_LIGHTS_COLOR))
        return;
    Emit(t, "vLightsColor = float3(0.0f,0.0f,0.0f);");
    for (uint32_t i = 0; i < lights; ++i)
    {
        if (i < directional)
            Emit(t, Fmt("vLightsColor += g_vLightColor%u.rgb*saturate(dot(g_vLightDir%u,vLightsDir));", i, i));
        else
            Emit(t, Fmt("vLightsColor += g_vLightColor%u.rgb*fLightAtten%u*saturate(dot(vLightDir%u,vLightsDir));", i,
                        i, i));
    }
    Emit(t, "vLightsColor = min(1.5f,vLightsColor);");
}

void EmitDiffuseLighting(std::string& t, uint32_t key)
{
    Emit(t, "vLightsDiffuse = g_vAmbient;");
    Emit(t, "vLightsDiffuse.rgb += vLightsColor*saturate(dot(vLightsDir,vNor));");
    if (key & QVE_KEY_CLOUDS)
        Emit(t, "vLightsDiffuse.rgb += 2.0f*tex2D(g_texSamplerCloudMap,mul(float4(vPos,1.0f),g_matCloudMap).xy);");
    if (!(key & QVE_KEY_SUN))
        return;
    Emit(t, "float3 vShadow = mul(float4(vPos,1.0f),g_matShadowMap).xyz;");
    Emit(t, "const int c_nSamples = g_nShadowMapSamples;");
    Emit(t, "const float c_fSampleStart = -g_fShadowMapPCFInc*(c_nSamples-1.5f);");
    Emit(t, "float fSolarLight = c_nSamples*c_nSamples;");
    Emit(t, "for (int i=0; i<c_nSamples; i++) {");
    Emit(t, "\tfor (int j=0; j<c_nSamples; j++) {");
    Emit(t, "\t\tfloat2 vCoords = vShadow.xy+float2(c_fSampleStart+i*g_fShadowMapPCFInc,"
            "c_fSampleStart+j*g_fShadowMapPCFInc);");
    Emit(t, "\t\tfSolarLight -= saturate((vShadow.z-(tex2D(g_texSamplerShadowMap,vCoords).r+g_fShadowMapBias))*"
            "(1.0f/0.001f));");
    Emit(t, "\t}");
    Emit(t, "}");
    Emit(t, "fSolarLight *= 1.0f/(c_nSamples*c_nSamples);");
    Emit(t, "fSolarLight = lerp(fSolarLight,1.0f,saturate((dot(vPos-g_vCameraPos,g_vCameraDir)-g_fShadowMapFadeOut)*"
            "g_fShadowMapFadeOutFactor));");
    Emit(t, "float3 vSolarColor = g_vSolarColor*fSolarLight;");
    Emit(t, "vLightsDiffuse.rgb += vSolarColor*saturate(-dot(g_vSolarDir,vNor));");
}

void EmitColour(std::string& t, uint32_t key, bool pixel, bool cube, bool lightsAsInputs)
{
    switch ((key >> 16) & 15)
    {
    case 0:
        if (cube)
        {
            Emit(t, "float3 vReflect = vPos-g_vCameraPos;");
            Emit(t, "vReflect = vReflect-2.0f*dot(vReflect,vNor)*vNor;");
            Emit(t, "vDiffuse += fCube*texCUBE(g_texSamplerCube,vReflect);");
        }
        if (KeyLights(key) && !lightsAsInputs)
        {
            Emit(t, "vColor = float4(vLightsDiffuse.rgb*vDiffuse.rgb+vLightsSpecular.rgb*fSpecular,vDiffuse.a);");
            Emit(t, "vColor.rgb += vEmissive;");
        }
        else
            Emit(t, "vColor = vDiffuse;");
        break;
    case 1: Emit(t, "vColor = float4(vDiffuse.rgb,fSpecular);"); break;
    case 2: Emit(t, "vColor = float4(fSpecular,fSpecular,fSpecular,vDiffuse.a);"); break;
    case 3: Emit(t, "vColor = float4(fGloss,fGloss,fGloss,vDiffuse.a);"); break;
    case 4: Emit(t, "vColor = float4(vNor*0.5f+0.5f,vDiffuse.a);"); break;
    case 5: Emit(t, "vColor = float4(vTan*0.5f+0.5f,vDiffuse.a);"); break;
    case 6: Emit(t, "vColor = float4(vTexCoords0.x,vTexCoords0.y,0.0f,vDiffuse.a);"); break;
    case 7: Emit(t, "vColor = float4(vTexCoords1.x,vTexCoords1.y,0.0f,vDiffuse.a);"); break;
    case 8: Emit(t, "vColor = vLightsDiffuse*vDiffuse;"); break;
    case 9: Emit(t, "vColor = vLightsSpecular*fSpecular;"); break;
    case 12: Emit(t, "vColor = float4(vLightsDir,vDiffuse.a);"); break;
    case 13: Emit(t, "vColor = float4(vLightsHalf,vDiffuse.a);"); break;
    case 14: Emit(t, "vColor = float4(vNor*0.5f+0.5f,1.0f); vColor.rgba=vColor.agbr; vColor.b=1.0f-vColor.b; "); break;
    default: break;
    }
    if (!pixel)
        return;
    if (key & QVE_KEY_ALPHA_TEST)
        Emit(t, "clip(vColor.a-g_fAlphaTest);");
    else if (key & QVE_KEY_ALPHA_EYE_DEPTH)
        Emit(t, "vColor.a = dot(vPos-g_vCameraPos,g_vCameraDir)*g_fEyeDistMaxInv;");
    else if (key & QVE_KEY_ALPHA_ZERO)
        Emit(t, "vColor.a = 0.0f;");
}

// The declarations of the constants and samplers that the text names.
std::string Declarations(const std::string& text, CQvEPropertyStruct* effectConstants)
{
    std::vector<std::string> samplers;
    std::vector<const CQvEPropertyInstance*> constants;
    std::set<std::string> seenSamplers;
    std::set<const CQvEPropertyInstance*> seenConstants;
    CQvEPropertyStruct* global = QvEGlobalShaderConstants();
    for (const std::string& token : CQvEShaderFunction::Tokenise(text.c_str()))
    {
        const CQvEPropertyInstance* found = nullptr;
        const int index = QvEGetGlobalConstantIndex(token.c_str());
        if (index >= 0 && global)
            found = &global->GetField(uint32_t(index));
        CQvEPropertyInstance* own = nullptr;
        if (!found && effectConstants && effectConstants->FindField(token.c_str(), &own))
            found = own;
        if (found)
        {
            if (seenConstants.insert(found).second)
                constants.push_back(found);
        }
        else if (token.compare(0, 12, "g_texSampler") == 0 && seenSamplers.insert(token).second)
            samplers.push_back(token);
    }
    std::string out;
    for (const std::string& s : samplers)
        out += Fmt("sampler %s;\n", s.c_str());
    for (const CQvEPropertyInstance* c : constants)
    {
        const char* type = ShaderTypeName(c->m_pProperty);
        const char* name = c->m_Name.c_str();
        if (!type || std::strcmp(type, "sampler") == 0)
            out += Fmt("sampler %s;\n", name);
        else if (std::strncmp(name, "g_arr", 5) == 0)
        {
            int count = 0;
            for (const char* p = name + 5; *p >= '0' && *p <= '9' && count < 100000; ++p)
                count = count * 10 + (*p - '0');
            out += Fmt("%s %s[%d];\n", type, name, count);
        }
        else
            out += Fmt("%s %s;\n", type, name);
    }
    return out;
}

} // namespace

bool QvEVertexShader3()
{
    const CQvED3DDevice* d = g_pQvED3DDevice;
    return !d || d->m_uVertexShaderVersion >= plat::D3DVS_VERSION(3, 0);
}

void CQvEPass::GenerateStage(int stage, uint32_t key, CQvEShaderSignature& inputs, CQvEShaderSignature& outputs,
                             CQvEShaderSignature& passSignature, CQvEPropertyStruct* effectConstants, std::string& text)
{
    const bool pixel = stage == CQvEShaderFunction::STAGE_PIXEL;
    const bool lit = KeyLights(key);
    const bool points = (key & QVE_KEY_POINT_LIGHTS) != 0;
    const bool vs3 = QvEVertexShader3();

    // The fragments: the pass's own, then those of the contexts the key switches on.
    TQvEDArray<const CQvEShaderFunction*> fragments;
    fragments.Append(pixel ? &m_tPSFragment : &m_tVSFragment);
    for (const CQvEAppContext::Fragment* f : CQvEAppContext::GetSelectedFragments(key))
        fragments.Append(pixel ? &f->m_tPS : &f->m_tVS);

    // Outputs wanted.
    uint32_t wanted = pixel ? ((key & (QVE_KEY_COLOR1_NORMAL | QVE_KEY_COLOR1_CAMERA)) ? V_COLOR | V_COLOR1 : V_COLOR)
                            : outputs.m_uWritten | V_POS_PROJ;
    for (const CQvEShaderFunction* f : fragments)
        wanted |= f->m_tSignature.m_uWritten & V_COLOR1;
    {
        CQvEShaderSignature extra;
        extra.BuildFromMask(wanted & ~outputs.m_uWritten, Sig::DIR_OUT, &passSignature);
        outputs.Merge(extra);
    }

    // Inputs that the standard code needs.
    uint32_t read = wanted;
    if (wanted & V_COLOR)
    {
        read = wanted & ~V_COLOR;
        if (lit)
        {
            read |= V_NOR;
            if (points)
                read |= V_POS;
            read |= vs3 ? V_LIGHTS_COLOR | V_LIGHTS_DIR | V_LIGHTS_HALF : V_POS | V_LIGHTS_COLOR | V_LIGHTS_DIR;
        }
        if (key & (QVE_KEY_CLOUDS | QVE_KEY_ALPHA_EYE_DEPTH | QVE_KEY_SOFT_DEPTH | QVE_KEY_CLIP_PLANE | QVE_KEY_SUN))
            read |= V_POS;
    }
    if (read & V_COLOR1)
    {
        read &= ~V_COLOR1;
        if (key & (QVE_KEY_COLOR1_NORMAL | QVE_KEY_COLOR1_CAMERA))
            read |= V_POS;
        if (key & QVE_KEY_COLOR1_NORMAL)
            read |= V_NOR;
    }
    if (!pixel && (key & QVE_KEY_SKINNED))
        read |= V_BONE_INDICES | V_BONE_WEIGHTS;
    // The lighting terms are computed in the pixel stage only when its fragment moves the position.
    const bool lightingHere = ((m_tPSFragment.m_tSignature.m_uWritten & V_POS) != 0) == pixel;
    if (lightingHere && (read & LIGHT_TERMS))
        read = (read & ~LIGHT_TERMS) | V_POS | V_NOR;

    inputs.Clear();
    inputs.BuildFromMask(read, Sig::DIR_IN, &passSignature);
    for (uint32_t i = fragments.count; i-- > 0;)
    {
        CQvEShaderSignature written;
        written.CopyDirection(fragments[i]->m_tSignature, Sig::DIR_OUT, Sig::DIR_IN);
        inputs.Remove(written);
        CQvEShaderSignature used;
        used.CopyDirection(fragments[i]->m_tSignature, Sig::DIR_IN, Sig::DIR_IN);
        inputs.Merge(used);
    }
    if (inputs.m_uRead & V_POS_PROJ)
    {
        Substitute(inputs, V_POS_PROJ, V_POS, &passSignature);
        passSignature.Merge(StandardParam(V_POS, Sig::DIR_IN, &passSignature));
    }
    if (!pixel)
    {
        Substitute(inputs, V_NOR_ORIG, V_NOR, &passSignature);
        Substitute(inputs, V_POS_ORIG, V_POS, &passSignature);
    }
    if (!pixel || !vs3)
        RemoveByName(inputs, V_BIN);

    CQvEShaderSignature main(inputs);
    main.Merge(outputs);

    // Header.
    std::string body;
    for (const CQvEShaderFunction* f : fragments)
        body += f->m_Source.c_str();
    body += Fmt("void %s(\n\t", "main");
    const char* texcoord = Sig::InternSemantic("TEXCOORD");
    for (uint32_t i = 0; i < main.m_arrParams.count; ++i)
    {
        const Sig::Param& p = main.m_arrParams[i];
        const char* dir = p.m_uDirection == Sig::DIR_INOUT ? "inout " : p.m_uDirection == Sig::DIR_OUT ? "out " : "";
        const char* sep = i ? ",\n\t" : "";
        if (p.m_pSemantic == texcoord || p.m_uSemanticIndex != 0)
            body += Fmt("%s%s%s %s: %s%d", sep, dir, TypeName(p), p.m_pName, p.m_pSemantic, p.m_uSemanticIndex);
        else
            body += Fmt("%s%s%s %s: %s", sep, dir, TypeName(p), p.m_pName, p.m_pSemantic);
    }
    body += ")\n{\n\t";

    // Locals: what the fragments use that main does not receive.
    std::set<std::string> declared;
    for (const Sig::Param& p : main.m_arrParams)
        declared.insert(p.m_pName);
    for (const CQvEShaderFunction* f : fragments)
        for (const Sig::Param& p : f->m_tSignature.m_arrParams)
            if (declared.insert(p.m_pName).second)
                Emit(body, Fmt("%s %s;", TypeName(p), p.m_pName));
    const auto isParam = [&](uint32_t bit) { return (main.m_uRead | main.m_uWritten) & bit; };
    const auto isUsed = [&](const char* name) { return declared.count(name) != 0; };

    if (pixel)
    {
        if (key & QVE_KEY_SOFT_DEPTH)
        {
            Emit(body, "float3 vSceneTexCoords = mul(float4(vPos,1.0f),g_matWorld2Tex);");
            Emit(body, "vSceneTexCoords.xy /= vSceneTexCoords.z;");
            Emit(body, "float fZBuffer = tex2D(g_texSamplerAlphaZ,vSceneTexCoords.xy).a;");
            Emit(body, "float fZ = dot(vPos-g_vCameraPos,g_vCameraDir)*g_fEyeDistMaxInv;");
            Emit(body, "float fZDiff = fZBuffer-fZ;");
            Emit(body, "clip(fZDiff);");
        }
        if (key & QVE_KEY_CLIP_PLANE)
            Emit(body, "clip(dot(vPos,g_vClipPlane.xyz)+g_vClipPlane.w);");
        if (isParam(V_NOR))
            Emit(body, "vNor = normalize(vNor);");
        if (isParam(V_TAN))
            Emit(body, "vTan = normalize(vTan);");
        if (isParam(V_BIN))
            Emit(body, "vBin = normalize(vBin);");
        if (key & QVE_KEY_COLOR1_NORMAL)
            Emit(body, "float3 vNorStart = vNor;");
    }
    else
    {
        if (isParam(V_POS))
            Emit(body, "float3 vPosBeforeTransform = vPos;");
        if (isParam(V_NOR))
            Emit(body, "float3 vNorBeforeTransform = vNor;");
        const bool positions = isUsed("vPos") || isUsed("vPosProj");
        const bool normals = isUsed("vNor");
        const bool tangents = isUsed("vTan");
        if (key & QVE_KEY_SKINNED)
        {
            if (positions)
                Emit(body, "float3 vTotalPos = float3(0.0f,0.0f,0.0f);");
            Emit(body, "for (int i=0; i<4; i++) {");
            Emit(body, "\tint iIndex = int(vBoneIndices[i])-g_iMinBone;");
            if (positions)
            {
                Emit(body, "\tfloat3 vThisPos;");
                Emit(body, "\tvThisPos.x = dot(g_arr192Bones[iIndex+0],float4(vPos,1.0f));");
                Emit(body, "\tvThisPos.y = dot(g_arr192Bones[iIndex+1],float4(vPos,1.0f));");
                Emit(body, "\tvThisPos.z = dot(g_arr192Bones[iIndex+2],float4(vPos,1.0f));");
                Emit(body, "\tvTotalPos += vBoneWeights[i]*vThisPos;");
            }
            Emit(body, "}");
            if (normals || tangents)
                Emit(body, "int iIndex = int(vBoneIndices[0])-g_iMinBone;");
            if (normals)
                Emit(body, "float3 vTotalNor = float3(dot(g_arr192Bones[iIndex+0].xyz,vNor),"
                           "dot(g_arr192Bones[iIndex+1].xyz,vNor),dot(g_arr192Bones[iIndex+2].xyz,vNor));");
            if (tangents)
                Emit(body, "float3 vTotalTan = float3(dot(g_arr192Bones[iIndex+0].xyz,vTan),"
                           "dot(g_arr192Bones[iIndex+1].xyz,vTan),dot(g_arr192Bones[iIndex+2].xyz,vTan));");
            if (isUsed("vPos"))
                Emit(body, "vPos = mul(float4(vTotalPos,1.0f),g_matWorld).xyz;");
            if (normals)
                Emit(body, "vNor = normalize(mul(vTotalNor,(float3x3)g_matWorld));");
            if (tangents)
                Emit(body, "vTan = normalize(mul(vTotalTan,(float3x3)g_matWorld));");
            if (isUsed("vBin"))
                Emit(body, "vBin = cross(vNor,vTan);");
        }
        else
        {
            if (isUsed("vPos"))
                Emit(body, "vPos = mul(float4(vPos,1.0f),g_matWorld).xyz;");
            if (isParam(V_NOR))
                Emit(body, "vNor = normalize(mul(vNor,(float3x3)g_matWorld));");
            else if (normals)
                Emit(body, "vNor = float3(0,1,0);");
            if (isParam(V_TAN))
                Emit(body, "vTan = mul(vTan,(float3x3)g_matWorld);");
            else if (tangents)
                Emit(body, "vTan = float3(1,0,0);");
            if (isParam(V_BIN))
                Emit(body, "vBin = mul(vBin,(float3x3)g_matWorld);");
            else if (isUsed("vBin"))
                Emit(body, "vBin = cross(vNor,vTan);");
        }
    }

    // Steps: before each fragment, and once more for the outputs, what is needed and not yet there.
    uint32_t available = main.m_uRead;
    const bool lightsAsInputs =
        (main.m_uRead & (V_LIGHTS_DIFFUSE | V_LIGHTS_SPECULAR)) == (V_LIGHTS_DIFFUSE | V_LIGHTS_SPECULAR);
    for (uint32_t step = 0; step <= fragments.count; ++step)
    {
        const CQvEShaderFunction* f = step < fragments.count ? fragments[step] : nullptr;
        uint32_t needs = (f ? f->m_tSignature.m_uRead : outputs.m_uWritten) & ~available;
        if (needs & V_COLOR)
            needs = (needs | ColourIngredients(key)) & ~available;
        if (needs & V_LIGHTS_DIFFUSE)
            needs |= V_LIGHTS_COLOR | V_LIGHTS_DIR | (points ? V_POS : 0);
        if (needs & V_LIGHTS_SPECULAR)
            needs |= V_LIGHTS_COLOR | V_LIGHTS_DIR | V_LIGHTS_HALF | F_GLOSS | (points ? V_POS : 0);
        needs &= ~available;
        for (uint32_t bit = 1; bit && bit <= V_COLOR1; bit <<= 1)
        {
            const SQvEStandardVariable* v = (needs & bit) ? Sig::StandardOfBit(bit) : nullptr;
            if (v && declared.insert(v->pName).second)
                Emit(body, Fmt("%s %s;", v->pType, v->pName));
        }
        if (needs & V_DIFFUSE)
            Emit(body, "vDiffuse = float4(1.0f,1.0f,1.0f,1.0f);");
        if (needs & F_SPECULAR)
            Emit(body, "fSpecular = 0.0f;");
        if (needs & V_EMISSIVE)
            Emit(body, "vEmissive = float3(0.0f,0.0f,0.0f);");
        if (needs & F_GLOSS)
            Emit(body, "fGloss = 30.0f;");
        if (needs & F_CUBE)
            Emit(body, "fCube = 0.0f;");
        for (uint32_t i = 0; i < 3; ++i)
            if (needs & (V_TEXCOORDS0 << i))
                Emit(body, Fmt("vTexCoords%u = float2(0.0f,0.0f);", i));
        if (needs & V_POS_ORIG)
            Emit(body, "vPosOrig = vPosBeforeTransform;");
        if (needs & V_NOR_ORIG)
            Emit(body, "vNorOrig = vNorBeforeTransform;");
        if ((needs & V_BIN) && (available & V_NOR) && (available & V_TAN))
            Emit(body, "vBin = cross(vNor,vTan);");
        if (needs & (V_LIGHTS_COLOR | V_LIGHTS_DIR))
            EmitLightVectors(body, key, needs);
        if (needs & V_LIGHTS_HALF)
        {
            Emit(body, "float3 vToCamera = normalize(g_vCameraPos-vPos);");
            Emit(body, "vLightsHalf = normalize(vToCamera+vLightsDir);");
        }
        if (needs & V_LIGHTS_DIFFUSE)
            EmitDiffuseLighting(body, key);
        if (needs & V_LIGHTS_SPECULAR)
        {
            if (key & QVE_KEY_SUN)
                Emit(body, "vLightsColor += vSolarColor;");
            Emit(body, "vLightsSpecular = float4(vLightsColor*pow(saturate(dot(vLightsHalf,vNor)),fGloss),0.0f);");
        }
        if (needs & V_COLOR)
            EmitColour(body, key, pixel, ((available | needs) & F_CUBE) != 0, lightsAsInputs);
        if (pixel && (needs & V_COLOR1) && (key & (QVE_KEY_COLOR1_NORMAL | QVE_KEY_COLOR1_CAMERA)))
        {
            Emit(body, (key & QVE_KEY_COLOR1_NORMAL) ? "vColor1.rgb = vNorStart*0.5f+0.5f;"
                                                     : "vColor1.rgb = -g_vCameraDir*0.5f+0.5f;");
            Emit(body, "vColor1.a = dot(vPos-g_vCameraPos,g_vCameraDir)*g_fEyeDistMaxInv;");
        }
        available |= needs;
        if (!f)
            break;
        if (!f->m_sEntry.IsEmpty())
        {
            std::string call = std::string(f->m_sEntry.c_str()) + "(";
            for (uint32_t i = 0; i < f->m_tSignature.m_arrParams.count; ++i)
            {
                call += i ? ", " : " ";
                call += f->m_tSignature.m_arrParams[i].m_pName;
            }
            Emit(body, call + ");");
        }
        available |= f->m_tSignature.m_uWritten;
    }
    if ((outputs.m_uWritten & V_POS_PROJ) && !(main.m_uRead & V_POS_PROJ))
        Emit(body, (key & QVE_KEY_SCREEN_SPACE) ? "vPosProj = float4(vPos,1.0f);"
                                                : "vPosProj = mul(float4(vPos,1.0f),g_matViewProj);");
    body += "\n}\n";

    text = Declarations(body, effectConstants) + body;
}
