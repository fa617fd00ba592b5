#include "render/textures/QvETextureMovie.h"

#include <cstring>
#include <string>
#include <thread>

#include "core/QvELog.h"
#include "platform/movie/MovieSource.h"
#include "platform/win/DebugOutput.h"
#include "platform/win/Sync.h"
#include "render/QvED3DDevice.h"

using namespace plat;

namespace {

constexpr uint32_t kWideBufferChars = 500;

uint32_t PowerOfTwoAtLeast(int32_t n)
{
    uint32_t p = 2;
    while (p < static_cast<uint32_t>(n))
        p *= 2;
    return p;
}

void CopyThread(CQvETextureMovieResource* movie, uint32_t run)
{
    for (;;)
    {
        plat::Sleep(16);
        movie->m_MovieLock.LockWrite();
        if (!movie->m_pSource || movie->m_uRun != run)
        {
            movie->m_MovieLock.UnlockWrite();
            break;
        }
        CQvETextureMovie::UpdateSample(movie);
        CQvETextureMovie::PollEvents(movie);
        movie->m_MovieLock.UnlockWrite();
    }
    // The thread's reference goes last; the record may be deleted with it.
    CQvETexture::GetLock().LockWrite();
    --movie->m_iThreads;
    QvETextureReleaseReferenceLocked(movie);
    CQvETexture::GetLock().UnlockWrite();
}

// Under the movie lock.
void StopLocked(CQvETextureMovieResource* movie)
{
    // Stopping a stopped movie keeps what it was doing when it stopped, so
    // that a restore after a reset still knows whether to play it.
    if (!movie->m_pSource)
        return;
    delete movie->m_pSource;
    movie->m_pSource = nullptr;
    ++movie->m_uRun;
    if (movie->m_bPlaying)
        movie->m_uFlags &= ~QV_TEXTURE_MOVIE_PAUSED;
    else
        movie->m_uFlags |= QV_TEXTURE_MOVIE_PAUSED;
    movie->m_bPlaying = false;
}

// Under the movie lock. The caller has taken a reference for the copy thread
// (the texture lock is never taken inside a movie lock); `started` says
// whether the thread now holds it.
HRESULT InitLocked(CQvETextureMovieResource* movie, bool& started)
{
    StopLocked(movie);
    LogPrintf("CQvETextureMovie::Init %s\n", movie->m_Name.c_str());
    const std::string fileName = std::string(movie->m_Name.c_str()) + ".qvv";
    if (!CQvETextureMovie::ToWide(fileName.c_str()))
    {
        LogPrintf("#![Movie] CQvETextureMovie: Error en AddSourceFilter ('%.64s...': nombre demasiado largo)\n",
                  fileName.c_str());
        return E_INVALIDARG;
    }
    std::string why;
    movie->m_pSource = CMovieSource::Open(fileName.c_str(), &why);
    if (!movie->m_pSource)
    {
        LogPrintf("#![Movie] CQvETextureMovie: Error en AddSourceFilter ('%s': %s)\n", fileName.c_str(), why.c_str());
        return E_FAIL;
    }
    movie->m_iVideoWidth = movie->m_pSource->GetWidth();
    movie->m_iVideoHeight = movie->m_pSource->GetHeight();
    ++movie->m_iThreads;
    started = true;
    std::thread(CopyThread, movie, movie->m_uRun.load()).detach();
    return S_OK;
}

} // namespace

CQvETextureMovieResource::~CQvETextureMovieResource() { CQvETextureMovie::Stop(this); }

void CQvETextureMovieResource::ReleaseD3D()
{
    CQvETextureMovie::Stop(this);
    CQvETextureResource::ReleaseD3D();
}

HRESULT CQvETextureMovie::Init(CQvETextureMovieResource* movie)
{
    bool started = false;
    QvETextureAddReference(movie);
    movie->m_MovieLock.LockWrite();
    const HRESULT hr = InitLocked(movie, started);
    movie->m_MovieLock.UnlockWrite();
    if (!started)
        QvETextureReleaseReference(movie);
    return hr;
}

void CQvETextureMovie::Restore(CQvETextureMovieResource* movie)
{
    if (!QvETextureDeviceFine())
        return;
    bool started = false, created = false;
    QvETextureAddReference(movie);
    movie->m_MovieLock.LockWrite();
    bool opened = true;
    if (!movie->m_pSource)
        opened = SUCCEEDED(InitLocked(movie, started));
    if (QvETextureDeviceFine() && !movie->m_pTexture)
    {
        int32_t w = movie->m_iVideoWidth, h = movie->m_iVideoHeight;
        if (w <= 0 || h <= 0)
        {
            // A movie that cannot play shows black; Init has already said why.
            if (opened)
                LogPrintf("#¡Error en %s %s %d\n", __FILE__, "CQvETextureMovie::Restore", __LINE__);
            w = h = 0;
        }
        else
        {
            char line[64];
            std::snprintf(line, sizeof line, "Movie size %dx%d\n", w, h);
            OutputDebugStringA(line);
        }
        const uint32_t tw = PowerOfTwoAtLeast(w), th = PowerOfTwoAtLeast(h);
        IDirect3DTexture9* texture = nullptr;
        if (!g_pQvED3DDevice->CheckResult(g_pQvED3DDevice->m_pDevice->CreateTexture(tw, th, 1, 0, D3DFMT_X8R8G8B8,
                                                                                    D3DPOOL_MANAGED, &texture, nullptr),
                                          "#!Error al Restore de una textura de video estática\n"))
        {
            D3DLOCKED_RECT locked{};
            if (SUCCEEDED(texture->LockRect(0, &locked, nullptr, 0)))
            {
                for (uint32_t y = 0; y < th; ++y)
                    std::memset(static_cast<uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch, 0, size_t(tw) * 4);
                texture->UnlockRect(0);
            }
            movie->m_pTexture = texture;
            movie->m_uWidth = tw;
            movie->m_uHeight = th;
            created = true;
        }
    }
    movie->m_MovieLock.UnlockWrite();
    if (!started)
        QvETextureReleaseReference(movie);
    if (created)
        QvETextureSetFormat(movie, D3DFMT_X8R8G8B8);
    if (!QvETextureDeviceFine())
        movie->ReleaseD3D();
}

