// The window that lists a club's players for one demarcation, best expected
// performance first, and reports the one the manager clicks through its
// value-changed callback.
#pragma once

#include <cstdint>
#include <vector>

#include "screens/tables/QvnUITablaDescriptor.h"
#include "screens/windows/QvnUIBoxWindow.h"

class CQvnDemarcacionWin;
class CQvnEquipo;
class CQvnJugador;
class CQvnTablaManager;
class CQvnUITabla;

class CQvnUITablaDescWinDemarcacion : public CQvnUITablaDescriptorModularJugs
{
public:
    CQvnUITablaDescWinDemarcacion(const std::vector<CQvnJugador*>& jugadores, int32_t demarcacion,
                                  CQvnDemarcacionWin* window);
    const char* GetClassName() const override { return "CQvnUITablaDescWinDemarcacion"; }
    static constexpr SQvnTablaShape kShape = {.m_fWidth = 462.0f,
                                              .m_fHeight = 232.0f,
                                              .m_fFilaHeight = 37.0f,
                                              .m_bScrollable = true,
                                              .m_eHover = EQvnTablaHover::Shown};
    const SQvnTablaShape& GetShape() const override { return kShape; }
    void OnRowActivate(uint32_t row) override;
    // The row's player, the demarcation, and whether he is a starter.
    void PushRowArgs(CLuaParams& call, uint32_t row) override;

    int32_t m_iDemarcacion;
    CQvnDemarcacionWin* m_pWindow;
};

class CQvnDemarcacionWin : public CQvnUIBoxWindow
{
public:
    // Without `includeAll`, only the match squad (line-up indices 0 to 17).
    CQvnDemarcacionWin(CQvnEquipo* equipo, int32_t demarcacion, bool includeAll);

    // Keeps the player and tells the window's value-changed handler.
    void SetSelectedPlayer(CQvnJugador* jugador);
    // The listed players, best first.
    static std::vector<CQvnJugador*> Candidates(CQvnEquipo* equipo, int32_t demarcacion, bool includeAll);

    CQvnEquipo* m_pEquipo;
    int32_t m_iDemarcacion;
    CQvnUITabla* m_pTabla = nullptr;
    bool m_bIncludeAll;
    CQvnJugador* m_pSelectedPlayer = nullptr;
    CQvnTablaManager* m_pManager = nullptr;
};
