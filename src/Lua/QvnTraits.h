#pragma once
// Program-side proxy of the list of traits that the scripts keep for a
// player or a profile; each call is a method call on the script object.
#include "Lua/QvnLuaSerializableObject.h"
#include "core/QvEDArray.h"
#include "core/QvEString.h"

class CQvnTraits : public CQvnLuaSerializableObject
{
public:
    // Made by the script global "TraitList".
    CQvnTraits();

    // A player's or a profile's traits.
    void Clear(SQvnScriptObject owner);
    // The object the script returns (a wrapped object), or null.
    void* SetOwner(SQvnScriptObject owner);
    void Add(const char* name);
    void Eval(const char* name);
    void ForceAdd(const char* name);
    void Remove(const char* name);
    bool Has(const char* name);
    // A results cursor on the trait's value (its field "data" when the
    // script returns a table); empty when the call failed.
    CLuaParams Get(const char* name);

    // The names of every trait the scripts know (Traits:List()).
    static void List(TQvEDArray<CQvEString>& list);

private:
    void CallWithName(const char* method, const char* name);
    // Has (or with `anadir` Add) without a call where the script's answer of
    // its slots holds: false when the call must be made.
    bool EnTabla(const char* name, bool anadir, bool& value);
};
