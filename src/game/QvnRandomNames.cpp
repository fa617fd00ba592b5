#include "game/QvnRandomNames.h"

#include <cstring>
#include <string>

#include "core/QvECrc32.h"
#include "core/QvEProfiler.h"
#include "core/QvETrace.h"
#include "core/files/QvEFile.h"
#include "core/files/QvEFileManager.h"
#include "gamedata/QvnJObject.h"

namespace {
constexpr float kStyleWeights[5] = {0.2f, 0.2f, 0.25f, 0.25f, 0.1f};
constexpr int32_t kMaxAttempts = 5;
constexpr uint32_t kLongName = 14;

// The whole file, or nothing when it is missing, empty or beyond the cap.
std::string ReadWhole(const char* path)
{
    std::string text;
    CQvEFile* file = CQvEFileManager::Open(path, QVFILE_READ, false);
    if (!file)
        return text;
    const uint32_t size = file->Size();
    if (size <= CQvnRandomNames::MAX_FILE_SIZE)
    {
        text.assign(size, '\0');
        const uint32_t got = size ? file->Read(&text[0], size) : 0;
        text.resize(got);
    }
    else
    {
        TracePrintf("#!ERROR: [Nombres] el fichero [%s] es demasiado grande (%u bytes)", path, size);
    }
    file->Close();
    return text;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

int32_t DrawStyle()
{
    const uint32_t r = RandomNext() & 0x7FFF;
    float sum = 0.0f;
    for (float w : kStyleWeights)
        sum += w;
    float x = static_cast<float>(r) / 32767.0f * sum;
    for (int32_t i = 0; i < 5; ++i)
    {
        if (kStyleWeights[i] > x)
            return i;
        x -= kStyleWeights[i];
    }
    return 4;
}

// An entry drawn from the list; the empty text for an empty list.
CQvEString Draw(const TQvEDArray<CQvEString>& list)
{
    const uint32_t r = RandomNext();
    return list.count ? list[r % list.count] : CQvEString();
}
} // namespace

void CQvnRandomNames::Seed(uint32_t seed)
{
    m_arrGenerated.Free();
    m_arrGenerated.SetCapacity(300, false);
    m_setGenerated.clear();
    m_uSeed = seed;
    m_uState = seed;
}

void CQvnRandomNames::ReadList(const char* path, TQvEDArray<CQvEString>& list, const char* scope)
{
    const std::string text = ReadWhole(path);
    if (text.empty())
        return;
    CQvEProfileScope profile(scope);
    uint32_t lines = 1;
    for (char c : text)
        lines += c == '\n';
    list.SetCapacity(list.count + lines, true);
    size_t pos = 0;
    while (pos < text.size())
    {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        size_t a = pos;
        size_t b = end;
        while (a < b && IsBlank(text[a]))
            ++a;
        while (b > a && IsBlank(text[b - 1]))
            --b;
        if (b > a)
            list.Append(CQvEString(text.substr(a, b - a).c_str()));
        pos = end + 1;
    }
}

bool CQvnRandomNames::LoadNames(const char* firstPath, const char* lastPath)
{
    // From the game's generator (itself seeded from the clock at start-up),
    // so that a game started from one seed draws the same names.
    Seed(g_RandomState.load());
    if (m_arrNombres.count && m_arrApellidos.count)
        return true;
    CQvEProfileScope scope("LoadNames");
    m_arrNombres.Free();
    m_arrApellidos.Free();
    ReadList(firstPath, m_arrNombres, "Pregrow First");
    ReadList(lastPath, m_arrApellidos, "Pregrow Last");
    if (!m_arrApellidos.count)
    {
        TracePrintf("#!No se puede abrir fichero [%s]", lastPath);
        return false;
    }
    return true;
}

CQvEString& CQvnRandomNames::GenerateName(CQvEString& out, int32_t style)
{
    CQvEProfileScope scope("CQvnRandomNames::GenerateName");
    const uint32_t saved = g_RandomState.load();
    g_RandomState.store(m_uState);
    out = "";
    for (int32_t attempt = 1; attempt <= kMaxAttempts; ++attempt)
    {
        int32_t s = style;
        CQvEString first;
        if (!m_arrNombres.count)
        {
            s = 0;
        }
        else
        {
            if (s == 5)
                s = DrawStyle();
            first = Draw(m_arrNombres);
        }
        const CQvEString last = Draw(m_arrApellidos);
        if (s == 4 && first.Length() + 1 + last.Length() >= kLongName)
        {
            if (style != 5 && attempt < kMaxAttempts)
                continue;
            s = static_cast<int32_t>(RandomNext() % 4);
        }
        switch (s)
        {
        case 0: out = last; break;
        case 1: out = first; break;
        case 2: out.Format("%.1s. %s", first.c_str(), last.c_str()); break;
        case 3: out.Format("%s %.1s.", first.c_str(), last.c_str()); break;
        case 4: out.Format("%s %s", first.c_str(), last.c_str()); break;
        default:
            // An unknown style gives the last name.
            out = last;
            break;
        }
        if (!m_setGenerated.count(out))
            break;
    }
    m_arrGenerated.Append(out);
    m_setGenerated.insert(out);
    m_uState = g_RandomState.load();
    g_RandomState.store(saved);
    return out;
}

void CQvnRandomNames::Save(CQvnJObject* node) const
{
    node->GetChild("init_seed")->SetUInt(m_uSeed);
    node->GetChild("num_names")->SetUInt(m_arrGenerated.count);
}

uint32_t CQvnRandomNames::Load(CQvnJObject* node, uint32_t budget)
{
    Seed(node->GetChild("init_seed")->GetUInt());
    uint32_t count = node->GetChild("num_names")->GetUInt();
    const uint32_t limit = budget < MAX_REPLAY ? budget : MAX_REPLAY;
    if (count > limit)
    {
        TracePrintf("#!ERROR: [Nombres] %u nombres guardados; se repiten %u", count, limit);
        count = limit;
    }
    CQvEString discard;
    for (uint32_t i = 0; i < count; ++i)
        GenerateName(discard, 5);
    return count;
}
