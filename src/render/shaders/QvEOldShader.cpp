#include "render/shaders/QvEOldShader.h"

#include <cstdio>
#include <cstring>

#include "core/QvECase.h"
#include "core/QvECrc32.h"
#include "core/QvELog.h"
#include "core/files/QvEUtilFileTXT.h"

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

const char* Swizzle(uint32_t arg) { return (arg & 32) ? "aaa" : "rgb"; }

const char* OperationLine(uint32_t op)
{
    switch (op)
    {
    case 1:
    case 2:
    case 17:
    case 22:
    case 23: return "\tvCurrent%s = vArg1%s;\n";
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
    case 20:
    case 21: return "\tvCurrent%s = (1.0f-vArg1.rgb)*vArg2.rgb+vArg1.a;\n";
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

struct SWord
{
    const char* pWord;
    uint32_t uValue;
};

template <size_t N> bool Lookup(const SWord (&table)[N], const char* word, uint32_t& value)
{
    for (const SWord& w : table)
        if (std::strcmp(w.pWord, word ? word : "") == 0)
        {
            value = w.uValue;
            return true;
        }
    return false;
}

const SWord kTexOps[] = {{"DISABLE", 1},
                         {"SELECTARG1", 2},
                         {"SELECTARG2", 3},
                         {"MODULATE", 4},
                         {"MODULATE2X", 5},
                         {"MODULATE4X", 6},
                         {"ADD", 7},
                         {"ADDSIGNED", 8},
                         {"ADDSIGNED2X", 9},
                         {"SUBTRACT", 10},
                         {"ADDSMOOTH", 11},
                         {"BLENDDIFFUSEALPHA", 12},
                         {"BLENDTEXTUREALPHA", 13},
                         {"BLENDFACTORALPHA", 14},
                         {"BLENDTEXTUREALPHAPM", 15},
                         {"BLENDCURRENTALPHA", 16},
                         {"PREMODULATE", 17},
                         {"MODULATEALPHA_ADDCOLOR", 18},
                         {"MODULATECOLOR_ADDALPHA", 19},
                         {"MODULATEINVALPHA_ADDCOLOR", 20},
                         {"MODULATEINVCOLOR_ADDALPHA", 21},
                         {"DOTPRODUCT3", 24},
                         {"MULTIPLYADD", 25},
                         {"LERP", 26},
                         {"MODULATE05X", 0x0FFF0000}};
const SWord kTexArgs[] = {{"DIFFUSE", 0},     {"CURRENT", 1},     {"TEXTURE", 2},
                          {"TFACTOR", 3},     {"SPECULAR", 4},    {"TEMP", 5},
                          {"SELECTMASK", 15}, {"COMPLEMENT", 16}, {"ALPHAREPLICATE", 32}};
const SWord kBlends[] = {{"ZERO", 1},
                         {"ONE", 2},
                         {"SRCCOLOR", 3},
                         {"INVSRCCOLOR", 4},
                         {"SRCALPHA", 5},
                         {"INVSRCALPHA", 6},
                         {"DSTALPHA", 7},
                         {"INVDSTALPHA", 8},
                         {"DSTCOLOR", 9},
                         {"INVDSTCOLOR", 10},
                         {"SRCALPHASAT", 11},
                         {"ONE_MINUS_SRC_COLOR", 4},
                         {"ONE_MINUS_SRC_ALPHA", 6},
                         {"ONE_MINUS_DST_COLOR", 10},
                         {"ONE_MINUS_DST_ALPHA", 8}};
const SWord kBlendOps[] = {{"ADD", 1},         {"SUB", 2}, {"SUBTRACT", 2}, {"REVSUB", 3},
                           {"REVSUBTRACT", 3}, {"MIN", 4}, {"MAX", 5}};
const SWord kCompares[] = {{"NEVER", 1},        {"LESS", 2}, {"<", 2},         {"L", 2},        {"EQUAL", 3}, {"=", 3},
                           {"==", 3},           {"E", 3},    {"LESSEQUAL", 4}, {"<=", 4},       {"=<", 4},    {"LE", 4},
                           {"GREATER", 5},      {">", 5},    {"G", 5},         {"NOTEQUAL", 6}, {"!=", 6},    {"<>", 6},
                           {"GREATEREQUAL", 7}, {">=", 7},   {"=>", 7},        {"GE", 7},       {"ALWAYS", 8}};

// Four numbers, read only when a digit follows; above 1 they are bytes.
void ReadColour(CQvEUtilFileTXT& file, float* out)
{
    const char c = file.PeekChar();
    if (c < '0' || c > '9')
        return;
    float v[4];
    bool bytes = false;
    for (float& f : v)
    {
        f = file.GetNumber();
        bytes = bytes || f > 1.0f;
    }
    for (int i = 0; i < 4; ++i)
    {
        float f = bytes ? v[i] / 255.0f : v[i];
        out[i] = f < 0.0f ? 0.0f : f > 1.0f ? 1.0f : f;
    }
}

void SetBit(uint32_t& flags, uint32_t bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); }

} // namespace

