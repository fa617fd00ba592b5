// The Lua classes of one week's sheet of a club's finances (IngresosGastos)
// and of the finance records it and Finanzas hand out. Sheets and records of
// a sheet are handles looked up again at each call (bindings/QvnWrapClub.h).
#include <cstdint>

#include "Lua/Lua/LuaParams.h"
#include "Lua/Lua/LuaProperty.h"
#include "Lua/Lua/LuaRegister.h"
#include "bindings/QvnWrapClub.h"
#include "club/QvnFinanzasEquipoJugador.h"
#include "club/ports/QvnCompetitionPort.h"
#include "club/ports/QvnWorldPort.h"

void* QvnRegistroDe(const SQvnRegistroRef& ref)
{
    CQvnFinanzasEquipo* f = QvnFinanzasDe(ref.semana.finanzas);
    SQvnIngresosGastosSemana* s = f ? f->GetFinanzasSemana(ref.semana.semana) : nullptr;
    if (!s)
        return nullptr;
    const uint32_t i = ref.indice;
    auto at = [i](auto& lista) -> void* { return i < lista.count ? &lista[i] : nullptr; };
    switch (ref.lista)
    {
    case QVN_REGISTRO_VENTA: return at(s->ventas);
    case QVN_REGISTRO_SALARIO: return at(s->salarios);
    case QVN_REGISTRO_CONTRATO: return at(s->contratos);
    case QVN_REGISTRO_ESTADIO: return at(s->estadio);
    case QVN_REGISTRO_LESION: return at(s->lesiones);
    case QVN_REGISTRO_TAQUILLA: return i < QVN_NUM_COMPETICIONES_FINANZAS ? &s->taquilla[i] : nullptr;
    case QVN_REGISTRO_INTERNACIONAL: return i < 3 ? &s->internacional[i] : nullptr;
    case QVN_REGISTRO_SPONSOR: return &s->sponsor;
    }
    return nullptr;
}

