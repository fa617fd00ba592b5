#pragma once
// Binary dump of one saved-data tree: the hashed-text table, then the nodes
// in pre-order. Dumps can follow one another in the same file.
#include <cstdint>
#include <cstdio>

class CQvnJObject;

class CQvnJObjectSerializer
{
public:
    // Writes the dump at the file's position and flushes. Returns the number
    // of nodes written without the root, or -1 when a write failed.
    static int Dump(CQvnJObject& tree, FILE* file);
    // Reads one dump at the file's position into the tree. On a short read or
    // damaged data, returns false and leaves the tree and the hashed-text
    // table as they were.
    static bool Load(CQvnJObject& tree, FILE* file);
    // Opens the file at a program path, loads the dump at its start, closes it.
    static bool Load(CQvnJObject& tree, const char* path);

    // Deepest nesting a dump may have; deeper data is refused as damaged.
    static constexpr uint32_t MAX_DEPTH = 512;
};
