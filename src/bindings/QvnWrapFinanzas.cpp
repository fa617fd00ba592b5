// The Lua class Finanzas: a club's accounts, held through a handle by club
// (bindings/QvnWrapClub.h) so that a script keeping one across a change of
// management reads a null object, never the finances that change deleted.
#include <climits>
#include <cstdint>

#include "Lua/Lua/LuaParams.h"
#include "Lua/Lua/LuaProperty.h"
#include "Lua/Lua/LuaRegister.h"
#include "bindings/QvnWrapClub.h"
#include "club/QvnFinanzasEquipo.h"
#include "club/ports/QvnCalendarPort.h"

namespace {
const char kSource[] = "QvnWrapFinanzas";
const char kClass[] = "Finanzas";

using F = CQvnFinanzasEquipo;

F* Self(CLuaParams& p, const char* member)
{
    auto* ref = p.GetObject<SQvnFinanzasRef>(kClass);
    F* f = ref ? QvnFinanzasDe(*ref) : nullptr;
    if (!f)
        LuaNullObjectError(p.m_pL, kSource, member);
    return f;
}

template <QvLuaName Name, auto Body> constexpr SLuaMethod Row = LuaMethod<Self, "QvnWrapFinanzas", Name, Body>;

// Money is 64-bit in the model and a Lua number in the scripts (exact to 2^53).
void PushMoney(CLuaParams& p, int64_t v) { p.PushNumber(static_cast<double>(v)); }
int64_t Money(CLuaParams& p) { return static_cast<int64_t>(CLuaParam(p)); }
uint32_t Index(CLuaParams& p) { return static_cast<uint32_t>(CLuaParam(p)); }
// A key or concept: a string (a number as its text), else the argument error.
CQvEString Text(CLuaParams& p) { return static_cast<CQvEString>(CLuaParam(p)); }

// A list of records, each an owned copy of ValueClass.
template <class T> void PushRecords(CLuaParams& p, const TQvEDArray<T>& lista, const char* valueClass)
{
    LuaPushList(p, lista.count,
                [&lista, valueClass](CLuaParams& item, uint32_t i) { LuaPushRegistro(item, lista[i], valueClass); });
}

// --- the shapes of the figure readers, one template each ----------------------

// Money with no argument, with a week, with a key, with a week and a key.
template <int64_t (F::*Get)()> int MoneyAll(CLuaParams& p, F* f)
{
    PushMoney(p, (f->*Get)());
    return p.m_iPushed;
}
template <int64_t (F::*Get)(uint32_t)> int MoneyWeek(CLuaParams& p, F* f)
{
    const uint32_t semana = Index(p);
    PushMoney(p, (f->*Get)(semana));
    return p.m_iPushed;
}
template <int64_t (F::*Get)(const char*)> int MoneyKey(CLuaParams& p, F* f)
{
    const CQvEString clave = Text(p);
    PushMoney(p, (f->*Get)(clave.c_str()));
    return p.m_iPushed;
}
template <int64_t (F::*Get)(uint32_t, const char*)> int MoneyWeekKey(CLuaParams& p, F* f)
{
    const uint32_t semana = Index(p);
    const CQvEString clave = Text(p);
    PushMoney(p, (f->*Get)(semana, clave.c_str()));
    return p.m_iPushed;
}
// Staff salaries by kind: a kind past the last reads 0.
int64_t SalarioTipo(F* f, uint32_t tipo) { return tipo <= 4 ? f->GetGastoSalarioEmpleadosTotal(int32_t(tipo)) : 0; }
int SalarioEmpleadosTotal(CLuaParams& p, F* f)
{
    const uint32_t tipo = Index(p);
    PushMoney(p, SalarioTipo(f, tipo));
    return p.m_iPushed;
}
int SalarioEmpleadosSemana(CLuaParams& p, F* f)
{
    const uint32_t semana = Index(p);
    const uint32_t tipo = Index(p);
    PushMoney(p, tipo <= 4 ? f->GetGastoSalarioEmpleadosSemana(semana, static_cast<int32_t>(tipo)) : 0);
    return p.m_iPushed;
}

// One of a European competition's three amounts (won, drawn, the rest).
template <void (F::*Get)(int64_t&, int64_t&, int64_t&), int Which> int Intern(CLuaParams& p, F* f)
{
    int64_t v[3] = {0, 0, 0};
    (f->*Get)(v[0], v[1], v[2]);
    PushMoney(p, v[Which]);
    return p.m_iPushed;
}
template <void (F::*Get)(uint32_t, int64_t&, int64_t&, int64_t&), int Which> int InternWeek(CLuaParams& p, F* f)
{
    const uint32_t semana = Index(p);
    int64_t v[3] = {0, 0, 0};
    (f->*Get)(semana, v[0], v[1], v[2]);
    PushMoney(p, v[Which]);
    return p.m_iPushed;
}

// The TV income's amount and the league position stored with it.
int TVTotal(CLuaParams& p, F* f)
{
    int32_t posicion = 0;
    PushMoney(p, f->GetIngresoTVAcumuladoTotal(posicion));
    return p.m_iPushed;
}
int TVSemana(CLuaParams& p, F* f)
{
    const uint32_t semana = Index(p);
    int32_t posicion = 0;
    PushMoney(p, f->GetIngresoTVAcumuladoSemana(semana, posicion));
    return p.m_iPushed;
}
int TVPosicion(CLuaParams& p, F* f)
{
    int32_t posicion = 0;
    f->GetIngresoTVAcumuladoTotal(posicion);
    p.PushInteger(posicion);
    return p.m_iPushed;
}
int TVSemanaPosicion(CLuaParams& p, F* f)
{
    const uint32_t semana = Index(p);
    int32_t posicion = 0;
    f->GetIngresoTVAcumuladoSemana(semana, posicion);
    p.PushInteger(posicion);
    return p.m_iPushed;
}

// Records: one as an owned copy, or a list of owned copies.
template <QvLuaName ValueClass, auto Get> int RecordAll(CLuaParams& p, F* f)
{
    const auto r = (f->*Get)();
    LuaPushRegistro(p, r, ValueClass.text);
    return p.m_iPushed;
}
template <QvLuaName ValueClass, auto Get> int RecordWeek(CLuaParams& p, F* f)
{
    const uint32_t semana = Index(p);
    const auto r = (f->*Get)(semana);
    LuaPushRegistro(p, r, ValueClass.text);
    return p.m_iPushed;
}
// A credit slot (0 to 2); any other names no entry.
template <QvLuaName ValueClass, auto Get> int RecordSlot(CLuaParams& p, F* f)
{
    const uint32_t slot = Index(p);
    const auto r = slot < 3 ? (f->*Get)(static_cast<int32_t>(slot)) : decltype((f->*Get)(0)){};
    LuaPushRegistro(p, r, ValueClass.text);
    return p.m_iPushed;
}
template <QvLuaName ValueClass, auto Get> int RecordWeekSlot(CLuaParams& p, F* f)
{
    const uint32_t semana = Index(p);
    const uint32_t slot = Index(p);
    const auto r = slot < 3 ? (f->*Get)(semana, static_cast<int32_t>(slot)) : decltype((f->*Get)(0, 0)){};
    LuaPushRegistro(p, r, ValueClass.text);
    return p.m_iPushed;
}
template <QvLuaName ValueClass, auto Get> int ListAll(CLuaParams& p, F* f)
{
    PushRecords(p, (f->*Get)(), ValueClass.text);
    return p.m_iPushed;
}
template <QvLuaName ValueClass, auto Get> int ListWeek(CLuaParams& p, F* f)
{
    const uint32_t semana = Index(p);
    PushRecords(p, (f->*Get)(semana), ValueClass.text);
    return p.m_iPushed;
}
int SalariosTotal(CLuaParams& p, F* f)
{
    TQvEDArray<SGastoSalarioJugador> lista;
    f->GetGastoSalarioJugadoresTotal(lista);
    PushRecords(p, lista, "GastoSalarioJugador");
    return p.m_iPushed;
}
int SalariosSemana(CLuaParams& p, F* f)
{
    const uint32_t semana = Index(p);
    TQvEDArray<SGastoSalarioJugador> lista;
    f->GetGastoSalarioJugadoresSemana(semana, lista);
    PushRecords(p, lista, "GastoSalarioJugador");
    return p.m_iPushed;
}

// --- the accounts as a whole --------------------------------------------------------

int64_t DineroCaja(F& f) { return f.GetDineroCaja(); }
void SetDineroCaja(F& f, const int64_t& v) { f.SetDineroCaja(v); }
int64_t GastoAcumulado(F& f) { return f.GetGastoAcumuladoTotal(); }
int64_t IngresoAcumulado(F& f) { return f.GetIngresoAcumuladoTotal(); }
int64_t CajaInicial(F& f) { return f.GetCajaInicial(); }
int32_t Semanas(F& f) { return f.GetSemanas(); }
int32_t Meses(F& f) { return f.GetMeses(); }

// An amount: a whole number in the club's books, a number in scripts.
using MoneyKind = LuaGetSet<LuaPushed<"number", PushMoney>, LuaIntegerOf<int64_t>>;

int GetFinanzasSemana(CLuaParams& p, F* f)
{
    uint32_t semana = QvnCalendarPort().GetSemanaActual();
    if (p.HasMore())
        semana = Index(p);
    if (!f->GetFinanzasSemana(semana))
    {
        p.PushNil();
        return p.m_iPushed;
    }
    // The object again, as the handle the sheet's handle extends.
    CLuaParams again(p.m_pL);
    const auto* ref = again.GetObject<SQvnFinanzasRef>(kClass);
    SQvnSemanaRef semanaRef;
    semanaRef.finanzas = *ref;
    semanaRef.semana = semana;
    LuaPushOwnedCopy(p, &semanaRef, "IngresosGastos");
    return p.m_iPushed;
}

int GetCajaMensual(CLuaParams& p, F* f)
{
    const uint32_t mes = Index(p);
    PushMoney(p, mes <= INT32_MAX ? f->GetCajaMensual(static_cast<int32_t>(mes)) : 0);
    return p.m_iPushed;
}

int GetNumeroCreditos(CLuaParams& p, F* f)
{
    p.PushInteger(f->GetNumeroCreditos());
    return p.m_iPushed;
}

int GetInteresCredito(CLuaParams& p, F* f)
{
    p.PushNumber(static_cast<double>(f->GetInteresCredito()));
    return p.m_iPushed;
}

int IncreaseInteresCredito(CLuaParams&, F* f)
{
    f->IncreaseInteresCredito();
    return 0;
}

int GetCredito(CLuaParams& p, F* f)
{
    const uint32_t n = Index(p);
    const SCredito credito = n <= INT32_MAX ? f->GetCredito(static_cast<int32_t>(n)) : SCredito();
    LuaPushRegistro(p, credito, "Credito");
    return p.m_iPushed;
}

int GetMaximoCredito(CLuaParams& p, F*)
{
    const uint32_t nivel = Index(p);
    PushMoney(p, F::GetMaximoCredito(nivel <= 9 ? static_cast<int32_t>(nivel) : 10));
    return p.m_iPushed;
}

int CalcularCreditoConInteres(CLuaParams& p, F*)
{
    const int64_t cantidad = Money(p);
    const float interes = CLuaParam(p);
    const uint32_t n = Index(p);
    PushMoney(p, F::CalcularCreditoConInteres(cantidad, interes, n));
    return p.m_iPushed;
}

int InsertCredito(CLuaParams& p, F* f)
{
    const int64_t recibido = Money(p);
    const int64_t aDevolver = Money(p);
    const uint32_t semanas = Index(p);
    f->InsertCredito(recibido, aDevolver, semanas);
    return 0;
}

int LiquidarCredito(CLuaParams& p, F* f)
{
    const uint32_t n = Index(p);
    if (n <= INT32_MAX)
        f->LiquidarCredito(static_cast<int32_t>(n));
    return 0;
}

int InsertIngresoTaquilla(CLuaParams& p, F* f)
{
    const int64_t cantidad = Money(p);
    const uint32_t asientos = Index(p);
    const CQvEString clave = Text(p);
    f->InsertIngresoTaquilla(cantidad, static_cast<int32_t>(asientos), clave.c_str());
    return 0;
}

int InsertIngresoSponsor(CLuaParams& p, F* f)
{
    const int64_t campeonatos = Money(p);
    const int64_t objetivo = Money(p);
    const int64_t victoria = Money(p);
    const int64_t camiseta = Money(p);
    f->InsertIngresoSponsor(campeonatos, objetivo, victoria, camiseta);
    return 0;
}

int InsertIngresoComplementosEstadio(CLuaParams& p, F* f)
{
    const int64_t merchandising = Money(p);
    const int64_t restauracion = Money(p);
    const int64_t vallas = Money(p);
    const CQvEString clave = Text(p);
    f->InsertIngresoComplementosEstadio(merchandising, restauracion, vallas, clave.c_str());
    return 0;
}

// A fine is booked as a stadium expense under the concept given.
int InsertGastoEstadio(CLuaParams& p, F* f)
{
    const int64_t cantidad = Money(p);
    const CQvEString concepto = Text(p);
    f->InsertGastoEstadio(cantidad, concepto.c_str());
    return 0;
}

struct QvnWrapFinanzas
{
    static void Register();
};

CLuaClassTables s_tFinanzas;

void QvnWrapFinanzas::Register() { s_tFinanzas.RegisterClass(kClass); }

using V3 = void (F::*)(int64_t&, int64_t&, int64_t&);
using VW3 = void (F::*)(uint32_t, int64_t&, int64_t&, int64_t&);

[[maybe_unused]] int s_iFinanzas =
    s_tFinanzas.Gc(LuaGcDeleteOwned)
        .Property(LuaReadWrite<Self, "dineroCaja", MoneyKind, DineroCaja, SetDineroCaja>)
        .Property(LuaReadOnly<Self, "CQvnFinanzasEquipo", "gastoAcumulado", MoneyKind, GastoAcumulado>)
        .Property(LuaReadOnly<Self, "CQvnFinanzasEquipo", "ingresoAcumulado", MoneyKind, IngresoAcumulado>)
        .Property(LuaReadOnly<Self, "CQvnFinanzasEquipo", "cajaInicial", MoneyKind, CajaInicial>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapFinanzas", "semanas", LuaInteger, Semanas>)
        .Method(Row<"GetFinanzasSemana", GetFinanzasSemana>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapFinanzas", "meses", LuaInteger, Meses>)
        .Method(Row<"GetCajaMensual", GetCajaMensual>)
        .Method(Row<"GetNumeroCreditos", GetNumeroCreditos>)
        .Method(Row<"GetInteresCredito", GetInteresCredito>)
        .Method(Row<"IncreaseInteresCredito", IncreaseInteresCredito>)
        .Method(Row<"GetCredito", GetCredito>)
        .Method(Row<"GetMaximoCredito", GetMaximoCredito>)
        .Method(Row<"CalcularCreditoConInteres", CalcularCreditoConInteres>)
        .Method(Row<"InsertCredito", InsertCredito>)
        .Method(Row<"LiquidarCredito", LiquidarCredito>)
        .Method(Row<"InsertIngresoTaquilla", InsertIngresoTaquilla>)
        .Method(Row<"InsertIngresoSponsor", InsertIngresoSponsor>)
        .Method(Row<"InsertIngresoComplementosEstadio", InsertIngresoComplementosEstadio>)
        .Method(Row<"InsertGastoEstadio", InsertGastoEstadio>)
        .Method(Row<"InsertGastoMulta", InsertGastoEstadio>)
        .Method(Row<"GetIngresoAcumuladoTotal", MoneyAll<&F::GetIngresoAcumuladoTotal>>)
        .Method(Row<"GetIngresoAcumuladoSemana", MoneyWeek<&F::GetIngresoAcumuladoSemana>>)
        .Method(Row<"GetGastoAcumuladoTotal", MoneyAll<&F::GetGastoAcumuladoTotal>>)
        .Method(Row<"GetGastoAcumuladoSemana", MoneyWeek<&F::GetGastoAcumuladoSemana>>)
        // The figures by category, in the order of their tables.
        .Method(Row<"GetIngresoTaquillaAcumuladoTotal", MoneyAll<&F::GetIngresoTaquillaAcumuladoTotal>>)
        .Method(Row<"GetIngresoTaquillaAcumuladoSemana", MoneyWeek<&F::GetIngresoTaquillaAcumuladoSemana>>)
        .Method(Row<"GetIngresoTaquillaAcumuladoCompeticion", MoneyKey<&F::GetIngresoTaquillaAcumuladoCompeticion>>)
        .Method(Row<"GetIngresoTaquilla", MoneyWeekKey<&F::GetIngresoTaquilla>>)
        .Method(Row<"GetIngresoRestauracionAcumuladoTotal", MoneyAll<&F::GetIngresoRestauracionAcumuladoTotal>>)
        .Method(Row<"GetIngresoRestauracionSemana", MoneyWeek<&F::GetIngresoRestauracionSemana>>)
        .Method(
            Row<"GetIngresoRestauracionAcumuladoCompeticion", MoneyKey<&F::GetIngresoRestauracionAcumuladoCompeticion>>)
        .Method(Row<"GetIngresoRestauracion", MoneyWeekKey<&F::GetIngresoRestauracion>>)
        .Method(Row<"GetIngresoMerchandisingAcumuladoTotal", MoneyAll<&F::GetIngresoMerchandisingAcumuladoTotal>>)
        .Method(Row<"GetIngresoMerchandisingSemana", MoneyWeek<&F::GetIngresoMerchandisingSemana>>)
        .Method(Row<"GetIngresoMerchandisingAcumuladoCompeticion",
                    MoneyKey<&F::GetIngresoMerchandisingAcumuladoCompeticion>>)
        .Method(Row<"GetIngresoMerchandising", MoneyWeekKey<&F::GetIngresoMerchandising>>)
        .Method(Row<"GetIngresoVallasAcumuladoTotal", MoneyAll<&F::GetIngresoVallasAcumuladoTotal>>)
        .Method(Row<"GetIngresoVallasSemana", MoneyWeek<&F::GetIngresoVallasSemana>>)
        .Method(Row<"GetIngresoVallasAcumuladoCompeticion", MoneyKey<&F::GetIngresoVallasAcumuladoCompeticion>>)
        .Method(Row<"GetIngresoVallas", MoneyWeekKey<&F::GetIngresoVallas>>)
        .Method(Row<"GetIngresoInternacionalesAcumuladoTotal", MoneyAll<&F::GetIngresoInternacionalesAcumuladoTotal>>)
        .Method(
            Row<"GetIngresoInternacionalesAcumuladoSemana", MoneyWeek<&F::GetIngresoInternacionalesAcumuladoSemana>>)
        .Method(Row<"GetIngresoInternSupercopaEuropaGanado", Intern<V3(&F::GetIngresoInternSupercopaEuropa), 0>>)
        .Method(Row<"GetIngresoInternSupercopaEuropaEmpatado", Intern<V3(&F::GetIngresoInternSupercopaEuropa), 1>>)
        .Method(Row<"GetIngresoInternSupercopaEuropaPerdido", Intern<V3(&F::GetIngresoInternSupercopaEuropa), 2>>)
        .Method(Row<"GetIngresoInternCopaEuropaGanado", Intern<V3(&F::GetIngresoInternCopaEuropa), 0>>)
        .Method(Row<"GetIngresoInternCopaEuropaEmpatado", Intern<V3(&F::GetIngresoInternCopaEuropa), 1>>)
        .Method(Row<"GetIngresoInternCopaEuropaPerdido", Intern<V3(&F::GetIngresoInternCopaEuropa), 2>>)
        .Method(Row<"GetIngresoInternLigaEuropaGanado", Intern<V3(&F::GetIngresoInternLigaEuropa), 0>>)
        .Method(Row<"GetIngresoInternLigaEuropaEmpatado", Intern<V3(&F::GetIngresoInternLigaEuropa), 1>>)
        .Method(Row<"GetIngresoInternLigaEuropaPerdido", Intern<V3(&F::GetIngresoInternLigaEuropa), 2>>)
        .Method(Row<"GetIngresoInternSupercopaEuropaGanadoSemana",
                    InternWeek<VW3(&F::GetIngresoInternSupercopaEuropaSemana), 0>>)
        .Method(Row<"GetIngresoInternSupercopaEuropaEmpatadoSemana",
                    InternWeek<VW3(&F::GetIngresoInternSupercopaEuropaSemana), 1>>)
        .Method(Row<"GetIngresoInternSupercopaEuropaPerdidoSemana",
                    InternWeek<VW3(&F::GetIngresoInternSupercopaEuropaSemana), 2>>)
        .Method(Row<"GetIngresoInternCopaEuropaGanadoSemana", InternWeek<VW3(&F::GetIngresoInternCopaEuropaSemana), 0>>)
        .Method(
            Row<"GetIngresoInternCopaEuropaEmpatadoSemana", InternWeek<VW3(&F::GetIngresoInternCopaEuropaSemana), 1>>)
        .Method(
            Row<"GetIngresoInternCopaEuropaPerdidoSemana", InternWeek<VW3(&F::GetIngresoInternCopaEuropaSemana), 2>>)
        .Method(Row<"GetIngresoInternLigaEuropaGanadoSemana", InternWeek<VW3(&F::GetIngresoInternLigaEuropaSemana), 0>>)
        .Method(
            Row<"GetIngresoInternLigaEuropaEmpatadoSemana", InternWeek<VW3(&F::GetIngresoInternLigaEuropaSemana), 1>>)
        .Method(
            Row<"GetIngresoInternLigaEuropaPerdidoSemana", InternWeek<VW3(&F::GetIngresoInternLigaEuropaSemana), 2>>)
        .Method(Row<"GetIngresoVentaJugadoresAcumuladoTotal", MoneyAll<&F::GetIngresoVentaJugadoresAcumuladoTotal>>)
        .Method(Row<"GetIngresoVentaJugadoresAcumuladoSemana", MoneyWeek<&F::GetIngresoVentaJugadoresAcumuladoSemana>>)
        .Method(Row<"GetIngresoVentaJugadoresTotal", ListAll<"IngresoVentaCesion", &F::GetIngresoVentaJugadoresTotal>>)
        .Method(
            Row<"GetIngresoVentaJugadoresSemana", ListWeek<"IngresoVentaCesion", &F::GetIngresoVentaJugadoresSemana>>)
        .Method(Row<"GetIngresoTVAcumuladoTotal", TVTotal>)
        .Method(Row<"GetIngresoTVAcumuladoSemana", TVSemana>)
        .Method(Row<"GetIngresoTVAcumuladoPosicion", TVPosicion>)
        .Method(Row<"GetIngresoTVAcumuladoSemanaPosicion", TVSemanaPosicion>)
        .Method(Row<"GetIngresoSponsorAcumuladoTotal", MoneyAll<&F::GetIngresoSponsorAcumuladoTotal>>)
        .Method(Row<"GetIngresoSponsorAcumuladoSemana", MoneyWeek<&F::GetIngresoSponsorAcumuladoSemana>>)
        .Method(Row<"GetIngresoSponsorTotal", RecordAll<"IngresoSponsor", &F::GetIngresoSponsorTotal>>)
        .Method(Row<"GetIngresoSponsorSemana", RecordWeek<"IngresoSponsor", &F::GetIngresoSponsorSemana>>)
        .Method(Row<"GetIngresoCreditoAcumuladoTotal", MoneyAll<&F::GetIngresoCreditoAcumuladoTotal>>)
        .Method(Row<"GetIngresoCreditoAcumuladoSemana", MoneyWeek<&F::GetIngresoCreditoAcumuladoSemana>>)
        .Method(Row<"GetIngresoCreditoPorSemana", RecordWeekSlot<"IngresoCredito", &F::GetIngresoCreditoPorSemana>>)
        .Method(Row<"GetIngresoCreditoTotal", RecordSlot<"IngresoCredito", &F::GetIngresoCreditoTotal>>)
        .Method(Row<"GetGastoCreditoAcumuladoTotal", MoneyAll<&F::GetGastoCreditoAcumuladoTotal>>)
        .Method(Row<"GetGastoCreditoAcumuladoSemana", MoneyWeek<&F::GetGastoCreditoAcumuladoSemana>>)
        .Method(Row<"GetGastoCreditoPorSemana", RecordWeekSlot<"GastoCredito", &F::GetGastoCreditoPorSemana>>)
        .Method(Row<"GetGastoCreditoTotal", RecordSlot<"GastoCredito", &F::GetGastoCreditoTotal>>)
        .Method(Row<"GetGastoSalarioJugadoresAcumuladoTotal", MoneyAll<&F::GetGastoSalarioJugadoresAcumuladoTotal>>)
        .Method(Row<"GetGastoSalarioJugadoresAcumuladoSemana", MoneyWeek<&F::GetGastoSalarioJugadoresAcumuladoSemana>>)
        .Method(Row<"GetGastoSalarioJugadoresTotal", SalariosTotal>)
        .Method(Row<"GetGastoSalarioJugadoresSemana", SalariosSemana>)
        .Method(Row<"GetGastoDespidoJugadoresAcumuladoTotal", MoneyAll<&F::GetGastoDespidoJugadoresAcumuladoTotal>>)
        .Method(Row<"GetGastoDespidoJugadoresAcumuladoSemana", MoneyWeek<&F::GetGastoDespidoJugadoresAcumuladoSemana>>)
        .Method(Row<"GetGastoPrimasJugadoresAcumuladoTotal", MoneyAll<&F::GetGastoPrimasJugadoresAcumuladoTotal>>)
        .Method(Row<"GetGastoPrimasJugadoresAcumuladoSemana", MoneyWeek<&F::GetGastoPrimasJugadoresAcumuladoSemana>>)
        .Method(Row<"GetGastoContratoJugadoresAcumuladoTotal", MoneyAll<&F::GetGastoContratoJugadoresAcumuladoTotal>>)
        .Method(
            Row<"GetGastoContratoJugadoresAcumuladoSemana", MoneyWeek<&F::GetGastoContratoJugadoresAcumuladoSemana>>)
        .Method(
            Row<"GetGastoContratoJugadoresTotal", ListAll<"GastoContratoJugador", &F::GetGastoContratoJugadoresTotal>>)
        .Method(Row<"GetGastoContratoJugadoresSemana",
                    ListWeek<"GastoContratoJugador", &F::GetGastoContratoJugadoresSemana>>)
        .Method(Row<"GetGastoSalarioEmpleadosAcumuladoTotal", MoneyAll<&F::GetGastoSalarioEmpleadosAcumuladoTotal>>)
        .Method(Row<"GetGastoSalarioEmpleadosAcumuladoSemana", MoneyWeek<&F::GetGastoSalarioEmpleadosAcumuladoSemana>>)
        .Method(Row<"GetGastoSalarioEmpleadosTotal", SalarioEmpleadosTotal>)
        .Method(Row<"GetGastoSalarioEmpleadosSemana", SalarioEmpleadosSemana>)
        .Method(Row<"GetGastoDespidoEmpleadosAcumuladoTotal", MoneyAll<&F::GetGastoDespidoEmpleadosAcumuladoTotal>>)
        .Method(Row<"GetGastoDespidoEmpleadosAcumuladoSemana", MoneyWeek<&F::GetGastoDespidoEmpleadosAcumuladoSemana>>)
        .Method(Row<"GetGastoEstadioAcumuladoTotal", MoneyKey<&F::GetGastoEstadioAcumuladoTotal>>)
        .Method(Row<"GetGastoEstadioAcumuladoSemana", MoneyWeekKey<&F::GetGastoEstadioAcumuladoSemana>>)
        .Method(Row<"GetGastoLesionesAcumuladoTotal", MoneyAll<&F::GetGastoLesionesAcumuladoTotal>>)
        .Method(Row<"GetGastoLesionesAcumuladoSemana", MoneyWeek<&F::GetGastoLesionesAcumuladoSemana>>)
        .Method(Row<"GetGastoLesionesTotal", ListAll<"GastoLesion", &F::GetGastoLesionesTotal>>)
        .Method(Row<"GetGastoLesionesSemana", ListWeek<"GastoLesion", &F::GetGastoLesionesSemana>>)
        .End();
} // namespace

// The groups of this file, rows of the binding list (bindings/QvnBindingList.h).
void QvnRegisterFinanzas() { QvnWrapFinanzas::Register(); }
