#include "audio/QvEOggFile.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <bit>
#include <cstdio>
#include <cstring>

#include "core/QvELog.h"

SQvESoundFileCallbacks& QvESoundFileCallbacks()
{
    static SQvESoundFileCallbacks s_table;
    return s_table;
}

namespace {

// vorbisfile counts whole elements read; the table's read counts bytes.
size_t ReadCallback(void* buffer, size_t size, size_t count, void* file)
{
    if (size == 0)
        return 0;
    return QvESoundFileCallbacks().read(buffer, size, count, file) / size;
}

int SeekCallback(void* file, ogg_int64_t offset, int origin)
{
    return QvESoundFileCallbacks().seek(file, static_cast<int64_t>(offset), origin);
}

int CloseCallback(void* file) { return QvESoundFileCallbacks().close(file); }

long TellCallback(void* file) { return QvESoundFileCallbacks().tell(file); }

void Refuse(const char* path, const char* why)
{
    LogPrintf("#![CQvESoundManager] No se puede leer el sonido '%s': %s\n", path, why);
}

} // namespace

bool QvEDecodeOggFile(const char* path, SQvEPcm& out)
{
    out = SQvEPcm();
    CQvEOggStream stream;
    if (!stream.Open(path))
        return false;
    out.channels = stream.GetChannels();
    out.rate = stream.GetRate();
    char buffer[16384];
    const char* fault = nullptr;
    for (;;)
    {
        const long n = stream.Read(buffer, sizeof(buffer));
        if (n == 0)
            break;
        if (n < 0)
        {
            // Traced by the stream.
            out = SQvEPcm();
            return false;
        }
        if ((out.samples.size() * sizeof(int16_t)) + static_cast<size_t>(n) > QVE_OGG_MAX_PCM_BYTES)
        {
            fault = "demasiado largo";
            break;
        }
        const size_t count = static_cast<size_t>(n) / sizeof(int16_t);
        const size_t at = out.samples.size();
        out.samples.resize(at + count);
        std::memcpy(out.samples.data() + at, buffer, count * sizeof(int16_t));
    }
    if (!fault && out.samples.size() < static_cast<size_t>(out.channels))
        fault = "no tiene muestras";
    if (fault)
    {
        Refuse(path, fault);
        out = SQvEPcm();
        return false;
    }
    return true;
}

// --- Streams -------------------------------------------------------------------------

struct CQvEOggStream::SState
{
    OggVorbis_File vf;
};

namespace {

// How the file ends: in a whole Ogg page that ends a stream, or cut short (a
// partial page, or a whole one without the end flag), or in a last page whose
// checksum is wrong, which vorbisfile passes over without a word.
enum class EEnding
{
    WHOLE,
    CUT,
    DAMAGED
};

EEnding LastPage(void* file)
{
    const SQvESoundFileCallbacks& table = QvESoundFileCallbacks();
    if (table.seek(file, 0, SEEK_END) != 0)
        return EEnding::CUT;
    const long size = table.tell(file);
    // The largest page: a header of 27 bytes, 255 lacing values of 255 bytes each.
    constexpr long kMaxPage = 27 + 255 + 255 * 255;
    const long tail = size < kMaxPage ? size : kMaxPage;
    std::vector<uint8_t> bytes(static_cast<size_t>(tail > 0 ? tail : 0));
    EEnding ending = EEnding::CUT;
    if (tail >= 27 && table.seek(file, size - tail, SEEK_SET) == 0 &&
        table.read(bytes.data(), 1, bytes.size(), file) == bytes.size())
    {
        for (long at = tail - 27; at >= 0 && ending == EEnding::CUT; --at)
        {
            uint8_t* page = bytes.data() + at;
            if (page[0] != 'O' || page[1] != 'g' || page[2] != 'g' || page[3] != 'S')
                continue;
            const long segments = page[26];
            if (at + 27 + segments > tail)
                continue;
            long body = 0;
            for (long i = 0; i < segments; ++i)
                body += page[27 + i];
            if (at + 27 + segments + body != tail)
                continue;
            if (!(page[5] & 0x04))
                break;
            // The page's checksum made again by libogg over a copy of the page.
            std::vector<uint8_t> copy(page, page + 27 + segments + body);
            ogg_page made{copy.data(), 27 + segments, copy.data() + 27 + segments, body};
            ogg_page_checksum_set(&made);
            ending = std::memcmp(copy.data() + 22, page + 22, 4) == 0 ? EEnding::WHOLE : EEnding::DAMAGED;
        }
    }
    table.seek(file, 0, SEEK_SET);
    return ending;
}

} // namespace

