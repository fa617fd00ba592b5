#include "club/QvnFinanzasEquipoJugador.h"

#include <cstring>

#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/ports/QvnBoardPort.h"
#include "club/ports/QvnCalendarPort.h"
#include "club/ports/QvnCompetitionPort.h"
#include "club/ports/QvnManagerPort.h"
#include "club/ports/QvnMessagePort.h"
#include "core/QvECrc32.h"

namespace {
float AzarUnidad() { return static_cast<float>(RandomNext() & 0x7FFF) / 32767.0f; }

int32_t IdCompeticion(const char* comp)
{
    if (!comp)
        return -1;
    const int32_t id = QvnCompetitionPort().GetIdCompeticion(comp);
    return (id >= 0 && id < static_cast<int32_t>(QVN_NUM_COMPETICIONES_FINANZAS)) ? id : -1;
}

bool MismoConcepto(const CQvEString& a, const char* b)
{
    const size_t n = b ? std::strlen(b) : 0;
    return a.Length() == n && (n == 0 || std::memcmp(a.c_str(), b, n) == 0);
}

// Merges `add` into `lista`: an equal entry found first keeps its place and
// takes the amount; a new one is appended.
template <typename T, typename Eq> void Fusionar(TQvEDArray<T>& lista, const T& add, Eq&& igual)
{
    for (uint32_t i = 0; i < lista.count; ++i)
        if (igual(lista[i], add))
        {
            lista[i].cantidad += add.cantidad;
            return;
        }
    lista.Append(add);
}

const char* const kClavesInternacional[3] = {"supercopa_europa", "copa_europa", "liga_europa"};

constexpr uint32_t kMaxSemanas = 128;
} // namespace

CQvnFinanzasEquipoJugador::CQvnFinanzasEquipoJugador()
{
    m_arrSemanas.Append(SQvnIngresosGastosSemana());
    m_arrCajaMensual.SetCountZeroed(QVN_NUM_MESES, true);
    m_fInteres = 4.5f + 3.0f * AzarUnidad();
}

CQvnFinanzasEquipoJugador::~CQvnFinanzasEquipoJugador() = default;

// ---------------------------------------------------------------- records

const SQvnIngresosGastosSemana* CQvnFinanzasEquipoJugador::Semana(uint32_t semana) const
{
    return semana < m_arrSemanas.count ? &m_arrSemanas[semana] : nullptr;
}

SQvnIngresosGastosSemana* CQvnFinanzasEquipoJugador::GetFinanzasSemana(uint32_t semana)
{
    return semana < m_arrSemanas.count ? &m_arrSemanas[semana] : nullptr;
}

SQvnIngresosGastosSemana& CQvnFinanzasEquipoJugador::SemanaActual()
{
    const uint32_t w = QvnCalendarPort().GetSemanaActual();
    if (w >= m_arrSemanas.count)
        OnWeekChange();
    // A week index the records cannot hold (the calendar's fault) books into
    // the last record rather than outside the records.
    return m_arrSemanas[w < m_arrSemanas.count ? w : m_arrSemanas.count - 1];
}

void CQvnFinanzasEquipoJugador::Ingreso(SQvnIngresosGastosSemana& s, int64_t cantidad)
{
    s.ingresos += cantidad;
    m_iIngresos += cantidad;
    m_iDineroCaja += cantidad;
}

void CQvnFinanzasEquipoJugador::Gasto(SQvnIngresosGastosSemana& s, int64_t cantidad)
{
    s.gastos += cantidad;
    m_iGastos += cantidad;
    m_iDineroCaja -= cantidad;
}

template <typename F> int64_t CQvnFinanzasEquipoJugador::SumaSemanas(F&& f) const
{
    int64_t suma = 0;
    for (uint32_t w = 0; w < m_arrSemanas.count; ++w)
        suma += f(m_arrSemanas[w]);
    return suma;
}

template <typename F> int64_t CQvnFinanzasEquipoJugador::SumaSemana(uint32_t semana, F&& f) const
{
    const SQvnIngresosGastosSemana* s = Semana(semana);
    return s ? f(*s) : 0;
}

template <typename T>
TQvEDArray<T> CQvnFinanzasEquipoJugador::ListaSemana(uint32_t semana,
                                                     TQvEDArray<T> SQvnIngresosGastosSemana::*lista) const
{
    const SQvnIngresosGastosSemana* s = Semana(semana);
    return s ? s->*lista : TQvEDArray<T>();
}

template <typename T>
TQvEDArray<T> CQvnFinanzasEquipoJugador::ListaTotal(TQvEDArray<T> SQvnIngresosGastosSemana::*lista) const
{
    TQvEDArray<T> todas;
    for (uint32_t w = 0; w < m_arrSemanas.count; ++w)
        for (uint32_t i = 0; i < (m_arrSemanas[w].*lista).count; ++i)
            todas.Append((m_arrSemanas[w].*lista)[i]);
    return todas;
}

// ------------------------------------------------------------- lifecycle

