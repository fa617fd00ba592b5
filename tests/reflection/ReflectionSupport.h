#pragma once
// Helpers of the descriptor tests: text in and out of a descriptor, and a
// fixture that leaves no descriptor, object type or scene behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/QvETranslate.h"
#include "core/files/QvEUtilFileTXT.h"
#include "reflection/QvEObjectDesc.h"
#include "reflection/QvEProperty.h"
#include "reflection/QvEPropertyValue.h"

// The text that a descriptor writes for a member.
inline std::string WriteText(CQvEProperty& p, const void* member, int depth = 0)
{
    char* buffer = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&buffer, &size);
    p.Write(f, depth, member);
    std::fclose(f);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

// Reads a member from a text, as a file of that name would give it.
inline void ReadText(CQvEProperty& p, const std::string& text, void* member, const char* name = "test.qobj")
{
    CQvEUtilFileTXT file(text.data(), static_cast<int>(text.size()), name);
    CQvEString token;
    p.Read(file, token, member);
}

// Counts the lines of a trace capture that begin with a given text.
template <class Trace> size_t CountLines(const Trace& trace, const std::string& start)
{
    size_t n = 0;
    for (const std::string& line : trace.Lines())
        if (line.compare(0, start.size(), start) == 0)
            ++n;
    return n;
}

class ReflectionTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        CQvEObjectDesc::DestroyTypes();
        CQvEProperty::DestroyOwned();
        CQvETranslateTable::Get().Clear();
    }
};
