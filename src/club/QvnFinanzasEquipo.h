#pragma once
// A club's finances. Every club owns one object through this interface; a
// computer club holds the base object itself, which books nothing and reads
// 0 everywhere, so callers never test whether a club keeps accounts. The
// managed club's implementation keeps the season's week records.
#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"

class CQvnEmpleado;
class CQvnJObject;
class CQvnJugador;
class CQvnUser;
struct SQvnIngresosGastosSemana;

// One loan slot; an empty slot has the flag 1 and every other field 0.
struct SCredito
{
    uint8_t vacio = 1;
    int64_t cantidad = 0;
    uint32_t semanasTotales = 0;
    uint32_t semanasRestantes = 0;
    int64_t pendiente = 0;
    int64_t ultimoPago = 0;
    int64_t acumulado = 0;
};

struct SIngresoCredito
{
    int64_t cantidad = 0;
    uint32_t semanas = 0;
};

struct SGastoCredito
{
    int64_t cantidad = 0;
    uint32_t semanas = 0;
};

struct SIngresoSponsor
{
    int64_t campeonatos = 0;
    int64_t objetivoSemanal = 0;
    int64_t victoriaDiaria = 0;
    int64_t camiseta = 0;
};

struct SIngresoVentaCesion
{
    uint32_t idJugador = 0;
    CQvnJugador* jugador = nullptr;
    uint32_t idEquipo = 0;
    int64_t cantidad = 0;
    bool venta = false; // false: a loan
};

struct SGastoSalarioJugador
{
    CQvnJugador* jugador = nullptr;
    int64_t cantidad = 0;
    int64_t fichaAnual = 0;
};

struct SGastoContratoJugador
{
    CQvnJugador* jugador = nullptr;
    uint32_t idEquipo = 0;
    int64_t cantidad = 0;
};

struct SGastoEstadio
{
    CQvEString concepto;
    int64_t cantidad = 0;
};

struct SGastoLesiones
{
    int32_t lesion = 0;
    int64_t cantidad = 0;
    CQvnJugador* jugador = nullptr;
};

class CQvnFinanzasEquipo
{
public:
    CQvnFinanzasEquipo() = default;
    virtual ~CQvnFinanzasEquipo() = default;
    CQvnFinanzasEquipo(const CQvnFinanzasEquipo&) = delete;
    CQvnFinanzasEquipo& operator=(const CQvnFinanzasEquipo&) = delete;

    // The largest loan of a level; 80,000 for a level outside 0..9.
    static int64_t GetMaximoCredito(int32_t nivel);
    // The instalment of an annuity over weeks + 1 periods, in single precision.
    static int64_t CalcularCreditoConInteres(int64_t cantidad, float interes, uint32_t semanas);