namespace {
const char kSource[] = "QvnWrapFinanzas";

// --- IngresosGastos --------------------------------------------------------------

using S = SQvnIngresosGastosSemana;

S* Sheet(const SQvnSemanaRef* ref)
{
    CQvnFinanzasEquipo* f = ref ? QvnFinanzasDe(ref->finanzas) : nullptr;
    return f ? f->GetFinanzasSemana(ref->semana) : nullptr;
}

S* SelfS(CLuaParams& p, const char* member)
{
    S* s = Sheet(p.GetObject<SQvnSemanaRef>("IngresosGastos"));
    if (!s)
        LuaNullObjectError(p.m_pL, kSource, member);
    return s;
}

template <QvLuaName Name, auto Body>
constexpr SLuaMethod RowS = LuaMethod<SelfS, "QvnWrapIngresosGastosSemana", Name, Body>;

// The sheet's handle again, from the call's first argument.
SQvnSemanaRef HandleOf(CLuaParams& p)
{
    CLuaParams again(p.m_pL);
    return *again.GetObject<SQvnSemanaRef>("IngresosGastos");
}

template <class T>
void PushReference(CLuaParams& p, const SQvnSemanaRef& semana, EQvnRegistroSemana lista, uint32_t indice,
                   const char* className)
{
    TQvnRegistro<T> r;
    r.bCopia = false;
    r.tRef.semana = semana;
    r.tRef.lista = lista;
    r.tRef.indice = indice;
    LuaPushOwnedCopy(p, &r, className);
}

template <class T, EQvnRegistroSemana Lista, QvLuaName ValueClass, TQvEDArray<T> S::*Member>
int ListOf(CLuaParams& p, S* s)
{
    const SQvnSemanaRef semana = HandleOf(p);
    LuaPushList(p, (s->*Member).count,
                [&semana](CLuaParams& item, uint32_t i) { PushReference<T>(item, semana, Lista, i, ValueClass.text); });
    return p.m_iPushed;
}

// A competition's slot in the sheet, or -1 for a key no competition has.
int32_t Slot(const CQvEString& clave)
{
    const int32_t id = QvnCompetitionPort().GetIdCompeticion(clave.c_str());
    return id >= 0 && id < static_cast<int32_t>(QVN_NUM_COMPETICIONES_FINANZAS) ? id : -1;
}

int GetIngresoTaquilla(CLuaParams& p, S*)
{
    const int32_t slot = Slot(CLuaParam(p));
    if (slot < 0)
    {
        p.PushNil();
        return p.m_iPushed;
    }
    PushReference<SIngresoTaquilla>(p, HandleOf(p), QVN_REGISTRO_TAQUILLA, static_cast<uint32_t>(slot),
                                    "IngresoTaquilla");
    return p.m_iPushed;
}

int GetIngresoCafeteria(CLuaParams& p, S* s)
{
    const int32_t slot = Slot(CLuaParam(p));
    p.PushNumber(slot < 0 ? 0.0 : static_cast<double>(s->cafeteria[slot]));
    return p.m_iPushed;
}

// Only the slot's amount: neither the sheet's totals nor the cash.
int SetIngresoCafeteria(CLuaParams& p, S* s)
{
    const int32_t slot = Slot(CLuaParam(p));
    const int64_t cantidad = CLuaParam(p);
    if (slot >= 0)
        s->cafeteria[slot] = cantidad;
    return 0;
}

template <uint32_t Which> int Internacional(CLuaParams& p, S*)
{
    PushReference<SIngresoInternacional>(p, HandleOf(p), QVN_REGISTRO_INTERNACIONAL, Which, "IngresoInternacional");
    return p.m_iPushed;
}

int GetIngresoSponsor(CLuaParams& p, S*)
{
    PushReference<SIngresoSponsor>(p, HandleOf(p), QVN_REGISTRO_SPONSOR, 0, "IngresoSponsor");
    return p.m_iPushed;
}

int GetGastoEmpleado(CLuaParams& p, S* s)
{
    const uint32_t tipo = CLuaParam(p);
    p.PushNumber(tipo < QVN_NUM_TIPOS_EMPLEADO ? static_cast<double>(s->salarioEmpleados[tipo]) : 0.0);
    return p.m_iPushed;
}

int32_t UltimoRanking(const S& s) { return static_cast<int32_t>(s.ultimaPosicion); }

struct QvnWrapIngresosGastos
{
    static void Register();
};

CLuaClassTables s_tIngresosGastos;

void QvnWrapIngresosGastos::Register() { s_tIngresosGastos.RegisterClass("IngresosGastos"); }

[[maybe_unused]] int s_iIngresosGastos =
    s_tIngresosGastos.Gc(LuaGcDeleteOwned)
        .Property(LuaReadOnly<SelfS, "SQvnIngresosGastosSemana", "ingresoAcumulado", LuaNumber, &S::ingresos>)
        .Property(LuaReadOnly<SelfS, "SQvnIngresosGastosSemana", "gastoAcumulado", LuaNumber, &S::gastos>)
        .Property(LuaReadOnly<SelfS, "SQvnIngresosGastosSemana", "ingresoTV", LuaNumber, &S::tv>)
        .Property(LuaReadOnly<SelfS, "SQvnIngresosGastosSemana", "ultimoRanking", LuaInteger, UltimoRanking>)
        .Property(
            LuaReadOnly<SelfS, "SQvnIngresosGastosSemana", "gastoDespidoJugadores", LuaNumber, &S::despidoJugadores>)
        .Property(
            LuaReadOnly<SelfS, "SQvnIngresosGastosSemana", "gastoDespidoEmpleado", LuaNumber, &S::despidoEmpleados>)
        .Method(RowS<"GetIngresoTaquilla", GetIngresoTaquilla>)
        .Method(RowS<"GetIngresoCafeteria", GetIngresoCafeteria>)
        .Method(RowS<"SetIngresoCafeteria", SetIngresoCafeteria>)
        .Method(RowS<"GetIngresoSuperCopaEuropea", Internacional<E_INTERNACIONAL_SUPERCOPA>>)
        .Method(RowS<"GetIngresoCopaEuropea", Internacional<E_INTERNACIONAL_COPA>>)
        .Method(RowS<"GetIngresoLigaEuropea", Internacional<E_INTERNACIONAL_LIGA>>)
        .Method(RowS<"GetIngresoSponsor", GetIngresoSponsor>)
        .Method(RowS<"GetIngresosVentaCesion",
                     ListOf<SIngresoVentaCesion, QVN_REGISTRO_VENTA, "IngresoVentaCesion", &S::ventas>>)
        .Method(RowS<"GetGastosSalarioJugadores",
                     ListOf<SGastoSalarioJugador, QVN_REGISTRO_SALARIO, "GastoSalarioJugador", &S::salarios>>)
        .Method(RowS<"GetGastosContratoJugadores",
                     ListOf<SGastoContratoJugador, QVN_REGISTRO_CONTRATO, "GastoContratoJugador", &S::contratos>>)
        .Method(RowS<"GetGastoEmpleado", GetGastoEmpleado>)
        .Method(RowS<"GetGastoEstadio", ListOf<SGastoEstadio, QVN_REGISTRO_ESTADIO, "GastoEstadio", &S::estadio>>)
        .Method(RowS<"GetGastoLesiones", ListOf<SGastoLesiones, QVN_REGISTRO_LESION, "GastoLesion", &S::lesiones>>)
        .End();

// --- the records -------------------------------------------------------------------

// The record of a Lua object: its own copy, or the sheet's record it names.
template <class T, QvLuaName Class> T* Rec(CLuaParams& p, const char* member)
{
    auto* r = p.GetObject<TQvnRegistro<T>>(Class.text);
    T* v = nullptr;
    if (r)
        v = r->bCopia ? &r->tCopia : static_cast<T*>(QvnRegistroDe(r->tRef));
    if (!v)
        LuaNullObjectError(p.m_pL, kSource, member);
    return v;
}

void PushJugador(CLuaParams& p, CQvnJugador* jugador) { LuaPushObject(p, jugador, "Jugador"); }
void PushEquipo(CLuaParams& p, uint32_t id)
{
    LuaPushObject(p, QvnWorldPort().GetEquipo(static_cast<int32_t>(id)), "Equipo");
}

// A record's footballer or club: writing one names the finances.
template <auto Self, QvLuaName Source, auto Member>
constexpr SLuaProperty JugadorRow =
    LuaSourceReadOnly<Self, Source, "jugador", LuaPushed<"Jugador", PushJugador>, Member, "QvnWrapFinanzas">;
template <auto Self, QvLuaName Source, auto Member>
constexpr SLuaProperty EquipoDestinoRow =
    LuaSourceReadOnly<Self, Source, "equipoDestino", LuaPushed<"Equipo", PushEquipo>, Member, "QvnWrapFinanzas">;

// Each record class's tables are a plain static, constructed before the
// rows that fill them further down this file.
template <CLuaClassTables* Tables, QvLuaName Class> void RegisterRecord() { Tables->RegisterClass(Class.text); }

using VC = SIngresoVentaCesion;
constexpr auto VCSelf = Rec<VC, "IngresoVentaCesion">;
CLuaClassTables s_tIngresoVentaCesion;
[[maybe_unused]] int s_iVentaCesion =
    s_tIngresoVentaCesion.Gc(LuaGcDeleteOwned)
        .Property(JugadorRow<VCSelf, "QvnWrapIngresoVentaCesion", &VC::jugador>)
        .Property(EquipoDestinoRow<VCSelf, "QvnWrapIngresoVentaCesion", &VC::idEquipo>)
        .Property(LuaReadOnly<VCSelf, "SIngresoVentaCesion", "dinero", LuaNumber, &VC::cantidad>)
        .Property(LuaReadOnly<VCSelf, "SIngresoVentaCesion", "isVenta", LuaBool, &VC::venta>)
        .End();

constexpr auto CrSelf = Rec<SCredito, "Credito">;
int32_t SemanasTotal(const SCredito& c) { return static_cast<int32_t>(c.semanasTotales); }
int32_t SemanasRestantes(const SCredito& c) { return static_cast<int32_t>(c.semanasRestantes); }
CLuaClassTables s_tCredito;
[[maybe_unused]] int s_iCredito =
    s_tCredito.Gc(LuaGcDeleteOwned)
        .Property(LuaReadOnly<CrSelf, "SCredito", "cantidadRecibida", LuaNumber, &SCredito::cantidad>)
        .Property(LuaReadWrite<CrSelf, "semanasTotal", LuaUnsigned, SemanasTotal, &SCredito::semanasTotales>)
        .Property(LuaReadWrite<CrSelf, "semanasRestantes", LuaUnsigned, SemanasRestantes, &SCredito::semanasRestantes>)
        .Property(LuaReadOnly<CrSelf, "SCredito", "cantidadADevolver", LuaNumber, &SCredito::pendiente>)
        .Property(LuaReadOnly<CrSelf, "SCredito", "cantidadPagada", LuaNumber, &SCredito::ultimoPago>)
        .Property(LuaReadOnly<CrSelf, "SCredito", "cantidadAcumulada", LuaNumber, &SCredito::acumulado>)
        .End();

using SJ = SGastoSalarioJugador;
constexpr auto SJSelf = Rec<SJ, "GastoSalarioJugador">;
CLuaClassTables s_tGastoSalarioJugador;
[[maybe_unused]] int s_iSalarioJugador =
    s_tGastoSalarioJugador.Gc(LuaGcDeleteOwned)
        .Property(JugadorRow<SJSelf, "QvnWrapGastoSalarioJugador", &SJ::jugador>)
        .Property(LuaReadOnly<SJSelf, "SGastoSalarioJugador", "cantidad", LuaNumber, &SJ::cantidad>)
        .Property(LuaReadOnly<SJSelf, "SGastoSalarioJugador", "fichaAnual", LuaNumber, &SJ::fichaAnual>)
        .End();

using CJ = SGastoContratoJugador;
constexpr auto CJSelf = Rec<CJ, "GastoContratoJugador">;
CLuaClassTables s_tGastoContratoJugador;
[[maybe_unused]] int s_iContratoJugador =
    s_tGastoContratoJugador.Gc(LuaGcDeleteOwned)
        .Property(JugadorRow<CJSelf, "QvnWrapGastoContratoJugador", &CJ::jugador>)
        .Property(EquipoDestinoRow<CJSelf, "QvnWrapGastoContratoJugador", &CJ::idEquipo>)
        .Property(LuaReadOnly<CJSelf, "SGastoContratoJugador", "cantidad", LuaNumber, &CJ::cantidad>)
        .End();

using GL = SGastoLesiones;
constexpr auto GLSelf = Rec<GL, "GastoLesion">;
CLuaClassTables s_tGastoLesion;
[[maybe_unused]] int s_iLesion =
    s_tGastoLesion.Gc(LuaGcDeleteOwned)
        .Property(JugadorRow<GLSelf, "QvnWrapGastoLesion", &GL::jugador>)
        .Property(LuaSourceReadOnly<GLSelf, "QvnWrapGastoLesion", "lesion", LuaInteger, &GL::lesion, "QvnWrapFinanzas">)
        .Property(LuaReadOnly<GLSelf, "SGastoLesiones", "cantidad", LuaNumber, &GL::cantidad>)
        .End();

// Writing a sheet's stadium expense changes that record only: the sheet's
// totals and the cash stay as they were.
using GE = SGastoEstadio;
constexpr auto GESelf = Rec<GE, "GastoEstadio">;
CLuaClassTables s_tGastoEstadio;
[[maybe_unused]] int s_iEstadio =
    s_tGastoEstadio.Gc(LuaGcDeleteOwned)
        .Property(LuaReadWrite<GESelf, "concepto", LuaText, &GE::concepto, &GE::concepto>)
        .Property(
            LuaReadWrite<GESelf, "gasto", LuaGetSet<LuaNumber, LuaIntegerOf<int64_t>>, &GE::cantidad, &GE::cantidad>)
        .End();

using IT = SIngresoTaquilla;
constexpr auto ITSelf = Rec<IT, "IngresoTaquilla">;
int32_t Butacas(const IT& t) { return static_cast<int32_t>(t.asientos); }
CLuaClassTables s_tIngresoTaquilla;
[[maybe_unused]] int s_iTaquilla =
    s_tIngresoTaquilla.Gc(LuaGcDeleteOwned)
        .Property(LuaReadOnly<ITSelf, "SIngresoTaquilla", "butacas", LuaInteger, Butacas>)
        .Property(LuaReadOnly<ITSelf, "SIngresoTaquilla", "cantidadRecaudada", LuaNumber, &IT::cantidad>)
        .End();

using II = SIngresoInternacional;
constexpr auto IISelf = Rec<II, "IngresoInternacional">;
CLuaClassTables s_tIngresoInternacional;
[[maybe_unused]] int s_iInternacional =
    s_tIngresoInternacional.Gc(LuaGcDeleteOwned)
        .Property(LuaReadOnly<IISelf, "SIngresoInternacional", "partidoGanado", LuaNumber, &II::ganado>)
        .Property(LuaReadOnly<IISelf, "SIngresoInternacional", "partidoEmpatado", LuaNumber, &II::empatado>)
        .Property(LuaReadOnly<IISelf, "SIngresoInternacional", "participacion", LuaNumber, &II::participacion>)
        .End();

using IS = SIngresoSponsor;
constexpr auto ISSelf = Rec<IS, "IngresoSponsor">;
CLuaClassTables s_tIngresoSponsor;
[[maybe_unused]] int s_iSponsor =
    s_tIngresoSponsor.Gc(LuaGcDeleteOwned)
        .Property(LuaReadOnly<ISSelf, "SIngresoSponsor", "championship", LuaNumber, &IS::campeonatos>)
        .Property(LuaReadOnly<ISSelf, "SIngresoSponsor", "weeklyObjective", LuaNumber, &IS::objetivoSemanal>)
        .Property(LuaReadOnly<ISSelf, "SIngresoSponsor", "dailyVictory", LuaNumber, &IS::victoriaDiaria>)
        .Property(LuaReadOnly<ISSelf, "SIngresoSponsor", "tShirt", LuaNumber, &IS::camiseta>)
        .End();

using IC = SIngresoCredito;
constexpr auto ICSelf = Rec<IC, "IngresoCredito">;
int32_t SemanasIC(const IC& c) { return static_cast<int32_t>(c.semanas); }
CLuaClassTables s_tIngresoCredito;
[[maybe_unused]] int s_iIngresoCredito =
    s_tIngresoCredito.Gc(LuaGcDeleteOwned)
        .Property(LuaReadOnly<ICSelf, "SIngresoCredito", "cantidad", LuaNumber, &IC::cantidad>)
        .Property(LuaReadOnly<ICSelf, "SIngresoCredito", "semanas", LuaInteger, SemanasIC>)
        .End();

using GC = SGastoCredito;
constexpr auto GCSelf = Rec<GC, "GastoCredito">;
int32_t SemanasGC(const GC& c) { return static_cast<int32_t>(c.semanas); }
CLuaClassTables s_tGastoCredito;
[[maybe_unused]] int s_iGastoCredito =
    s_tGastoCredito.Gc(LuaGcDeleteOwned)
        .Property(LuaReadOnly<GCSelf, "SGastoCredito", "cantidad", LuaNumber, &GC::cantidad>)
        .Property(LuaReadOnly<GCSelf, "SGastoCredito", "semanas", LuaInteger, SemanasGC>)
        .End();

// No program member hands one out; scripts see the class all the same.
struct SGastoSalarioEmpleado
{
    int64_t cantidad = 0;
};
constexpr auto SESelf = Rec<SGastoSalarioEmpleado, "GastoSalarioEmpleado">;
CLuaClassTables s_tGastoSalarioEmpleado;
[[maybe_unused]] int s_iSalarioEmpleado =
    s_tGastoSalarioEmpleado.Gc(LuaGcDeleteOwned)
        .Property(LuaReadOnly<SESelf, "SGastoSalarioEmpleado", "cantidad", LuaNumber, &SGastoSalarioEmpleado::cantidad>)
        .End();
} // namespace