void CQvnFinanzasEquipoJugador::OnWeekChange()
{
    const uint32_t w = QvnCalendarPort().GetSemanaActual();
    // A week index past any season is a calendar fault: the records do not
    // grow for it (bookings then go into the last record).
    if (w >= m_arrSemanas.count && w < kMaxSemanas)
    {
        const uint32_t primera = m_arrSemanas.count;
        while (m_arrSemanas.count <= w)
            m_arrSemanas.Append(SQvnIngresosGastosSemana());
        float interes = m_fInteres + (AzarUnidad() * 1.6f - 0.8f);
        if (interes >= 7.5f)
            interes = 7.5f;
        if (interes <= 4.5f)
            interes = 4.5f;
        m_fInteres = interes;
        // Every week appended is a week gone by: the loans reach the current
        // week through each of them, paying that week's instalment.
        for (uint32_t k = primera > 0 ? primera : 1; k <= w; ++k)
            TraspasarCreditos(k);
    }
    if (m_pUser)
    {
        if (m_iDineroCaja < 0)
            QvnManagerPort().SetParametroUsuarioUInt(
                m_pUser, "budget", "red_numbers_weeks",
                QvnManagerPort().GetParametroUsuario(m_pUser, "budget", "red_numbers_weeks") + 1);
        else
            QvnManagerPort().SetParametroUsuario(m_pUser, "budget", "red_numbers_weeks", 0);
    }
}

void CQvnFinanzasEquipoJugador::TraspasarCreditos(uint32_t w)
{
    SQvnIngresosGastosSemana& antes = m_arrSemanas[w - 1];
    SQvnIngresosGastosSemana& ahora = m_arrSemanas[w];
    for (uint32_t k = 0; k < QVN_NUM_CREDITOS; ++k)
    {
        if (antes.creditos[k].vacio)
            continue;
        SCredito& c = ahora.creditos[k];
        c = antes.creditos[k];
        if (c.semanasRestantes == 0)
        {
            c.vacio = 1;
            continue;
        }
        const int64_t cuota = c.pendiente / static_cast<int64_t>(c.semanasRestantes);
        ahora.gastoCredito[k].cantidad += cuota;
        ahora.gastoCredito[k].semanas = c.semanasRestantes;
        c.ultimoPago = cuota;
        c.pendiente -= cuota;
        c.semanasRestantes -= 1;
        // The instalment leaves the cash in the week it falls due.
        Gasto(ahora, cuota);
    }
}

void CQvnFinanzasEquipoJugador::OnMonthChange()
{
    if (m_uMesActual < m_arrCajaMensual.count)
        m_arrCajaMensual[m_uMesActual] = m_iDineroCaja;
    if (m_uMesActual < QVN_NUM_MESES)
        ++m_uMesActual;
}

void CQvnFinanzasEquipoJugador::SetDineroCaja(int64_t cantidad)
{
    m_iDineroCaja = cantidad;
    m_iCajaInicial = cantidad;
    if (m_arrCajaMensual.count > 0)
        m_arrCajaMensual[0] = cantidad;
}

void CQvnFinanzasEquipoJugador::OnStartTemporada()
{
    SCredito vivos[QVN_NUM_CREDITOS];
    const SQvnIngresosGastosSemana& ultima = m_arrSemanas[m_arrSemanas.count - 1];
    for (uint32_t k = 0; k < QVN_NUM_CREDITOS; ++k)
        if (!ultima.creditos[k].vacio)
            vivos[k] = ultima.creditos[k];
    m_iCajaInicial = m_iDineroCaja;
    m_iIngresos = 0;
    m_iGastos = 0;
    m_arrSemanas.Free();
    m_arrSemanas.Append(SQvnIngresosGastosSemana());
    for (uint32_t k = 0; k < QVN_NUM_CREDITOS; ++k)
        m_arrSemanas[0].creditos[k] = vivos[k];
    m_arrCajaMensual.Free();
    m_arrCajaMensual.SetCountZeroed(QVN_NUM_MESES, true);
    m_uMesActual = 0;
}

int64_t CQvnFinanzasEquipoJugador::GetCajaMensual(int32_t mes)
{
    return (mes >= 0 && static_cast<uint32_t>(mes) < m_arrCajaMensual.count) ? m_arrCajaMensual[mes] : 0;
}

// ----------------------------------------------------------------- income

void CQvnFinanzasEquipoJugador::InsertIngresoTaquilla(int64_t cantidad, int32_t asientos, const char* comp)
{
    SQvnIngresosGastosSemana& s = SemanaActual();
    const int32_t id = IdCompeticion(comp);
    if (id >= 0)
    {
        // A second match of the competition in the week adds to its entry.
        s.taquilla[id].cantidad += cantidad;
        s.taquilla[id].asientos += static_cast<uint32_t>(asientos);
    }
    Ingreso(s, cantidad);
}

void CQvnFinanzasEquipoJugador::InsertIngresoComplementosEstadio(int64_t merchandising, int64_t restauracion,
                                                                 int64_t vallas, const char* comp)
{
    SQvnIngresosGastosSemana& s = SemanaActual();
    const int32_t id = IdCompeticion(comp);
    if (id >= 0)
    {
        s.merchandising[id] += merchandising;
        s.cafeteria[id] += restauracion;
        s.vallas[id] += vallas;
    }
    Ingreso(s, merchandising + restauracion + vallas);
}

void CQvnFinanzasEquipoJugador::InsertIngresoCafeteria(int64_t cantidad, const char* comp)
{
    SQvnIngresosGastosSemana& s = SemanaActual();
    const int32_t id = IdCompeticion(comp);
    if (id >= 0)
        s.cafeteria[id] += cantidad;
    Ingreso(s, cantidad);
}

