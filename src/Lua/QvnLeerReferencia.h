#pragma once
// Reads a held script object's slot in the registry, where every call on it
// finds it, and drops the value at once (Lua gives no address to hint at).
// Done for a batch of objects ahead of calls on them, the batch's reads
// arrive in about the time of one, where the calls would wait for each.
class CQvnLuaSerializableObject;

void QvnLeerReferencia(CQvnLuaSerializableObject* objeto);
