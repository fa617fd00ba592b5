#include "club/QvnStadium.h"

#include <cmath>
#include <string_view>

#include <lua.hpp>

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaInternal.h"
#include "Lua/Lua/LuaKeptMethods.h"
#include "Lua/QvnLua2JObject.h"
#include "club/QvnEquipo.h"
#include "core/QvELog.h"

namespace {

// Bounds of what the scripts may report: beyond them a value is a script
// fault, not a stadium.
constexpr double kMaxAmountStadium = 1.0e12;
constexpr int32_t kMaxSeats = 1000000;

// A number the script gave, or 0 when it is not one within the bounds.
double Sane(double value, double lowest, double highest, const char* what)
{
    if (std::isfinite(value) && value >= lowest && value <= highest)
        return value;
    LogPrintf("#?[CQvnStadium] Valor fuera de rango en %s: se toma 0\n", what);
    return 0.0;
}

void PushFixture(CQvnScriptCall& call, CQvnPartido* fixture) { LuaPushObject(call.Args(), fixture, "Partido"); }

// A stadium class's word on where its GetFacility reads (its answer of
// TablaInstalaciones: the field whose table `GetFacility(name)` reads as
// `self[field][name] or 0`), kept with the class the object found its
// methods in while neither it nor its metatable is written; a class with no
// such word is kept too, so that it is not asked again.
SLuaKeptClass s_tClaseConTabla;
SLuaKeptClass s_tClaseSinTabla;
// The field's name, held in the registry for the generation it was given in.
int s_iCampoRef = LUA_NOREF;
uint64_t s_uGeneracionCampo = 0;
// Classes that could not be kept, per generation of the kept tables: past a
// few, no more questions until the tables change.
int s_iSinClase = 0;
uint64_t s_uGeneracionSinClase = 0;
constexpr int kSinClase = 8;

// Pushes the object of `ref`, its metatable and that one's raw __index;
// false, with nothing pushed, when the object is no table with a metatable.
bool PushClaseDe(lua_State* L, const CLuaRef* ref)
{
    const int top = lua_gettop(L);
    ref->Push(L);
    if (!lua_istable(L, top + 1) || !lua_getmetatable(L, top + 1))
    {
        lua_settop(L, top);
        return false;
    }
    LuaPushName(L, "__index");
    lua_rawget(L, top + 2);
    return true;
}

} // namespace

CQvnStadium::CQvnStadium(CQvnEquipo* club) : m_pEquipo(club) { SetFactory("Stadium"); }

CQvnStadium::CQvnStadium(CQvnEquipo* club, const CQvEString& name, int32_t level) : m_pEquipo(club)
{
    SetFactory("Stadium");
    CLuaParams call = LuaGetGlobal("Stadium");
    if (!call.m_pL)
        return;
    LuaPushObject(call, club, "Equipo");
    call.PushString(name);
    call.PushInteger(level);
    Create(call);
}

CQvnStadium* QvnNewStadium(CQvnEquipo* club, const CQvEString& name, int32_t capacity)
{
    lua_State* L = g_pLuaVM ? g_pLuaVM->GetState() : nullptr;
    if (!L)
        return nullptr;
    lua_getglobal(L, "Stadium");
    const bool defined = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (!defined)
    {
        static bool s_bTraced = false;
        if (!s_bTraced)
            LogPrintf("#?[CQvnStadium] Los scripts no tienen la clase Stadium: los clubes quedan sin estadio\n");
        s_bTraced = true;
        return nullptr;
    }
    auto* stadium = new CQvnStadium(club, name, capacity);
    if (stadium->HasObject())
        return stadium;
    delete stadium;
    return nullptr;
}

CQvnStadium* CQvnStadium::ChooseStadium(const std::vector<CQvnEquipo*>& clubs, int32_t count)
{
    CLuaParams prepared = LuaGetGlobal("Stadium");
    lua_State* L = prepared.m_pL;
    if (!L)
        return nullptr;
    // Stadium.ChooseStadium(clubs, count): the field replaces the table.
    prepared.GetField("ChooseStadium", false);
    CQvnScriptCall call(prepared);
    lua_createtable(L, int(clubs.size()), 0);
    for (size_t i = 0; i < clubs.size(); ++i)
    {
        CLuaParams element(L, lua_gettop(L), 1, false, 0);
        LuaPushObject(element, clubs[i], "Equipo");
        lua_rawseti(L, -2, int(i + 1));
    }
    ++call.Args().m_iPushed;
    call.Args().PushInteger(count);
    if (!call.Run() || !call.HasResult())
        return nullptr;
    CLuaParams results = call.KeepResults();
    auto* chosen = static_cast<CQvnEquipo*>(results.GetObject(nullptr));
    lua_settop(L, prepared.m_iTop > 0 ? prepared.m_iTop - 1 : 0);
    if (!chosen)
        return nullptr;
    for (CQvnEquipo* club : clubs)
        if (club == chosen)
            return club->m_pStadium;
    LogPrintf("#?[CQvnStadium] ChooseStadium devolvio un equipo que no era candidato: sin estadio\n");
    return nullptr;
}

