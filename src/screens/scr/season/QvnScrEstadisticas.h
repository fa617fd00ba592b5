#pragma once
// The statistics screen: the leaders of the league group the Lua half's
// filters select: scorers, goalkeepers, assist makers, bookings, injuries and
// the rated players of the team of the season. The candidates are gathered
// once an entry from every player of the game; each change of filter
// ("OnChangeRank") keeps those of the group's clubs, ranks them and shows at
// most 50 in each of six tables, whose rows the Lua half draws.
#include <vector>

#include "core/QvEDArray.h"
#include "screens/frame/QvnUIScreen.h"
#include "screens/tables/QvnUITablaDescriptor.h"

class CQvnJugador;
class CQvnLeagueGroup;
class CQvnTablaManager;
class CQvnUITabla;

// A statistics table: its players, each row's pushed as "Jugador".
class CQvnUITablaDescEstadisticas : public CQvnUITablaDescriptorModularJugs
{
public:
    CQvnUITablaDescEstadisticas(const TQvEDArray<CQvnJugador*>& jugadores, float width, float height);
    const char* GetClassName() const override { return "CQvnUITablaDescEstadisticas"; }
    float GetWidth() override { return m_fWidth; }
    float GetHeight() override { return m_fHeight; }
    // The row's player; nothing for an empty list.
    void PushRowArgs(CLuaParams& call, uint32_t row) override;

    float m_fWidth;
    float m_fHeight;
};

// The six tables differ only in the name the Lua half knows them by.
#define QVN_STATS_DESCRIPTOR(Name)                                                                                     \
    class Name : public CQvnUITablaDescEstadisticas                                                                    \
    {                                                                                                                  \
    public:                                                                                                            \
        using CQvnUITablaDescEstadisticas::CQvnUITablaDescEstadisticas;                                                \
        const char* GetClassName() const override { return #Name; }                                                    \
    };
QVN_STATS_DESCRIPTOR(CQvnUITablaDescGoleadores)
QVN_STATS_DESCRIPTOR(CQvnUITablaDescPorteros)
QVN_STATS_DESCRIPTOR(CQvnUITablaDescAsistencias)
QVN_STATS_DESCRIPTOR(CQvnUITablaDescDemarcacion)
QVN_STATS_DESCRIPTOR(CQvnUITablaDescAmonestados)
QVN_STATS_DESCRIPTOR(CQvnUITablaDescLesionados)
#undef QVN_STATS_DESCRIPTOR

class CQvnScrEstadisticas : public CQvnUIScreen
{
public:
    // A ranked list shows at most this many players.
    static constexpr uint32_t kMaxRows = 50;

    CQvnScrEstadisticas();
    ~CQvnScrEstadisticas() override = default;

    void Init() override;
    // Stops the animations and lets go of the "OnChangeRank" handlers.
    void Reset() override;
    void OnScreenEnter() override;
    void OnScreenExit(const tDoneFunction& done) override;
    void ShowAssistantNotice(CQvnUser* user) override;
    CQvEString GetBackground() const override { return QvnScreenBackground("background_competiciones_1200"); }
    int32_t GetCategory() const override { return 4; }

    // The candidates of the Lua half's group, ranked and cut, into the tables; then the Lua half's "BuildStatsSheet".
    void BuildStatsSheet();
    // "OnChangeRank" on the screen (user data: the screen).
    static void OnChangeRank(CQvEUIElement* sender, void* screen);

    // A goalkeeper is listed once he played three quarters of his club's matches (rounded up), and at least one.
    static bool IsListedKeeper(CQvnJugador* jugador);
    // The players of the list whose club plays in the group, in the list's order.
    static std::vector<CQvnJugador*> InGroup(const TQvEDArray<CQvnJugador*>& lista, CQvnLeagueGroup* group);

    CQvnTablaManager* m_pTablaManager = nullptr;
    CQvnUITabla* m_pTablaGoleadores = nullptr;
    CQvnUITabla* m_pTablaPorteros = nullptr;
    CQvnUITabla* m_pTablaAsistencias = nullptr;
    CQvnUITabla* m_pTablaDemarcacion = nullptr;
    CQvnUITabla* m_pTablaAmonestados = nullptr;
    CQvnUITabla* m_pTablaLesionados = nullptr;
    TQvEDArray<CQvnJugador*> m_arrGoleadores;
    TQvEDArray<CQvnJugador*> m_arrPorteros;
    TQvEDArray<CQvnJugador*> m_arrAsistencias;
    TQvEDArray<CQvnJugador*> m_arrAmonestados;
    TQvEDArray<CQvnJugador*> m_arrLesionados;
    TQvEDArray<CQvnJugador*> m_arrDemarcacion;

private:
    void GatherCandidates();
    // The list into its table: the flag says whether it has players; an empty list leaves the table as it was.
    void Publish(CQvnUITabla* tabla, const std::vector<CQvnJugador*>& lista, const char* flag);
    CQvnLeagueGroup* SelectedGroup();
};
