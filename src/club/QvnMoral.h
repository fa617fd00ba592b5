#pragma once
// A footballer's morale: a base value pushed up and down by the game's
// events, modifiers added on top of it and a weekly cap. Changes are static
// operations named after the event; they add to or take from the stored
// value, and the cap applies when the value is read.
#include <cstdint>

#include "club/QvnCampoClave.h"
#include "club/QvnPuntuacionJugador.h"

class CQvnJObject;
class CQvnJugador;
class CQvnEquipo;
class CQvnStadium;

class CQvnMoral
{
public:
    CQvnMoral() = default;

    // Season start: a fresh base value and cap; the match modifiers stay.
    void Reset(CQvnJugador* owner);
    void SetValor(float v) { valor = v; }
    // The effective morale, 0 .. topeMoral.
    uint32_t GetValor() const;
    // The same without the teammates' card bonus and the demarcation modifier.
    uint32_t GetMoralSinModDemarcacion() const;
    // What the line-up's performance reads of the morale.
    float GetMoralSinDemarcacion() const { return static_cast<float>(GetMoralSinModDemarcacion()); }
    int32_t GetBonoMoralCartas() const;
    void Sumar(uint32_t n);
    void Restar(uint32_t n);
    void ActualizarModDemarcacion();
    void ActualizarModificadorDemarcacion() { ActualizarModDemarcacion(); }
    void SumarResultado(int32_t n) { modifResultado += n; }
    void RestarResultado(int32_t n) { modifResultado -= n; }
    void LimpiarResultado() { modifResultado = 0; }
    void LimpiarPrimaPartido() { modifPrima = 0; }

    bool Serialize(CQvnJObject* node) const;
    bool Deserialize(CQvnJObject* node, CQvnJugador* owner);

    // --- Changes by event (importance: 0 any fixture, 1 semi-final, 2 final)
    static void ModificarPosicionEquipo(CQvnJugador* j, int32_t objetivo, int32_t division, uint32_t posicion);
    static void ModificarPartidoSinLesion(CQvnJugador* j, int32_t importancia);
    static void ModificarPartidoCambiado(CQvnJugador* j, int32_t importancia);
    static void ModificarPartidoDesdeBanquillo(CQvnJugador* j, int32_t importancia);
    static void ModificarPartidoConvocadoSinJugar(CQvnJugador* j, int32_t importancia);
    static void ModificarPartidoNoConvocado(CQvnJugador* j, int32_t importancia);
    static void ModificarPartidoNoconvocadoPorLesion(CQvnJugador* j, int32_t importancia);
    static void ModificarResultadoPartido(CQvnEquipo* local, CQvnEquipo* visitante, CQvnJugador* j, bool esLocal,
                                          int32_t golesLocal, int32_t golesVisitante, bool temporal);
    // The running score's part (temporal) for n footballers of one side at once.
    static void ModificarResultadoProvisional(CQvnEquipo* local, CQvnEquipo* visitante, CQvnJugador* const* jugadores,
                                              uint32_t n, bool esLocal, int32_t golesLocal, int32_t golesVisitante);
    static void ModificarCambioEquipo(CQvnJugador* j);
    static void ModificarPuestaVenta(CQvnJugador* j);
    static void ModificarRetiradaVenta(CQvnJugador* j);
    static void ModificarGolesMetidos(CQvnJugador* j, uint32_t goles);
    static void ModificarSinGolesRecibidos(CQvnJugador* j);
    static void ModificarGolesRecibidos(CQvnJugador* j, uint32_t goles);
    static void ModificarJuvenilConvocado(CQvnJugador* j);
    static void ModificarJuvenilEnJuveniles(CQvnJugador* j);
    static void ModificarNuevoJugadorContratado(CQvnJugador* companero, CQvnJugador* nuevo);
    static void ModificarFaseCompeticion(CQvnEquipo* e, bool superaObjetivo, bool finalista);
    static void ModificarDescalificacionCompeticion(CQvnEquipo* e, bool objetivoCumplido);
    static void ModificarAbandonoUsuario(CQvnEquipo* e);
    static void ModificarGanadaCompeticion(CQvnEquipo* e, const char* competicion);
    static void ModificarDescalificacionFinal(CQvnEquipo* e, const char* competicion);
    static void ModificarPrimaPartido(CQvnJugador* j, int64_t parte);
    static void ActualizarModAficion(CQvnEquipo* e, CQvnStadium* estadio, bool limpiar);
    static bool SonDemarcacionesVecinas(int32_t propia, int32_t otra);

    // All read by a club's kept line-up performance (club/QvnCampoClave.h).
    TQvnCampoPropio<float> valor = 0.0f;
    TQvnCampoPropio<int32_t> modifDemarcacion = 0;
    TQvnCampoPropio<float> modifGoles = 0.0f;
    TQvnCampoPropio<float> modifGolesEncajados = 0.0f;
    TQvnCampoPropio<int32_t> modifPrima = 0;
    TQvnCampoPropio<int32_t> modifPorVenta = 0;
    TQvnCampoPropio<int32_t> modifResultado = 0;
    TQvnCampoPropio<float> modifAficion = 0.0f;
    TQvnCampoPropio<uint8_t> topeMoral = 99;
    CQvnJugador* jugador = nullptr;

private:
    int32_t Suma(bool conDemarcacion) const;
};
