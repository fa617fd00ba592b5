#pragma once
// Where the process-wide profiler's open scopes stand. Code that a Lua error
// can jump out of takes a mark before and, after the error, closes the
// scopes the jump skipped with ProfileUnwindTo.
#include <cstdint>

class CQvEProfileNode;

struct SQvEProfileMark
{
    CQvEProfileNode* node = nullptr;
    int32_t depth = 0;
};
SQvEProfileMark ProfileMark();
void ProfileUnwindTo(const SQvEProfileMark& mark);
