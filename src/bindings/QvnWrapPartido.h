#pragma once
// What the match's Lua classes share (QvnWrapPartido.cpp and
// QvnWrapPartidoParte.cpp): the lists pushed as the script's own copies and
// the read-only stub a match and its periods have in common.
#include "Lua/Lua/LuaParams.h"
#include "Lua/Lua/LuaProperty.h"
#include "matchsim/QvnPartePartido.h"

// A new table of the events (class "EventoPartido") or substitutions (class
// "CambioPartido") at 1..n, each an owned copy; counts one pushed value.
void QvnPushEventCopies(CLuaParams& params, const TEventos& events);
void QvnPushCambioCopies(CLuaParams& params, const TCambios& cambios);

// The visitors' possession is written under a misspelt name of its own.
inline constexpr SLuaProperty kQvnPosesionVistanteStub = LuaReadOnlyStub<"QvnWrapPartido", "posesionVistante">;
