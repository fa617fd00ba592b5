#pragma once
// Two saved games compared as the game tells them apart: by every byte but
// their clock (the header's time and the main tree's date).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/QvnSaveHeader.h"
#include "gamedata/QvnJObject.h"
#include "gamedata/QvnJObjectSerializer.h"

namespace qvtest {

// A saved game's bytes without its clock (the header's time and the main
// tree's date), the only part that tells two saves of one game apart. The
// main tree is written anew with its date blanked; the dumps after it are
// the file's own bytes.
inline std::string SaveWithoutClock(const std::string& path)
{
    std::string out;
    auto appendRest = [&out](FILE* from) {
        char chunk[1 << 16];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, from)) > 0;)
            out.append(chunk, n);
    };
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return out;
    uint8_t bytes[CQvnSaveHeader::SIZE];
    if (std::fread(bytes, 1, sizeof bytes, file) == sizeof bytes)
    {
        CQvnSaveHeader header;
        header.Read(bytes);
        header.time = 0;
        header.Write(bytes);
        out.assign(reinterpret_cast<const char*>(bytes), sizeof bytes);
        CQvnJObject::SyncMemory();
        {
            CQvnJObject tree;
            if (CQvnJObjectSerializer::Load(tree, file))
            {
                CQvnJObject* date = tree.GetChild("date");
                for (uint32_t i = 0; i < date->GetNumChildren(); ++i)
                    date->GetChildAt(i)->SetInt(0);
                FILE* again = std::tmpfile();
                CQvnJObjectSerializer::Dump(tree, again);
                std::rewind(again);
                appendRest(again);
                std::fclose(again);
            }
        }
        CQvnJObject::FreeMemory();
        appendRest(file);
    }
    std::fclose(file);
    return out;
}

inline testing::AssertionResult SameSave(const std::string& a, const std::string& b)
{
    const std::string x = SaveWithoutClock(a), y = SaveWithoutClock(b);
    if (x.size() > CQvnSaveHeader::SIZE && x == y)
        return testing::AssertionSuccess();
    size_t i = 0;
    while (i < x.size() && i < y.size() && x[i] == y[i])
        ++i;
    return testing::AssertionFailure() << "sizes " << x.size() << " and " << y.size() << ", first difference at " << i;
}

} // namespace qvtest