void CQvnFinanzasEquipoJugador::InsertIngresoMerchandising(int64_t cantidad, const char* comp)
{
    SQvnIngresosGastosSemana& s = SemanaActual();
    const int32_t id = IdCompeticion(comp);
    if (id >= 0)
        s.merchandising[id] += cantidad;
    Ingreso(s, cantidad);
}

void CQvnFinanzasEquipoJugador::InsertIngresoInternacional(int32_t evento, const char* comp)
{
    struct SPremio
    {
        int32_t copa, liga, supercopa, mensaje;
    };
    static const SPremio kPremios[9] = {
        {8600, 1300, 0, 1145}, {1000, 200, 0, 0},        {500, 100, 0, 0},
        {0, 200, 0, 1152},     {3500, 350, 0, 1147},     {3900, 450, 0, 1148},
        {4900, 1000, 0, 1149}, {6500, 2500, 2200, 1151}, {10500, 5000, 3000, 1150},
    };
    SQvnIngresosGastosSemana& s = SemanaActual();
    int32_t europea = -1;
    for (int32_t k = 0; k < 3; ++k)
        if (comp && std::strcmp(comp, kClavesInternacional[k]) == 0)
            europea = k;
    int64_t premio = 0;
    int32_t mensaje = 0;
    if (evento >= 0 && evento < 9)
    {
        const SPremio& p = kPremios[evento];
        const int32_t valor = europea == E_INTERNACIONAL_COPA        ? p.copa
                              : europea == E_INTERNACIONAL_LIGA      ? p.liga
                              : europea == E_INTERNACIONAL_SUPERCOPA ? p.supercopa
                                                                     : 0;
        premio = static_cast<int64_t>(valor) * 1000;
        mensaje = p.mensaje;
    }
    if (mensaje && m_pUser)
        QvnMessagePort().AddMensajeDinero(m_pUser, mensaje, premio, comp);
    if (europea >= 0)
    {
        // Two prizes of the competition in one week add up, as the totals do.
        SIngresoInternacional& r = s.internacional[europea];
        if (evento == 1)
            r.ganado += premio;
        else if (evento == 2)
            r.empatado += premio;
        else
            r.participacion += premio;
    }
    Ingreso(s, premio);
}

void CQvnFinanzasEquipoJugador::InsertIngresoTV(int32_t division, int32_t /*grupo*/, int32_t posicion, bool pagar)
{
    SemanaActual();
    const int32_t d = division;
    const int32_t p = posicion;
    int32_t D = -1;
    if (m_pUser)
        if (CQvnEquipo* e = QvnManagerPort().GetEquipoDeUsuario(m_pUser))
            D = e->m_uDivision;
    int64_t valor = 1;
    if (d == 0 && p < 2)
        valor = 700;
    else if (d == 0 && p < 4)
        valor = 600;
    else if (d == 0 && p < 7)
        valor = 450;
    else if (d == 0 && p < 17)
        valor = 300;
    else if (D == 0 && d == 1)
        valor = 200;
    else if (D == 1 && d == 0)
        valor = 100;
    else if (D == 1 && d == 1)
        valor = 70;
    else if (D == 1 && d == 2)
        valor = 40;
    else if (D == 2 && d == 1)
        valor = 5;
    else if (D == 2 && d == 2)
        valor = 2;
    const int64_t cantidad = pagar ? valor * 100000 : 0;
    SQvnIngresosGastosSemana& primera = m_arrSemanas[0];
    primera.tv = cantidad;
    primera.ultimaPosicion = static_cast<uint32_t>(p + 1);
    Ingreso(primera, cantidad);
}

void CQvnFinanzasEquipoJugador::InsertIngresoTVRanking(int32_t ranking)
{
    SemanaActual();
    const uint32_t r = static_cast<uint32_t>(ranking);
    const int64_t valor = r < 2    ? 700
                          : r < 4  ? 600
                          : r < 7  ? 450
                          : r < 17 ? 300
                          : r < 20 ? 100
                          : r < 23 ? 200
                          : r < 38 ? 70
                                   : 40;
    uint32_t posicion = r;
    if (posicion > 19)
    {
        posicion -= 19;
        if (posicion > 23)
            posicion -= 23;
    }
    SQvnIngresosGastosSemana& primera = m_arrSemanas[0];
    primera.tv = valor * 100000;
    primera.ultimaPosicion = posicion;
    Ingreso(primera, primera.tv);
}

void CQvnFinanzasEquipoJugador::InsertIngresoSponsor(int64_t campeonatos, int64_t objetivoSemanal,
                                                     int64_t victoriaDiaria, int64_t camiseta)
{
    SQvnIngresosGastosSemana& s = SemanaActual();
    s.sponsor.campeonatos += campeonatos;
    s.sponsor.objetivoSemanal += objetivoSemanal;
    s.sponsor.victoriaDiaria += victoriaDiaria;
    s.sponsor.camiseta += camiseta;
    Ingreso(s, campeonatos + objetivoSemanal + victoriaDiaria + camiseta);
}

void CQvnFinanzasEquipoJugador::InsertIngresoVentaCesion(uint32_t idJugador, CQvnJugador* jugador, uint32_t idEquipo,
                                                         int64_t cantidad, bool venta)
{
    SQvnIngresosGastosSemana& s = SemanaActual();
    SIngresoVentaCesion v;
    v.idJugador = idJugador;
    v.jugador = jugador;
    v.idEquipo = idEquipo;
    v.cantidad = cantidad;
    v.venta = venta;
    s.ventas.Append(v);
    Ingreso(s, cantidad);
}

