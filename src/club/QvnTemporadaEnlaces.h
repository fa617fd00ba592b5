#pragma once
// Operations of the offers, morale and rating-point work that the season's
// updates call. Each keeps the least behaviour that leaves the game honest
// until those operations exist on the footballer, the offer and the morale.
#include <cstdint>

class CQvnEquipo;
class CQvnJugador;
class CQvnOferta;

// Terms of a contract offer.
struct SQvnTerminosContrato
{
    int64_t ficha = 0;
    int64_t clausula = 0;
    int32_t anyos = 1;
};

namespace QvnPendiente {
// --- Club changes and offers of a footballer
// Moves him to a club (0: the free agents), into its youth list or squad.
void SetEquipo(CQvnJugador* jugador, int32_t equipo, bool juvenil, CQvnOferta* oferta, bool quitarOfertas);
uint32_t GetNumOfertas(CQvnJugador* jugador, bool a, bool b);
CQvnOferta* GetOfertaAceptada(CQvnJugador* jugador);
// Withdraws one offer (from his list and the offering club's).
void RemoveOferta(CQvnJugador* jugador, CQvnOferta* oferta);
void RemoveOfertas(CQvnJugador* jugador, bool conAnalisis);
float GetInteresEquipo(CQvnJugador* jugador, CQvnEquipo* equipo, bool a, bool b);
void SetTransferible(CQvnJugador* jugador, bool valor);
void SetCedible(CQvnJugador* jugador, bool valor);

// --- One offer
// The weekly step; true when the offer has closed.
bool ProcesarSemana(CQvnOferta* oferta);
int32_t GetEstado(const CQvnOferta* oferta);
int32_t GetEquipoOfertante(const CQvnOferta* oferta);
bool IsCesion(const CQvnOferta* oferta);
bool IsRenovacion(const CQvnOferta* oferta);
bool IsInmediata(const CQvnOferta* oferta);
void RechazarPorOtra(CQvnOferta* oferta, CQvnJugador* jugador);
void Ejecutar(CQvnOferta* oferta, bool finTemporada);
// A computer club's loan request and transfer offer for a footballer.
void EnviarCesion(CQvnEquipo* equipo, CQvnJugador* jugador);
void EnviarTraspaso(CQvnEquipo* equipo, CQvnJugador* jugador, int64_t precio, bool pagaClausula,
                    const SQvnTerminosContrato& terminos);
// The footballer's acceptance measure of contract terms from a club, and
// whether he values a contract of `anyos` + 1 years more than of `anyos`.
float MedidaAceptacion(CQvnJugador* jugador, CQvnEquipo* equipo, const SQvnTerminosContrato& terminos);
bool PrefiereMasAnyos(CQvnJugador* jugador, int32_t anyos);
// A renewal offer with those terms, attached to the footballer and started;
// `concluir` lets it conclude at once.
void ProponerRenovacion(CQvnEquipo* equipo, CQvnJugador* jugador, const SQvnTerminosContrato& terminos, bool concluir);
// Whether his own club has a renewal offer under way for him.
bool TieneRenovacionEnCurso(CQvnJugador* jugador);

// --- Morale and rating points
void MoralJuvenilEnJuveniles(CQvnJugador* jugador);
void MoralPosicionEquipo(CQvnJugador* jugador, int32_t objetivo, int32_t division, int32_t posicion);
void MoralSetValor(CQvnJugador* jugador, float valor);
void PuntuacionNuevaTemporada(CQvnJugador* jugador);
int32_t PuntuacionLiga(CQvnJugador* jugador);
} // namespace QvnPendiente
