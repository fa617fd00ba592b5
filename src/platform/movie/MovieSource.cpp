#include "platform/movie/MovieSource.h"

#include "platform/win/Paths.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace plat {

namespace {

// Largest frame edge accepted from a file.
constexpr int kMaxEdge = 8192;

using Clock = std::chrono::steady_clock;

} // namespace

class CMovieSourceImpl
{
public:
    ~CMovieSourceImpl()
    {
        {
            std::lock_guard<std::mutex> guard(m_Mutex);
            m_bQuit = true;
        }
        m_cv.notify_all();
        if (m_Thread.joinable())
            m_Thread.join();
        sws_freeContext(m_pSws);
        av_frame_free(&m_pFrame);
        av_packet_free(&m_pPacket);
        avcodec_free_context(&m_pCodec);
        avformat_close_input(&m_pFormat);
    }

    bool Open(const char* path, std::string* error)
    {
        auto fail = [&](const char* why) {
            if (error)
                *error = why;
            return false;
        };
        if (avformat_open_input(&m_pFormat, NativePath(path).c_str(), nullptr, nullptr) < 0)
            return fail("the file cannot be opened or its container is unknown");
        if (avformat_find_stream_info(m_pFormat, nullptr) < 0)
            return fail("the file's streams cannot be read");
        const AVCodec* codec = nullptr;
        m_iStream = av_find_best_stream(m_pFormat, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        if (m_iStream < 0 || !codec)
            return fail("the file holds no decodable video stream");
        m_pCodec = avcodec_alloc_context3(codec);
        if (!m_pCodec || avcodec_parameters_to_context(m_pCodec, m_pFormat->streams[m_iStream]->codecpar) < 0 ||
            avcodec_open2(m_pCodec, codec, nullptr) < 0)
            return fail("the video decoder cannot be opened");
        m_iWidth = m_pCodec->width;
        m_iHeight = m_pCodec->height;
        if (m_iWidth <= 0 || m_iHeight <= 0 || m_iWidth > kMaxEdge || m_iHeight > kMaxEdge)
            return fail("the video size is out of range");
        m_pFrame = av_frame_alloc();
        m_pPacket = av_packet_alloc();
        if (!m_pFrame || !m_pPacket)
            return fail("out of memory");
        m_TimeBase = av_q2d(m_pFormat->streams[m_iStream]->time_base);
        // A file whose first frame does not decode is refused here, not while playing.
        double pts = 0.0;
        if (DecodeNext(&pts) != 1)
            return fail("the first video frame cannot be decoded");
        m_arrFrame.assign(static_cast<size_t>(m_iWidth) * m_iHeight * 3, 0);
        if (!Convert())
            return fail("the video frame cannot be converted");
        m_bHasFrame = true;
        m_fShown = 0.0;
        m_fFirstPts = pts;
        m_bRewind = true;
        m_Thread = std::thread([this] { Decode(); });
        return true;
    }

    // 1 frame, 0 end of stream, -1 failure.
    int DecodeNext(double* pts)
    {
        for (;;)
        {
            int r = avcodec_receive_frame(m_pCodec, m_pFrame);
            if (r == 0)
            {
                int64_t t = m_pFrame->best_effort_timestamp;
                *pts = t == AV_NOPTS_VALUE ? m_fShown : static_cast<double>(t) * m_TimeBase;
                return 1;
            }
            if (r == AVERROR_EOF)
                return 0;
            if (r != AVERROR(EAGAIN))
                return -1;
            if (m_bDrained)
                return 0;
            r = av_read_frame(m_pFormat, m_pPacket);
            if (r < 0)
            {
                m_bDrained = true;
                avcodec_send_packet(m_pCodec, nullptr);
                continue;
            }
            if (m_pPacket->stream_index == m_iStream)
                r = avcodec_send_packet(m_pCodec, m_pPacket);
            av_packet_unref(m_pPacket);
            if (r < 0 && r != AVERROR(EAGAIN))
                return -1;
        }
    }

    bool Convert()
    {
        if (m_pFrame->width != m_iWidth || m_pFrame->height != m_iHeight)
            return false;
        m_pSws = sws_getCachedContext(m_pSws, m_iWidth, m_iHeight, static_cast<AVPixelFormat>(m_pFrame->format),
                                      m_iWidth, m_iHeight, AV_PIX_FMT_BGR24, SWS_POINT, nullptr, nullptr, nullptr);
        if (!m_pSws)
            return false;
        // Bottom-up: the first output row is the picture's last.
        const int stride = m_iWidth * 3;
        uint8_t* dst[4] = {m_arrFrame.data() + static_cast<size_t>(m_iHeight - 1) * stride, nullptr, nullptr, nullptr};
        int dstStride[4] = {-stride, 0, 0, 0};
        return sws_scale(m_pSws, m_pFrame->data, m_pFrame->linesize, 0, m_iHeight, dst, dstStride) == m_iHeight;
    }

    void Decode()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        while (!m_bQuit)
        {
            if (m_bRewind)
            {
                m_bRewind = false;
                m_bEnded = false;
                m_bDrained = false;
                av_seek_frame(m_pFormat, m_iStream, 0, AVSEEK_FLAG_BACKWARD);
                avcodec_flush_buffers(m_pCodec);
                m_fShown = 0.0;
                m_bFirstAfterRewind = true;
                m_tStart = Clock::now();
            }
            if (!m_bRunning || m_bEnded)
            {
                m_cv.wait(lock);
                continue;
            }
            double pts = 0.0;
            // Only this thread touches the decoder; readers wait only for the frame copy.
            lock.unlock();
            const int r = DecodeNext(&pts);
            lock.lock();
            if (m_bQuit || m_bRewind)
                continue;
            if (r != 1)
            {
                m_bEnded = true;
                m_Events.push_back(EC_COMPLETE);
                continue;
            }
            if (m_bFirstAfterRewind)
            {
                m_fFirstPts = pts;
                m_bFirstAfterRewind = false;
            }
            const double at = pts - m_fFirstPts;
            const auto due = m_tStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(at));
            m_cv.wait_until(lock, due, [this] { return m_bQuit || m_bRewind || !m_bRunning; });
            if (m_bQuit || m_bRewind)
                continue;
            if (Convert())
            {
                m_bHasFrame = true;
                m_fShown = at;
            }
        }
    }

    std::mutex m_Mutex;
    std::condition_variable m_cv;
    std::thread m_Thread;
    AVFormatContext* m_pFormat = nullptr;
    AVCodecContext* m_pCodec = nullptr;
    AVFrame* m_pFrame = nullptr;
    AVPacket* m_pPacket = nullptr;
    SwsContext* m_pSws = nullptr;
    int m_iStream = -1;
    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;
    double m_TimeBase = 0.0;
    double m_fFirstPts = 0.0;
    double m_fShown = 0.0;
    Clock::time_point m_tStart = Clock::now();
    std::vector<uint8_t> m_arrFrame;
    std::deque<int32_t> m_Events;
    bool m_bHasFrame = false;
    bool m_bRunning = false;
    bool m_bRewind = false;
    bool m_bEnded = false;
    bool m_bDrained = false;
    bool m_bFirstAfterRewind = true;
    bool m_bQuit = false;
};

