#pragma once
// The managed club's ledger: one record per week of the season, the season's
// totals, the cash, the cash at each month's end and up to three running
// loans. Every booking goes into the current week's record and, in the same
// step, into the season's totals and the cash, so the cash always equals the
// initial cash plus the records' income less their expenses.
#include <cstdint>

#include "club/QvnFinanzasEquipo.h"

constexpr uint32_t QVN_NUM_COMPETICIONES_FINANZAS = 24;
constexpr uint32_t QVN_NUM_CREDITOS = 3;
constexpr uint32_t QVN_NUM_TIPOS_EMPLEADO = 5;
constexpr uint32_t QVN_NUM_MESES = 12;

struct SIngresoTaquilla
{
    int64_t cantidad = 0;
    uint32_t asientos = 0;
};

struct SIngresoInternacional
{
    int64_t ganado = 0;
    int64_t empatado = 0;
    int64_t participacion = 0;
};

// European competitions of the prize records, in record order.
enum E_INTERNACIONAL : int32_t
{
    E_INTERNACIONAL_SUPERCOPA = 0,
    E_INTERNACIONAL_COPA = 1,
    E_INTERNACIONAL_LIGA = 2,
};

struct SQvnIngresosGastosSemana
{
    int64_t ingresos = 0;
    int64_t gastos = 0;
    SCredito creditos[QVN_NUM_CREDITOS];
    SGastoCredito gastoCredito[QVN_NUM_CREDITOS];
    SIngresoCredito ingresoCredito[QVN_NUM_CREDITOS];
    SIngresoTaquilla taquilla[QVN_NUM_COMPETICIONES_FINANZAS];
    int64_t cafeteria[QVN_NUM_COMPETICIONES_FINANZAS] = {};
    int64_t vallas[QVN_NUM_COMPETICIONES_FINANZAS] = {};
    int64_t merchandising[QVN_NUM_COMPETICIONES_FINANZAS] = {};
    SIngresoInternacional internacional[3];
    TQvEDArray<SIngresoVentaCesion> ventas;
    int64_t tv = 0;
    uint32_t ultimaPosicion = 0;
    SIngresoSponsor sponsor;
    TQvEDArray<SGastoSalarioJugador> salarios;
    int64_t despidoJugadores = 0;
    int64_t primas = 0;
    TQvEDArray<SGastoContratoJugador> contratos;
    int64_t salarioEmpleados[QVN_NUM_TIPOS_EMPLEADO] = {};
    int64_t despidoEmpleados = 0;
    TQvEDArray<SGastoEstadio> estadio;
    TQvEDArray<SGastoLesiones> lesiones;
};

class CQvnFinanzasEquipoJugador : public CQvnFinanzasEquipo
{
public:
    CQvnFinanzasEquipoJugador();
    ~CQvnFinanzasEquipoJugador() override;

