// The positioning schemes from their text object file, and their binary
// cache: written after every read of the text, read instead of the text
// while it is not older. The cache is only ever a copy of the text, so
// anything wrong with it sends the load back to the text.
#include <bit>
#include <vector>

#include "core/QvEBytes.h"
#include "core/QvELog.h"
#include "core/QvEProfiler.h"
#include "core/files/QvEFileManager.h"
#include "core/files/QvEUtilFileTXT.h"
#include "core/files/QvEZip.h"
#include "game/QvnGameFiles.h"
#include "reflection/QvEObjectDesc.h"
#include "stadium/QvnPlayerPositioning.h"

namespace {

const char* const kTextFile = "data\\player_positioning.txt";
const char* const kCacheFile = "data\\player_positioning.bin";

// Far beyond any real data; a count above them is damage.
constexpr uint32_t kMaxSchemes = 1024;
constexpr uint32_t kMaxNameLength = 1024;
// Per scheme at least its name length and its two counts.
constexpr uint64_t kMinSchemeBytes = 12;
constexpr uint64_t kCellBytes = CQvnPlayerPositioningCell::PLAYERS * 4 * 4;

void PutF32(CQvEByteWriter& out, float f) { out.U32(std::bit_cast<uint32_t>(f)); }

void PutCell(CQvEByteWriter& out, const CQvnPlayerPositioningCell& cell)
{
    for (const CQvnPlayerPositioningPos& p : cell.m_arrPlayers)
    {
        PutF32(out, p.m_vAttack.x);
        PutF32(out, p.m_vAttack.y);
        PutF32(out, p.m_vDefense.x);
        PutF32(out, p.m_vDefense.y);
    }
}

void GetCell(CQvEByteReader& in, CQvnPlayerPositioningCell& cell)
{
    for (CQvnPlayerPositioningPos& p : cell.m_arrPlayers)
    {
        p.m_vAttack.x = in.F32();
        p.m_vAttack.y = in.F32();
        p.m_vDefense.x = in.F32();
        p.m_vDefense.y = in.F32();
    }
}

// The schemes of the cache into `schemes`; false (and `schemes` as it
// was) when the cache is missing or damaged.
bool ReadCache(TQvEDArray<CQvnPlayerPositioning::Scheme>& schemes)
{
    CQvEFile* file = CQvEFileManager::Open(kCacheFile, QVFILE_READ, false);
    if (!file)
        return false;
    TQvEDArray<CQvnPlayerPositioning::Scheme> read;
    CQvEByteReader in(file);
    const bool ok = ReadPositioningSchemes(in, read);
    file->Close();
    if (ok)
        schemes = read;
    return ok;
}

void WriteCache(const TQvEDArray<CQvnPlayerPositioning::Scheme>& schemes)
{
    // Read from the packages only, there is no folder of ours to write to.
    if (GetThreadZipFileFuncs()->m_iLookupOrder == QVZIP_PACKAGES_ONLY)
        return;
    std::vector<uint8_t> bytes;
    CQvEByteWriter out(bytes);
    WritePositioningSchemes(out, schemes);
    // A write cut short leaves the old cache (or none), never a part of one.
    CQvnSafeFile file;
    if (file.Open(kCacheFile) && file.Write(bytes.data(), bytes.size()))
        file.Commit();
}

} // namespace

void WritePositioningTable(CQvEByteWriter& out, const QvnPositioningTable& table)
{
    out.U32(table.m_uCols);
    out.U32(table.m_uRows);
    for (uint32_t k = 0; k < table.CellCount(); ++k)
        PutCell(out, table.m_pCells[k]);
}

void WritePositioningSchemes(CQvEByteWriter& out, const TQvEDArray<CQvnPlayerPositioning::Scheme>& schemes)
{
    out.U32(schemes.count);
    for (const CQvnPlayerPositioning::Scheme& scheme : schemes)
    {
        out.U32(scheme.m_Name.Length());
        out.Bytes(scheme.m_Name.c_str(), scheme.m_Name.Length());
        WritePositioningTable(out, scheme.m_tPositioning);
    }
}

bool ReadPositioningTable(CQvEByteReader& in, QvnPositioningTable& table)
{
    const uint32_t cols = in.U32();
    const uint32_t rows = in.U32();
    if (!in.Ok())
        return false;
    // A table with no cells reads back empty, whatever its other count. The
    // cells must be there; the counts are divided into what is left, as
    // their product can wrap.
    if (cols != 0 && rows > in.Left() / kCellBytes / cols)
        return in.Fail();
    if (!QvnPositioningTable::Fits(cols, rows))
        return in.Fail();
    table.Resize(cols, rows);
    for (uint32_t k = 0; k < table.CellCount(); ++k)
        GetCell(in, table.m_pCells[k]);
    return in.Ok();
}

bool ReadPositioningSchemes(CQvEByteReader& in, TQvEDArray<CQvnPlayerPositioning::Scheme>& schemes)
{
    const uint32_t n = in.U32();
    if (!in.Ok() || n > kMaxSchemes || !in.Has(n * kMinSchemeBytes))
        return in.Fail();
    schemes.SetCount(0);
    if (schemes.capacity < n)
        schemes.SetCapacity(n, false);
    for (uint32_t i = 0; i < n; ++i)
    {
        CQvnPlayerPositioning::Scheme& scheme = *schemes.AddNew();
        const uint32_t length = in.U32();
        if (!in.Ok() || length > kMaxNameLength || !in.Has(length))
            return in.Fail();
        std::vector<char> name(length + 1, '\0');
        in.Bytes(name.data(), length);
        scheme.m_Name = name.data();
        if (!ReadPositioningTable(in, scheme.m_tPositioning))
            return false;
    }
    return in.Ok();
}

bool LoadPositioningText(const char* fileName, CQvnPlayerPositioning& object)
{
    CQvEObjectDesc* desc = CQvEObjectDesc::GetType(CQvnPlayerPositioning::s_iType);
    CQvEUtilFileTXT file(fileName);
    if (file.IsEmpty() || !desc)
        return false;
    CQvEString token;
    file.GetToken(token);
    if (!(token == desc->GetName()))
    {
        LogPrintf("#¡[CQvnPlayerPositioning] En '%s' tipo de objeto '%s' no esperado.\n", fileName, token.c_str());
        return false;
    }
    desc->Read(file, token, &object);
    return true;
}

bool CQvnPlayerPositioning::LoadFromFile()
{
    const bool cacheUpToDate =
        CQvEFileManager::Exists(kCacheFile) && !CQvEFileManager::IsFileOlder(kCacheFile, kTextFile);
    bool loaded = false;
    if (cacheUpToDate)
    {
        CQvEProfileScope scope("CQvnPlayerPositioning::LoadFromFile binario");
        loaded = ReadCache(m_arrPositioning);
        if (!loaded)
            LogPrintf("#¡[CQvnPlayerPositioning] '%s' está dañado; se lee '%s'.\n", kCacheFile, kTextFile);
    }
    if (!loaded)
    {
        CQvEProfileScope scope("CQvnPlayerPositioning::LoadFromFile texto");
        // Without the text there is nothing to cache: the defaults stay.
        if (LoadPositioningText(kTextFile, *this))
            WriteCache(m_arrPositioning);
    }
    Init();
    return true;
}
