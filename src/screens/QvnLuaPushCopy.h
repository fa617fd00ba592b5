#pragma once
// A copy of a game record handed to the scripts: a new Lua object of the
// record's class that owns a copy of it on the heap (deleted with the Lua
// object); nil for no record. One push more in the call.
struct CLuaParams;
class CQvnDrawDescriptor;
class CQvnEquipoLiga;

void LuaPushCopy(CLuaParams& params, const CQvnEquipoLiga* row, const char* typeName = "EquipoLiga");
void LuaPushCopy(CLuaParams& params, const CQvnDrawDescriptor* draw, const char* typeName = "DrawDescriptor");
