// Models that never cast shadow volumes, by name, read once at start-up.
#pragma once

#include "core/QvEDArray.h"
#include "core/QvEString.h"

// Empties the list and adds each line's name (anything after its first blank is a remark).
// False, with the list empty, when the file cannot be read.
bool ReadNameList(const char* fileName, TQvEDArray<CQvEString>& list);
// Reads "shadow_volume_black_list.qet" into the global list.
void LoadShadowBlackList();
// Exact comparison, letter case included.
bool IsShadowBlackListed(const char* modelName);
TQvEDArray<CQvEString>& GetShadowBlackList();
