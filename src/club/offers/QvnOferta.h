#pragma once
// One club's offer for a footballer: a transfer (a fee and maybe footballers
// given in exchange), a renewal with his own club, a loan, or an analysis in
// which the manager's sporting director only finds out his terms. It holds
// the proposed terms, a negotiation state moved one step a week and a dated
// log. The footballer owns it; the offering club and the footballers given
// in exchange link to it.
#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "gamedata/QvnDate.h"

class CQvnEquipo;
class CQvnJugador;
class CQvnJObject;
class CQvnUser;
class CQvnEmpleado;
class CQvnOferta;

// What a manager proposes for a footballer, as the offer window gathers it:
// the terms and, for a counter-offer, the open offer it changes.
struct SQvnPropuesta
{
    CQvnEquipo* equipo = nullptr; // the manager's club
    CQvnJugador* jugador = nullptr;
    CQvnOferta* existente = nullptr; // null for a new offer
    int64_t cantidad = 0;            // fee for his club
    TQvEDArray<uint32_t> jugadores;  // footballers given in exchange, each once
    int64_t ficha = 0;
    int64_t rescision = 0;
    int32_t years = 1;
    bool inmediata = true;
};

class CQvnOferta
{
public:
    enum EState : int32_t
    {
        STATE_ENVIANDO = 0,
        STATE_EVAL_EQUIPO = 1,
        STATE_EVAL_JUGADOR = 2,
        STATE_RECHAZA_EQUIPO = 3,
        STATE_RECHAZA_JUGADOR = 4,
        STATE_RECHAZA_OTRA = 5,
        STATE_MEJORABLE = 6,
        STATE_ACEPTADA = 7,
        STATE_ANA_CONVERSANDO = 8,
        STATE_ANA_ECONOMICOS = 9,
        STATE_ANA_MAS_INFO = 10,
    };

    struct SEvent
    {
        CQvnDate date;
        CQvEString text;
    };

    // The negotiation's search for better terms gives up after this many
    // steps (the terms can stop moving while the score stays low).
    static constexpr int32_t kMaxPasosMejora = 2000;

    CQvnOferta() = default;

    // --- State and texts
    bool IsCerrada() const { return m_iState > STATE_EVAL_JUGADOR; }
    CQvEString GetTextoEstado() const;
    CQvEString GetTextoEstadoEquipo() const;
    CQvEString GetTextoEstadoJugador() const;
    void AddEvent(const CQvEString& text);
    static CQvEString FormatDinero(int64_t amount);

    // --- Saved data
    void Serialize(CQvnJObject* node) const;
    void Deserialize(CQvnJObject* node);

    // --- Negotiation
    void Enviar(bool evaluar);
    bool ProcesarSemana();
    // The answer of the wanted footballer's managed club. An accepted loan
    // is carried out at once and the footballer deletes the offer.
    void ResponderEquipo(bool aceptar);
    void RechazarPorOtra(CQvnJugador* jugador);
    int64_t GetValorOferta(CQvnJugador* jugador);
    float EvaluarEquipo(CQvnJugador* jugador);
    float EvaluarJugador(CQvnJugador* jugador);
    int32_t GetSemanasRespuesta();
    void SugerirMejora();
    static float PuntuarContrato(CQvnJugador* jugador, CQvnEquipo* equipo, int64_t ficha, int32_t anyos,
                                 int64_t clausula, bool libre);
    static float PuntuarFicha(CQvnJugador* jugador, CQvnEquipo* equipo, int64_t ficha, bool libre);
    static float FactorEdadAnyos(CQvnJugador* jugador, int32_t anyos);
    static float FactorEdadAnyos(float edad, int32_t anyos);

    // --- Loans, analyses and completion
    void IniciarCesion(bool inmediata);
    bool ProcesarCesion();
    void IniciarAnalisis();
    bool ProcesarAnalisis();
    static int32_t GetSemanasAnalisis(CQvnUser* user, CQvnJugador* jugador);
    void Ejecutar(bool finTemporada);