// ------------------------------------------------------------------ loans

void CQvnFinanzasEquipoJugador::InsertCredito(int64_t cantidad, int64_t aDevolver, uint32_t semanas)
{
    SQvnIngresosGastosSemana& s = SemanaActual();
    for (uint32_t k = 0; k < QVN_NUM_CREDITOS; ++k)
    {
        SCredito& c = s.creditos[k];
        if (!c.vacio)
            continue;
        c.cantidad = cantidad;
        c.pendiente = aDevolver;
        c.semanasTotales = semanas;
        c.semanasRestantes = semanas;
        c.vacio = 0;
        c.acumulado += cantidad;
        s.ingresoCredito[k].cantidad += cantidad;
        s.ingresoCredito[k].semanas = semanas;
        Ingreso(s, cantidad);
        break;
    }
    IncreaseInteresCredito();
    // The board thinks less of the club's own manager for every loan.
    if (m_pUser)
    {
        float factor = 1.0f;
        if (CQvnEquipo* e = QvnManagerPort().GetEquipoDeUsuario(m_pUser))
        {
            static const float kFactores[10] = {1.2f, 1.0f, 0.8f, 0.6f, 0.4f, 0.3f, 0.2f, 0.1f, 0.1f, 0.1f};
            const int32_t tipo = e->GetTipo();
            if (tipo >= 0 && tipo < 10)
                factor = kFactores[tipo];
        }
        QvnBoardPort().ReducirValoracionUsuario(m_pUser, 0.02f * factor);
    }
}

void CQvnFinanzasEquipoJugador::LiquidarCredito(int32_t n)
{
    SQvnIngresosGastosSemana& s = SemanaActual();
    int32_t vivo = 0;
    for (uint32_t k = 0; k < QVN_NUM_CREDITOS; ++k)
    {
        SCredito& c = s.creditos[k];
        if (c.vacio)
            continue;
        if (vivo++ != n)
            continue;
        s.gastoCredito[k].cantidad += c.pendiente;
        s.gastoCredito[k].semanas = c.semanasRestantes;
        Gasto(s, c.pendiente);
        c.ultimoPago = c.pendiente;
        c.pendiente = 0;
        c.semanasRestantes = 0;
        c.vacio = 1;
        return;
    }
}

void CQvnFinanzasEquipoJugador::IncreaseInteresCredito()
{
    const double interes = static_cast<double>(m_fInteres) + 0.5;
    m_fInteres = interes >= 7.5 ? 7.5f : static_cast<float>(interes);
}

int32_t CQvnFinanzasEquipoJugador::GetNumeroCreditos()
{
    const SQvnIngresosGastosSemana* s = Semana(QvnCalendarPort().GetSemanaActual());
    int32_t n = 0;
    if (s)
        for (const SCredito& c : s->creditos)
            n += c.vacio ? 0 : 1;
    return n;
}

SCredito CQvnFinanzasEquipoJugador::GetCredito(int32_t n)
{
    const SQvnIngresosGastosSemana* s = Semana(QvnCalendarPort().GetSemanaActual());
    if (s)
        for (const SCredito& c : s->creditos)
            if (!c.vacio && n-- == 0)
                return c;
    return SCredito();
}

SIngresoCredito CQvnFinanzasEquipoJugador::GetIngresoCreditoPorSemana(uint32_t semana, int32_t slot)
{
    const SQvnIngresosGastosSemana* s = Semana(semana);
    return (s && slot >= 0 && slot < 3) ? s->ingresoCredito[slot] : SIngresoCredito();
}

SIngresoCredito CQvnFinanzasEquipoJugador::GetIngresoCreditoTotal(int32_t slot)
{
    SIngresoCredito r;
    if (slot >= 0 && slot < 3)
        r.cantidad = SumaSemanas([slot](const SQvnIngresosGastosSemana& s) { return s.ingresoCredito[slot].cantidad; });
    return r;
}

SGastoCredito CQvnFinanzasEquipoJugador::GetGastoCreditoPorSemana(uint32_t semana, int32_t slot)
{
    const SQvnIngresosGastosSemana* s = Semana(semana);
    return (s && slot >= 0 && slot < 3) ? s->gastoCredito[slot] : SGastoCredito();
}

SGastoCredito CQvnFinanzasEquipoJugador::GetGastoCreditoTotal(int32_t slot)
{
    SGastoCredito r;
    if (slot >= 0 && slot < 3)
        r.cantidad = SumaSemanas([slot](const SQvnIngresosGastosSemana& s) { return s.gastoCredito[slot].cantidad; });
    return r;
}

namespace {
int64_t IngresoCreditoSemana(const SQvnIngresosGastosSemana& s)
{
    return s.ingresoCredito[0].cantidad + s.ingresoCredito[1].cantidad + s.ingresoCredito[2].cantidad;
}

int64_t GastoCreditoSemana(const SQvnIngresosGastosSemana& s)
{
    return s.gastoCredito[0].cantidad + s.gastoCredito[1].cantidad + s.gastoCredito[2].cantidad;
}
} // namespace

int64_t CQvnFinanzasEquipoJugador::GetIngresoCreditoAcumuladoSemana(uint32_t semana)
{
    return SumaSemana(semana, IngresoCreditoSemana);
}