    int32_t AcumularGastoSalarioJugadores(TQvEDArray<SGastoSalarioJugador>& lista) override;
    void Serialize(CQvnJObject* node) override;
    void Deserialize(CQvnJObject* node) override;
    void OnWeekChange() override;
    void OnMonthChange() override;
    void IncreaseInteresCredito() override;
    float GetInteresCredito() override { return m_fInteres; }
    int32_t GetNumeroCreditos() override;
    SCredito GetCredito(int32_t n) override;
    int64_t GetIngresoTaquillaAcumuladoCompeticion(const char* comp) override;
    int64_t GetIngresoTaquillaAcumuladoSemana(uint32_t semana) override;
    int64_t GetIngresoTaquillaAcumuladoTotal() override;
    int64_t GetIngresoTaquilla(uint32_t semana, const char* comp) override;
    int64_t GetIngresoRestauracionAcumuladoCompeticion(const char* comp) override;
    int64_t GetIngresoRestauracionSemana(uint32_t semana) override;
    int64_t GetIngresoRestauracionAcumuladoTotal() override;
    int64_t GetIngresoRestauracion(uint32_t semana, const char* comp) override;
    int64_t GetIngresoMerchandisingAcumuladoCompeticion(const char* comp) override;
    int64_t GetIngresoMerchandisingSemana(uint32_t semana) override;
    int64_t GetIngresoMerchandisingAcumuladoTotal() override;
    int64_t GetIngresoMerchandising(uint32_t semana, const char* comp) override;
    int64_t GetIngresoVallasAcumuladoCompeticion(const char* comp) override;
    int64_t GetIngresoVallasSemana(uint32_t semana) override;
    int64_t GetIngresoVallasAcumuladoTotal() override;
    int64_t GetIngresoVallas(uint32_t semana, const char* comp) override;
    int64_t GetIngresoInternacionalesAcumuladoSemana(uint32_t semana) override;
    int64_t GetIngresoInternacionalesAcumuladoTotal() override;
    void GetIngresoInternSupercopaEuropaSemana(uint32_t semana, int64_t& ganado, int64_t& empatado,
                                               int64_t& participacion) override;
    void GetIngresoInternSupercopaEuropa(int64_t& ganado, int64_t& empatado, int64_t& participacion) override;
    void GetIngresoInternCopaEuropaSemana(uint32_t semana, int64_t& ganado, int64_t& empatado,
                                          int64_t& participacion) override;
    void GetIngresoInternCopaEuropa(int64_t& ganado, int64_t& empatado, int64_t& participacion) override;
    void GetIngresoInternLigaEuropaSemana(uint32_t semana, int64_t& ganado, int64_t& empatado,
                                          int64_t& participacion) override;
    void GetIngresoInternLigaEuropa(int64_t& ganado, int64_t& empatado, int64_t& participacion) override;
    int64_t GetIngresoVentaJugadoresAcumuladoSemana(uint32_t semana) override;
    int64_t GetIngresoVentaJugadoresAcumuladoTotal() override;
    TQvEDArray<SIngresoVentaCesion> GetIngresoVentaJugadoresSemana(uint32_t semana) override;
    TQvEDArray<SIngresoVentaCesion> GetIngresoVentaJugadoresTotal() override;
    int64_t GetIngresoTVAcumuladoSemana(uint32_t semana, int32_t& posicion) override;
    int64_t GetIngresoTVAcumuladoTotal(int32_t& posicion) override;
    int64_t GetIngresoSponsorAcumuladoSemana(uint32_t semana) override;
    int64_t GetIngresoSponsorAcumuladoTotal() override;
    SIngresoSponsor GetIngresoSponsorSemana(uint32_t semana) override;
    SIngresoSponsor GetIngresoSponsorTotal() override;
    int64_t GetIngresoCreditoAcumuladoSemana(uint32_t semana) override;
    int64_t GetIngresoCreditoAcumuladoTotal() override;
    SIngresoCredito GetIngresoCreditoPorSemana(uint32_t semana, int32_t slot) override;
    SIngresoCredito GetIngresoCreditoTotal(int32_t slot) override;
    int64_t GetGastoCreditoAcumuladoSemana(uint32_t semana) override;
    int64_t GetGastoCreditoAcumuladoTotal() override;
    SGastoCredito GetGastoCreditoPorSemana(uint32_t semana, int32_t slot) override;
    SGastoCredito GetGastoCreditoTotal(int32_t slot) override;
    int64_t GetGastoSalarioJugadoresAcumuladoSemana(uint32_t semana) override;
    int64_t GetGastoSalarioJugadoresAcumuladoTotal() override;
    void GetGastoSalarioJugadoresTotal(TQvEDArray<SGastoSalarioJugador>& lista) override;
    void GetGastoSalarioJugadoresSemana(uint32_t semana, TQvEDArray<SGastoSalarioJugador>& lista) override;
    int64_t GetGastoDespidoJugadoresAcumuladoSemana(uint32_t semana) override;
    int64_t GetGastoDespidoJugadoresAcumuladoTotal() override;
    int64_t GetGastoPrimasJugadoresAcumuladoSemana(uint32_t semana) override;
    int64_t GetGastoPrimasJugadoresAcumuladoTotal() override;
    int64_t GetGastoContratoJugadoresAcumuladoSemana(uint32_t semana) override;
    int64_t GetGastoContratoJugadoresAcumuladoTotal() override;
    TQvEDArray<SGastoContratoJugador> GetGastoContratoJugadoresTotal() override;
    TQvEDArray<SGastoContratoJugador> GetGastoContratoJugadoresSemana(uint32_t semana) override;
    int64_t GetGastoSalarioEmpleadosAcumuladoSemana(uint32_t semana) override;
    int64_t GetGastoSalarioEmpleadosAcumuladoTotal() override;
    int64_t GetGastoSalarioEmpleadosTotal(int32_t tipo) override;
    int64_t GetGastoSalarioEmpleadosSemana(uint32_t semana, int32_t tipo) override;
    int64_t GetGastoDespidoEmpleadosAcumuladoSemana(uint32_t semana) override;
    int64_t GetGastoDespidoEmpleadosAcumuladoTotal() override;
    int64_t GetGastoEstadioAcumuladoSemana(uint32_t semana, const char* concepto) override;
    int64_t GetGastoEstadioAcumuladoTotal(const char* concepto) override;
    TQvEDArray<SGastoEstadio> GetGastoEstadioSemana(uint32_t semana) override;
    TQvEDArray<SGastoEstadio> GetGastoEstadioTotal() override;
    int64_t GetGastoLesionesAcumuladoSemana(uint32_t semana) override;
    int64_t GetGastoLesionesAcumuladoTotal() override;
    TQvEDArray<SGastoLesiones> GetGastoLesionesSemana(uint32_t semana) override;
    TQvEDArray<SGastoLesiones> GetGastoLesionesTotal() override;
    void InsertIngresoTaquilla(int64_t cantidad, int32_t asientos, const char* comp) override;
    void InsertIngresoComplementosEstadio(int64_t merchandising, int64_t restauracion, int64_t vallas,
                                          const char* comp) override;
    void InsertIngresoCafeteria(int64_t cantidad, const char* comp) override;
    void InsertIngresoMerchandising(int64_t cantidad, const char* comp) override;
    void InsertIngresoInternacional(int32_t evento, const char* comp) override;
    void InsertIngresoTV(int32_t division, int32_t grupo, int32_t posicion, bool pagar) override;
    void InsertIngresoTVRanking(int32_t ranking) override;
    void InsertIngresoSponsor(int64_t campeonatos, int64_t objetivoSemanal, int64_t victoriaDiaria,
                              int64_t camiseta) override;
    void InsertIngresoVentaCesion(uint32_t idJugador, CQvnJugador* jugador, uint32_t idEquipo, int64_t cantidad,
                                  bool venta) override;
    void InsertCredito(int64_t cantidad, int64_t aDevolver, uint32_t semanas) override;
    void LiquidarCredito(int32_t n) override;
    void InsertGastoContratoJugador(CQvnJugador* jugador, uint32_t idEquipo, int64_t cantidad) override;
    void InsertGastoSalarioJugador(CQvnJugador* jugador, int64_t cantidad) override;
    void InsertGastoDespidoJugador(int64_t cantidad) override;
    void InsertGastoPrimasJugador(int64_t cantidad) override;
    void InsertGastoSalarioEmpleado(int32_t tipo, CQvnEmpleado* empleado, int64_t cantidad) override;
    void InsertGastoDespidoEmpleado(int64_t cantidad) override;
    void InsertGastoEstadio(int64_t cantidad, const char* concepto) override;
    void InsertGastoLesion(int32_t lesion, int64_t cantidad, CQvnJugador* jugador) override;
    int64_t GetDineroCaja() override { return m_iDineroCaja; }
    void SetDineroCaja(int64_t cantidad) override;
    int64_t GetGastoAcumuladoSemana(uint32_t semana) override;
    int64_t GetGastoAcumuladoTotal() override { return m_iGastos; }
    int64_t GetIngresoAcumuladoSemana(uint32_t semana) override;
    int64_t GetIngresoAcumuladoTotal() override { return m_iIngresos; }
    SQvnIngresosGastosSemana* GetFinanzasSemana(uint32_t semana) override;
    int32_t GetSemanas() override { return static_cast<int32_t>(m_arrSemanas.count); }
    int64_t GetCajaInicial() override { return m_iCajaInicial; }
    int64_t GetCajaMensual(int32_t mes) override;
    int32_t GetMeses() override { return static_cast<int32_t>(m_uMesActual); }
    void OnStartTemporada() override;
    void SetUser(CQvnUser* user) override { m_pUser = user; }
    CQvnUser* GetUser() override { return m_pUser; }

private:
    // Writes or reads the saved ledger: one walk over its keys for both
    // directions (QvnFinanzasEquipoJugadorSaved.cpp).
    template <class Io, class Self> static void Ledger(Io& io, CQvnJObject* node, Self& self);
    // The current week's record, made first when the calendar moved on.
    SQvnIngresosGastosSemana& SemanaActual();
    const SQvnIngresosGastosSemana* Semana(uint32_t semana) const;
    void Ingreso(SQvnIngresosGastosSemana& s, int64_t cantidad);
    void Gasto(SQvnIngresosGastosSemana& s, int64_t cantidad);
    // Carries the running loans of record w - 1 into record w and books
    // their instalments there.
    void TraspasarCreditos(uint32_t w);
    // A category's amount in one record (0 outside the records) and over
    // every record; `f` gives the amount of a record.
    template <typename F> int64_t SumaSemanas(F&& f) const;
    template <typename F> int64_t SumaSemana(uint32_t semana, F&& f) const;
    // A category's list in one record, and every record's lists one after
    // the other.
    template <typename T>
    TQvEDArray<T> ListaSemana(uint32_t semana, TQvEDArray<T> SQvnIngresosGastosSemana::*lista) const;
    template <typename T> TQvEDArray<T> ListaTotal(TQvEDArray<T> SQvnIngresosGastosSemana::*lista) const;

    int64_t m_iIngresos = 0;
    int64_t m_iGastos = 0;
    int64_t m_iDineroCaja = 0;
    TQvEDArray<SQvnIngresosGastosSemana> m_arrSemanas;
    float m_fInteres = 4.5f;
    int64_t m_iCajaInicial = 0;
    TQvEDArray<int64_t> m_arrCajaMensual;
    uint32_t m_uMesActual = 0;
    CQvnUser* m_pUser = nullptr;
};