    // --- The manager's requests: each checks the rules and either makes and
    // starts the offer (true; the footballer owns it, and its start may
    // already have settled it) or leaves everything as it was and answers the
    // key of the refusal's text (no key when no club or no footballer was
    // named).
    // Live offers and analysis requests together: a new one needs a slot under this.
    static constexpr uint32_t kMaxPlazas = 7;
    static constexpr const char* kRechazoSinPlaza = "WIN_PLAYER_OFERTA_NOSLOT";
    static constexpr const char* kRechazoSinDinero = "WIN_PLAYER_OFERTA_NOMONEY";
    static constexpr const char* kRechazoYaHayOferta = "WIN_PLAYER_YA_HAY_OFERTA";
    // The club's live offers (neither analyses nor accepted) and its analysis requests.
    static uint32_t GetPlazasOcupadas(CQvnEquipo* equipo);
    // The salary for the weeks left of the season, worked out in double precision and truncated.
    static int64_t GetCosteRestoTemporada(int64_t ficha);
    // A transfer, contract or renewal offer, or a counter-offer on an open one.
    // Refusals: kRechazoSinPlaza (a new offer with every slot taken) and
    // kRechazoSinDinero (the club's cash does not exceed the season's rest of
    // the salary, plus the fee where one is due).
    static bool Proponer(const SQvnPropuesta& propuesta, const char** refusalKey);
    // A loan request. Refusals: kRechazoYaHayOferta, kRechazoSinPlaza.
    static bool PedirCesion(CQvnEquipo* equipo, CQvnJugador* jugador, const char** refusalKey);
    // An analysis by the sporting director; false when the club already has
    // an offer or an analysis for him.
    static bool PedirAnalisis(CQvnEquipo* equipo, CQvnJugador* jugador);
    // The club withdraws the offer: it goes through its footballer, who holds
    // it; one whose footballer is gone leaves only the club's list.
    static void Retirar(CQvnEquipo* equipo, CQvnOferta* oferta);

    // --- Suggested terms
    static CQvnOferta CrearOfertaIdeal(CQvnEquipo* equipo, CQvnJugador* jugador, bool renovacion, float objetivo);
    static CQvnOferta CrearOfertaSugerida(CQvnEquipo* equipo, CQvnJugador* jugador, bool renovacion,
                                          CQvnEmpleado* director);

    // --- Fields (saved keys beside them)
    uint32_t m_uEquipo = 0;              // equipo: the offering club
    uint32_t m_uJugador = 0;             // jugador: the footballer the offer is for
    bool m_bRenovacion = false;          // renovacion
    bool m_bCesion = false;              // cesion
    bool m_bAnalisis = false;            // analisis: an analysis, not a real offer
    int64_t m_iCantEquipo = 0;           // cant_equipo: fee for his club
    TQvEDArray<uint32_t> m_arrJugadores; // jugadores: given in exchange
    int64_t m_iAceptadaEq = 0;           // aceptada_eq: deal value his club accepted
    int64_t m_iFicha = 0;                // ficha: yearly wage
    int64_t m_iRescision = 0;            // rescision: release clause
    int32_t m_iYears = 1;                // years
    bool m_bInmediata = true;            // inmediata
    int32_t m_iState = STATE_ENVIANDO;   // state
    int32_t m_iWeeks = 0;                // weeks
    TQvEDArray<SEvent> m_arrEvents;      // events, oldest first

private:
    CQvnJugador* Jugador() const;
    CQvnEquipo* Comprador() const;
    void EvaluarPorJugador(CQvnJugador* jugador, int32_t& nuevo);
    void AceptadaPorJugador(CQvnJugador* jugador);
    bool HayOfertaMejor(CQvnJugador* jugador, float puntuacion);
    void ResponderCesion(bool aceptar);
};