// The groups of this file, rows of the binding list (bindings/QvnBindingList.h).
void QvnRegisterIngresosGastos() { QvnWrapIngresosGastos::Register(); }
void QvnRegisterIngresoVentaCesion() { RegisterRecord<&s_tIngresoVentaCesion, "IngresoVentaCesion">(); }
void QvnRegisterCredito() { RegisterRecord<&s_tCredito, "Credito">(); }
void QvnRegisterGastoSalarioJugador() { RegisterRecord<&s_tGastoSalarioJugador, "GastoSalarioJugador">(); }
void QvnRegisterGastoContratoJugador() { RegisterRecord<&s_tGastoContratoJugador, "GastoContratoJugador">(); }
void QvnRegisterGastoLesion() { RegisterRecord<&s_tGastoLesion, "GastoLesion">(); }
void QvnRegisterGastoEstadio() { RegisterRecord<&s_tGastoEstadio, "GastoEstadio">(); }
void QvnRegisterIngresoTaquilla() { RegisterRecord<&s_tIngresoTaquilla, "IngresoTaquilla">(); }
void QvnRegisterIngresoInternacional() { RegisterRecord<&s_tIngresoInternacional, "IngresoInternacional">(); }
void QvnRegisterIngresoSponsor() { RegisterRecord<&s_tIngresoSponsor, "IngresoSponsor">(); }
void QvnRegisterIngresoCredito() { RegisterRecord<&s_tIngresoCredito, "IngresoCredito">(); }
void QvnRegisterGastoCredito() { RegisterRecord<&s_tGastoCredito, "GastoCredito">(); }
void QvnRegisterGastoSalarioEmpleado() { RegisterRecord<&s_tGastoSalarioEmpleado, "GastoSalarioEmpleado">(); }
