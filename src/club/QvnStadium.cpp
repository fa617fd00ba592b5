#include "club/QvnStadium.h"

#include <cmath>
#include <string_view>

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

// The sample world's Stadium:GetFacility answers `self.facilities[name] or 0`
// and touches nothing: that function, known by its chunk and lines, is kept
// in the registry under this key once checked.
const char s_cGetFacilityMuestra = 0;
constexpr const char* kChunkMuestra = "QvnStadium";
constexpr int kLineasMuestra[2] = {131, 143};
// The class whose GetFacility was found to be the sample's, while neither it
// nor its metatable has been written since.
SLuaKeptClass s_tClaseMuestra;

// Whether the function at index is the sample's GetFacility.
bool EsGetFacilityMuestra(lua_State* L, int index)
{
    if (lua_type(L, index) != LUA_TFUNCTION || lua_iscfunction(L, index))
        return false;
    lua_pushlightuserdata(L, const_cast<char*>(&s_cGetFacilityMuestra));
    lua_rawget(L, LUA_REGISTRYINDEX);
    const bool kept = lua_rawequal(L, -1, index) != 0;
    lua_pop(L, 1);
    if (kept)
        return true;
    lua_Debug ar{};
    lua_pushvalue(L, index);
    if (!lua_getinfo(L, ">Su", &ar) || !ar.source || std::string_view(ar.source) != kChunkMuestra ||
        ar.linedefined != kLineasMuestra[0] || ar.lastlinedefined != kLineasMuestra[1] || ar.nups != 0)
        return false;
    lua_pushlightuserdata(L, const_cast<char*>(&s_cGetFacilityMuestra));
    lua_pushvalue(L, index);
    lua_rawset(L, LUA_REGISTRYINDEX);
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
    if (!L || !ref || !LuaRoom(L, 7))
        return false;
    // Raw reads only, as the call would find them: the object's own
    // GetFacility none, its metatable's __index a class whose GetFacility is
    // the sample's (kept while neither table is written), its own facilities
    // a plain table.
    const int top = lua_gettop(L);
    const int objeto = top + 1, metatabla = top + 2, clase = top + 3, metodo = top + 4, tabla = top + 5;
    ref->Push(L);
    bool hecho = false;
    if (lua_istable(L, objeto) && lua_getmetatable(L, objeto))
    {
        LuaPushName(L, "GetFacility");
        lua_rawget(L, objeto);
        const bool propio = !lua_isnil(L, clase);
        lua_pop(L, 1);
        bool muestra = !propio && LuaKeptClassHolds(L, metatabla, s_tClaseMuestra);
        if (!propio && !muestra)
        {
            LuaPushName(L, "__index");
            lua_rawget(L, metatabla);
            LuaPushName(L, "GetFacility");
            lua_rawget(L, clase);
            muestra = lua_istable(L, clase) && EsGetFacilityMuestra(L, metodo);
            if (muestra)
                LuaKeepClass(L, metatabla, clase, s_tClaseMuestra);
        }
        lua_settop(L, metodo);
        if (muestra)
        {
            LuaPushName(L, "facilities");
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
