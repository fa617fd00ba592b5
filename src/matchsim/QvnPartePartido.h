#pragma once
// One period of a match (a half, an extra-time half or the shoot-out): its
// score, events, substitutions, line-ups, clock and the random draws made
// when it was created. Owned by its match record.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "club/QvnCansancio.h"
#include "matchsim/QvnBloquesPartido.h"

class CQvnPartido;
class CQvnJugador;
class CQvnEquipo;
class CQvnJObject;

struct SEventoPartido
{
    CQvnJugador* jugador = nullptr;
    int32_t minuto = 0;
    int32_t tipoGol = 0; // goals: 0 open play, 1 penalty, 2 direct free kick
    CQvnJugador* asistente = nullptr;
};

struct SCambioPartido
{
    CQvnJugador* jugadorSale = nullptr;
    CQvnJugador* jugadorEntra = nullptr; // null: nobody came on
    int32_t minuto = 0;
};

struct SAleatorioLesion
{
    uint32_t code = 0; // 18 home injury, 19 away injury, else none
    int32_t tipo = 0;
    int32_t dias = 0;
};

struct SAleatorioSancion
{
    uint32_t palabra = 0; // low byte: 1 yellow, 0 red; second byte: 1 home, 0 away
    CQvnJugador* jugador = nullptr;
};

using TEventos = std::vector<SEventoPartido>;
using TCambios = std::vector<SCambioPartido>;
using TJugadores = std::vector<CQvnJugador*>;

// A period's goals, home then away (-1 before the period starts). Every
// write tells the match record that owns the period, which keeps the match
// totals that league tables and the simulation read.
class CQvnGolesParte
{
public:
    // One side's goals, written through the record.
    class Ref
    {
    public:
        Ref(CQvnGolesParte& goles, size_t lado) : m_rGoles(goles), m_uLado(lado) {}
        int32_t operator=(int32_t x) { return m_rGoles.Set(m_uLado, x); }
        int32_t operator=(const Ref& o) { return *this = static_cast<int32_t>(o); }
        int32_t operator+=(int32_t x) { return *this = m_rGoles.m_a[m_uLado] + x; }
        int32_t operator-=(int32_t x) { return *this = m_rGoles.m_a[m_uLado] - x; }
        operator int32_t() const { return m_rGoles.m_a[m_uLado]; }

    private:
        CQvnGolesParte& m_rGoles;
        size_t m_uLado;
    };

    explicit CQvnGolesParte(CQvnPartido* partido) : m_pPartido(partido) {}
    // A copy keeps the record of the original until its new owner sets it.
    CQvnGolesParte(const CQvnGolesParte&) = default;
    // Takes the goals and keeps its own record.
    CQvnGolesParte& operator=(const CQvnGolesParte& o)
    {
        m_a[0] = o.m_a[0];
        m_a[1] = o.m_a[1];
        Avisar();
        return *this;
    }
    int32_t operator[](size_t i) const { return m_a[i]; }
    Ref operator[](size_t i) { return Ref(*this, i); }
    void SetPartido(CQvnPartido* partido) { m_pPartido = partido; }

private:
    int32_t Set(size_t lado, int32_t x)
    {
        m_a[lado] = x;
        Avisar();
        return x;
    }
    void Avisar();

    int32_t m_a[2] = {-1, -1};
    CQvnPartido* m_pPartido;
};

class CQvnPartePartido
{
public:
    CQvnPartePartido(CQvnPartido* partido, int32_t duracion);
    CQvnPartePartido(const CQvnPartePartido&) = default;
    CQvnPartePartido& operator=(const CQvnPartePartido&) = default;
    // Scripts may hold a period: their values of it read as no object.
    virtual ~CQvnPartePartido();
    // Every match makes and frees its periods: their storage is kept for the next.
    static void* operator new(std::size_t n) { return QvnBloquesPartido::Tomar(n); }
    static void operator delete(void* p, std::size_t n) noexcept { QvnBloquesPartido::Devolver(p, n); }

