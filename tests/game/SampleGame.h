#pragma once
// A new game on the sample world under game/, as the game starts one.
#include <string>

#include "core/QvETranslate.h"
#include "core/files/QvEFileManager.h"
#include "game/QvnMain.h"

inline const std::string kSampleGame = QV_TEST_FIXTURES + "/../../game";

// Reads the world's texts and global data and starts a new game; the game
// folder stays pushed on the file manager until the caller pops it.
inline void StartSampleGame(CQvnMain& main)
{
    CQvETranslateTable::Get().Clear();
    ReadTranslateTable((kSampleGame + "/text/TranslateTable.esp").c_str());
    CQvEFileManager::PushDirectory(kSampleGame.c_str());
    g_pQvnMain = &main;
    main.LoadGlobalVars();
    main.m_tCompeticiones.CreateCompeticiones();
    main.NuevaPartida();
}