CMovieSource* CMovieSource::Open(const char* path, std::string* error)
{
    auto* impl = new CMovieSourceImpl;
    if (!path || !impl->Open(path, error))
    {
        delete impl;
        return nullptr;
    }
    return new CMovieSource(impl);
}

CMovieSource::~CMovieSource() { delete m_pImpl; }

int32_t CMovieSource::GetWidth() const { return m_pImpl->m_iWidth; }
int32_t CMovieSource::GetHeight() const { return m_pImpl->m_iHeight; }

void CMovieSource::Run()
{
    {
        std::lock_guard<std::mutex> guard(m_pImpl->m_Mutex);
        if (!m_pImpl->m_bRunning)
        {
            // The clock resumes at the frame shown last.
            m_pImpl->m_tStart = Clock::now() - std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(m_pImpl->m_fShown));
            m_pImpl->m_bRunning = true;
        }
    }
    m_pImpl->m_cv.notify_all();
}

void CMovieSource::Pause()
{
    {
        std::lock_guard<std::mutex> guard(m_pImpl->m_Mutex);
        m_pImpl->m_bRunning = false;
    }
    m_pImpl->m_cv.notify_all();
}

bool CMovieSource::IsRunning() const
{
    std::lock_guard<std::mutex> guard(m_pImpl->m_Mutex);
    return m_pImpl->m_bRunning;
}

HRESULT CMovieSource::GetCurrentBuffer(int32_t* size, void* data)
{
    if (!size)
        return E_POINTER;
    std::lock_guard<std::mutex> guard(m_pImpl->m_Mutex);
    if (!m_pImpl->m_bHasFrame)
        return E_INVALIDARG;
    const auto bytes = static_cast<int32_t>(m_pImpl->m_arrFrame.size());
    if (!data)
    {
        *size = bytes;
        return S_OK;
    }
    if (*size < bytes)
        return E_POINTER;
    std::memcpy(data, m_pImpl->m_arrFrame.data(), m_pImpl->m_arrFrame.size());
    *size = bytes;
    return S_OK;
}

void CMovieSource::Rewind()
{
    {
        std::lock_guard<std::mutex> guard(m_pImpl->m_Mutex);
        m_pImpl->m_bRewind = true;
    }
    m_pImpl->m_cv.notify_all();
}

bool CMovieSource::GetEvent(int32_t* code)
{
    std::lock_guard<std::mutex> guard(m_pImpl->m_Mutex);
    if (m_pImpl->m_Events.empty())
        return false;
    if (code)
        *code = m_pImpl->m_Events.front();
    m_pImpl->m_Events.pop_front();
    return true;
}

} // namespace plat