    virtual void ResetMarcador(bool soloMarcador);
    virtual void ApplyResult();
    virtual void PrePartePartido();

    void Simular();
    void SimularResto();
    bool CalcularProximoEvento();

    // --- Event simulation steps
    void CalcularPosesion();
    int32_t CalcularDiferenciaGoles(CQvnEquipo* local, CQvnEquipo* visitante);
    // The goal difference still to come from the teams' current ratings, for a match
    // played outside the event simulation; leaves the simulation's figures as they were.
    int32_t GetForecastDifference();
    int32_t SortearLesionados(TJugadores& local, TJugadores& visitante);
    int32_t SortearSanciones(std::vector<SAleatorioSancion>& lista);
    void AplicarTarjeta(CQvnEquipo* equipo, CQvnJugador* jugador, uint32_t palabra, int32_t minuto);
    void AplicarCansancio(int32_t minutos);
    void AplicarCartasCansancio(bool aplicar);
    void RevisarTacticas(int32_t t);
    void SortearLesion(SAleatorioLesion& out);

    // --- Goals
    void GenerarGol(bool local, int32_t minuto);
    CQvnJugador* ElegirAsistente(bool local, CQvnJugador* goleador);
    void RegistrarGol(CQvnJugador* jugador, int32_t tipoGol, bool acreditar, CQvnJugador* asistente);

    // --- Recording from outside (the 3D match) and automatic substitutions
    void RegistrarAmarilla(CQvnJugador* jugador);
    void RegistrarRoja(CQvnJugador* jugador);
    void RegistrarLesion(CQvnJugador* jugador);
    void CopiarTitulares(TJugadores& destino, CQvnEquipo* equipo);
    void AplicarLesionesPendientes();
    void RealizarCambiosAutomaticos();
    void RegistrarEstadisticas(bool local);
    // The goalkeepers' morale for the goals of the period.
    void MoralPorteros(CQvnJugador* porteroLocal, CQvnJugador* porteroVisitante);
    // Morale and rating points of the running score, after every event.
    void ResultadoProvisional();

    // --- Queries
    int32_t GetGoles(bool local, bool previstos = false) const;
    TEventos& GetGoleadores(bool local) { return m_aLado[local ? 0 : 1].m_arrGoleadores; }
    TEventos& GetAmarillas(bool local) { return m_aLado[local ? 0 : 1].m_arrAmarillas; }
    TEventos& GetRojas(bool local) { return m_aLado[local ? 0 : 1].m_arrRojas; }
    TEventos& GetLesionados(bool local) { return m_aLado[local ? 0 : 1].m_arrLesionados; }
    TCambios& GetCambios(bool local) { return m_aLado[local ? 0 : 1].m_arrCambios; }
    const TEventos& GetGoleadores(bool local) const { return m_aLado[local ? 0 : 1].m_arrGoleadores; }
    const TEventos& GetAmarillas(bool local) const { return m_aLado[local ? 0 : 1].m_arrAmarillas; }
    const TEventos& GetRojas(bool local) const { return m_aLado[local ? 0 : 1].m_arrRojas; }
    const TEventos& GetLesionados(bool local) const { return m_aLado[local ? 0 : 1].m_arrLesionados; }
    const TCambios& GetCambios(bool local) const { return m_aLado[local ? 0 : 1].m_arrCambios; }
    TEventos GetExpulsados(bool local) const;
    // Inline, plain loops: most lists asked are empty or hold a card or two.
    static bool IsInside(const CQvnJugador* jugador, const TEventos& eventos)
    {
        for (const SEventoPartido& e : eventos)
            if (e.jugador == jugador)
                return true;
        return false;
    }
    static int32_t TimesInside(const CQvnJugador* jugador, const TEventos& eventos)
    {
        int32_t n = 0;
        for (const SEventoPartido& e : eventos)
            n += e.jugador == jugador ? 1 : 0;
        return n;
    }
    static bool IsInsideCambios(const CQvnJugador* jugador, const TCambios& cambios);
    TJugadores& GetTitularesInicio(bool local) { return m_arrTitularesInicio[local ? 0 : 1]; }
    const TJugadores& GetTitularesInicio(bool local) const { return m_arrTitularesInicio[local ? 0 : 1]; }
    TJugadores& GetTitularesFin(bool local) { return m_arrTitularesFin[local ? 0 : 1]; }
    const TJugadores& GetTitularesFin(bool local) const { return m_arrTitularesFin[local ? 0 : 1]; }
    TJugadores GetJugadoresParticipantes(bool local) const;
    int32_t GetMinutosJugados(const CQvnJugador* jugador, bool local) const;
    int32_t GetMinutosJugados(const CQvnJugador* jugador) const;
    float GetPosesion(bool local) const { return local ? m_fPosesionLocal : 100.0f - m_fPosesionLocal; }
    void SetPosesion(float v) { m_fPosesionLocal = v; }
    int32_t GetOcasionesGol(bool local) const { return static_cast<int32_t>(m_fOcasiones[local ? 0 : 1]); }
    void SetOcasionesGol(bool local, float v) { m_fOcasiones[local ? 0 : 1] = v; }
    void RemoveGoles();
    // Only the goals and their scorers are saved.
    void Save(CQvnJObject* node) const;
    void Load(CQvnJObject* node);
    bool HaTerminado() const { return m_bTerminado; }
    CQvnPartido* GetPartido() const { return m_pPartido; }

