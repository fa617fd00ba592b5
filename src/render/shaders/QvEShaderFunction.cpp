#include "render/shaders/QvEShaderFunction.h"

#include "core/QvECase.h"
#include <cstring>

#include "core/QvELog.h"

namespace {

const char* const kHlslTypes[] = {"int",      "uint",     "float",   "float2",    "float3",     "float4",
                                  "float4x4", "float3x3", "sampler", "Texture2D", "TextureCube"};

bool IsHlslType(const std::string& t)
{
    for (const char* h : kHlslTypes)
        if (t == h)
            return true;
    return false;
}

bool ContainsNoCase(const std::string& hay, const char* needle)
{
    const size_t n = std::strlen(needle);
    for (size_t i = 0; i + n <= hay.size(); ++i)
        if (QvStrNICmp(hay.c_str() + i, needle, n) == 0)
            return true;
    return false;
}

void LogParseError(int line)
{
    LogPrintf("#¡Error en %s %s %d\n", "QvEPixelShader", "CQvEShaderFunction::Compute", line);
}

// "TEXCOORD3" -> "TEXCOORD", 3.
void SplitSemantic(const std::string& full, std::string& name, int& index)
{
    size_t end = full.size();
    while (end > 0 && full[end - 1] >= '0' && full[end - 1] <= '9')
        --end;
    name = full.substr(0, end);
    index = 0;
    for (size_t i = end; i < full.size() && index < 256; ++i)
        index = index * 10 + (full[i] - '0');
    if (index > 255)
        index = 255;
}

// "type name [: SEMANTIC]" as a parameter; free indices avoid both own and ref.
CQvEShaderSignature::Param ParamFromTokens(const std::vector<std::string>& t, uint8_t dir,
                                           const CQvEShaderSignature& own, const CQvEShaderSignature* ref)
{
    std::string semantic;
    int index = 0;
    if (t.size() >= 4 && t[2] == ":")
        SplitSemantic(t[3], semantic, index);
    CQvEShaderSignature both(own);
    if (ref)
        both.Merge(*ref);
    return CQvEShaderSignature::MakeParam(t[0].c_str(), t[1].c_str(), semantic.empty() ? nullptr : semantic.c_str(),
                                          index, dir, &both);
}

} // namespace

std::vector<std::string> CQvEShaderFunction::Tokenise(const char* text)
{
    std::string src(text ? text : "");
    src += '\n';
    std::string clean;
    clean.reserve(src.size());
    for (size_t i = 0; i < src.size();)
    {
        if (src[i] == '/' && i + 1 < src.size() && src[i + 1] == '/')
        {
            const size_t nl = src.find('\n', i);
            i = nl == std::string::npos ? src.size() : nl;
        }
        else if (src[i] == '/' && i + 1 < src.size() && src[i + 1] == '*')
        {
            const size_t close = src.find("*/", i + 2);
            i = close == std::string::npos ? src.size() : close + 2;
            clean += ' ';
        }
        else
            clean += src[i++];
    }
    std::vector<std::string> tokens;
    std::string cur;
    for (char c : clean)
    {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
        {
            if (!cur.empty())
                tokens.push_back(cur);
            cur.clear();
        }
        else if (std::strchr(".,:;(){}[]+-*/><=!", c))
        {
            if (!cur.empty())
                tokens.push_back(cur);
            cur.clear();
            tokens.emplace_back(1, c);
        }
        else
            cur += c;
    }
    return tokens;
}

