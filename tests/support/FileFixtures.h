#pragma once
// A folder of the test's own, files written into it, and zip packages built
// with minizip's writer.
//
//     CTempFolder dir;
//     dir.Write("Data/a.txt", "disk");
//     MakeZip(dir.Host("BASE.qcm"), {{"data/a.txt", "pkg"}});
//     CQvEFile* f = CQvEFileManager::Open(dir.Program("DATA\\A.TXT").c_str(), 1);
#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

class CTempFolder
{
public:
    CTempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qvfiles-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data()))
            m_root = buf.data();
    }
    ~CTempFolder()
    {
        std::error_code ec;
        if (!m_root.empty())
            std::filesystem::remove_all(m_root, ec);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    // A path below the folder in the host's form (slashes, UTF-8).
    std::string Host(const std::string& rel = "") const { return rel.empty() ? m_root : m_root + "/" + rel; }

    // The same path as the program writes it: backslashes.
    std::string Program(const std::string& rel = "") const
    {
        std::string p = Host(rel);
        std::replace(p.begin(), p.end(), '/', '\\');
        return p;
    }

    void Write(const std::string& rel, const std::string& content) const
    {
        const std::filesystem::path p = Host(rel);
        std::error_code ec;
        std::filesystem::create_directories(p.parent_path(), ec);
        std::ofstream out(p, std::ios::binary);
        out << content;
        out.close();
        // A full disk would otherwise leave a short fixture behind and fail far from here.
        if (!out)
            ADD_FAILURE() << "could not write the fixture file " << p.string();
    }

    std::string Read(const std::string& rel) const
    {
        std::ifstream in(Host(rel), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string m_root;
};

// Entry names as stored in the archive (slashes, raw bytes); `stored` keeps
// the data uncompressed.
inline bool MakeZip(const std::string& hostPath, const std::vector<std::pair<std::string, std::string>>& entries,
                    bool stored = false)
{
    zipFile zf = zipOpen(hostPath.c_str(), APPEND_STATUS_CREATE);
    if (!zf)
        return false;
    bool ok = true;
    for (const auto& [name, content] : entries)
    {
        zip_fileinfo info = {};
        ok = ok && zipOpenNewFileInZip(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                       stored ? 0 : Z_DEFLATED, stored ? 0 : Z_DEFAULT_COMPRESSION) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zf, content.data(), static_cast<unsigned>(content.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zf) == ZIP_OK;
    }
    return zipClose(zf, nullptr) == ZIP_OK && ok;
}

#include <unistd.h>

#include "core/files/QvEFileManager.h"
#include "core/files/QvEZip.h"
#include "support/TraceCapture.h"

// The lines logged since the trace started, without its own banner lines.
inline std::vector<std::string> LoggedLines(const CTraceCapture& trace)
{
    std::vector<std::string> lines;
    for (std::string& l : trace.Lines())
        if (l.empty() || l[0] != '\f')
            lines.push_back(std::move(l));
    return lines;
}

// Starts each test with no package mounted, the lookup order `order` for
// every thread and the process in the test's folder; puts things back after.
class CPackageFixture
{
public:
    explicit CPackageFixture(int32_t order = QVZIP_DISK_FIRST)
    {
        if (!::getcwd(m_savedCwd, sizeof m_savedCwd))
            m_savedCwd[0] = '\0';
        Reset(order);
        CQvEFileManager::SetDirectory(m_dir.Program().c_str(), true);
    }
    ~CPackageFixture()
    {
        Reset(QVZIP_DISK_ONLY);
        if (m_savedCwd[0] && ::chdir(m_savedCwd) != 0)
            m_savedCwd[0] = '\0';
    }
    CPackageFixture(const CPackageFixture&) = delete;
    CPackageFixture& operator=(const CPackageFixture&) = delete;

    const CTempFolder& Dir() const { return m_dir; }

    // Builds a package in the test's folder and mounts it by its bare name.
    bool AddPackage(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries,
                    bool stored = false)
    {
        return MakeZip(m_dir.Host(name + ".qcm"), entries, stored) &&
               g_tZipList.Mount(m_dir.Program(name).c_str(), nullptr);
    }

    // The whole content of a file opened for reading, or "<null>".
    static std::string ReadWhole(const std::string& name, bool report = true)
    {
        CQvEFile* f = CQvEFileManager::Open(name.c_str(), QVFILE_READ, report, false);
        if (!f)
            return "<null>";
        std::string s(f->Size(), '\0');
        s.resize(f->Read(s.data(), static_cast<uint32_t>(s.size())));
        f->Close();
        return s;
    }

private:
    static void Reset(int32_t order)
    {
        for (CQvEZip* z : g_tZipList.m_arrPackages)
            delete z;
        g_tZipList.m_arrPackages.SetCount(0);
        g_tZipList.m_sProgramFolder.Clear();
        g_tZipList.m_sStartupFolder.Clear();
        g_tZipList.SetLookupOrder(order);
        CQvEFileManager::ResetDirectories();
    }

    CTempFolder m_dir;
    char m_savedCwd[4096];
};
