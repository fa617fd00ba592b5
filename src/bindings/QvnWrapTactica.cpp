// The Lua classes Tactica (a club's tactic, CQvnTactica) and PlayerPos (one
// cell of the tactics pitch).
#include "Lua/Lua/LuaParams.h"
#include "Lua/Lua/LuaProperty.h"
#include "Lua/Lua/LuaRegister.h"
#include "club/QvnTactica.h"

namespace {
const char kSource[] = "QvnWrapTactica";
const char kClass[] = "Tactica";
const char kPosClass[] = "PlayerPos";

using T = CQvnTactica;

constexpr uint32_t kUltimoIndice = CQvnTactica::kNumIndices - 1;

// A PlayerPos: either its own cell, or a handle on a cell of a tactic's
// custom scheme. The handle keeps indexes, not a pointer, and is checked at
// every use, so a scheme list that grew, shrank or was reloaded never leaves
// it pointing into freed storage.
struct SPlayerPos
{
    TPlayerPos propia;
    CQvnTactica* tactica = nullptr;
    uint32_t esquema = 0;
    uint32_t casilla = 0;

    TPlayerPos* Celda()
    {
        if (!tactica)
            return &propia;
        if (esquema >= tactica->m_arrTacticaPers.count)
            return nullptr;
        TQvEDArray<TPlayerPos>& cells = tactica->m_arrTacticaPers[esquema];
        return casilla < cells.count ? &cells[casilla] : nullptr;
    }
};

T* Self(CLuaParams& p, const char* member) { return LuaCheckObject<T>(p, kClass, kSource, member); }

TPlayerPos* PosSelf(CLuaParams& p, const char* member)
{
    auto* pos = p.GetObject<SPlayerPos>(kPosClass);
    TPlayerPos* cell = pos ? pos->Celda() : nullptr;
    if (!cell)
        LuaNullObjectError(p.m_pL, kSource, member);
    return cell;
}

template <QvLuaName Name, auto Body> constexpr SLuaMethod Row = LuaMethod<Self, "QvnWrapTactica", Name, Body>;

uint32_t ArgUInt(CLuaParams& p)
{
    const uint32_t v = CLuaParam(p);
    return v;
}

// --- Tactica

bool Descompensado(const T& t) { return t.IsEsquemaDescompensado(); }
int32_t NumPersonalizados(const T& t) { return static_cast<int32_t>(t.GetNumEsquemasPersonalizados()); }

// Whether the current scheme has a cell for that line-up place: the custom
// scheme needs a selected custom scheme holding the place.
bool TieneCasilla(const T& t, uint32_t indice)
{
    if (indice > kUltimoIndice)
        return false;
    if (t.m_iNumPredefEsquema != QVN_ESQ_PERSONALIZADO)
        return true;
    const TQvEDArray<TPlayerPos>* esquema = t.GetEsquemaPersonalizado(t.m_uEsquemaPersSel);
    return esquema && indice < esquema->count;
}

// The cells and lines of a place the scheme does not have: nil.
template <int32_t (T::*Get)(int32_t) const> int PorIndice(CLuaParams& p, T* t)
{
    const uint32_t indice = ArgUInt(p);
    if (!TieneCasilla(*t, indice))
        p.PushNil();
    else
        p.PushInteger((t->*Get)(static_cast<int32_t>(indice)));
    return 1;
}

int GetEsquemaPersonalizado(CLuaParams& p, T* t)
{
    const uint32_t indice = ArgUInt(p);
    const TQvEDArray<TPlayerPos>* esquema = t->GetEsquemaPersonalizado(indice);
    if (!esquema)
    {
        p.PushNil();
        return 1;
    }
    lua_State* L = p.m_pL;
    const uint32_t n = esquema->count;
    lua_createtable(L, static_cast<int>(n), 0);
    for (uint32_t i = 0; i < n; ++i)
    {
        const SPlayerPos handle{{}, t, indice, i};
        CLuaParams inner(L, lua_gettop(L), 1, false, 0);
        inner.PushCopy(&handle, kPosClass);
        lua_rawseti(L, -2, static_cast<int>(i) + 1);
    }
    p.m_iPushed = 1;
    return 1;
}

// A cell off the 12 x 11 pitch or a place past the eleven is refused before
// the tactic changes.
int SetPosicion(CLuaParams& p, T* t, const char* label)
{
    const uint32_t x = ArgUInt(p);
    const uint32_t y = ArgUInt(p);
    const uint32_t indice = ArgUInt(p);
    if (x > 11 || y > 10 || indice > kUltimoIndice)
        return luaL_error(p.m_pL, "%s: cell (%u, %u) or place %u is off the pitch", label, x, y, indice);
    t->SetPosicion(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(indice));
    return 0;
}

int IsSimetrica(CLuaParams& p, T* t)
{
    p.PushBool(t->IsSimetrica());
    return 1;
}

// Class functions without an object.
int GetCasillaFromEsquema(lua_State* L)
{
    CLuaParams p(L);
    const uint32_t esquema = ArgUInt(p);
    const uint32_t indice = ArgUInt(p);
    if (esquema > QVN_ESQ_PERSONALIZADO || indice > kUltimoIndice)
    {
        p.PushNil();
        return 1;
    }
    SPlayerPos copia;
    T::GetCasillaFromEsquema(static_cast<int32_t>(esquema), static_cast<int32_t>(indice), copia.propia.x,
                             copia.propia.y);
    p.PushCopy(&copia, kPosClass);
    return 1;
}

// A cell's demarcation or line.
template <int32_t (*Rule)(int32_t, int32_t)> int PorCasilla(lua_State* L)
{
    CLuaParams p(L);
    const uint32_t x = ArgUInt(p);
    const uint32_t y = ArgUInt(p);
    p.PushInteger(Rule(static_cast<int32_t>(x), static_cast<int32_t>(y)));
    return 1;
}

int GetPosicionFromDemarcacion(lua_State* L)
{
    CLuaParams p(L);
    p.PushInteger(T::GetPosicionFromDemarcacion(static_cast<int32_t>(ArgUInt(p))));
    return 1;
}

template <QvLuaName Label, int32_t (T::*Get)(int32_t) const> int Casilla(lua_State* L)
{
    CLuaParams p(L);
    T* t = Self(p, Label.text);
    return PorIndice<Get>(p, t);
}

// --- PlayerPos

int32_t X(const TPlayerPos& c) { return c.x; }
int32_t Y(const TPlayerPos& c) { return c.y; }
void SetX(TPlayerPos& c, int32_t v) { c.x = v; }
void SetY(TPlayerPos& c, int32_t v) { c.y = v; }

CLuaClassTables s_tTactica;
CLuaClassTables s_tPlayerPos;

struct QvnWrapTactica
{
    static void RegisterTactica();
    static void RegisterPlayerPos();
};

void QvnWrapTactica::RegisterTactica() { s_tTactica.RegisterClass(kClass); }
void QvnWrapTactica::RegisterPlayerPos() { s_tPlayerPos.RegisterClass(kPosClass); }

// A read/write number of the tactic, stored as given.
template <QvLuaName Name, auto Member>
constexpr SLuaProperty Campo = LuaReadWrite<Self, Name, LuaUnsigned, Member, Member>;

[[maybe_unused]] int s_iTactica =
    s_tTactica.Gc(LuaGcDeleteOwned)
        .Property(Campo<"esquema", &T::m_iNumPredefEsquema>)
        .Property(Campo<"esquemaBD", &T::m_iEsquemaBD>)
        .Property(Campo<"estilo", &T::m_iEstiloJuego>)
        .Property(Campo<"estiloPers", &T::m_iEstiloJuegoPers>)
        .Property(Campo<"entradas", &T::m_iModEntrada>)
        .Property(Campo<"corneres", &T::m_iModCorneres>)
        .Property(Campo<"marcajes", &T::m_iModMarcajes>)
        .Property(Campo<"presion", &T::m_iModPresion>)
        .Property(Campo<"pases", &T::m_iModPases>)
        .Property(Campo<"tiros", &T::m_iModTiro>)
        .Property(Campo<"conduccion", &T::m_iModConduccion>)
        .Property(Campo<"despejes", &T::m_iModDespejes>)
        .Property(Campo<"finalizacion", &T::m_iModFinalizacion>)
        .Property(Campo<"equilibrioTactica", &T::m_iEquilibrioTactica>)
        .Property(Campo<"esquemaPersonalizado", &T::m_uEsquemaPersSel>)
        .Property(LuaReadOnly<Self, "CQvnTactica", "esquemaDescompensado", LuaBool, Descompensado>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapTactica", "numEsquemasPersonalizados", LuaInteger, NumPersonalizados>)
        .Method(Row<"GetEsquemaPersonalizado", GetEsquemaPersonalizado>)
        .Method(Row<"GetDemarcacionParaIndice", PorIndice<&T::GetDemarcacionParaIndice>>)
        .Method(Row<"GetPosicionParaIndice", PorIndice<&T::GetPosicionParaIndice>>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapTactica", "numDefensas", LuaInteger, &T::GetNumDefensas>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapTactica", "numMedios", LuaInteger, &T::GetNumMedios>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapTactica", "numDelanteros", LuaInteger, &T::GetNumDelanteros>)
        .Method(Row<"SetPosicion", SetPosicion>)
        .ClassFunction("GetCasillaFromEsquema", GetCasillaFromEsquema)
        .ClassFunction("GetDemarcacionFromCasilla", PorCasilla<T::GetDemarcacionFromCasilla>)
        .ClassFunction("GetPosicionFromDemarcacion", GetPosicionFromDemarcacion)
        .ClassFunction("GetPosicionFromCasilla", PorCasilla<T::GetPosicionFromCasilla>)
        .ClassFunction("GetCasillaX", Casilla<"QvnWrapTactica::GetCasillaX", &T::GetCasillaX>)
        .ClassFunction("GetCasillaY", Casilla<"QvnWrapTactica::GetCasillaY", &T::GetCasillaY>)
        .Method(Row<"IsSimetrica", IsSimetrica>)
        .End();

[[maybe_unused]] int s_iPlayerPos =
    s_tPlayerPos.Gc(LuaGcDeleteOwned)
        .Property(LuaSourceReadWrite<PosSelf, "QvnWrapPlayerPos", "x", LuaInteger, X, SetX>)
        .Property(LuaSourceReadWrite<PosSelf, "QvnWrapPlayerPos", "y", LuaInteger, Y, SetY>)
        .End();
} // namespace

// The groups of this file, rows of the binding list (bindings/QvnBindingList.h).
void QvnRegisterTactica() { QvnWrapTactica::RegisterTactica(); }
void QvnRegisterPlayerPos() { QvnWrapTactica::RegisterPlayerPos(); }
