#include "render/QvEOldShader.h"

#include <cstdio>
#include <cstring>

#include "core/QvECrc32.h"

namespace {

void PutLE32(uint8_t* out, uint32_t v)
{
    out[0] = uint8_t(v);
    out[1] = uint8_t(v >> 8);
    out[2] = uint8_t(v >> 16);
    out[3] = uint8_t(v >> 24);
}

const char* SourceVariable(uint32_t arg)
{
    switch (arg & 15)
    {
    case 1: return "vCurrent";
    case 2: return "vTex";
    case 3: return "g_vTFactor";
    default: return "vDiffuse";
    }
}

const char* Swizzle(uint32_t arg)
{
    return (arg & 32) ? "aaa" : "rgb";
}

const char* OperationLine(uint32_t op)
{
    switch (op)
    {
    case 1: case 2: case 17: case 22: case 23: return "\tvCurrent%s = vArg1%s;\n";
    case 3: return "\tvCurrent%s = vArg2%s;\n";
    case 4: return "\tvCurrent%s = vArg1%s*vArg2%s;\n";
    case 5: return "\tvCurrent%s = 2.0f*vArg1%s*vArg2%s;\n";
    case 6: return "\tvCurrent%s = 4.0f*vArg1%s*vArg2%s;\n";
    case 7: return "\tvCurrent%s = vArg1%s+vArg2%s;\n";
    case 8: return "\tvCurrent%s = vArg1%s+vArg2%s-0.5f;\n";
    case 9: return "\tvCurrent%s = 2.0f*(vArg1%s+vArg2%s-0.5f);\n";
    case 10: return "\tvCurrent%s = vArg1%s-vArg2%s;\n";
    case 11: return "\tvCurrent%s = vArg1%s+vArg2%s-vArg1%s*vArg2%s;\n";
    case 12: return "\tvCurrent%s = lerp(vArg2%s,vArg1%s,vDiffuse.a);\n";
    case 13: return "\tvCurrent%s = lerp(vArg2%s,vArg1%s,vTex.a);\n";
    case 14: return "\tvCurrent%s = lerp(vArg2%s,vArg1%s,g_vTFactor.a);\n";
    case 15: return "\tvCurrent%s = vArg1%s+vArg2%s*(1.0f-vTex.a);\n";
    case 16: return "\tvCurrent%s = lerp(vArg2%s,vArg1%s,vCurrent.a);\n";
    case 18: return "\tvCurrent%s = vArg1.rgb+vArg1.a*vArg2.rgb;\n";
    case 19: return "\tvCurrent%s = vArg1.rgb*vArg2.rgb+vArg1.a;\n";
    case 20: case 21: return "\tvCurrent%s = (1.0f-vArg1.rgb)*vArg2.rgb+vArg1.a;\n";
    case 24: return "\tvCurrent%s = dot(vArg1%s,vArg2%s);\n";
    case 25: return "\tvCurrent%s = vArg0%s+vArg1%s*vArg2%s;\n";
    case 26: return "\tvCurrent%s = lerp(vArg1%s,vArg2%s,vArg0%s);\n";
    case 0x0FFF0000: return "\tvCurrent%s = 0.5f*vArg1%s*vArg2%s;\n";
    default: return "";
    }
}

// Every "%s" of the line becomes the suffix.
void AppendOperation(std::string& out, uint32_t op, const char* suffix)
{
    for (const char* p = OperationLine(op); *p; ++p)
    {
        if (p[0] == '%' && p[1] == 's')
        {
            out += suffix;
            ++p;
        }
        else
            out += *p;
    }
}

void AppendArgument(std::string& out, const char* var, uint32_t colorArg, uint32_t alphaSource)
{
    if (alphaSource == colorArg && !(colorArg & 32))
        out += std::string("\t") + var + " = " + SourceVariable(colorArg) + ";\n";
    else
        out += std::string("\t") + var + " = float4(" + SourceVariable(colorArg) + "." + Swizzle(colorArg) + "," +
               SourceVariable(alphaSource) + ".a);\n";
}

}  // namespace

