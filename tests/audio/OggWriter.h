#pragma once
// Writes small Ogg Vorbis files for the sound tests: a sine tone of the given
// length, encoded with libvorbisenc.
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>
#include <string>

inline std::string MakeOggTone(float seconds, long rate = 22050, int channels = 1, float frequency = 440.0f,
                               float amplitude = 0.5f)
{
    std::string out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.4f) != 0)
    {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1234);
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    auto put = [&out](const ogg_page& p) {
        out.append(reinterpret_cast<const char*>(p.header), static_cast<size_t>(p.header_len));
        out.append(reinterpret_cast<const char*>(p.body), static_cast<size_t>(p.body_len));
    };
    while (ogg_stream_flush(&os, &page) != 0)
        put(page);
    const long total = static_cast<long>(seconds * static_cast<float>(rate));
    long done = 0;
    bool eos = false;
    while (!eos)
    {
        const long n = total - done < 1024 ? total - done : 1024;
        if (n > 0)
        {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (long i = 0; i < n; ++i)
            {
                const float t = static_cast<float>(done + i) / static_cast<float>(rate);
                const float v = amplitude * std::sin(2.0f * 3.14159265f * frequency * t);
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = v;
            }
            done += n;
        }
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        while (vorbis_analysis_blockout(&vd, &vb) == 1)
        {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet))
            {
                ogg_stream_packetin(&os, &packet);
                while (!eos && ogg_stream_pageout(&os, &page) != 0)
                {
                    put(page);
                    if (ogg_page_eos(&page))
                        eos = true;
                }
            }
        }
        if (n == 0 && !eos)
        {
            // All data written and flushed: the last page carries the end flag.
            while (ogg_stream_flush(&os, &page) != 0)
            {
                put(page);
                if (ogg_page_eos(&page))
                    eos = true;
            }
            eos = true;
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}
