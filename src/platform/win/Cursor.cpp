#include "platform/win/Cursor.h"

#include <SDL.h>

#include <mutex>

namespace plat {
namespace {

std::mutex s_lock;
bool s_clipped = false;
RECT s_clip;
int s_showCount = 0;

bool HasVideo() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

RECT DesktopRect()
{
    RECT r;
    SDL_Rect bounds;
    if (HasVideo() && SDL_GetDisplayBounds(0, &bounds) == 0)
    {
        r.left = bounds.x;
        r.top = bounds.y;
        r.right = bounds.x + bounds.w;
        r.bottom = bounds.y + bounds.h;
    }
    return r;
}

// SDL confines per window, in window coordinates.
void ApplyClip()
{
    if (!HasVideo())
        return;
    SDL_Window* window = SDL_GetMouseFocus();
    if (!window)
        window = SDL_GetKeyboardFocus();
    if (!window)
        return;
    if (!s_clipped)
    {
        SDL_SetWindowMouseRect(window, nullptr);
        return;
    }
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_Rect r{s_clip.left - x, s_clip.top - y, s_clip.right - s_clip.left, s_clip.bottom - s_clip.top};
    SDL_SetWindowMouseRect(window, &r);
}

} // namespace

bool GetClipCursor(RECT* rect)
{
    if (!rect)
        return false;
    std::lock_guard<std::mutex> guard(s_lock);
    *rect = s_clipped ? s_clip : DesktopRect();
    return true;
}

bool ClipCursor(const RECT* rect)
{
    std::lock_guard<std::mutex> guard(s_lock);
    s_clipped = rect != nullptr;
    if (rect)
        s_clip = *rect;
    ApplyClip();
    return true;
}

int ShowCursor(BOOL show)
{
    std::lock_guard<std::mutex> guard(s_lock);
    s_showCount += show ? 1 : -1;
    if (HasVideo())
        SDL_ShowCursor(s_showCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return s_showCount;
}

} // namespace plat
