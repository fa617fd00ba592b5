#pragma once
// The sporting director: a manager's five player searches, his tracked and
// analysed footballers, the analysis quota and the contract renewals; and
// the market and squad planning of the clubs without a manager.
#include <cstdint>
#include <map>

#include "club/QvnBusquedaJugadores.h"
#include "club/QvnTemporadaEnlaces.h"
#include "club/staff/QvnEmpleado.h"
#include "core/QvEDArray.h"

class CQvnEquipo;
class CQvnJugador;
class CQvnUser;

class CQvnEmpleadoDirectorDeportivo : public CQvnEmpleado
{
public:
    static constexpr int kNumBusquedas = 5;
    static constexpr int kNumNecesidades = 9;

    CQvnEmpleadoDirectorDeportivo() : CQvnEmpleado(E_DIRECTOR_DEPORTIVO) {}
    void Serialize(CQvnJObject* node) override;
    void Deserialize(CQvnJObject* node) override;

    // --- Analyses and tracking
    static uint32_t GetNumAnalisis(CQvnEquipo* equipo);
    static uint32_t GetNumOfertasAbiertas(CQvnEquipo* equipo);
    uint32_t GetMaxAnalisis() const;
    void LimitarAnalisis(CQvnEquipo* equipo);
    int32_t GetNivelAnalisis(const CQvnJugador* jugador) const;
    void SetNivelAnalisis(const CQvnJugador* jugador, int32_t nivel);
    void VaciarAnalizados() { m_mapAnalizados.clear(); }
    uint32_t GetMaxSeguimiento() const;
    uint32_t GetMaxBusquedas() const;
    // Takes the footballer off every manager's director's tracked list.
    static void QuitarSeguimiento(CQvnJugador* jugador);
    // A new director: searches cancelled, first search current, tracked
    // list cut to the quota.
    void OnContratado();

    // --- Renewals
    // Years of contract he has left.
    static int32_t GetYearsContrato(CQvnJugador* jugador);
    static void PrepararRenovacion(SQvnTerminosContrato& oferta, CQvnJugador* jugador, CQvnEquipo* equipo,
                                   float umbral);
    static void RenovarContrato(CQvnEquipo* equipo, CQvnJugador* jugador, bool silencioso);
    void RenovarContratosSemana(CQvnEquipo* equipo);
    void RenovarContratosTemporada(CQvnUser* user);
    // Weeks between periodic renewals, and whether the candidates are sorted.
    void GetIntervaloRenovacion(int32_t& semanas, bool& ordenar) const;

    // --- Clubs without a manager
    static void BuscarFichaje(CQvnEquipo* equipo);
    static void AnalizarNecesidades(CQvnEquipo* equipo, int32_t necesidades[kNumNecesidades]);
    static void AnalizarNecesidadesJuveniles(CQvnEquipo* equipo, int32_t necesidades[kNumNecesidades]);
    // The demarcations of every group still short of its target.
    static void GetDemarcacionesBuscadas(const int32_t necesidades[kNumNecesidades], TQvEDArray<int32_t>& out);
    static bool InteresaFichaje(CQvnJugador* jugador, CQvnEquipo* equipo, bool sinNecesidades,
                                const TQvEDArray<int32_t>& buscadas);
    static bool PrecioAceptable(CQvnJugador* jugador, CQvnEquipo* equipo);
    static bool Disponible(CQvnJugador* jugador);
    static bool CompararFichaje(CQvnJugador* a, CQvnJugador* b);
    // The fee (the release clause when it is lower) and terms of a transfer
    // offer for a footballer.
    static void CalcularOfertaTraspaso(CQvnEquipo* equipo, CQvnJugador* jugador, int64_t& precio, bool& pagaClausula,
                                       SQvnTerminosContrato& terminos);
    static void ActualizarTransferibles(CQvnEquipo* equipo);
    static bool DebeSerTransferible(CQvnEquipo* equipo, CQvnJugador* jugador);
    static void ActualizarCedibles(CQvnEquipo* equipo);
    static void GetPuestosVacantes(CQvnEquipo* equipo, TQvEDArray<TQvEDArray<int32_t>>& out);
    // Compatible demarcations of one, itself first.
    static void GetDemarcacionesCompatibles(int32_t demarcacion, TQvEDArray<int32_t>& out);
    // Whether a club takes part in the transfer-list and loan-list choices.
    static bool IsDivisionSuperior(const CQvnEquipo* equipo);

    CQvnBusquedaJugadores m_aBusquedas[kNumBusquedas]; // busquedas
    uint32_t m_uBusquedaActual = 0;                    // busqueda_index
    TQvEDArray<CQvnJugador*> m_arrSeguimiento;         // tracking
    std::map<uint32_t, bool> m_mapAnalizados;          // analizados
    int32_t m_iSemanaRenovacion = 0;
};
