#include "core/files/QvEZipWrite.h"

#include <ctime>

#include "platform/win/Paths.h"
#include "platform/win/Time.h"

namespace {

voidpf ZCALLBACK OpenReportFile(voidpf, const char* name, int mode)
{
    const char* how = "rb";
    if (mode & ZLIB_FILEFUNC_MODE_CREATE)
        how = "wb";
    else if ((mode & ZLIB_FILEFUNC_MODE_EXISTING) && (mode & ZLIB_FILEFUNC_MODE_WRITE))
        how = "r+b";
    return plat::OpenPrivateFile(name, how);
}

} // namespace

zipFile OpenArchive(const char* path, int append)
{
    zlib_filefunc_def functions;
    fill_fopen_filefunc(&functions);
    functions.zopen_file = OpenReportFile;
    return zipOpen2(path, append, nullptr, &functions);
}

bool OpenEntry(zipFile zip, const char* name, const char* comment)
{
    std::time_t now = std::time(nullptr);
    std::tm utc;
    plat::gmtime_s(&utc, &now);
    zip_fileinfo info{};
    info.tmz_date.tm_sec = static_cast<uInt>(utc.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(utc.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(utc.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(utc.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(utc.tm_mon);
    info.tmz_date.tm_year = static_cast<uInt>(utc.tm_year + 1900);
    return zipOpenNewFileInZip(zip, name, &info, nullptr, 0, nullptr, 0, comment, Z_DEFLATED, 9) == ZIP_OK;
}

bool WriteEntry(zipFile zip, FILE* file, int32_t size, std::vector<char>& buffer)
{
    if (size <= 0)
        return true;
    if (std::fseek(file, 0, SEEK_SET) != 0)
        return false;
    size_t got = std::fread(buffer.data(), 1, static_cast<size_t>(size), file);
    return zipWriteInFileInZip(zip, buffer.data(), static_cast<unsigned>(got)) == ZIP_OK;
}