CQvEOggStream::~CQvEOggStream() { Close(); }

bool CQvEOggStream::Open(const char* path)
{
    Close();
    const SQvESoundFileCallbacks& table = QvESoundFileCallbacks();
    if (!path || !table.open || !table.close || !table.read || !table.seek || !table.tell)
        return false;
    void* file = table.open(path);
    if (!file)
        return false;
    m_sPath = path;
    const EEnding ending = LastPage(file);
    m_bCut = ending != EEnding::WHOLE;
    auto* state = new SState;
    const ov_callbacks callbacks = {ReadCallback, SeekCallback, CloseCallback, TellCallback};
    if (ov_open_callbacks(file, &state->vf, nullptr, 0, callbacks) < 0)
    {
        table.close(file);
        delete state;
        Refuse(path, "no es un fichero Ogg Vorbis");
        return false;
    }
    const vorbis_info* info = ov_info(&state->vf, -1);
    const char* fault = nullptr;
    if (!info || info->channels < 1 || info->channels > 2)
        fault = "solo se admiten sonidos mono o est\xE9reo";
    else if (info->rate < 1000 || info->rate > 192000)
        fault = "frecuencia no admitida";
    if (fault)
    {
        ov_clear(&state->vf);
        delete state;
        Refuse(path, fault);
        return false;
    }
    m_pState = state;
    m_iChannels = info->channels;
    m_iRate = static_cast<int32_t>(info->rate);
    if (ending == EEnding::CUT)
        Refuse(path, "el fichero est\xE1 cortado");
    else if (ending == EEnding::DAMAGED)
        Refuse(path, "datos da\xF1"
                     "ados");
    return true;
}

void CQvEOggStream::Close()
{
    if (!m_pState)
        return;
    ov_clear(&m_pState->vf);
    delete m_pState;
    m_pState = nullptr;
}

long CQvEOggStream::Read(char* out, long bytes)
{
    if (!m_pState || !out)
        return 0;
    const long frameBytes = 2L * m_iChannels;
    bytes -= bytes % frameBytes;
    constexpr int kBigEndian = std::endian::native == std::endian::big ? 1 : 0;
    long done = 0;
    while (done < bytes)
    {
        int section = 0;
        const long n = ov_read(&m_pState->vf, out + done, static_cast<int>(bytes - done), kBigEndian, 2, 1, &section);
        if (n == 0)
            break;
        const vorbis_info* part = n > 0 ? ov_info(&m_pState->vf, section) : nullptr;
        if (n < 0 || !part || part->channels != m_iChannels || part->rate != m_iRate || n % frameBytes != 0)
        {
            Refuse(m_sPath.c_str(), n < 0 ? "datos da\xF1"
                                            "ados"
                                          : "el formato cambia dentro del fichero");
            return -1;
        }
        done += n;
    }
    return done;
}

bool CQvEOggStream::SeekFrame(int64_t frame)
{
    if (!m_pState || frame < 0)
        return false;
    const ogg_int64_t total = ov_pcm_total(&m_pState->vf, -1);
    if (total >= 0 && frame >= total)
        return false;
    return ov_pcm_seek(&m_pState->vf, frame) == 0;
}