void CQvnStadium::SetName(const CQvEString& name)
{
    CQvnScriptCall call(Object(), "SetName");
    call.Args().PushString(name);
    call.Run();
}

CQvEString CQvnStadium::GetName() const
{
    CQvnScriptCall call(Object(), "GetName");
    return call.Run() ? call.ReadString() : CQvEString();
}

CQvnEquipo* CQvnStadium::GetEquipo() const
{
    CQvnScriptCall call(Object(), "GetEquipo");
    if (!call.Run() || !call.HasResult())
        return m_pEquipo;
    CLuaParams results(call.State(), lua_gettop(call.State()), 1, true, 0);
    // Only the club that holds this stadium can be its owner; a loaded
    // stadium object does not know it.
    void* club = results.GetObject(nullptr);
    if (club && club != m_pEquipo)
        LogPrintf("#?[CQvnStadium] GetEquipo no devolvio el club del estadio\n");
    return m_pEquipo;
}

int32_t CQvnStadium::GetLevel() const
{
    CQvnScriptCall call(Object(), "GetLevel");
    return call.Run() ? call.ReadInt() : 0;
}

int32_t CQvnStadium::GetFacility(CQvENombreFijo nombre) const
{
    const char* name = nombre.c_str();
    const char* fijo = nombre.Fijo() ? name : nullptr;
    if (m_iLecturaUnica > 0)
    {
        // A club's week asks the same few constants for each footballer:
        // their addresses first, then each name once by its text.
        if (fijo)
            for (const SLeida& l : m_vLeidas)
                if (l.fijo == fijo)
                    return l.nivel;
        const std::string_view buscado(name);
        for (SLeida& l : m_vLeidas)
            if (l.name == buscado)
            {
                if (fijo)
                    l.fijo = fijo;
                return l.nivel;
            }
    }
    int32_t nivel = 0;
    if (m_iLecturaUnica > 0 && LeerDeTabla(name, nivel))
    {
        m_vLeidas.push_back(SLeida{name, fijo, nivel});
        return nivel;
    }
    CQvnScriptCall call(Object(), "GetFacility");
    call.PushName(name);
    nivel = call.Run() ? call.ReadInt() : 0;
    if (m_iLecturaUnica > 0)
        m_vLeidas.push_back(SLeida{name, fijo, nivel});
    return nivel;
}

bool CQvnStadium::LeerDeTabla(const char* name, int32_t& nivel) const
{
    lua_State* L = g_pLuaVM ? g_pLuaVM->GetState() : nullptr;
    const CLuaRef* ref = Object().GetRef();
    if (!L || !ref || !LuaRoom(L, 8))
        return false;
    // Raw reads only, as the call would find them: the object's own
    // GetFacility none, its metatable the kept one of a class that named its
    // table, that table of the object a plain one.
    const int top = lua_gettop(L);
    const int objeto = top + 1, metatabla = top + 2, tabla = top + 4;
    bool hecho = false;
    if (PushClaseDe(L, ref))
    {
        LuaPushName(L, "GetFacility");
        lua_rawget(L, objeto);
        const bool propio = !lua_isnil(L, -1);
        lua_pop(L, 1);
        bool conTabla = !propio && LuaKeptClassHolds(L, metatabla, s_tClaseConTabla);
        if (!propio && !conTabla && !LuaKeptClassHolds(L, metatabla, s_tClaseSinTabla))
        {
            lua_settop(L, top);
            conTabla = PreguntarTabla(L);
            // The question ran a script: the object's handle is read again.
            ref = Object().GetRef();
            if (!conTabla || !ref || !PushClaseDe(L, ref))
            {
                lua_settop(L, top);
                return false;
            }
        }
        if (conTabla)
        {
            lua_rawgeti(L, LUA_REGISTRYINDEX, s_iCampoRef);
            lua_rawget(L, objeto);
            if (lua_istable(L, tabla) && !lua_getmetatable(L, tabla))
            {
                LuaPushName(L, name);
                lua_rawget(L, tabla);
                const int tipo = lua_type(L, -1);
                // `or 0`: nil and false answer 0.
                if (tipo == LUA_TNIL || (tipo == LUA_TBOOLEAN && !lua_toboolean(L, -1)))
                    hecho = true;
                else if (tipo == LUA_TNUMBER)
                {
                    nivel = LuaNumberToInt(lua_tonumber(L, -1));
                    hecho = true;
                }
            }
        }
    }
    lua_settop(L, top);
    return hecho;
}