int64_t CQvnFinanzasEquipoJugador::GetIngresoCreditoAcumuladoTotal() { return SumaSemanas(IngresoCreditoSemana); }

int64_t CQvnFinanzasEquipoJugador::GetGastoCreditoAcumuladoSemana(uint32_t semana)
{
    return SumaSemana(semana, GastoCreditoSemana);
}

int64_t CQvnFinanzasEquipoJugador::GetGastoCreditoAcumuladoTotal() { return SumaSemanas(GastoCreditoSemana); }

// --------------------------------------------------------------- expenses

void CQvnFinanzasEquipoJugador::InsertGastoContratoJugador(CQvnJugador* jugador, uint32_t idEquipo, int64_t cantidad)
{
    SQvnIngresosGastosSemana& s = SemanaActual();
    SGastoContratoJugador g;
    g.jugador = jugador;
    g.idEquipo = idEquipo;
    g.cantidad = cantidad;
    s.contratos.Append(g);
    Gasto(s, cantidad);
}

void CQvnFinanzasEquipoJugador::InsertGastoSalarioJugador(CQvnJugador* jugador, int64_t cantidad)
{
    SQvnIngresosGastosSemana& s = SemanaActual();
    SGastoSalarioJugador g;
    g.jugador = jugador;
    g.cantidad = cantidad;
    g.fichaAnual = jugador ? jugador->m_iFicha : 0;
    s.salarios.Append(g);
    Gasto(s, cantidad);
}

void CQvnFinanzasEquipoJugador::InsertGastoDespidoJugador(int64_t cantidad)
{
    SQvnIngresosGastosSemana& s = SemanaActual();
    s.despidoJugadores += cantidad;
    Gasto(s, cantidad);
}

void CQvnFinanzasEquipoJugador::InsertGastoPrimasJugador(int64_t cantidad)
{
    SQvnIngresosGastosSemana& s = SemanaActual();
    s.primas += cantidad;
    Gasto(s, cantidad);
}

void CQvnFinanzasEquipoJugador::InsertGastoSalarioEmpleado(int32_t tipo, CQvnEmpleado* /*empleado*/, int64_t cantidad)
{
    SQvnIngresosGastosSemana& s = SemanaActual();
    if (tipo >= 0 && tipo < static_cast<int32_t>(QVN_NUM_TIPOS_EMPLEADO))
        s.salarioEmpleados[tipo] += cantidad;
    Gasto(s, cantidad);
}

void CQvnFinanzasEquipoJugador::InsertGastoDespidoEmpleado(int64_t cantidad)
{
    SQvnIngresosGastosSemana& s = SemanaActual();
    s.despidoEmpleados += cantidad;
    Gasto(s, cantidad);
}

void CQvnFinanzasEquipoJugador::InsertGastoEstadio(int64_t cantidad, const char* concepto)
{
    SQvnIngresosGastosSemana& s = SemanaActual();
    SGastoEstadio g;
    g.concepto = concepto ? concepto : "";
    g.cantidad = cantidad;
    Fusionar(s.estadio, g, [](const SGastoEstadio& a, const SGastoEstadio& b) {
        return MismoConcepto(a.concepto, b.concepto.c_str());
    });
    Gasto(s, cantidad);
}

void CQvnFinanzasEquipoJugador::InsertGastoLesion(int32_t lesion, int64_t cantidad, CQvnJugador* jugador)
{
    SQvnIngresosGastosSemana& s = SemanaActual();
    SGastoLesiones g;
    g.lesion = lesion;
    g.cantidad = cantidad;
    g.jugador = jugador;
    Fusionar(s.lesiones, g, [](const SGastoLesiones& a, const SGastoLesiones& b) { return a.jugador == b.jugador; });
    Gasto(s, cantidad);
}

// ---------------------------------------------------------------- getters

int64_t CQvnFinanzasEquipoJugador::GetIngresoAcumuladoSemana(uint32_t semana)
{
    return SumaSemana(semana, [](const SQvnIngresosGastosSemana& s) { return s.ingresos; });
}

int64_t CQvnFinanzasEquipoJugador::GetGastoAcumuladoSemana(uint32_t semana)
{
    return SumaSemana(semana, [](const SQvnIngresosGastosSemana& s) { return s.gastos; });
}

namespace {
int64_t InternacionalSemana(const SQvnIngresosGastosSemana& s)
{
    int64_t suma = 0;
    for (const SIngresoInternacional& r : s.internacional)
        suma += r.ganado + r.empatado + r.participacion;
    return suma;
}

int64_t VentasSemana(const SQvnIngresosGastosSemana& s)
{
    int64_t suma = 0;
    for (uint32_t i = 0; i < s.ventas.count; ++i)
        suma += s.ventas[i].cantidad;
    return suma;
}

int64_t SponsorSemana(const SQvnIngresosGastosSemana& s)
{
    return s.sponsor.campeonatos + s.sponsor.objetivoSemanal + s.sponsor.victoriaDiaria + s.sponsor.camiseta;
}

int64_t SalariosSemana(const SQvnIngresosGastosSemana& s)
{
    int64_t suma = s.despidoJugadores;
    for (uint32_t i = 0; i < s.salarios.count; ++i)
        suma += s.salarios[i].cantidad;
    return suma;
}

int64_t ContratosSemana(const SQvnIngresosGastosSemana& s)
{
    int64_t suma = 0;
    for (uint32_t i = 0; i < s.contratos.count; ++i)
        suma += s.contratos[i].cantidad;
    return suma;
}

int64_t EmpleadosSemana(const SQvnIngresosGastosSemana& s)
{
    int64_t suma = s.despidoEmpleados;
    for (int64_t x : s.salarioEmpleados)
        suma += x;
    return suma;
}

int64_t LesionesSemana(const SQvnIngresosGastosSemana& s)
{
    int64_t suma = 0;
    for (uint32_t i = 0; i < s.lesiones.count; ++i)
        suma += s.lesiones[i].cantidad;
    return suma;
}

int64_t EstadioSemana(const SQvnIngresosGastosSemana& s, const char* concepto)
{
    int64_t suma = 0;
    for (uint32_t i = 0; i < s.estadio.count; ++i)
        if (MismoConcepto(s.estadio[i].concepto, concepto))
            suma += s.estadio[i].cantidad;
    return suma;
}
} // namespace