void CQvETextureMovie::RestoreAndResume(CQvETextureMovieResource* movie)
{
    Restore(movie);
    movie->m_MovieLock.LockWrite();
    if (movie->m_pSource && !(movie->m_uFlags & QV_TEXTURE_MOVIE_PAUSED))
    {
        movie->m_pSource->Run();
        movie->m_bPlaying = true;
    }
    movie->m_MovieLock.UnlockWrite();
}

void CQvETextureMovie::Play(const CQvETexture& texture)
{
    CQvETextureResource* res = texture.m_pResource;
    if (!res || !(res->m_uFlags & QV_TEXTURE_MOVIE))
        return;
    auto* movie = static_cast<CQvETextureMovieResource*>(res);
    movie->m_MovieLock.LockWrite();
    if (movie->m_pSource)
    {
        movie->m_pSource->Run();
        movie->m_bPlaying = true;
        movie->m_uFlags &= ~QV_TEXTURE_MOVIE_PAUSED;
    }
    movie->m_MovieLock.UnlockWrite();
}

void CQvETextureMovie::UpdateSample(CQvETextureMovieResource* movie)
{
    if (!movie->m_pSource || !movie->m_bPlaying || !movie->m_pTexture ||
        movie->m_pTexture->GetType() == D3DRTYPE_CUBETEXTURE)
        return;
    int32_t size = 0;
    HRESULT hr = movie->m_pSource->GetCurrentBuffer(&size, nullptr);
    if (SUCCEEDED(hr))
    {
        if (movie->m_arrFrame.size() < static_cast<size_t>(size))
            movie->m_arrFrame.resize(static_cast<size_t>(size));
        hr = movie->m_pSource->GetCurrentBuffer(&size, movie->m_arrFrame.data());
    }
    if (hr == VFW_E_WRONG_STATE || hr == VFW_E_NOT_CONNECTED || hr == E_INVALIDARG)
        return;
    if (FAILED(hr))
    {
        LogResult(hr, "Error en CQvETextureMovie::UpdateSample");
        return;
    }
    const int32_t w = movie->m_iVideoWidth, h = movie->m_iVideoHeight;
    if (w <= 0 || h <= 0 || static_cast<uint32_t>(w) > movie->m_uWidth || static_cast<uint32_t>(h) > movie->m_uHeight ||
        int64_t(size) < int64_t(w) * h * 3)
        return;
    auto* texture = static_cast<IDirect3DTexture9*>(movie->m_pTexture);
    D3DLOCKED_RECT locked{};
    if (FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_NOSYSLOCK)))
        return;
    // The sample is bottom-up: its first row is the picture's last.
    const uint8_t* in = movie->m_arrFrame.data();
    for (int32_t row = h - 1; row >= 0; --row)
    {
        uint8_t* out = static_cast<uint8_t*>(locked.pBits) + size_t(row) * locked.Pitch;
        for (int32_t x = 0; x < w; ++x, in += 3, out += 4)
        {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            out[3] = 255;
        }
    }
    texture->UnlockRect(0);
}

bool CQvETextureMovie::PollEvents(CQvETextureMovieResource* movie)
{
    if (!movie->m_pSource)
        return false;
    int32_t code = 0;
    while (movie->m_pSource->GetEvent(&code))
    {
        if (code == EC_COMPLETE)
        {
            if (movie->m_bLooping)
                Rewind(movie);
            else
                movie->m_bPlaying = false;
            return movie->m_bPlaying;
        }
    }
    return movie->m_pSource->IsRunning();
}

void CQvETextureMovie::Rewind(CQvETextureMovieResource* movie)
{
    if (movie->m_pSource)
        movie->m_pSource->Rewind();
}

void CQvETextureMovie::Stop(CQvETextureMovieResource* movie)
{
    movie->m_MovieLock.LockWrite();
    StopLocked(movie);
    movie->m_MovieLock.UnlockWrite();
}

void CQvETextureMovie::StopIfOnlyThreadHolds(CQvETextureMovieResource* movie)
{
    if (movie->m_iThreads > 0)
        Stop(movie);
}

void CQvETextureMovie::WaitForThread(CQvETextureMovieResource* movie)
{
    while (movie->m_iThreads > 0)
        plat::Sleep(1);
}

const wchar_t* CQvETextureMovie::ToWide(const char* text)
{
    static thread_local wchar_t buffer[kWideBufferChars];
    if (!text)
        return nullptr;
    const size_t n = std::strlen(text);
    if (n > kWideBufferChars - 1)
        return nullptr;
    for (size_t i = 0; i <= n; ++i)
        buffer[i] = static_cast<unsigned char>(text[i]);
    return buffer;
}
