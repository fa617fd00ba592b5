// The Lua class Moral over a footballer's morale (CQvnMoral), and the morale
// rules the game-rule scripts apply after an event, as class functions.
#include "Lua/Lua/LuaParams.h"
#include "Lua/Lua/LuaProperty.h"
#include "Lua/Lua/LuaRegister.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnMoral.h"

namespace {
const char kSource[] = "QvnWrapMoral";
const char kClass[] = "Moral";

using M = CQvnMoral;

M* Self(CLuaParams& p, const char* member) { return LuaCheckObject<M>(p, kClass, kSource, member); }

template <QvLuaName Name, auto Body> constexpr SLuaMethod Row = LuaMethod<Self, "QvnWrapMoral", Name, Body>;

template <QvLuaName Name> constexpr const char* Label = TLuaMemberLabel<"QvnWrapMoral", Name>::kText.data();

uint32_t Valor(const M& m) { return m.GetValor(); }
void SetValor(M& m, float v) { m.SetValor(v); }
int32_t Tope(const M& m) { return m.topeMoral; }

int GetBonoCartas(CLuaParams& p, M* m)
{
    p.PushInteger(m->GetBonoMoralCartas());
    return 1;
}

int GetMoralSinModDemarcacion(CLuaParams& p, M* m)
{
    p.PushInteger(m->GetMoralSinModDemarcacion());
    return 1;
}

// --- Class functions: objects first, in order, then the numbers.
CQvnJugador* ArgJugador(CLuaParams& p, const char* label)
{
    return LuaCheckObject<CQvnJugador>(p, "Jugador", kSource, label);
}

CQvnEquipo* ArgEquipo(CLuaParams& p, const char* label)
{
    return LuaCheckObject<CQvnEquipo>(p, "Equipo", kSource, label);
}

uint32_t ArgUInt(CLuaParams& p)
{
    const uint32_t v = CLuaParam(p);
    return v;
}

template <QvLuaName Name, auto Body> int ClassCall(lua_State* L)
{
    CLuaParams p(L);
    Body(p, Label<Name>);
    return 0;
}

template <QvLuaName Name, auto Body> constexpr SLuaMethod Fn{Name.text, &ClassCall<Name, Body>};

// The rules that take a footballer and the match kind.
template <void (*Rule)(CQvnJugador*, int32_t)> void PorPartido(CLuaParams& p, const char* label)
{
    CQvnJugador* j = ArgJugador(p, label);
    Rule(j, static_cast<int32_t>(ArgUInt(p)));
}

template <void (*Rule)(CQvnJugador*)> void PorJugador(CLuaParams& p, const char* label) { Rule(ArgJugador(p, label)); }

template <void (*Rule)(CQvnJugador*, uint32_t)> void PorGoles(CLuaParams& p, const char* label)
{
    CQvnJugador* j = ArgJugador(p, label);
    Rule(j, ArgUInt(p));
}

void PosicionEquipo(CLuaParams& p, const char* label)
{
    CQvnJugador* j = ArgJugador(p, label);
    const uint32_t objetivo = ArgUInt(p);
    const uint32_t division = ArgUInt(p);
    const uint32_t posicion = ArgUInt(p);
    M::ModificarPosicionEquipo(j, static_cast<int32_t>(objetivo), static_cast<int32_t>(division), posicion);
}

void ResultadoPartido(CLuaParams& p, const char* label)
{
    CQvnEquipo* local = ArgEquipo(p, label);
    CQvnEquipo* visitante = ArgEquipo(p, label);
    CQvnJugador* j = ArgJugador(p, label);
    const bool esLocal = CLuaParam(p);
    const uint32_t golesLocal = ArgUInt(p);
    const uint32_t golesVisitante = ArgUInt(p);
    // The change goes to the base value, never to the match's own morale.
    M::ModificarResultadoPartido(local, visitante, j, esLocal, static_cast<int32_t>(golesLocal),
                                 static_cast<int32_t>(golesVisitante), false);
}

void NuevoJugadorContratado(CLuaParams& p, const char* label)
{
    CQvnJugador* companero = ArgJugador(p, label);
    CQvnJugador* nuevo = ArgJugador(p, label);
    M::ModificarNuevoJugadorContratado(companero, nuevo);
}

void FaseCompeticion(CLuaParams& p, const char* label)
{
    M::ModificarFaseCompeticion(ArgEquipo(p, label), false, false);
}

// The scripts' rules know one trophy and one final: the European cup's.
void GanadaCompeticion(CLuaParams& p, const char* label)
{
    M::ModificarGanadaCompeticion(ArgEquipo(p, label), "copa_europa");
}

void DescalificacionCompeticion(CLuaParams& p, const char* label)
{
    M::ModificarDescalificacionCompeticion(ArgEquipo(p, label), false);
}

void DescalificacionFinal(CLuaParams& p, const char* label)
{
    M::ModificarDescalificacionFinal(ArgEquipo(p, label), "copa_europa");
}

void AbandonoUsuario(CLuaParams& p, const char* label) { M::ModificarAbandonoUsuario(ArgEquipo(p, label)); }

CLuaClassTables s_tMoral;

struct QvnWrapMoral
{
    static void Register();
};

void QvnWrapMoral::Register() { s_tMoral.RegisterClass(kClass); }

CLuaClassTables& Members()
{
    s_tMoral.Gc(LuaGcDeleteOwned)
        .Property(LuaSourceReadWrite<Self, "QvnWrapMoral", "valor", LuaGetSet<LuaInteger, LuaNumber>, Valor, SetValor>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapMoral", "modifDemarcacion", LuaInteger, &M::modifDemarcacion>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapMoral", "modifGoles", LuaNumber, &M::modifGoles>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapMoral", "modifGolesEncajados", LuaNumber, &M::modifGolesEncajados>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapMoral", "modifPorVenta", LuaInteger, &M::modifPorVenta>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapMoral", "topeMoral", LuaInteger, Tope>)
        .Method(Row<"GetBonoCartas", GetBonoCartas>)
        .Method(Row<"GetMoralSinModDemarcacion", GetMoralSinModDemarcacion>);
    const SLuaMethod rules[] = {
        Fn<"ModificarPosicionEquipo", PosicionEquipo>,
        Fn<"ModificarPartidoSinLesion", PorPartido<M::ModificarPartidoSinLesion>>,
        Fn<"ModificarPartidoCambiado", PorPartido<M::ModificarPartidoCambiado>>,
        Fn<"ModificarPartidoDesdeBanquillo", PorPartido<M::ModificarPartidoDesdeBanquillo>>,
        Fn<"ModificarPartidoConvocadoSinJugar", PorPartido<M::ModificarPartidoConvocadoSinJugar>>,
        Fn<"ModificarPartidoNoConvocado", PorPartido<M::ModificarPartidoNoConvocado>>,
        Fn<"ModificarPartidoNoconvocadoPorLesion", PorPartido<M::ModificarPartidoNoconvocadoPorLesion>>,
        Fn<"ModificarResultadoPartido", ResultadoPartido>,
        Fn<"ModificarCambioEquipo", PorJugador<M::ModificarCambioEquipo>>,
        Fn<"ModificarPuestaVenta", PorJugador<M::ModificarPuestaVenta>>,
        Fn<"ModificarRetiradaVenta", PorJugador<M::ModificarRetiradaVenta>>,
        Fn<"ModificarGolesMetidos", PorGoles<M::ModificarGolesMetidos>>,
        Fn<"ModificarSinGolesRecibidos", PorJugador<M::ModificarSinGolesRecibidos>>,
        Fn<"ModificarGolesRecibidos", PorGoles<M::ModificarGolesRecibidos>>,
        Fn<"ModificarJuvenilConvocado", PorJugador<M::ModificarJuvenilConvocado>>,
        Fn<"ModificarJuvenilEnJuveniles", PorJugador<M::ModificarJuvenilEnJuveniles>>,
        Fn<"ModificarNuevoJugadorContratado", NuevoJugadorContratado>,
        Fn<"ModificarFaseCompeticion", FaseCompeticion>,
        Fn<"ModificarGanadaCompeticion", GanadaCompeticion>,
        Fn<"ModificarDescalificacionCompeticion", DescalificacionCompeticion>,
        Fn<"ModificarDescalificacionFinal", DescalificacionFinal>,
        Fn<"ModificarAbandonoUsuario", AbandonoUsuario>,
    };
    for (const SLuaMethod& row : rules)
        s_tMoral.ClassFunction(row.name, row.function);
    return s_tMoral;
}

[[maybe_unused]] int s_iMoral = Members().End();
} // namespace

// The groups of this file, rows of the binding list (bindings/QvnBindingList.h).
void QvnRegisterMoral() { QvnWrapMoral::Register(); }