// The four per-competition income tables share their readers.
#define QVN_INGRESO_COMPETICION(Nombre, NombreSemana, expr)                                                            \
    int64_t CQvnFinanzasEquipoJugador::Get##Nombre##AcumuladoCompeticion(const char* comp)                             \
    {                                                                                                                  \
        const int32_t id = IdCompeticion(comp);                                                                        \
        return id < 0 ? 0 : SumaSemanas([id](const SQvnIngresosGastosSemana& s) { return expr; });                     \
    }                                                                                                                  \
    int64_t CQvnFinanzasEquipoJugador::Get##NombreSemana(uint32_t semana)                                              \
    {                                                                                                                  \
        const SQvnIngresosGastosSemana* s = Semana(semana);                                                            \
        int64_t suma = 0;                                                                                              \
        for (int32_t id = 0; s && id < static_cast<int32_t>(QVN_NUM_COMPETICIONES_FINANZAS); ++id)                     \
            suma += [id](const SQvnIngresosGastosSemana& s) { return expr; }(*s);                                      \
        return suma;                                                                                                   \
    }                                                                                                                  \
    int64_t CQvnFinanzasEquipoJugador::Get##Nombre##AcumuladoTotal()                                                   \
    {                                                                                                                  \
        int64_t suma = 0;                                                                                              \
        for (uint32_t w = 0; w < m_arrSemanas.count; ++w)                                                              \
            suma += Get##NombreSemana(w);                                                                              \
        return suma;                                                                                                   \
    }                                                                                                                  \
    int64_t CQvnFinanzasEquipoJugador::Get##Nombre(uint32_t semana, const char* comp)                                  \
    {                                                                                                                  \
        const SQvnIngresosGastosSemana* s = Semana(semana);                                                            \
        const int32_t id = IdCompeticion(comp);                                                                        \
        return (s && id >= 0) ? [id](const SQvnIngresosGastosSemana& s) { return expr; }(*s) : 0;                      \
    }

QVN_INGRESO_COMPETICION(IngresoTaquilla, IngresoTaquillaAcumuladoSemana, s.taquilla[id].cantidad)
QVN_INGRESO_COMPETICION(IngresoRestauracion, IngresoRestauracionSemana, s.cafeteria[id])
QVN_INGRESO_COMPETICION(IngresoMerchandising, IngresoMerchandisingSemana, s.merchandising[id])
QVN_INGRESO_COMPETICION(IngresoVallas, IngresoVallasSemana, s.vallas[id])
#undef QVN_INGRESO_COMPETICION

int64_t CQvnFinanzasEquipoJugador::GetIngresoInternacionalesAcumuladoSemana(uint32_t semana)
{
    return SumaSemana(semana, InternacionalSemana);
}

int64_t CQvnFinanzasEquipoJugador::GetIngresoInternacionalesAcumuladoTotal()
{
    return SumaSemanas(InternacionalSemana);
}

#define QVN_INGRESO_EUROPEO(Nombre, indice)                                                                            \
    void CQvnFinanzasEquipoJugador::GetIngresoIntern##Nombre##Semana(uint32_t semana, int64_t& ganado,                 \
                                                                     int64_t& empatado, int64_t& participacion)        \
    {                                                                                                                  \
        if (const SQvnIngresosGastosSemana* s = Semana(semana))                                                        \
        {                                                                                                              \
            ganado = s->internacional[indice].ganado;                                                                  \
            empatado = s->internacional[indice].empatado;                                                              \
            participacion = s->internacional[indice].participacion;                                                    \
        }                                                                                                              \
    }                                                                                                                  \
    void CQvnFinanzasEquipoJugador::GetIngresoIntern##Nombre(int64_t& ganado, int64_t& empatado,                       \
                                                             int64_t& participacion)                                   \
    {                                                                                                                  \
        ganado = empatado = participacion = 0;                                                                         \
        for (uint32_t w = 0; w < m_arrSemanas.count; ++w)                                                              \
        {                                                                                                              \
            ganado += m_arrSemanas[w].internacional[indice].ganado;                                                    \
            empatado += m_arrSemanas[w].internacional[indice].empatado;                                                \
            participacion += m_arrSemanas[w].internacional[indice].participacion;                                      \
        }                                                                                                              \
    }