namespace {

template <size_t N>
uint32_t ValueOrReport(const SWord (&table)[N], const char* word, uint32_t fallback, const char* what)
{
    uint32_t v = fallback;
    if (!Lookup(table, word, v))
        LogPrintf("#![Shaders] Error en el argumento de %s. Palabra desconocida: '%s'\n", what, word ? word : "");
    return v;
}

} // namespace

uint32_t CQvEOldShader::TexOpValue(const char* word) { return ValueOrReport(kTexOps, word, 1, "TexOp"); }

uint32_t CQvEOldShader::TexArgValue(const char* word) { return ValueOrReport(kTexArgs, word, 1, "TexArg"); }

uint32_t CQvEOldShader::BlendValue(const char* word) { return ValueOrReport(kBlends, word, 1, "Blend"); }

uint32_t CQvEOldShader::BlendOpValue(const char* word)
{
    uint32_t v = 0;
    return Lookup(kBlendOps, word, v) ? v : 0;
}

uint32_t CQvEOldShader::CompareValue(const char* word) { return ValueOrReport(kCompares, word, 8, "AlphaFunc"); }

bool CQvEOldShader::Read(const char* fileName, const char* shaderName)
{
    *this = CQvEOldShader();
    m_uFlags = FLAG_LIGHTING | FLAG_ZENABLE | FLAG_ZWRITE;
    CQvEUtilFileTXT file(fileName);
    if (file.IsEmpty())
    {
        LogPrintf("#¡[Engine] Fichero '%s' no encontrado.\n", fileName ? fileName : "");
        return false;
    }
    CQvEString tok;
    for (;;)
    {
        if (!file.GetToken(tok, true))
            return false;
        if (QvStrICmp(tok.c_str(), shaderName ? shaderName : "") == 0)
            break;
        file.SkipBlock();
    }
    file.Expect("{");
    if (!file.GetToken(tok, true))
        return false;
    if (!(tok == "LOWDETAIL" || tok == "MEDIUMDETAIL" || tok == "HIGHDETAIL" || tok == "MAXDETAIL" ||
          tok == "ULTRADETAIL"))
        return false;
    file.Expect("{");
    file.Expect("pass");
    file.Expect("{");
    while (file.GetToken(tok, true) && !(tok == "}"))
    {
        if (tok == "CULLFACE" || tok == "SORT")
            file.GetToken(tok, true);
        else if (tok == "LIGHTING")
            SetBit(m_uFlags, FLAG_LIGHTING, file.GetBool());
        else if (tok == "LOCALVIEWER")
            file.GetBool();
        else if (tok == "BLENDFUNC")
        {
            file.GetToken(tok, true);
            m_uSrcBlend = BlendValue(tok.c_str());
            file.GetToken(tok, true);
            m_uDestBlend = BlendValue(tok.c_str());
            const bool read = file.GetToken(tok, true);
            m_uBlendOp = BlendOpValue(tok.c_str());
            if (!m_uBlendOp)
            {
                m_uBlendOp = 1;
                // Only a word that was read goes back: at the end of the text, backing up
                // would read this keyword again, for ever.
                if (read)
                    file.UngetToken();
            }
        }
        else if (tok == "ALPHATEST")
        {
            file.GetToken(tok, true);
            if (tok == "NO")
                m_uAlphaFunc = 8;
            else
            {
                m_uAlphaFunc = CompareValue(tok.c_str());
                const float ref = file.GetNumber();
                m_fAlphaRef = ref > 1.0f ? ref / 255.0f : ref;
            }
        }
        else if (tok == "ZENABLE")
            SetBit(m_uFlags, FLAG_ZENABLE, file.GetBool());
        else if (tok == "ZWRITE")
            SetBit(m_uFlags, FLAG_ZWRITE, file.GetBool());
        else if (tok == "ZFUNC")
        {
            file.GetToken(tok, true);
            if (CompareValue(tok.c_str()) == 1)
                m_uAlphaFunc = 1;
        }
        else if (tok == "ZRESISTANCE")
            file.GetNumber();
        else if (tok == "DIFFUSE")
            ReadColour(file, m_vDiffuse);
        else if (tok == "SPECULAR")
        {
            ReadColour(file, m_vSpecular);
            m_fSpecularPower = file.GetNumber();
        }
        else if (tok == "AMBIENT")
            ReadColour(file, m_vAmbient);
        else if (tok == "EMISSIVE" || tok == "EMISSIVEHSL")
            ReadColour(file, m_vEmissive);
        else if (tok == "TFACTOR")
            ReadColour(file, m_vTFactor);
        else if (QvStrNICmp(tok.c_str(), "TXTR", 4) == 0)
            ReadStage(file);
    }
    ComputeName();
    return true;
}

