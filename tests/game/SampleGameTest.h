#pragma once
// A test on a new game of the sample world: real clubs, footballers and
// competitions, with a home of its own for whatever the game writes.
#include <gtest/gtest.h>

#include <filesystem>

#include "SampleGame.h"
#include "assistant/QvnSIP.h"
#include "core/files/QvEFileManager.h"
#include "game/QvnMain.h"
#include "support/FileFixtures.h"
#include "support/ScopedEnv.h"

class CSampleGameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartWorld();
        StartSeason();
    }
    void TearDown() override
    {
        CQvnSIP::ClearDefinitions();
        CQvEFileManager::PopDirectory();
        g_pQvnMain = nullptr;
    }

    // The new game, before its first season's calendar.
    void StartWorld()
    {
        std::filesystem::create_directories(m_home.Host("Documents"));
        StartSampleGame(m_main);
    }
    void StartSeason()
    {
        m_main.m_tCalendario.CreateCalendario(2012);
        m_main.m_tCompeticiones.InitTemporada(2012);
    }

    CTempFolder m_home;
    ScopedEnv m_homeEnv{"HOME", m_home.Host().c_str()};
    ScopedEnv m_docsEnv{"XDG_DOCUMENTS_DIR", m_home.Host("Documents").c_str()};
    CQvnMain m_main;
};