QVN_INGRESO_EUROPEO(SupercopaEuropa, E_INTERNACIONAL_SUPERCOPA)
QVN_INGRESO_EUROPEO(CopaEuropa, E_INTERNACIONAL_COPA)
QVN_INGRESO_EUROPEO(LigaEuropa, E_INTERNACIONAL_LIGA)
#undef QVN_INGRESO_EUROPEO

int64_t CQvnFinanzasEquipoJugador::GetIngresoVentaJugadoresAcumuladoSemana(uint32_t semana)
{
    return SumaSemana(semana, VentasSemana);
}

int64_t CQvnFinanzasEquipoJugador::GetIngresoVentaJugadoresAcumuladoTotal() { return SumaSemanas(VentasSemana); }

TQvEDArray<SIngresoVentaCesion> CQvnFinanzasEquipoJugador::GetIngresoVentaJugadoresSemana(uint32_t semana)
{
    return ListaSemana(semana, &SQvnIngresosGastosSemana::ventas);
}

TQvEDArray<SIngresoVentaCesion> CQvnFinanzasEquipoJugador::GetIngresoVentaJugadoresTotal()
{
    return ListaTotal(&SQvnIngresosGastosSemana::ventas);
}

int64_t CQvnFinanzasEquipoJugador::GetIngresoTVAcumuladoSemana(uint32_t semana, int32_t& posicion)
{
    posicion = static_cast<int32_t>(m_arrSemanas[0].ultimaPosicion);
    return SumaSemana(semana, [](const SQvnIngresosGastosSemana& s) { return s.tv; });
}

int64_t CQvnFinanzasEquipoJugador::GetIngresoTVAcumuladoTotal(int32_t& posicion)
{
    posicion = static_cast<int32_t>(m_arrSemanas[0].ultimaPosicion);
    return SumaSemanas([](const SQvnIngresosGastosSemana& s) { return s.tv; });
}

int64_t CQvnFinanzasEquipoJugador::GetIngresoSponsorAcumuladoSemana(uint32_t semana)
{
    return SumaSemana(semana, SponsorSemana);
}

int64_t CQvnFinanzasEquipoJugador::GetIngresoSponsorAcumuladoTotal() { return SumaSemanas(SponsorSemana); }

SIngresoSponsor CQvnFinanzasEquipoJugador::GetIngresoSponsorSemana(uint32_t semana)
{
    const SQvnIngresosGastosSemana* s = Semana(semana);
    return s ? s->sponsor : SIngresoSponsor();
}

SIngresoSponsor CQvnFinanzasEquipoJugador::GetIngresoSponsorTotal()
{
    SIngresoSponsor r;
    for (uint32_t w = 0; w < m_arrSemanas.count; ++w)
    {
        const SIngresoSponsor& s = m_arrSemanas[w].sponsor;
        r.campeonatos += s.campeonatos;
        r.objetivoSemanal += s.objetivoSemanal;
        r.victoriaDiaria += s.victoriaDiaria;
        r.camiseta += s.camiseta;
    }
    return r;
}

int32_t CQvnFinanzasEquipoJugador::AcumularGastoSalarioJugadores(TQvEDArray<SGastoSalarioJugador>& lista)
{
    for (uint32_t w = 0; w < m_arrSemanas.count; ++w)
        for (uint32_t i = 0; i < m_arrSemanas[w].salarios.count; ++i)
            Fusionar(
                lista, m_arrSemanas[w].salarios[i],
                [](const SGastoSalarioJugador& a, const SGastoSalarioJugador& b) { return a.jugador == b.jugador; });
    return static_cast<int32_t>(lista.count);
}

int64_t CQvnFinanzasEquipoJugador::GetGastoSalarioJugadoresAcumuladoSemana(uint32_t semana)
{
    return SumaSemana(semana, SalariosSemana);
}

int64_t CQvnFinanzasEquipoJugador::GetGastoSalarioJugadoresAcumuladoTotal() { return SumaSemanas(SalariosSemana); }

void CQvnFinanzasEquipoJugador::GetGastoSalarioJugadoresTotal(TQvEDArray<SGastoSalarioJugador>& lista)
{
    AcumularGastoSalarioJugadores(lista);
}

void CQvnFinanzasEquipoJugador::GetGastoSalarioJugadoresSemana(uint32_t semana, TQvEDArray<SGastoSalarioJugador>& lista)
{
    lista.Free();
    if (const SQvnIngresosGastosSemana* s = Semana(semana))
        lista = s->salarios;
}

int64_t CQvnFinanzasEquipoJugador::GetGastoDespidoJugadoresAcumuladoSemana(uint32_t semana)
{
    return SumaSemana(semana, [](const SQvnIngresosGastosSemana& s) { return s.despidoJugadores; });
}

int64_t CQvnFinanzasEquipoJugador::GetGastoDespidoJugadoresAcumuladoTotal()
{
    return SumaSemanas([](const SQvnIngresosGastosSemana& s) { return s.despidoJugadores; });
}

int64_t CQvnFinanzasEquipoJugador::GetGastoPrimasJugadoresAcumuladoSemana(uint32_t semana)
{
    return SumaSemana(semana, [](const SQvnIngresosGastosSemana& s) { return s.primas; });
}

int64_t CQvnFinanzasEquipoJugador::GetGastoPrimasJugadoresAcumuladoTotal()
{
    return SumaSemanas([](const SQvnIngresosGastosSemana& s) { return s.primas; });
}

int64_t CQvnFinanzasEquipoJugador::GetGastoContratoJugadoresAcumuladoSemana(uint32_t semana)
{
    return SumaSemana(semana, ContratosSemana);
}

