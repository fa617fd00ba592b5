#include "audio/QvEMusicCollection.h"

#include <cstdlib>

#include "core/QvELog.h"
#include "core/files/QvEFile.h"
#include "core/files/QvEFileManager.h"
#include "core/files/QvEFilePaths.h"

namespace {

// A list is a few lines of text; anything larger is not one.
constexpr uint32_t kMaxListBytes = 1u << 20;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

} // namespace

bool CQvEMusicCollection::AddMusicList(const char* name, const char* folder)
{
    if (!name || !name[0])
        return false;
    const std::string prefix = folder && folder[0] ? std::string(folder) + "\\" : std::string();
    const std::string path = prefix + name + ".MUS";
    CQvEFile* file = CQvEFileManager::Open(path.c_str(), QVFILE_READ, false);
    if (!file)
    {
        LogPrintf("#¡[Music] No se encuentra la lista de música '%s'\n", path.c_str());
        return false;
    }
    const uint32_t size = file->Size();
    std::string text;
    if (size <= kMaxListBytes)
    {
        text.resize(size);
        text.resize(size ? file->Read(text.data(), size) : 0);
    }
    file->Close();
    if (size > kMaxListBytes)
    {
        LogPrintf("#¡[Music] La lista de música '%s' es demasiado grande (%u bytes)\n", path.c_str(), size);
        return false;
    }

    int32_t lineNumber = 0;
    size_t at = 0;
    while (at < text.size())
    {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        size_t first = 0;
        while (first < line.size() && IsBlank(line[first]))
            ++first;
        size_t last = line.size();
        while (last > first && IsBlank(line[last - 1]))
            --last;
        line = line.substr(first, last - first);
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        // The style, blanks, then the file's name to the end of the line (it may hold blanks).
        char* afterNumber = nullptr;
        const long style = std::strtol(line.c_str(), &afterNumber, 10);
        size_t nameAt = static_cast<size_t>(afterNumber - line.c_str());
        const bool separated = nameAt > 0 && nameAt < line.size() && IsBlank(line[nameAt]);
        while (nameAt < line.size() && IsBlank(line[nameAt]))
            ++nameAt;
        if (!separated || nameAt >= line.size() || style < 0 || style >= QVE_MUSIC_STYLES)
        {
            LogPrintf("#¡[Music] '%s' línea %d: se espera un estilo de 0 a %d y un fichero: '%s'\n", path.c_str(),
                      lineNumber, QVE_MUSIC_STYLES - 1, line.c_str());
            continue;
        }
        SSong song;
        song.m_iStyle = static_cast<int32_t>(style);
        song.m_sFile = prefix + line.substr(nameAt);
        m_arrListed.push_back(song);
    }
    return true;
}

int32_t CQvEMusicCollection::Load()
{
    int32_t kept = 0;
    for (const SSong& song : m_arrListed)
    {
        if (!CQvEFileManager::Exists(song.m_sFile.c_str()))
        {
            LogPrintf("#¡[Music] Falta la música '%s' del estilo %d\n", song.m_sFile.c_str(), song.m_iStyle);
            continue;
        }
        m_arrStyles[song.m_iStyle].push_back(song);
        ++kept;
    }
    m_arrListed.clear();
    return kept;
}

void CQvEMusicCollection::Clear()
{
    m_arrListed.clear();
    for (std::vector<SSong>& songs : m_arrStyles)
        songs.clear();
}

const std::vector<CQvEMusicCollection::SSong>& CQvEMusicCollection::GetSongs(int32_t style) const
{
    static const std::vector<SSong> s_none;
    return style >= 0 && style < QVE_MUSIC_STYLES ? m_arrStyles[style] : s_none;
}
