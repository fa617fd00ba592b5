// A saved game for the window tests: made by the game itself in a home of its
// own, then copied where the program's copy looks for the user's games.
#pragma once

#include <filesystem>

#include "game/SeasonWorld.h"
#include "support/FileFixtures.h"
#include "support/ScopedEnv.h"

namespace qvapp {

// A new game of the sample world with one manager at club 1001, made ready by
// prepare(main, club) and saved as "slot0" under `description` into the user
// folder of the program's copy; false when a step failed (prepare's false
// among them).
template <class Prepare>
bool SaveSlot0Into(const std::filesystem::path& copy, const char* description, Prepare&& prepare)
{
    namespace fs = std::filesystem;
    CTempFolder home;
    fs::create_directories(home.Host("Documents"));
    ScopedEnv homeEnv{"HOME", home.Host().c_str()};
    ScopedEnv docsEnv{"XDG_DOCUMENTS_DIR", home.Host("Documents").c_str()};
    ScopedEnv configEnv{"XDG_CONFIG_HOME", home.Host(".config").c_str()};
    {
        CSeasonWorld world;
        if (!world.NewGame(5))
            return false;
        CQvnMain& main = world.Main();
        CQvnUser* user = main.m_vecUsers[0];
        main.SetCurrentUser(user);
        user->CreateInitialStaff();
        if (!prepare(main, *user->GetEquipo()) || !main.SavePartida("slot0", description))
            return false;
    }
    const fs::path target = copy / "home" / "Documents" / "Qvendo Games" / "Qvendo";
    fs::create_directories(target);
    bool copied = false;
    for (const auto& entry : fs::recursive_directory_iterator(home.Host()))
        if (entry.path().filename() == "slot0.sav")
        {
            fs::copy_file(entry.path(), target / "slot0.sav", fs::copy_options::overwrite_existing);
            copied = true;
        }
    return copied;
}

} // namespace qvapp
