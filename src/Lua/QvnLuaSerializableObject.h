#pragma once
// The program's handle on one script object: a registry reference and the
// name of the script factory that made it.
#include <cstdint>

#include "Lua/Lua/LuaParams.h"
#include "Lua/QvnScriptObject.h"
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

    // Rule objects (defined with the event functions): a value, and maybe an
    // argument, passed through obj:__call; one result read in the value's
    // type. *pOk tells whether the call succeeded.
    int32_t Call(int32_t value, bool* pOk = nullptr);
    uint32_t Call(uint32_t value, bool* pOk = nullptr);
    float Call(float value, bool* pOk = nullptr);
    int64_t Call(int64_t value, bool* pOk = nullptr);
    double Call(double value, bool* pOk = nullptr);
    double Call(double value, double argument, bool* pOk = nullptr);
    double Call(double value, const CQvEString& argument, bool* pOk = nullptr);
    CQvEString Call(const CQvEString& value, bool* pOk = nullptr);
    CQvEString Call(const CQvEString& value, double argument, bool* pOk = nullptr);
    CQvEString Call(const CQvEString& value, const CQvEString& argument, bool* pOk = nullptr);

    // Event logs (defined with the event functions): obj:AddTeamEvent(name,
    // team [, {origin, payment} | {the season record}]).
    void AddTeamEvent(const char* name, SQvnScriptObject team);
    void AddTeamEvent(const char* name, SQvnScriptObject team, SQvnScriptObject origin, int64_t payment);
    void AddTeamEvent(const char* name, SQvnScriptObject team, int32_t partidosJugados, int32_t goles,
                      int32_t golesEncajados, int32_t asistenciasGol, int32_t amarillas, int32_t rojas, int32_t score);

    bool HasObject() const { return m_bRef && m_tRef.IsValid(); }
    CLuaRef* GetRef() { return m_bRef ? &m_tRef : nullptr; }
    const CQvEString& GetFactory() const { return m_sFactory; }
    void SetFactory(const char* factory) { m_sFactory = CQvEString(factory); }
    // Replaces the held object by a new reference (owned from then on).
    void SetRef(CLuaRef* ref);

    // Asks for the held object's memory ahead of calls on it, the lines
    // [desde, hasta) of the table counted as if its array part followed its
    // header: line 0 the header, line n >= 1 the array's slots 4n - 3 to 4n.
    // Only a hint for the table's contents; a batch of objects asked for
    // together arrives in about the time of one. The array lies apart from
    // the header, so its lines are found through the header (read where the
    // registry holds the table now).
    void AnticiparLineas(int desde, int hasta) const
    {
        if (desde == 0 && hasta > 0)
            if (const void* p = m_pObjeto)
                __builtin_prefetch(p);
        if (hasta > 1 && m_pObjeto)
            AnticiparArray(desde < 1 ? 1 : desde, hasta);
    }
    // The lines a batch asks for ahead of the calls.
    static constexpr int kLineasAnticipadas = 3;
    // The handle itself, for a caller that asks for a batch of objects.
    void AnticiparHandle() const { __builtin_prefetch(&m_pObjeto); }

private:
    friend class CQvnAnticipoLote;

    void ReleaseRef();
    void CallNoArgs(const char* method);
    void AnticiparArray(int desde, int hasta) const;

    // The reference is kept inside the handle: every script call starts
    // here, and one pointer less to follow is one cache miss less.
    CLuaRef m_tRef;
    bool m_bRef = false;
    // The held table's address, kept for the hint on its header alone (never
    // read through): the reference keeps the table alive and Lua never
    // moves it.
    const void* m_pObjeto = nullptr;
    CQvEString m_sFactory;
};

// The name other parts of the program give this handle.
using CQvnLuaObject = CQvnLuaSerializableObject;
