// The Lua class Empleado (a user's staff member, CQvnEmpleado) and its four
// kinds, whose class functions let the staff act on a club.
#include "Lua/Lua/LuaParams.h"
#include "Lua/Lua/LuaProperty.h"
#include "Lua/Lua/LuaRegister.h"
#include "club/QvnEquipo.h"
#include "club/ports/QvnManagerPort.h"
#include "club/staff/QvnDirectorDeportivo.h"
#include "club/staff/QvnEmpleado.h"

class CQvnPartido;

namespace {
const char kSource[] = "QvnWrapEmpleados";
const char kClass[] = "Empleado";

using E = CQvnEmpleado;

E* Self(CLuaParams& p, const char* member) { return LuaCheckObject<E>(p, kClass, kSource, member); }

template <QvLuaName Name, auto Body> constexpr SLuaMethod Row = LuaMethod<Self, "QvnWrapEmpleados", Name, Body>;

uint32_t ArgUInt(CLuaParams& p)
{
    const uint32_t v = CLuaParam(p);
    return v;
}

// The current user's staff member of a kind (the board included); nil for
// another kind, or while the game has no current user.
int Get(lua_State* L)
{
    CLuaParams p(L);
    const uint32_t tipo = ArgUInt(p);
    CQvnUser* user = QvnManagerPort().GetUsuarioActual();
    E* empleado =
        (user && tipo <= E_DIRECTIVA) ? QvnManagerPort().GetEmpleadoUsuario(user, static_cast<int32_t>(tipo)) : nullptr;
    if (empleado)
        LuaPushObject(p, empleado, kClass);
    else
        p.PushNil();
    return 1;
}

int SetDefaultEquipoTecnico(lua_State* L)
{
    CLuaParams p(L);
    CQvnEmpleadoEquipoTecnico::SetDefaultEquipoTecnico(static_cast<int32_t>(ArgUInt(p)));
    return 0;
}

CQvEString Nombre(const E& e) { return e.GetDatos().nombre; }
void SetNombre(E& e, const CQvEString& v) { e.Datos().nombre = v; }
double Sueldo(const E& e) { return static_cast<double>(e.GetDatos().sueldo); }
void SetSueldo(E& e, int64_t v) { e.Datos().sueldo = v; }
float Calidad(const E& e) { return e.GetDatos().calidad; }
void SetCalidad(E& e, float v) { e.Datos().calidad = v; }
int32_t Tipo(const E& e) { return e.GetDatos().tipo; }

// Only the four kinds of staff have a style.
int32_t Subtipo(const E& e)
{
    const int32_t tipo = e.GetDatos().tipo;
    return tipo >= E_EQUIPO_TECNICO && tipo <= E_DIRECTOR_DEPORTIVO ? e.GetSubtipo() : 0;
}

int ActualizarSueldo(CLuaParams&, E* e)
{
    e->ActualizarSueldo();
    return 0;
}

// --- The kinds' class functions: the club first.
template <QvLuaName Source, QvLuaName Name> constexpr const char* Label = TLuaMemberLabel<Source, Name>::kText.data();

CQvnEquipo* ArgEquipo(CLuaParams& p, const char* source, const char* label)
{
    return LuaCheckObject<CQvnEquipo>(p, "Equipo", source, label);
}

// The competition key: a string (or a number), else the library's argument error.
const char* ArgClave(CLuaParams& p)
{
    const char* clave = luaL_checkstring(p.m_pL, p.m_iNext);
    ++p.m_iNext;
    return clave;
}

using ET = CQvnEmpleadoEquipoTecnico;
const char kTecnico[] = "QvnWrapEquipoTecnico";

int SustituirAutomaticamente(lua_State* L)
{
    CLuaParams p(L);
    CQvnEquipo* equipo = ArgEquipo(p, kTecnico, Label<"QvnWrapEquipoTecnico", "SustituirAutomaticamente">);
    const char* clave = ArgClave(p);
    const uint32_t indice = ArgUInt(p);
    ET::SustituirAutomaticamente(equipo, clave, static_cast<int32_t>(indice));
    return 0;
}

int SeleccionarAlineacion(lua_State* L)
{
    CLuaParams p(L);
    CQvnEquipo* equipo = ArgEquipo(p, kTecnico, Label<"QvnWrapEquipoTecnico", "SeleccionarAlineacion">);
    ET::SeleccionarAlineacionCorrecta(equipo, ArgClave(p));
    return 0;
}

int SeleccionarTiradores(lua_State* L)
{
    CLuaParams p(L);
    ET::SeleccionarTiradores(ArgEquipo(p, kTecnico, Label<"QvnWrapEquipoTecnico", "SeleccionarTiradores">));
    return 0;
}

int ModificarTacticaAutomatica(lua_State* L)
{
    CLuaParams p(L);
    const char* label = Label<"QvnWrapEquipoTecnico", "ModificarTacticaAutomatica">;
    CQvnEquipo* equipo = ArgEquipo(p, kTecnico, label);
    const auto* partido = LuaCheckObject<CQvnPartido>(p, "Partido", kTecnico, label);
    ET::ModificarTacticaAutomatica(equipo, partido);
    return 0;
}

int CalcularEquilibrioTactica(lua_State* L)
{
    CLuaParams p(L);
    p.PushInteger(ET::CalcularEquilibrioTactica(
        ArgEquipo(p, kTecnico, Label<"QvnWrapEquipoTecnico", "CalcularEquilibrioTactica">)));
    return 1;
}

int CalcularEquilibrio(lua_State* L)
{
    CLuaParams p(L);
    p.PushInteger(CQvnEmpleadoPreparadorFisico::CalcularEquilibrio(
        ArgEquipo(p, "QvnWrapPreparadorFisico", Label<"QvnWrapPreparadorFisico", "CalcularEquilibrio">)));
    return 1;
}

int CalcularCoste(lua_State* L)
{
    CLuaParams p(L);
    const int32_t lesion = CLuaParam(p);
    const int32_t dias = CLuaParam(p);
    p.PushInteger(CQvnEmpleadoEquipoMedico::CalcularCoste(lesion, dias));
    return 1;
}

int RequiresHospital(lua_State* L)
{
    CLuaParams p(L);
    const int32_t lesion = CLuaParam(p);
    p.PushBool(CQvnEmpleadoEquipoMedico::RequiresHospital(lesion));
    return 1;
}

CLuaClassTables s_tEmpleado;
CLuaClassTables s_tTecnico;
CLuaClassTables s_tPreparador;
CLuaClassTables s_tMedico;
CLuaClassTables s_tDirector;

struct QvnWrapEmpleados
{
    static void RegisterEmpleado() { s_tEmpleado.RegisterClass(kClass); }
    // The kinds have objects of their own (a manager's offered staff): each
    // gets the property tables through which they find the base's properties.
    static void RegisterTecnico() { s_tTecnico.RegisterPropertyClass("EquipoTecnico", kClass); }
    static void RegisterPreparador() { s_tPreparador.RegisterPropertyClass("PreparadorFisico", kClass); }
    static void RegisterMedico() { s_tMedico.RegisterPropertyClass("EquipoMedico", kClass); }
    static void RegisterDirector() { s_tDirector.RegisterPropertyClass("DirectorDeportivo", kClass); }
};

[[maybe_unused]] int s_iEmpleado =
    s_tEmpleado.Gc(LuaGcDeleteOwnedVirtual)
        .ClassFunction("Get", Get)
        .ClassFunction("SetDefaultEquipoTecnico", SetDefaultEquipoTecnico)
        .Property(LuaSourceReadWrite<Self, "QvnWrapEmpleados", "nombre", LuaText, Nombre, SetNombre>)
        .Property(LuaSourceReadWrite<Self, "QvnWrapEmpleados", "sueldo", LuaGetSet<LuaNumber, LuaIntegerOf<int64_t>>,
                                     Sueldo, SetSueldo>)
        .Method(Row<"SetSueldo", ActualizarSueldo>)
        .Property(LuaSourceReadWrite<Self, "QvnWrapEmpleados", "calidad", LuaNumber, Calidad, SetCalidad>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapEmpleados", "tipo", LuaInteger, Tipo>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapEmpleados", "subtipo", LuaInteger, Subtipo>)
        .End();

[[maybe_unused]] int s_iTecnico = s_tTecnico.Gc(LuaGcDeleteOwnedVirtual)
                                      .ClassFunction("SustituirAutomaticamente", SustituirAutomaticamente)
                                      .ClassFunction("SeleccionarAlineacion", SeleccionarAlineacion)
                                      .ClassFunction("SeleccionarTiradores", SeleccionarTiradores)
                                      .ClassFunction("ModificarTacticaAutomatica", ModificarTacticaAutomatica)
                                      .ClassFunction("CalcularEquilibrioTactica", CalcularEquilibrioTactica)
                                      .End();

[[maybe_unused]] int s_iPreparador =
    s_tPreparador.Gc(LuaGcDeleteOwnedVirtual).ClassFunction("CalcularEquilibrio", CalcularEquilibrio).End();

[[maybe_unused]] int s_iMedico = s_tMedico.Gc(LuaGcDeleteOwnedVirtual)
                                     .ClassFunction("CalcularCoste", CalcularCoste)
                                     .ClassFunction("RequiresHospital", RequiresHospital)
                                     .End();

[[maybe_unused]] int s_iDirector = s_tDirector.Gc(LuaGcDeleteOwnedVirtual).End();
} // namespace

// The groups of this file, rows of the binding list (bindings/QvnBindingList.h).
void QvnRegisterEmpleado() { QvnWrapEmpleados::RegisterEmpleado(); }
void QvnRegisterTecnico() { QvnWrapEmpleados::RegisterTecnico(); }
void QvnRegisterPreparador() { QvnWrapEmpleados::RegisterPreparador(); }
void QvnRegisterMedico() { QvnWrapEmpleados::RegisterMedico(); }
void QvnRegisterDirector() { QvnWrapEmpleados::RegisterDirector(); }