void CQvEOldShader::ApplyModelDefaults()
{
    m_uFlags |= FLAG_ZENABLE | FLAG_ZWRITE;
    if (m_uAlphaFunc == 1)
    {
        m_uSrcBlend = 5;
        m_uDestBlend = 6;
        m_uBlendOp = 1;
    }
    else
        m_uAlphaFunc = 8;
    m_fAlphaRef = 1.0f / 255.0f;
    const float one[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    std::memcpy(m_vDiffuse, one, sizeof one);
    std::memcpy(m_vTFactor, one, sizeof one);
    std::memcpy(m_vAmbient, black, sizeof black);
    std::memcpy(m_vSpecular, black, sizeof black);
    std::memcpy(m_vEmissive, black, sizeof black);
    m_fSpecularPower = 1.0f;
    if (m_arrTextures.count > 0)
    {
        m_arrTextures.SetCount(1);
        Texture& t = m_arrTextures[0];
        t.m_uColorOp = 3;
        t.m_uAlphaOp = 3;
        t.m_uColorArg1 = 1;
        t.m_uAlphaArg1 = 1;
        t.m_uColorArg2 = 2;
        t.m_uAlphaArg2 = 2;
        t.m_uColorArg0 = 1;
        t.m_uAlphaArg0 = 1;
        t.m_uTexCoord = 0;
    }
    ComputeName();
}

void CQvEOldShader::ComputeName()
{
    uint8_t head[24];
    uint32_t ref;
    std::memcpy(&ref, &m_fAlphaRef, sizeof ref);
    const uint32_t values[6] = {m_uFlags, m_uSrcBlend, m_uDestBlend, m_uBlendOp, m_uAlphaFunc, ref};
    for (int i = 0; i < 6; ++i)
        PutLE32(head + 4 * i, values[i]);
    uint32_t v = Crc32(head, sizeof head);
    for (const Texture& t : m_arrTextures)
    {
        const uint32_t s[9] = {t.m_uColorOp,  t.m_uColorArg1, t.m_uColorArg2, t.m_uColorArg0, t.m_uAlphaOp,
                               t.m_uAlphaArg1, t.m_uAlphaArg2, t.m_uAlphaArg0, t.m_uTexCoord};
        uint8_t bytes[36];
        for (int i = 0; i < 9; ++i)
            PutLE32(bytes + 4 * i, s[i]);
        v ^= Crc32(bytes, sizeof bytes);
    }
    char name[32];
    std::snprintf(name, sizeof name, "Olds\\Old_%08x", v);
    m_sName = name;
}

void CQvEOldShader::GeneratePixelFragment(CQvEString& name, std::string& hlsl)
{
    ComputeName();
    name = m_sName;
    const bool vertexColor = (m_uFlags & FLAG_VERTEX_COLOR) != 0;
    bool generates = false;
    for (const Texture& t : m_arrTextures)
        generates = generates || (t.m_uTexCoord >> 16) != 0;

    // Parameters; generated coordinates need the position and normal once.
    std::string params = vertexColor ? "inout float4 vDiffuse" : "";
    auto add = [&](const std::string& p) {
        if (params.find(p) != std::string::npos)
            return;
        if (!params.empty())
            params += ",";
        params += p;
    };
    char buf[160];
    for (uint32_t i = 0; i < m_arrTextures.count; ++i)
    {
        if (m_arrTextures[i].m_uTexCoord >> 16)
        {
            add("float3 vPos");
            add("float3 vNor");
        }
        else
        {
            std::snprintf(buf, sizeof buf, "float2 vTexCoords%u", i);
            add(buf);
        }
    }
    if (!vertexColor)
        add("out float4 vDiffuse");

    hlsl = "\nvoid ps_old(" + params + ") {\n";
    std::snprintf(buf, sizeof buf, "\tfloat4 vCurrent = (%s+float4(g_vEmissive,0.0f));\n",
                  vertexColor ? "vDiffuse" : "g_vDiffuse");
    hlsl += buf;
    hlsl += "\tvDiffuse = vCurrent;\n";
    if (generates)
    {
        hlsl += "\tfloat3 vFromCamera = vPos-g_vCameraPos;\n";
        hlsl += "\tfloat3 vReflect = vFromCamera-2.0f*dot(vFromCamera,vNor)*vNor;\n";
    }
    hlsl += "\tfloat4 vTex,vArg0,vArg1,vArg2;\n";
    for (uint32_t i = 0; i < m_arrTextures.count; ++i)
    {
        const Texture& t = m_arrTextures[i];
        switch (t.m_uTexCoord >> 16)
        {
        case 3: std::snprintf(buf, sizeof buf, "\tvTex = tex2D(g_texSampler%u,vReflect.xy);\n", i); break;
        case 2: std::snprintf(buf, sizeof buf, "\tvTex = tex2D(g_texSampler%u,vPos.xy);\n", i); break;
        case 1: std::snprintf(buf, sizeof buf, "\tvTex = tex2D(g_texSampler%u,vNor.xy);\n", i); break;
        default: std::snprintf(buf, sizeof buf, "\tvTex = tex2D(g_texSampler%u,vTexCoords%u);\n", i, i); break;
        }
        hlsl += buf;
        const bool lerps = t.m_uColorOp == 25 || t.m_uColorOp == 26 || t.m_uAlphaOp == 25 || t.m_uAlphaOp == 26;
        if (lerps)
            hlsl += std::string("\tvArg0 = float4(") + SourceVariable(t.m_uColorArg0) + "." + Swizzle(t.m_uColorArg0) +
                    "," + SourceVariable(t.m_uAlphaArg0) + ".a);\n";
        const bool fromColor = t.m_uColorOp >= 18 && t.m_uColorOp <= 21;
        AppendArgument(hlsl, "vArg1", t.m_uColorArg1, fromColor ? t.m_uColorArg1 : t.m_uAlphaArg1);
        AppendArgument(hlsl, "vArg2", t.m_uColorArg2, fromColor ? t.m_uColorArg2 : t.m_uAlphaArg2);
        if (t.m_uColorOp == t.m_uAlphaOp)
            AppendOperation(hlsl, t.m_uColorOp, "");
        else
        {
            AppendOperation(hlsl, t.m_uColorOp, ".rgb");
            AppendOperation(hlsl, t.m_uAlphaOp, ".a");
        }
    }
    switch (m_uAlphaFunc)
    {
    case 1: hlsl += "\tclip(-1);\n"; break;
    case 2: case 4: hlsl += "\tclip(g_fAlphaRef-vCurrent.a);\n"; break;
    case 3: hlsl += "\tclip(g_fAlphaRef==vCurrent.a?1.0f:-1.0f);\n"; break;
    case 5: case 7: hlsl += "\tclip(vCurrent.a-g_fAlphaRef);\n"; break;
    case 6: hlsl += "\tclip(g_fAlphaRef!=vCurrent.a?1.0f:-1.0f);\n"; break;
    default: break;
    }
    hlsl += "\tvDiffuse = vCurrent;\n}\n";
}
