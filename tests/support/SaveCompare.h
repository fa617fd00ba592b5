#pragma once
// Saved games compared as the game tells them apart: by every byte but their
// clock (the header's time and the main tree's date), and by what a manager
// sees of his game (the day, his club's squad, line-up, tactic and cash, the
// next fixture), read from the files alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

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

// A subtree as lines "path = value", children in their stored order.
inline void SavedLines(CQvnJObject* node, const std::string& path, std::vector<std::string>& out)
{
    const uint32_t count = node->GetNumChildren();
    if (count == 0)
    {
        out.push_back(path + " = " + node->ToString().c_str());
        return;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        CQvnJObject* child = node->GetChildAt(i);
        SavedLines(child, path + "/" + std::to_string(child->GetKey()), out);
    }
}

// Reads a saved game from the file alone and hands its header and every dump after it to `use`; false when the
// file cannot be read.
template <class F> bool ReadSavedGame(const std::string& path, F&& use)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    uint8_t bytes[CQvnSaveHeader::SIZE];
    const bool read = std::fread(bytes, 1, sizeof bytes, file) == sizeof bytes;
    if (read)
    {
        CQvnSaveHeader header;
        header.Read(bytes);
        CQvnJObject::SyncMemory();
        {
            std::vector<std::unique_ptr<CQvnJObject>> dumps;
            for (auto tree = std::make_unique<CQvnJObject>(); CQvnJObjectSerializer::Load(*tree, file);
                 tree = std::make_unique<CQvnJObject>())
                dumps.push_back(std::move(tree));
            use(header, dumps);
        }
        CQvnJObject::FreeMemory();
    }
    std::fclose(file);
    return read;
}

// What a manager sees of a saved game, as lines: his club, the game's day and season, the next fixture, and his
// club's whole record (squad in its order, so the line-up, the tactic, the training groups, the finances). Empty
// when the file cannot be read.
inline std::vector<std::string> ManagersView(const std::string& path)
{
    std::vector<std::string> view;
    ReadSavedGame(path, [&view](const CQvnSaveHeader& header, std::vector<std::unique_ptr<CQvnJObject>>& dumps) {
        view.push_back("club " + std::to_string(header.teamId) + " " + header.teamName);
        view.push_back("competition " + std::string(header.competition));
        if (!dumps.empty())
            view.push_back("next fixture " + std::string(dumps[0]->GetChild("partido_actual")->ToString().c_str()));
        for (auto& dump : dumps)
        {
            if (dump->HasChild("calendario"))
            {
                CQvnJObject* calendar = dump->GetChild("calendario");
                view.push_back("season " + std::string(calendar->GetChild("temporada")->ToString().c_str()));
                view.push_back("day " + std::string(calendar->GetChild("dia_actual")->ToString().c_str()));
            }
            CQvnJObject* clubs = dump->HasChild("equipos") ? dump->GetChild("equipos") : nullptr;
            if (clubs && clubs->FindChild(header.teamId))
                SavedLines(clubs->FindChild(header.teamId), "club", view);
        }
    });
    return view;
}

// The two games as their manager sees them: alike, or the first line that differs.
inline testing::AssertionResult SameForTheManager(const std::string& a, const std::string& b)
{
    const std::vector<std::string> x = ManagersView(a), y = ManagersView(b);
    if (x.size() > 4 && x == y)
        return testing::AssertionSuccess();
    size_t i = 0;
    while (i < x.size() && i < y.size() && x[i] == y[i])
        ++i;
    return testing::AssertionFailure() << "lines " << x.size() << " and " << y.size()
                                       << ", first difference: " << (i < x.size() ? x[i] : "(end)") << " | "
                                       << (i < y.size() ? y[i] : "(end)");
}

} // namespace qvtest
