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
