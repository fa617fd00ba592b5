#pragma once
// The sample world under game/ with a script host of the test's own, for the
// bindings of the game's globals: a new game, its files in a temporary user
// folder, and the scripts' statistics and traits classes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Lua/LuaTestHost.h"
#include "club/ClubTestWorld.h"
#include "core/files/QvEFileManager.h"
#include "game/QvnMain.h"
#include "game/QvnProfile.h"
#include "game/QvnUser.h"
#include "game/SampleGame.h"
#include "support/FileFixtures.h"
#include "support/ScopedEnv.h"

class SampleBindingWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_home.Host("Documents"));
        m_host.Start();
        ASSERT_EQ(m_host.Run(kClubTestScripts), "");
        StartSampleGame(m_main);
        // The match classes are another binding's: here they only have to exist.
        luaL_newmetatable(m_host.L(), "Partido");
        lua_pop(m_host.L(), 1);
    }
    void TearDown() override
    {
        CQvEFileManager::PopDirectory();
        CQvnProfile::InvalidateList();
        g_pQvnMain = nullptr;
    }

    // A manager for the first club of the Spanish top division, and the
    // season's fixtures drawn.
    CQvnUser* StartSeason()
    {
        auto* user = new CQvnUser();
        user->SetEquipo(m_main.GetEquipo(1001));
        m_main.m_vecUsers.push_back(user);
        m_main.m_tCalendario.CreateCalendario(2012);
        m_main.m_tCompeticiones.InitTemporada(2012);
        return user;
    }

    // The lines the scripts printed that begin with `tag`.
    static std::vector<std::string> Printed(const std::string& tag)
    {
        std::vector<std::string> lines;
        for (const std::string& line : CLuaTestHost::Output())
            if (line.rfind(tag, 0) == 0)
                lines.push_back(line);
        return lines;
    }

    bool Fails(const std::string& chunk, const std::string& text)
    {
        return m_host.Run(chunk).find(text) != std::string::npos;
    }

    CTempFolder m_home;
    ScopedEnv m_homeEnv{"HOME", m_home.Host().c_str()};
    ScopedEnv m_docsEnv{"XDG_DOCUMENTS_DIR", m_home.Host("Documents").c_str()};
    CLuaTestHost m_host;
    CQvnMain m_main;
};
