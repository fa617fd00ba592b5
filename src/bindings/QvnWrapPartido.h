#pragma once
// What the match's Lua classes share (QvnWrapPartido.cpp and
// QvnWrapPartidoParte.cpp): the lists pushed as the script's own copies and
// the read-only stubs a match and its periods have in common.
#include "Lua/Lua/LuaParams.h"
#include "matchsim/QvnPartePartido.h"

// A new table of the events (class "EventoPartido") or substitutions (class
// "CambioPartido") at 1..n, each an owned copy; counts one pushed value.
void QvnPushEventCopies(CLuaParams& params, const TEventos& events);
void QvnPushCambioCopies(CLuaParams& params, const TCambios& cambios);

inline constexpr lua_CFunction kQvnPartidoMinutoReadOnly = LuaReadOnlySetter<"QvnWrapPartido", "minutoActual">;
inline constexpr lua_CFunction kQvnPartidoPosesionLocalReadOnly = LuaReadOnlySetter<"QvnWrapPartido", "posesionLocal">;
inline constexpr lua_CFunction kQvnPartidoPosesionVisitanteReadOnly =
    LuaReadOnlySetter<"QvnWrapPartido", "posesionVistante">;
