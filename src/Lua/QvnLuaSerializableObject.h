#pragma once
// The program's handle on one script object: a registry reference and the
// name of the script factory that made it.
#include "Lua/Lua/LuaParams.h"
#include "core/QvEString.h"

class CQvnJObject;

class CQvnLuaSerializableObject
{
public:
    CQvnLuaSerializableObject();
    // Calls the script global of that name without arguments and keeps what
    // it returns.
    explicit CQvnLuaSerializableObject(const char* factory);
    ~CQvnLuaSerializableObject();
    CQvnLuaSerializableObject(const CQvnLuaSerializableObject&) = delete;
    CQvnLuaSerializableObject& operator=(const CQvnLuaSerializableObject&) = delete;

    // Runs a prepared call (the factory and its arguments) and keeps its
    // result; on failure the handle holds nothing.
    void Create(CLuaParams& call);
    // Opens a call of a method: the object's field and the object as self.
    CLuaParams GetMethod(const char* name);
    // obj:__call(), results dropped.
    void Call();
    // obj:Clear(), results dropped.
    void Clear();

    // The saved-data conversion writes and reads the held object.
    bool Serialize(CQvnJObject* node) const;
    bool Deserialize(CQvnJObject* node);

    bool HasObject() const { return m_pRef && m_pRef->IsValid(); }
    CLuaRef* GetRef() const { return m_pRef; }
    const CQvEString& GetFactory() const { return m_sFactory; }
    void SetFactory(const char* factory) { m_sFactory = CQvEString(factory); }
    // Replaces the held object by a new reference (owned from then on).
    void SetRef(CLuaRef* ref);

private:
    void ReleaseRef();
    void CallNoArgs(const char* method);

    CLuaRef* m_pRef;
    CQvEString m_sFactory;
};

// The name other parts of the program give this handle.
using CQvnLuaObject = CQvnLuaSerializableObject;
