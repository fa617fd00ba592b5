// The shader constants known to every shader by name: the engine's own, then
// those that application contexts declare, each with a value buffer.
#pragma once

#include <cstdint>
#include <vector>

#include "core/QvEDArray.h"

class CQvEPropertyStruct;
class CQvEPropertyInstance;
class CQvEProperty;

// Number of engine constants at the start of the global table.
constexpr int QVE_NUM_ENGINE_CONSTANTS = 104;

// Adds one field per engine constant to the global table (the registry's
// "shader_ctes") and remembers that table; called once while the registry is built.
void RegisterEngineShaderConstants(CQvEPropertyStruct& table);
// The global table (null before the registry is built).
CQvEPropertyStruct* QvEGlobalShaderConstants();

// Index of a global constant by name, without regard to case; -1 when missing.
int QvEGetGlobalConstantIndex(const char* name);
// Finds or appends an application constant of that type; makes sure its value
// buffer holds exactly the type's size. -1 without a table.
int QvEDeclareGlobalConstant(const char* name, CQvEProperty* type);
// The value buffer of a global constant (null for engine constants and unknown indices).
TQvEDArray<uint8_t>* QvEGlobalConstantValue(int index);
// Writes a value into the buffer of an application constant; false when there is none.
bool QvESetGlobalConstantValue(int index, const void* value, uint32_t size);
