// The game's music by style: the songs of music lists (".MUS" files, a style
// number and an Ogg file a line; docs/music.md), kept per style 0-13. The
// sound manager's PlayMusic plays from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t QVE_MUSIC_STYLES = 14;

class CQvEMusicCollection
{
public:
    struct SSong
    {
        // The file's path as the file layer takes it: the list's folder, a backslash, the name.
        std::string m_sFile;
        int32_t m_iStyle = 0;
    };

    // Reads the list file folder + "\" + name + ".MUS" and keeps its songs
    // for Load. A missing list or a bad line gives one trace line and loses
    // nothing else; false when the list cannot be read.
    bool AddMusicList(const char* name, const char* folder);
    // Puts the songs of the lists added into their styles, leaving out, with
    // one trace line each, those whose file is missing. The songs kept.
    int32_t Load();
    void Clear();

    // The songs of the style in list order; none for a style outside 0-13.
    const std::vector<SSong>& GetSongs(int32_t style) const;

private:
    std::vector<SSong> m_arrListed;
    std::vector<SSong> m_arrStyles[QVE_MUSIC_STYLES];
};
