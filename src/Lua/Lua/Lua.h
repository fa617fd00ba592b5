#pragma once
// The Lua host: the program's one Lua 5.1 state, script loading through the
// file layer, the host functions of the scripts and the one place where every
// Lua error is reported.
#include "core/QvEDArray.h"
#include "core/QvEString.h"

struct lua_State;

class CLuaVM
{
public:
    CLuaVM();
    virtual ~CLuaVM();
    CLuaVM(const CLuaVM&) = delete;
    CLuaVM& operator=(const CLuaVM&) = delete;

    virtual void Init(const char* folder);
    virtual void Print(const char* text);
    virtual void PrintError(const char* text);
    // Reports the error message on top of the stack of L (the host's state
    // when none is given) and removes it.
    virtual void OnError(lua_State* L = nullptr);
    virtual int l_panic_impl(lua_State* L);
    virtual int print(lua_State* L);
    virtual int load_scripts(lua_State* L);
    virtual int start_debug(lua_State* L);
    virtual int debug_getinfo(lua_State* L);
    virtual void DumpStack(lua_State* L);

    static void RegisterExposedFunctions();
    void LoadScripts(const char* folder, bool nested);
    void UnloadScripts();
    bool RunFile(const char* path);
    void StartRemoteDebugger();

    // The remote debugger runs foreign code in the game; it starts only when
    // a developer option has switched it on.
    static void SetRemoteDebuggerEnabled(bool enabled);
    static bool IsRemoteDebuggerEnabled();

    lua_State* GetState() const { return m_pLuaState; }
    const CQvEString& GetScriptFolder() const { return m_sScriptFolder; }
    const char* GetWorkingFolder() const { return m_sWorkingFolder.c_str(); }
    const TQvEDArray<CQvEString>& GetLoadedModules() const { return m_arrLoadedModules; }

protected:
    // Requires one module by name in a protected call; false on failure.
    bool RequireModule(const char* moduleName);

    lua_State* m_pLuaState;
    CQvEString m_sScriptFolder;
    CQvEString m_sWorkingFolder;
    TQvEDArray<CQvEString> m_arrLoadedModules;
};

// The host pointer: the one instance every part of the program reaches Lua
// through.
extern CLuaVM* g_pLuaVM;

// Deletes the host (closing its state) and the registration queues.
void LuaShutdown();
void DestroyLuaHost();

// The module loader the host puts in package.loaders, and the reader of
// RunFile.
int LuaModuleLoader(lua_State* L);
const char* LuaFileReader(lua_State* L, void* data, size_t* size);