    struct SLado
    {
        TEventos m_arrLesionados, m_arrAmarillas, m_arrRojas, m_arrGoleadores;
        TCambios m_arrCambios;
    };

    CQvnPartido* m_pPartido;
    SLado m_aLado[2];
    CQvnGolesParte m_iGoles{m_pPartido};
    int32_t m_iGolesPrevistos[2] = {0, 0};
    int32_t m_bAmbosMarcan = 0;
    TJugadores m_arrTitularesInicio[2];
    TJugadores m_arrTitularesFin[2];
    std::vector<SAleatorioLesion> m_arrLesionesSorteadas;
    std::vector<int32_t> m_arrNumerosSancion;
    int32_t m_iDuracion = 0;
    int32_t m_iMinuto = 0;
    float m_fPosesionLocal = 0.0f;
    bool m_bTerminado = false;
    float m_fOcasiones[2] = {0.0f, 0.0f};
    float m_fRitmoOcasiones[2] = {0.0f, 0.0f};

protected:
    // Plain fields only, no draws (the shoot-out).
    struct SinSorteo
    {
    };
    CQvnPartePartido(CQvnPartido* partido, int32_t duracion, SinSorteo);
    void Construir(int32_t duracion, uint32_t modulo);
    void Cerrar();
    CQvnEquipo* Equipo(bool local) const;
    bool EsLocal(const CQvnJugador* jugador) const;
    int32_t IndicePeriodo() const;
    bool Disponible(const CQvnJugador* jugador, const TJugadores& lesionadosH, const TJugadores& lesionadosA) const;

private:
    // Each club's strengths, read once per pass: possession and the goal
    // estimate read the same values.
    struct SFuerza
    {
        float rendimiento = 0.0f, defensa = 0.0f, ataque = 0.0f, proporcion = 0.0f;
        int32_t zonasVacias = 0; // of the tactic, with who may play today
    };
    SFuerza m_aFuerza[2];
    void LeerFuerzas();
    // Each club's starters' parts of the form's card bonus, kept between the
    // fatigue passes and read again only where they changed.
    CQvnFormaLote m_aFormas[2];
    // Injury and card candidates of the running pass.
    TJugadores m_vCandLesion[2];
    std::vector<SAleatorioSancion> m_vSanciones;
    // Events already turned into automatic substitution records, per side
    // (injuries, sendings-off): later calls record only new ones.
    size_t m_aCambiosLesion[2] = {0, 0};
    std::vector<const CQvnJugador*> m_aCambiosExpulsion[2];
    // While a whole period is simulated at once: the fatigue records'
    // matches played, read once each (they change only after the match).
    bool m_bSimulandoResto = false;
    std::vector<std::pair<const void*, int32_t>> m_vPartidosJugados;
    size_t m_uPistaPartidos = 0;
    // What the fatigue pass found at each side's place while the period is
    // simulated: the effort of a demarcation and role, and the matches played
    // of the fatigue record last seen there.
    struct SPlazaCansancio
    {
        int32_t demarcacion = -1;
        int32_t rol = -1;
        int32_t esfuerzo = 0;
        const CQvnCansancio* cansancio = nullptr;
        int32_t partidos = 0;
    };
    SPlazaCansancio m_aPlazasCansancio[2][11];
    void AumentarCansancio(CQvnJugador* jugador, float x);
    void AumentarCansancio(CQvnJugador* jugador, float x, SPlazaCansancio& plaza);
    // The veterans among a side's starters, kept with what their ranks were
    // read from (the footballer and his value cache's generation).
    struct SVeteranos
    {
        const CQvnJugador* jugador[11] = {};
        uint32_t generacion[11] = {};
        uint32_t n = 0;
        uint32_t cuenta = 0;
        bool valido = false;
    };
    SVeteranos m_aVeteranos[2];
    // Both clubs as the game gave them at the start of the running event
    // pass (none outside one): the pass asks for them at every step.
    // A copy of the period holds none.
    struct SEquiposPase
    {
        CQvnEquipo* e[2] = {nullptr, nullptr};
        SEquiposPase() = default;
        SEquiposPase(const SEquiposPase&) {}
        SEquiposPase& operator=(const SEquiposPase&)
        {
            e[0] = e[1] = nullptr;
            return *this;
        }
        CQvnEquipo*& operator[](size_t i) { return e[i]; }
        CQvnEquipo* operator[](size_t i) const { return e[i]; }
    };
    SEquiposPase m_aEquiposPase;
    // Whether the game knows the club by its id, as the side's lookup does.
    bool Registrado(const CQvnEquipo* e) const;
    uint32_t ContarVeteranos(CQvnEquipo* e, SVeteranos& kept);
};