bool CQvnStadium::PreguntarTabla(lua_State* L) const
{
    if (s_uGeneracionSinClase != LuaKeptGeneration())
    {
        s_uGeneracionSinClase = LuaKeptGeneration();
        s_iSinClase = 0;
    }
    const CLuaRef* ref = Object().GetRef();
    if (s_iSinClase >= kSinClase || !ref || !LuaRoom(L, 6))
        return false;
    s_tClaseConTabla = SLuaKeptClass();
    s_tClaseSinTabla = SLuaKeptClass();
    // The class as the question finds it, kept before it runs: its answer
    // holds only while the class is as it was then.
    SLuaKeptClass clase;
    int top = lua_gettop(L);
    const bool guardada =
        PushClaseDe(L, ref) && LuaKeepClass(L, top + 2, lua_istable(L, top + 3) ? top + 3 : top + 2, clase);
    lua_settop(L, top);
    if (!guardada)
    {
        ++s_iSinClase;
        return false;
    }
    bool dada = false;
    {
        CQvnScriptCall call(Object(), "TablaInstalaciones");
        L = call.State();
        const int metodo = lua_gettop(L) - 1;
        if (lua_type(L, metodo) == LUA_TFUNCTION && !lua_iscfunction(L, metodo) && call.Run() &&
            call.ResultCount() == 1 && lua_type(L, -1) == LUA_TSTRING)
        {
            if (s_iCampoRef != LUA_NOREF && s_uGeneracionCampo == LuaKeptGeneration())
                luaL_unref(L, LUA_REGISTRYINDEX, s_iCampoRef);
            lua_pushvalue(L, -1);
            s_iCampoRef = luaL_ref(L, LUA_REGISTRYINDEX);
            s_uGeneracionCampo = LuaKeptGeneration();
            dada = s_iCampoRef != LUA_NOREF && s_iCampoRef != LUA_REFNIL;
        }
    }
    // Read raw after it: the class unwritten, its own GetFacility the one the
    // object finds (none of the object's own).
    ref = Object().GetRef();
    if (!L || !ref || !LuaRoom(L, 6))
        return false;
    top = lua_gettop(L);
    const int objeto = top + 1, metatabla = top + 2, indice = top + 3;
    bool sigue = false, conTabla = false;
    if (PushClaseDe(L, ref) && LuaKeptClassHolds(L, metatabla, clase))
    {
        sigue = true;
        if (dada && lua_istable(L, indice))
        {
            LuaPushName(L, "GetFacility");
            lua_rawget(L, indice);
            const bool deClase = lua_isfunction(L, -1);
            LuaPushName(L, "GetFacility");
            lua_rawget(L, objeto);
            conTabla = deClase && lua_isnil(L, -1);
        }
    }
    lua_settop(L, top);
    if (sigue)
        (conTabla ? s_tClaseConTabla : s_tClaseSinTabla) = clase;
    return conTabla;
}

CQvnStadium::CLecturaUnica::CLecturaUnica(const CQvnStadium* stadium) : m_pStadium(stadium)
{
    if (m_pStadium)
        ++m_pStadium->m_iLecturaUnica;
}

CQvnStadium::CLecturaUnica::~CLecturaUnica()
{
    if (m_pStadium && --m_pStadium->m_iLecturaUnica == 0)
        m_pStadium->OlvidarLeidas();
}

uint32_t CQvnStadium::GetNumSlots(int32_t group) const
{
    CQvnScriptCall call(Object(), "GetNumSlots");
    call.PushInteger(group);
    return call.Run() ? call.ReadUInt() : 0u;
}

CQvEString CQvnStadium::GetFacilityAtSlot(int32_t group, int32_t slot, int32_t* works) const
{
    CQvnScriptCall call(Object(), "GetFacilityAtSlot");
    call.PushInteger(group);
    call.PushInteger(slot);
    if (works)
        *works = 0;
    if (!call.Run())
        return CQvEString();
    // (name, weeks): the weeks lie on top.
    const int32_t weeks = call.ReadInt();
    if (works)
        *works = weeks;
    return call.ReadString();
}