bool CQvEShaderFunction::Compute(int stage, const CQvEShaderSignature* ref)
{
    m_sEntry = "";
    m_tSignature.Clear();
    const std::vector<std::string> tok = Tokenise(m_Source.c_str());

    std::vector<size_t> opens;
    int depth = 0;
    for (size_t i = 0; i < tok.size(); ++i)
    {
        if (tok[i] == "{")
            ++depth;
        else if (tok[i] == "}")
        {
            if (depth == 0)
                return false;
            --depth;
        }
        else if (tok[i] == "(" && depth == 0 && i >= 2)
            opens.push_back(i);
    }

    const char* tag = stage == STAGE_VERTEX ? "vs" : "ps";
    size_t open = 0;
    bool found = false;
    for (size_t k = opens.size(); k-- > 0;)
    {
        const std::string& name = tok[opens[k] - 1];
        if (QvStrICmp(name.c_str(), "main") == 0 || ContainsNoCase(name, tag))
        {
            open = opens[k];
            found = true;
            break;
        }
    }
    if (!found)
        return false;

    size_t brace = open + 1;
    while (brace < tok.size() && tok[brace] != "{")
        ++brace;
    if (brace >= tok.size())
    {
        LogParseError(345);
        return false;
    }

    m_sEntry = tok[open - 1].c_str();
    std::vector<std::string> inStructs;
    std::vector<std::string> outStructs;
    const std::string& ret = tok[open - 2];
    if (ret != "void")
    {
        if (IsHlslType(ret))
        {
            LogParseError(351);
            return false;
        }
        outStructs.push_back(ret);
    }

    // The parameter list, grouped at commas outside "<" ">".
    size_t close = open + 1;
    while (close < brace && tok[close] != ")")
        ++close;
    std::vector<std::vector<std::string>> groups(1);
    int angle = 0;
    for (size_t i = open + 1; i < close; ++i)
    {
        if (tok[i] == "<")
            ++angle;
        else if (tok[i] == ">" && angle > 0)
            --angle;
        if (tok[i] == "," && angle == 0)
            groups.emplace_back();
        else
            groups.back().push_back(tok[i]);
    }

    for (std::vector<std::string>& g : groups)
    {
        if (g.empty())
            continue;
        uint8_t dir = CQvEShaderSignature::DIR_IN;
        if (g[0] == "in" || g[0] == "out" || g[0] == "inout")
        {
            dir = g[0] == "in" ? 1 : g[0] == "out" ? 2 : 3;
            g.erase(g.begin());
        }
        if (!g.empty() && (g[0] == "point" || g[0] == "line" || g[0] == "triangle" || g[0] == "lineadj" ||
                           g[0] == "triangleadj" || g[0] == "const"))
            g.erase(g.begin());
        if (g.empty())
            continue;
        // Stream and patch forms name the structure inside the angle brackets.
        if (g.size() > 4 && (g[0] == "PointStream" || g[0] == "LineStream" || g[0] == "TriangleStream") &&
            g[1] == "<" && g[3] == ">")
        {
            outStructs.push_back(g[2]);
            continue;
        }
        if (g.size() > 5 && (g[0] == "InputPatch" || g[0] == "OutputPatch") && g[1] == "<" && g[3] == "," &&
            g[5] == ">")
        {
            (g[0] == "InputPatch" ? inStructs : outStructs).push_back(g[2]);
            continue;
        }
        if (IsHlslType(g[0]))
        {
            if (g.size() < 2)
                continue;
            m_tSignature.Append(ParamFromTokens(g, dir, m_tSignature, ref));
            continue;
        }
        if (dir & CQvEShaderSignature::DIR_IN)
            inStructs.push_back(g[0]);
        if (dir & CQvEShaderSignature::DIR_OUT)
            outStructs.push_back(g[0]);
    }

    // Members of the noted structures, nested structures followed in turn.
    for (int pass = 0; pass < 2; ++pass)
    {
        std::vector<std::string>& list = pass == 0 ? inStructs : outStructs;
        const uint8_t dir = pass == 0 ? CQvEShaderSignature::DIR_IN : CQvEShaderSignature::DIR_OUT;
        for (size_t s = 0; s < list.size() && s < 256; ++s)
        {
            const std::string name = list[s];
            size_t at = 0;
            while (at + 2 < tok.size() && !(tok[at] == "struct" && tok[at + 1] == name && tok[at + 2] == "{"))
                ++at;
            if (at + 2 >= tok.size())
                continue;
            size_t i = at + 3;
            while (i < tok.size() && tok[i] != "}")
            {
                std::vector<std::string> member;
                while (i < tok.size() && tok[i] != ";" && tok[i] != "}")
                    member.push_back(tok[i++]);
                if (i < tok.size() && tok[i] == ";")
                    ++i;
                if (member.size() < 2)
                    continue;
                if (IsHlslType(member[0]))
                {
                    m_tSignature.Merge(ParamFromTokens(member, dir, m_tSignature, ref));
                }
                else
                {
                    bool known = false;
                    for (const std::string& n : list)
                        known = known || n == member[0];
                    if (!known)
                        list.push_back(member[0]);
                }
            }
        }
    }
    return true;
}
