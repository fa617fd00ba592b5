// The Lua class PuntuacionFutbolista over a footballer's rating points
// (CQvnPuntuacionJugador); it reaches the scripts only through his property
// puntuacion.
#include "Lua/Lua/LuaParams.h"
#include "Lua/Lua/LuaProperty.h"
#include "Lua/Lua/LuaRegister.h"
#include "club/QvnPuntuacionJugador.h"
#include "club/ports/QvnCompetitionPort.h"
#include "club/ports/QvnMatchPort.h"
#include "competitions/base/QvnCompeticion.h"

namespace {
const char kSource[] = "QvnWrapPuntuacionFutbolista";
const char kClass[] = "PuntuacionFutbolista";

using P = CQvnPuntuacionJugador;

P* Self(CLuaParams& p, const char* member) { return LuaCheckObject<P>(p, kClass, kSource, member); }

// The kind of the current match's competition; -1 without a current match
// (or with a key the list does not know), which has no season total: reads
// give 0 and writes change nothing.
int32_t TipoActual()
{
    const char* clave = QvnMatchPort().GetCompeticionPartidoActual();
    return clave ? QvnCompetitionPort().GetTipoCompeticion(clave) : -1;
}

int32_t GetPartido(const P& r) { return r.GetPuntuacion(false, 0); }
void SetPartido(P& r, int32_t v) { r.SetPuntuacion(v, false, 0); }
int32_t GetTemporada(const P& r) { return r.GetPuntuacion(true, TipoActual()); }

int SetTemporada(CLuaParams& p, P* r)
{
    const int32_t tipo = TipoActual();
    const int32_t valor = CLuaParam(p);
    r->SetPuntuacion(valor, true, tipo);
    return 0;
}

float GetMediaLiga(const P& r) { return r.GetPuntuacionMediaLiga(QVN_TIPO_COMPETICION_LIGA); }

CLuaClassTables s_tPuntuacion;

struct QvnWrapPuntuacionFutbolista
{
    static void Register();
};

void QvnWrapPuntuacionFutbolista::Register() { s_tPuntuacion.RegisterClass(kClass); }

[[maybe_unused]] int s_iPuntuacion =
    s_tPuntuacion.Gc(LuaGcDeleteOwned)
        .Property(LuaReadWrite<Self, "calificacion", LuaBool, &P::GetCalificacion, &P::SetCalificacion>)
        .Property(LuaSourceReadWrite<Self, "QvnWrapPuntuacionFutbolista", "puntuacionPartido", LuaInteger, GetPartido,
                                     SetPartido>)
        .Property(LuaSourceReadWrite<Self, "QvnWrapPuntuacionFutbolista", "puntuacionTemporada",
                                     LuaGetSet<LuaInteger, LuaBody<"integer">>, GetTemporada, SetTemporada>)
        .Property(LuaReadOnly<Self, "CQvnPuntuacionJugador", "puntuacionMedia", LuaInteger, &P::GetPuntuacionMedia>)
        .GetterOnly(
            LuaSourceGetterOnly<Self, "QvnWrapPuntuacionFutbolista", "puntuacionMediaLiga", LuaNumber, GetMediaLiga>)
        .Property(LuaReadOnly<Self, "CQvnPuntuacionJugador", "calificacionMedia", LuaBool, &P::GetCalificacionMedia>)
        .End();
} // namespace

// The groups of this file, rows of the binding list (bindings/QvnBindingList.h).
void QvnRegisterPuntuacionFutbolista() { QvnWrapPuntuacionFutbolista::Register(); }