void CQvEOldShader::ReadStage(CQvEUtilFileTXT& file)
{
    Texture* t = m_arrTextures.AddNew();
    t->m_uTexCoord = m_arrTextures.count - 1;
    bool colorOp = false;
    bool colorArgs = false;
    bool alphaOp = false;
    bool alphaArgs = false;
    CQvEString tok;
    file.Expect("{");
    while (file.GetToken(tok, true) && !(tok == "}"))
    {
        if (tok == "NAME")
        {
            if (file.PeekChar() == '"')
            {
                CQvEString name;
                file.GetQuotedString(name);
                std::string path(name.c_str());
                const size_t dot = path.find_last_of('.');
                const size_t slash = path.find_last_of("\\/");
                if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
                    path.resize(dot);
                t->m_sTextureName = path.c_str();
            }
            else
            {
                file.GetToken(tok, true);
                if (tok == "$")
                {
                    file.GetToken(tok, true);
                    t->m_sTextureName = (std::string("$") + tok.c_str()).c_str();
                }
            }
        }
        else if (tok == "MAXMIPLEVEL")
            file.GetInteger();
        else if (tok == "VIDEO")
        {
            CQvEString ignored;
            file.GetQuotedString(ignored);
        }
        else if (tok == "MAGFILTER" || tok == "MINFILTER" || tok == "WRAPUMODE" || tok == "WRAPVMODE" ||
                 tok == "TRANSFORMFLAGS")
            file.GetToken(tok, true);
        else if (tok == "TEXGEN")
        {
            file.GetToken(tok, true);
            uint32_t mode = 0;
            if (tok == "CAMERASPACENORMAL" || tok == "NORMAL")
                mode = 1;
            else if (tok == "CAMERASPACEPOSITION" || tok == "POSITION")
                mode = 2;
            else if (tok == "CAMERASPACEREFLECTIONVECTOR" || tok == "REFLECTIONVECTOR")
                mode = 3;
            t->m_uTexCoord = (t->m_uTexCoord & 0xFFFF) | (mode << 16);
        }
        else if (tok == "TEXCOORDINDEX")
            t->m_uTexCoord = (t->m_uTexCoord & 0xFFFF0000u) | (uint32_t(file.GetInteger()) & 0xFFFF);
        else if (tok == "COLOROP" || tok == "ALPHAOP")
        {
            const bool color = tok == "COLOROP";
            file.GetToken(tok, true);
            (color ? t->m_uColorOp : t->m_uAlphaOp) = TexOpValue(tok.c_str());
            (color ? colorOp : alphaOp) = true;
        }
        else if (tok == "COLORARG1" || tok == "COLORARG2" || tok == "COLORARG0" || tok == "ALPHAARG1" ||
                 tok == "ALPHAARG2" || tok == "ALPHAARG0")
        {
            const std::string which(tok.c_str());
            file.GetToken(tok, true);
            const uint32_t v = TexArgValue(tok.c_str());
            if (which == "COLORARG1")
            {
                t->m_uColorArg1 = v;
                colorArgs = true;
            }
            else if (which == "COLORARG2")
            {
                t->m_uColorArg2 = v;
                colorArgs = true;
            }
            else if (which == "COLORARG0")
                t->m_uColorArg0 = v;
            else if (which == "ALPHAARG1")
            {
                t->m_uAlphaArg1 = v;
                alphaArgs = true;
            }
            else if (which == "ALPHAARG2")
            {
                t->m_uAlphaArg2 = v;
                alphaArgs = true;
            }
            else
                t->m_uAlphaArg0 = v;
        }
    }
    // With the default arguments (current, texture), selecting argument 1 means the texture.
    if (colorOp && !colorArgs)
    {
        if (t->m_uColorOp == 2 || t->m_uColorOp == 3)
            t->m_uColorOp = 5 - t->m_uColorOp;
        else if (t->m_uColorOp >= 18 && t->m_uColorOp <= 21)
        {
            t->m_uColorArg1 = 2;
            t->m_uColorArg2 = 1;
        }
    }
    if (alphaOp && !alphaArgs && (t->m_uAlphaOp == 2 || t->m_uAlphaOp == 3))
        t->m_uAlphaOp = 5 - t->m_uAlphaOp;
}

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
        const uint32_t s[9] = {t.m_uColorOp,   t.m_uColorArg1, t.m_uColorArg2, t.m_uColorArg0, t.m_uAlphaOp,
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
    case 2:
    case 4: hlsl += "\tclip(g_fAlphaRef-vCurrent.a);\n"; break;
    case 3: hlsl += "\tclip(g_fAlphaRef==vCurrent.a?1.0f:-1.0f);\n"; break;
    case 5:
    case 7: hlsl += "\tclip(vCurrent.a-g_fAlphaRef);\n"; break;
    case 6: hlsl += "\tclip(g_fAlphaRef!=vCurrent.a?1.0f:-1.0f);\n"; break;
    default: break;
    }
    hlsl += "\tvDiffuse = vCurrent;\n}\n";
}
