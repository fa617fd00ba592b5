#include "audio/QvEOggFile.h"

#include <vorbis/vorbisfile.h>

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
    const SQvESoundFileCallbacks& table = QvESoundFileCallbacks();
    if (!path || !table.open || !table.close || !table.read || !table.seek || !table.tell)
        return false;
    void* file = table.open(path);
    if (!file)
        return false;
    OggVorbis_File vf;
    const ov_callbacks callbacks = {ReadCallback, SeekCallback, CloseCallback, TellCallback};
    if (ov_open_callbacks(file, &vf, nullptr, 0, callbacks) < 0)
    {
        // A failed open leaves the file to the caller.
        table.close(file);
        Refuse(path, "no es un fichero Ogg Vorbis");
        return false;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    const char* fault = nullptr;
    if (!info || info->channels < 1 || info->channels > 2)
        fault = "solo se admiten sonidos mono o est\xE9reo";
    else if (info->rate < 1000 || info->rate > 192000)
        fault = "frecuencia no admitida";
    if (!fault)
    {
        out.channels = info->channels;
        out.rate = static_cast<int32_t>(info->rate);
        char buffer[16384];
        int section = 0;
        for (;;)
        {
            const long n = ov_read(&vf, buffer, sizeof(buffer), 0, 2, 1, &section);
            if (n == 0)
                break;
            if (n < 0)
            {
                fault = "datos da\xF1"
                        "ados";
                break;
            }
            // A chained stream may change its layout: refused rather than misread.
            const vorbis_info* part = ov_info(&vf, section);
            if (!part || part->channels != out.channels || part->rate != out.rate)
            {
                fault = "el formato cambia dentro del fichero";
                break;
            }
            if ((out.samples.size() * sizeof(int16_t)) + static_cast<size_t>(n) > QVE_OGG_MAX_PCM_BYTES)
            {
                fault = "demasiado largo";
                break;
            }
            const size_t count = static_cast<size_t>(n) / sizeof(int16_t);
            const size_t at = out.samples.size();
            out.samples.resize(at + count);
            for (size_t i = 0; i < count; ++i)
                out.samples[at + i] =
                    static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint8_t>(buffer[2 * i])) |
                                         static_cast<uint16_t>(static_cast<uint8_t>(buffer[2 * i + 1]) << 8));
        }
        if (!fault && out.samples.size() < static_cast<size_t>(out.channels))
            fault = "no tiene muestras";
        if (!fault && out.samples.size() % static_cast<size_t>(out.channels) != 0)
            fault = "muestras incompletas";
    }
    ov_clear(&vf);
    if (fault)
    {
        Refuse(path, fault);
        out = SQvEPcm();
        return false;
    }
    return true;
}
