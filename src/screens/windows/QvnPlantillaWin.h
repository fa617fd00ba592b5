// A club's squad in a pop-up window: the club's shield, name, flag, league
// and rating over a table of its players (goalkeepers first). The clubs map
// shows another club's squad with it; the player input uses it as a picker:
// a click on a row raises "select_player" with the row's player kept.
#pragma once

#include <vector>

#include "screens/tables/QvnUITablaDescriptor.h"
#include "screens/windows/QvnUIBoxWindow.h"

class CQvnEquipo;
class CQvnJugador;
class CQvnPlantillaWin;
class CQvnUITabla;

// The rows with the economic columns; the scripts draw them for this class only.
class CQvnUITablaDescWinPlantilla : public CQvnUITablaDescriptorModularJugs
{
public:
    CQvnUITablaDescWinPlantilla(const std::vector<CQvnJugador*>& jugadores, CQvnPlantillaWin* window);
    const char* GetClassName() const override { return "CQvnUITablaDescWinPlantilla"; }
    static constexpr SQvnTablaShape kShape = {.m_fWidth = 1096.0f,
                                              .m_fHeight = 661.0f,
                                              .m_fFilaHeight = 37.0f,
                                              .m_bScrollable = true,
                                              .m_eHover = EQvnTablaHover::Shown};
    const SQvnTablaShape& GetShape() const override { return kShape; }
    // A squad is longer than the window: its rows scroll, the one under the pointer lit.
    void OnRowActivate(uint32_t row) override;

    CQvnPlantillaWin* m_pWindow;
};

class CQvnUITablaDescWinPlantillaNoEco : public CQvnUITablaDescWinPlantilla
{
public:
    using CQvnUITablaDescWinPlantilla::CQvnUITablaDescWinPlantilla;
    const char* GetClassName() const override { return "CQvnUITablaDescWinPlantillaNoEco"; }
    static constexpr SQvnTablaShape kShape = {.m_fWidth = 798.0f,
                                              .m_fHeight = 661.0f,
                                              .m_fFilaHeight = 37.0f,
                                              .m_bScrollable = true,
                                              .m_eHover = EQvnTablaHover::Shown};
    const SQvnTablaShape& GetShape() const override { return kShape; }
};

class CQvnPlantillaWin : public CQvnUIBoxWindow
{
public:
    // `economic`: the wide window with wages and clauses; `contractsOnly`: players whose contracts run on.
    CQvnPlantillaWin(CQvnEquipo* equipo, bool economic, bool contractsOnly);
    ~CQvnPlantillaWin() override;

    void Build(bool economic, bool contractsOnly);
    // Keeps the player and runs the "select_player" handlers.
    void SelectPlayer(CQvnJugador* jugador);
    CQvnJugador* GetSelectedPlayer() const { return m_pSelected; }
    CQvnUITabla* GetTabla() const { return m_pTabla; }
    CQvnEquipo* GetEquipo() const { return m_pEquipo; }
    // The squad players listed: no youth, with `contractsOnly` more than one year of contract left, by line then name.
    static std::vector<CQvnJugador*> Listed(CQvnEquipo* equipo, bool contractsOnly);

private:
    CQvnEquipo* m_pEquipo;
    CQvnUITabla* m_pTabla = nullptr;
    CQvnJugador* m_pSelected = nullptr;
};
