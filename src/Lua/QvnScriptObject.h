#pragma once
// A program object handed to a script: its address and the name of its
// script class. The model, above the Lua host, makes them (ScriptObjectOf).
struct SQvnScriptObject
{
    void* object = nullptr;
    const char* className = nullptr;
};
