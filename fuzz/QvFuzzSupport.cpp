// The fuzz targets' folder of files and the game's folder.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "QvFuzz.h"

namespace {
struct SFolder
{
    std::string root;
    SFolder()
    {
        // Memory-backed when the machine has it: the targets write a file a run.
        const std::filesystem::path base =
            std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "qvfuzz-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()))
            root = buffer.data();
    }
    ~SFolder()
    {
        std::error_code ec;
        if (!root.empty())
            std::filesystem::remove_all(root, ec);
    }
};

SFolder& Folder()
{
    static SFolder s_folder;
    return s_folder;
}
} // namespace

std::string QvFuzzHostPath(const std::string& relative) { return Folder().root + "/" + relative; }

std::string QvFuzzProgramPath(const std::string& relative)
{
    std::string path = QvFuzzHostPath(relative);
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

std::string QvFuzzWrite(const std::string& relative, const uint8_t* data, size_t size)
{
    const std::filesystem::path path = QvFuzzHostPath(relative);
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return QvFuzzProgramPath(relative);
}

const char* QvFuzzGameFolder() { return QV_FUZZ_GAME_FOLDER; }

const SQvFuzzTarget* QvFuzzFind(const char* name)
{
    for (const SQvFuzzTarget* t = g_aQvFuzzTargets; name && t->name; ++t)
        if (std::string(t->name) == name)
            return t;
    return nullptr;
}
