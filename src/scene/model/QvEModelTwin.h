#pragma once
// Pre-digested binary twins of model files.
#include <cstdint>

class CQvEModelResource;
class CQvEByteReader;

inline constexpr uint32_t QV_MODEL_TWIN_VERSION = 202;

// Reads one twin record into a registered resource; false when the record
// does not fit the file.
bool ReadModelTwin(CQvEModelResource& res, CQvEByteReader& in, const char* fileName);