int64_t CQvnStadium::GetPrecioEntrada() const
{
    // -1 while the price cannot be read: callers leave it alone then.
    CQvnScriptCall call(Object(), "GetPrecioEntrada");
    if (!call.Run() || !call.HasResult())
        return -1;
    const double price = call.ReadDouble();
    if (std::isfinite(price) && price >= 0.0 && price <= kMaxAmountStadium)
        return int64_t(price);
    LogPrintf("#?[CQvnStadium] Precio de entrada fuera de rango\n");
    return -1;
}

void CQvnStadium::SetPrecioEntrada(int64_t price)
{
    OlvidarLeidas();
    CQvnScriptCall call(Object(), "SetPrecioEntrada");
    call.Args().PushNumber(double(price));
    call.Run();
}

void CQvnStadium::SetUltimaAsistencia(int32_t attendance, float share)
{
    OlvidarLeidas();
    CQvnScriptCall call(Object(), "SetUltimaAsistencia");
    call.PushInteger(attendance);
    call.Args().PushNumber(share);
    call.Run();
}

void CQvnStadium::AplicarIngresosPartido(int32_t attendance, CQvnPartido* fixture)
{
    OlvidarLeidas();
    CQvnScriptCall call(Object(), "AplicarIngresosPartido");
    call.PushInteger(attendance);
    PushFixture(call, fixture);
    call.Run();
}

void CQvnStadium::AplicarIngresosPartidoAjeno(int32_t attendance, CQvnPartido* fixture)
{
    OlvidarLeidas();
    CQvnScriptCall call(Object(), "AplicarIngresosPartidoAjeno");
    call.PushInteger(attendance);
    PushFixture(call, fixture);
    call.Run();
}

bool CQvnStadium::GetModelInfo(ModelInfo& info) const
{
    info = ModelInfo();
    CQvnScriptCall call(Object(), "GetModelInfo");
    if (!call.Run())
        return false;
    if (call.ResultCount() != ModelInfo::kScriptValues)
    {
        LogPrintf("#?[CQvnStadium] GetModelInfo dio %d valores de %d: la descripcion queda por defecto\n",
                  call.ResultCount(), ModelInfo::kScriptValues);
        return false;
    }
    // The script returns the description last entry first: entry 1 is on top.
    info.m_sModel = call.ReadString();
    info.m_sModel2 = call.ReadString();
    info.m_sSurroundings = call.ReadString();
    info.m_sSurroundings2 = call.ReadString();
    for (CQvEString& grass : info.m_asGrass)
        grass = call.ReadString();
    info.m_fGrassBlend = call.ReadFloat();
    for (int i = 0; i < 4; ++i)
    {
        info.m_asStands[i] = call.ReadString();
        info.m_asStandsExtra[i] = call.ReadString();
    }
    info.m_sExtra = call.ReadString();
    for (CQvEString& kept : info.m_asKept)
        kept = call.ReadString();
    for (int i = 0; i < 4; ++i)
    {
        info.m_asUpgrades[i] = call.ReadString();
        info.m_abCanUpgrade[i] = call.ReadBool();
    }
    return true;
}

CQvnStadium::ModelInfo CQvnStadium::GetModelInfo() const
{
    ModelInfo info;
    GetModelInfo(info);
    return info;
}

int32_t CQvnStadium::GetCapacity() const
{
    CQvnScriptCall call(Object(), "GetCapacity");
    if (!call.Run() || !call.HasResult())
        return 0;
    return int32_t(Sane(call.ReadDouble(), 0.0, kMaxSeats, "GetCapacity"));
}

float CQvnStadium::GetUltimoPorcAsistencia() const
{
    if (m_iLecturaUnica > 0 && m_bPorcLeido)
        return m_fPorcLeido;
    CQvnScriptCall call(Object(), "GetUltimoPorcAsistencia");
    const float porc =
        call.Run() && call.HasResult() ? float(Sane(call.ReadDouble(), 0.0, 1.0, "GetUltimoPorcAsistencia")) : 0.0f;
    if (m_iLecturaUnica > 0)
    {
        m_fPorcLeido = porc;
        m_bPorcLeido = true;
    }
    return porc;
}

int32_t CQvnStadium::GetCompetitionLevel() const
{
    CQvnScriptCall call(Object(), "GetCompetitionLevel");
    if (!call.Run() || !call.HasResult())
        return 3;
    const int32_t level = call.ReadInt();
    return level < 0 ? 0 : (level > 5 ? 5 : level);
}

int32_t CQvnStadium::GetUltimaAsistencia() const
{
    CQvnScriptCall call(Object(), "GetUltimaAsistencia");
    if (!call.Run() || !call.HasResult())
        return 0;
    return int32_t(Sane(call.ReadDouble(), 0.0, kMaxSeats, "GetUltimaAsistencia"));
}
