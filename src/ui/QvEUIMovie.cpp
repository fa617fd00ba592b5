#include "ui/QvEUIMovie.h"

#include "core/QvETrace.h"
#include "render/textures/QvETextureMovie.h"

namespace {

CQvETextureMovieResource* MovieOf(const CQvETexture& texture)
{
    CQvETextureResource* res = texture.m_pResource;
    return res && (res->m_uFlags & QV_TEXTURE_MOVIE) ? static_cast<CQvETextureMovieResource*>(res) : nullptr;
}

} // namespace

CQvEUIMovie::CQvEUIMovie() { InitMovie(); }

CQvEUIMovie::CQvEUIMovie(float x, float y, float width, float height, const char* caption)
    : CQvEUIIcon(x, y, width, height, caption)
{
    InitMovie();
}

void CQvEUIMovie::InitMovie()
{
    CQvEUIImage& on = GetOrCreateState("on");
    on.m_uPaint = CQvEUIImage::PAINT_BOX_FILLED;
    on.m_tColorFill = CQvEColor(0.0f, 0.0f, 0.0f, 1.0f);
}

bool CQvEUIMovie::Play(const char* file, bool, bool loop)
{
    if (!file || !*file)
        return false;
    CQvETexture texture;
    texture.Load(file, QV_TEXTURE_MOVIE);
    CQvETextureMovieResource* movie = MovieOf(texture);
    if (movie)
        CQvETextureMovie::Restore(movie);
    if (!movie || !movie->m_pSource)
    {
        TracePrintf("#![CQvEUIMovie] No se puede reproducir el video [%s]", file);
        return false;
    }
    CQvEUIImage& on = GetOrCreateState("on");
    on.GetFrame(0).m_tTexture = texture;
    // The video fills the top-left part of its power-of-two texture.
    const float u = movie->m_uWidth > 0 && movie->m_iVideoWidth > 0
                        ? static_cast<float>(movie->m_iVideoWidth) / static_cast<float>(movie->m_uWidth)
                        : 1.0f;
    const float v = movie->m_uHeight > 0 && movie->m_iVideoHeight > 0
                        ? static_cast<float>(movie->m_iVideoHeight) / static_cast<float>(movie->m_uHeight)
                        : 1.0f;
    on.GetFrame(0).m_tTexRect = CQvEBox2(0.0f, 0.0f, u, v);
    on.m_uPaint = CQvEUIImage::PAINT_BITMAP;
    on.m_tColorFill = CQvEColor(1.0f, 1.0f, 1.0f, 1.0f);
    SetVisible(true);
    movie->m_bLooping = loop;
    CQvETextureMovie::Play(texture);
    return true;
}

void CQvEUIMovie::Stop()
{
    const CQvEUIImage* on = GetState("on");
    const CQvEUIImage::SFrame* frame = on ? on->FindFrame(0) : nullptr;
    if (!frame)
        return;
    if (CQvETextureMovieResource* movie = MovieOf(frame->m_tTexture))
    {
        CQvETextureMovie::Stop(movie);
        movie->m_bPlaying = false;
    }
}

void CQvEUIMovie::GetPictureSize(int32_t& width, int32_t& height) const
{
    width = height = 0;
    const CQvEUIImage* on = const_cast<CQvEUIMovie*>(this)->GetState("on");
    const CQvEUIImage::SFrame* frame = on ? on->FindFrame(0) : nullptr;
    const CQvETextureMovieResource* movie = frame ? MovieOf(frame->m_tTexture) : nullptr;
    if (!movie || !movie->m_pSource)
        return;
    width = movie->m_iVideoWidth > 0 ? movie->m_iVideoWidth : 0;
    height = movie->m_iVideoHeight > 0 ? movie->m_iVideoHeight : 0;
}
