#pragma once
// The fuzz targets: one reader of outside input each (a saved game, a
// package, a model, ...), run on the bytes a fuzzer makes. The same targets
// run under libFuzzer (tools/fuzz.sh) and over their corpora in the tests.
#include <cstddef>
#include <cstdint>
#include <string>

struct SQvFuzzTarget
{
    const char* name;
    // Runs the reader once on the input; the target's set-up is made on the
    // first run and kept for the later ones.
    void (*run)(const uint8_t* data, size_t size);
};

// Every target, ended by one without a name.
extern const SQvFuzzTarget g_aQvFuzzTargets[];
const SQvFuzzTarget* QvFuzzFind(const char* name);

// Where the targets put the files they read: a folder of the process's own,
// removed at exit. The path below it in the host's form and in the program's.
std::string QvFuzzHostPath(const std::string& relative);
std::string QvFuzzProgramPath(const std::string& relative);
// Writes the input as the file `relative` of that folder; its program path.
std::string QvFuzzWrite(const std::string& relative, const uint8_t* data, size_t size);
// Seeds that no file of the tree gives (a saved game of the sample world),
// written into the folder; false for a target that has none.
bool QvFuzzMakeSeeds(const char* target, const std::string& folder);
// The game's own folder (its data and scripts).
const char* QvFuzzGameFolder();