    virtual int32_t AcumularGastoSalarioJugadores(TQvEDArray<SGastoSalarioJugador>& /*lista*/) { return -1; }
    virtual void Serialize(CQvnJObject* /*node*/) {}
    virtual void Deserialize(CQvnJObject* /*node*/) {}
    virtual void OnWeekChange() {}
    virtual void OnMonthChange() {}
    virtual void IncreaseInteresCredito() {}
    virtual float GetInteresCredito() { return 0.0f; }
    virtual int32_t GetNumeroCreditos() { return 0; }
    virtual SCredito GetCredito(int32_t /*n*/) { return SCredito(); }
    virtual int64_t GetIngresoTaquillaAcumuladoCompeticion(const char* /*comp*/) { return 0; }
    virtual int64_t GetIngresoTaquillaAcumuladoSemana(uint32_t /*semana*/) { return 0; }
    virtual int64_t GetIngresoTaquillaAcumuladoTotal() { return 0; }
    virtual int64_t GetIngresoTaquilla(uint32_t /*semana*/, const char* /*comp*/) { return 0; }
    virtual int64_t GetIngresoRestauracionAcumuladoCompeticion(const char* /*comp*/) { return 0; }
    virtual int64_t GetIngresoRestauracionSemana(uint32_t /*semana*/) { return 0; }
    virtual int64_t GetIngresoRestauracionAcumuladoTotal() { return 0; }
    virtual int64_t GetIngresoRestauracion(uint32_t /*semana*/, const char* /*comp*/) { return 0; }
    virtual int64_t GetIngresoMerchandisingAcumuladoCompeticion(const char* /*comp*/) { return 0; }
    virtual int64_t GetIngresoMerchandisingSemana(uint32_t /*semana*/) { return 0; }
    virtual int64_t GetIngresoMerchandisingAcumuladoTotal() { return 0; }
    virtual int64_t GetIngresoMerchandising(uint32_t /*semana*/, const char* /*comp*/) { return 0; }
    virtual int64_t GetIngresoVallasAcumuladoCompeticion(const char* /*comp*/) { return 0; }
    virtual int64_t GetIngresoVallasSemana(uint32_t /*semana*/) { return 0; }
    virtual int64_t GetIngresoVallasAcumuladoTotal() { return 0; }
    virtual int64_t GetIngresoVallas(uint32_t /*semana*/, const char* /*comp*/) { return 0; }
    virtual int64_t GetIngresoInternacionalesAcumuladoSemana(uint32_t /*semana*/) { return 0; }
    virtual int64_t GetIngresoInternacionalesAcumuladoTotal() { return 0; }
    virtual void GetIngresoInternSupercopaEuropaSemana(uint32_t /*semana*/, int64_t& /*ganado*/, int64_t& /*empatado*/,
                                                       int64_t& /*participacion*/)
    {
    }
    virtual void GetIngresoInternSupercopaEuropa(int64_t& /*ganado*/, int64_t& /*empatado*/, int64_t& /*participacion*/)
    {
    }
    virtual void GetIngresoInternCopaEuropaSemana(uint32_t /*semana*/, int64_t& /*ganado*/, int64_t& /*empatado*/,
                                                  int64_t& /*participacion*/)
    {
    }
    virtual void GetIngresoInternCopaEuropa(int64_t& /*ganado*/, int64_t& /*empatado*/, int64_t& /*participacion*/) {}
    virtual void GetIngresoInternLigaEuropaSemana(uint32_t /*semana*/, int64_t& /*ganado*/, int64_t& /*empatado*/,
                                                  int64_t& /*participacion*/)
    {
    }
    virtual void GetIngresoInternLigaEuropa(int64_t& /*ganado*/, int64_t& /*empatado*/, int64_t& /*participacion*/) {}
    virtual int64_t GetIngresoVentaJugadoresAcumuladoSemana(uint32_t /*semana*/) { return 0; }
    virtual int64_t GetIngresoVentaJugadoresAcumuladoTotal() { return 0; }
    virtual TQvEDArray<SIngresoVentaCesion> GetIngresoVentaJugadoresSemana(uint32_t /*semana*/) { return {}; }
    virtual TQvEDArray<SIngresoVentaCesion> GetIngresoVentaJugadoresTotal() { return {}; }
    virtual int64_t GetIngresoTVAcumuladoSemana(uint32_t /*semana*/, int32_t& /*posicion*/) { return 0; }
    virtual int64_t GetIngresoTVAcumuladoTotal(int32_t& /*posicion*/) { return 0; }
    virtual int64_t GetIngresoSponsorAcumuladoSemana(uint32_t /*semana*/) { return 0; }
    virtual int64_t GetIngresoSponsorAcumuladoTotal() { return 0; }
    virtual SIngresoSponsor GetIngresoSponsorSemana(uint32_t /*semana*/) { return SIngresoSponsor(); }
    virtual SIngresoSponsor GetIngresoSponsorTotal() { return SIngresoSponsor(); }
    virtual int64_t GetIngresoCreditoAcumuladoSemana(uint32_t /*semana*/) { return 0; }
    virtual int64_t GetIngresoCreditoAcumuladoTotal() { return 0; }
    virtual SIngresoCredito GetIngresoCreditoPorSemana(uint32_t /*semana*/, int32_t /*slot*/)
    {
        return SIngresoCredito();
    }
    virtual SIngresoCredito GetIngresoCreditoTotal(int32_t /*slot*/) { return SIngresoCredito(); }
    virtual int64_t GetGastoCreditoAcumuladoSemana(uint32_t /*semana*/) { return 0; }
    virtual int64_t GetGastoCreditoAcumuladoTotal() { return 0; }
    virtual SGastoCredito GetGastoCreditoPorSemana(uint32_t /*semana*/, int32_t /*slot*/) { return SGastoCredito(); }
    virtual SGastoCredito GetGastoCreditoTotal(int32_t /*slot*/) { return SGastoCredito(); }
    virtual int64_t GetGastoSalarioJugadoresAcumuladoSemana(uint32_t /*semana*/) { return 0; }
    virtual int64_t GetGastoSalarioJugadoresAcumuladoTotal() { return 0; }
    virtual void GetGastoSalarioJugadoresTotal(TQvEDArray<SGastoSalarioJugador>& /*lista*/) {}
    virtual void GetGastoSalarioJugadoresSemana(uint32_t /*semana*/, TQvEDArray<SGastoSalarioJugador>& /*lista*/) {}
    virtual int64_t GetGastoDespidoJugadoresAcumuladoSemana(uint32_t /*semana*/) { return 0; }
    virtual int64_t GetGastoDespidoJugadoresAcumuladoTotal() { return 0; }
    virtual int64_t GetGastoPrimasJugadoresAcumuladoSemana(uint32_t /*semana*/) { return 0; }
    virtual int64_t GetGastoPrimasJugadoresAcumuladoTotal() { return 0; }
    virtual int64_t GetGastoContratoJugadoresAcumuladoSemana(uint32_t /*semana*/) { return 0; }
    virtual int64_t GetGastoContratoJugadoresAcumuladoTotal() { return 0; }
    virtual TQvEDArray<SGastoContratoJugador> GetGastoContratoJugadoresTotal() { return {}; }
    virtual TQvEDArray<SGastoContratoJugador> GetGastoContratoJugadoresSemana(uint32_t /*semana*/) { return {}; }
    virtual int64_t GetGastoSalarioEmpleadosAcumuladoSemana(uint32_t /*semana*/) { return 0; }
    virtual int64_t GetGastoSalarioEmpleadosAcumuladoTotal() { return 0; }
    virtual int64_t GetGastoSalarioEmpleadosTotal(int32_t /*tipo*/) { return 0; }
    virtual int64_t GetGastoSalarioEmpleadosSemana(uint32_t /*semana*/, int32_t /*tipo*/) { return 0; }
    virtual int64_t GetGastoDespidoEmpleadosAcumuladoSemana(uint32_t /*semana*/) { return 0; }
    virtual int64_t GetGastoDespidoEmpleadosAcumuladoTotal() { return 0; }
    virtual int64_t GetGastoEstadioAcumuladoSemana(uint32_t /*semana*/, const char* /*concepto*/) { return 0; }
    virtual int64_t GetGastoEstadioAcumuladoTotal(const char* /*concepto*/) { return 0; }
    virtual TQvEDArray<SGastoEstadio> GetGastoEstadioSemana(uint32_t /*semana*/) { return {}; }
    virtual TQvEDArray<SGastoEstadio> GetGastoEstadioTotal() { return {}; }
    virtual int64_t GetGastoLesionesAcumuladoSemana(uint32_t /*semana*/) { return 0; }
    virtual int64_t GetGastoLesionesAcumuladoTotal() { return 0; }
    virtual TQvEDArray<SGastoLesiones> GetGastoLesionesSemana(uint32_t /*semana*/) { return {}; }
    virtual TQvEDArray<SGastoLesiones> GetGastoLesionesTotal() { return {}; }
    virtual void InsertIngresoTaquilla(int64_t /*cantidad*/, int32_t /*asientos*/, const char* /*comp*/) {}
    virtual void InsertIngresoComplementosEstadio(int64_t /*merchandising*/, int64_t /*restauracion*/,
                                                  int64_t /*vallas*/, const char* /*comp*/)
    {
    }
    virtual void InsertIngresoCafeteria(int64_t /*cantidad*/, const char* /*comp*/) {}
    virtual void InsertIngresoMerchandising(int64_t /*cantidad*/, const char* /*comp*/) {}
    virtual void InsertIngresoInternacional(int32_t /*evento*/, const char* /*comp*/) {}
    virtual void InsertIngresoTV(int32_t /*division*/, int32_t /*grupo*/, int32_t /*posicion*/, bool /*pagar*/) {}
    virtual void InsertIngresoTVRanking(int32_t /*ranking*/) {}
    virtual void InsertIngresoSponsor(int64_t /*campeonatos*/, int64_t /*objetivoSemanal*/, int64_t /*victoriaDiaria*/,
                                      int64_t /*camiseta*/)
    {
    }
    virtual void InsertIngresoVentaCesion(uint32_t /*idJugador*/, CQvnJugador* /*jugador*/, uint32_t /*idEquipo*/,
                                          int64_t /*cantidad*/, bool /*venta*/)
    {
    }
    virtual void InsertCredito(int64_t /*cantidad*/, int64_t /*aDevolver*/, uint32_t /*semanas*/) {}
    virtual void LiquidarCredito(int32_t /*n*/) {}
    virtual void InsertGastoContratoJugador(CQvnJugador* /*jugador*/, uint32_t /*idEquipo*/, int64_t /*cantidad*/) {}
    virtual void InsertGastoSalarioJugador(CQvnJugador* /*jugador*/, int64_t /*cantidad*/) {}
    virtual void InsertGastoDespidoJugador(int64_t /*cantidad*/) {}
    virtual void InsertGastoPrimasJugador(int64_t /*cantidad*/) {}
    virtual void InsertGastoSalarioEmpleado(int32_t /*tipo*/, CQvnEmpleado* /*empleado*/, int64_t /*cantidad*/) {}
    virtual void InsertGastoDespidoEmpleado(int64_t /*cantidad*/) {}
    virtual void InsertGastoEstadio(int64_t /*cantidad*/, const char* /*concepto*/) {}
    virtual void InsertGastoLesion(int32_t /*lesion*/, int64_t /*cantidad*/, CQvnJugador* /*jugador*/) {}
    virtual int64_t GetDineroCaja() { return 0; }
    virtual void SetDineroCaja(int64_t /*cantidad*/) {}
    virtual int64_t GetGastoAcumuladoSemana(uint32_t /*semana*/) { return 0; }
    virtual int64_t GetGastoAcumuladoTotal() { return 0; }
    virtual int64_t GetIngresoAcumuladoSemana(uint32_t /*semana*/) { return 0; }
    virtual int64_t GetIngresoAcumuladoTotal() { return 0; }
    virtual SQvnIngresosGastosSemana* GetFinanzasSemana(uint32_t /*semana*/) { return nullptr; }
    virtual int32_t GetSemanas() { return 0; }
    virtual int64_t GetCajaInicial() { return 0; }
    virtual int64_t GetCajaMensual(int32_t /*mes*/) { return 0; }
    virtual int32_t GetMeses() { return 0; }
    virtual void OnStartTemporada() {}
    virtual void SetUser(CQvnUser* /*user*/) {}
    virtual CQvnUser* GetUser() { return nullptr; }
};