int64_t CQvnFinanzasEquipoJugador::GetGastoContratoJugadoresAcumuladoTotal() { return SumaSemanas(ContratosSemana); }

TQvEDArray<SGastoContratoJugador> CQvnFinanzasEquipoJugador::GetGastoContratoJugadoresTotal()
{
    return ListaTotal(&SQvnIngresosGastosSemana::contratos);
}

TQvEDArray<SGastoContratoJugador> CQvnFinanzasEquipoJugador::GetGastoContratoJugadoresSemana(uint32_t semana)
{
    return ListaSemana(semana, &SQvnIngresosGastosSemana::contratos);
}

int64_t CQvnFinanzasEquipoJugador::GetGastoSalarioEmpleadosAcumuladoSemana(uint32_t semana)
{
    return SumaSemana(semana, EmpleadosSemana);
}

int64_t CQvnFinanzasEquipoJugador::GetGastoSalarioEmpleadosAcumuladoTotal() { return SumaSemanas(EmpleadosSemana); }

int64_t CQvnFinanzasEquipoJugador::GetGastoSalarioEmpleadosTotal(int32_t tipo)
{
    if (tipo < 0 || tipo >= static_cast<int32_t>(QVN_NUM_TIPOS_EMPLEADO))
        return 0;
    return SumaSemanas([tipo](const SQvnIngresosGastosSemana& s) { return s.salarioEmpleados[tipo]; });
}

int64_t CQvnFinanzasEquipoJugador::GetGastoSalarioEmpleadosSemana(uint32_t semana, int32_t tipo)
{
    const SQvnIngresosGastosSemana* s = Semana(semana);
    return (s && tipo >= 0 && tipo < static_cast<int32_t>(QVN_NUM_TIPOS_EMPLEADO)) ? s->salarioEmpleados[tipo] : 0;
}

int64_t CQvnFinanzasEquipoJugador::GetGastoDespidoEmpleadosAcumuladoSemana(uint32_t semana)
{
    return SumaSemana(semana, [](const SQvnIngresosGastosSemana& s) { return s.despidoEmpleados; });
}

int64_t CQvnFinanzasEquipoJugador::GetGastoDespidoEmpleadosAcumuladoTotal()
{
    return SumaSemanas([](const SQvnIngresosGastosSemana& s) { return s.despidoEmpleados; });
}

int64_t CQvnFinanzasEquipoJugador::GetGastoEstadioAcumuladoSemana(uint32_t semana, const char* concepto)
{
    return SumaSemana(semana, [concepto](const SQvnIngresosGastosSemana& s) { return EstadioSemana(s, concepto); });
}

int64_t CQvnFinanzasEquipoJugador::GetGastoEstadioAcumuladoTotal(const char* concepto)
{
    return SumaSemanas([concepto](const SQvnIngresosGastosSemana& s) { return EstadioSemana(s, concepto); });
}

namespace {
void FusionarEstadio(TQvEDArray<SGastoEstadio>& lista, const TQvEDArray<SGastoEstadio>& semana)
{
    for (uint32_t i = 0; i < semana.count; ++i)
        Fusionar(lista, semana[i], [](const SGastoEstadio& a, const SGastoEstadio& b) {
            return MismoConcepto(a.concepto, b.concepto.c_str());
        });
}

void FusionarLesiones(TQvEDArray<SGastoLesiones>& lista, const TQvEDArray<SGastoLesiones>& semana)
{
    for (uint32_t i = 0; i < semana.count; ++i)
        Fusionar(lista, semana[i], [](const SGastoLesiones& a, const SGastoLesiones& b) {
            return a.jugador == b.jugador && a.lesion == b.lesion;
        });
}
} // namespace

TQvEDArray<SGastoEstadio> CQvnFinanzasEquipoJugador::GetGastoEstadioSemana(uint32_t semana)
{
    TQvEDArray<SGastoEstadio> lista;
    if (const SQvnIngresosGastosSemana* s = Semana(semana))
        FusionarEstadio(lista, s->estadio);
    return lista;
}

TQvEDArray<SGastoEstadio> CQvnFinanzasEquipoJugador::GetGastoEstadioTotal()
{
    TQvEDArray<SGastoEstadio> lista;
    for (uint32_t w = 0; w < m_arrSemanas.count; ++w)
        FusionarEstadio(lista, m_arrSemanas[w].estadio);
    return lista;
}

int64_t CQvnFinanzasEquipoJugador::GetGastoLesionesAcumuladoSemana(uint32_t semana)
{
    return SumaSemana(semana, LesionesSemana);
}

int64_t CQvnFinanzasEquipoJugador::GetGastoLesionesAcumuladoTotal() { return SumaSemanas(LesionesSemana); }

TQvEDArray<SGastoLesiones> CQvnFinanzasEquipoJugador::GetGastoLesionesSemana(uint32_t semana)
{
    return ListaSemana(semana, &SQvnIngresosGastosSemana::lesiones);
}

TQvEDArray<SGastoLesiones> CQvnFinanzasEquipoJugador::GetGastoLesionesTotal()
{
    TQvEDArray<SGastoLesiones> lista;
    for (uint32_t w = 0; w < m_arrSemanas.count; ++w)
        FusionarLesiones(lista, m_arrSemanas[w].lesiones);
    return lista;
}