class CQvnParteProrroga : public CQvnPartePartido
{
public:
    CQvnParteProrroga(CQvnPartido* partido, int32_t duracion);
    void PrePartePartido() override;
};

class CQvnPartePenaltis : public CQvnPartePartido
{
public:
    CQvnPartePenaltis(CQvnPartido* partido, int32_t duracion);
    ~CQvnPartePenaltis() override;
    void ResetMarcador(bool soloMarcador) override;
    void ApplyResult() override;
    bool LanzarPenalti(bool& marcado, bool& nuevaMuerteSubita);

    TJugadores m_arrLanzadores[2]; // away takers first, then home
    bool m_bPrimerLado = true;
    bool m_bLadoActual = true;
    bool m_bUltimoMarcado = false;
    uint32_t m_iRonda = 0;
    uint32_t m_iRondaDecisiva = 0;
    uint32_t m_iUltimaRonda = 4;

private:
    // Performance of who has kicked or defended so far, while the shoot-out
    // is played (kicks change nothing it reads).
    std::vector<std::pair<CQvnJugador*, float>> m_vRendimientos;
    bool m_bEnTanda = false;
    float Rendimiento(CQvnJugador* j);
    bool Duelo(CQvnJugador* lanzador, CQvnJugador* defensor);
};

// Whether one penalty kick scores.
bool DueloPenalti(CQvnJugador* lanzador, CQvnJugador* defensor);
// The same with both footballers' performance already read.
bool DueloPenalti(CQvnJugador* lanzador, CQvnJugador* defensor, float rendimientoLanzador, float rendimientoDefensor);
// Up to eight penalty takers chosen from the candidates, in kicking order.
TJugadores ElegirLanzadoresPenaltis(CQvnEquipo* equipo, const TJugadores& candidatos);
