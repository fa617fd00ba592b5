// An icon that shows a movie texture in its "on" image.
#pragma once

#include "ui/controls/QvEUIIcon.h"

class CQvEUIMovie : public CQvEUIIcon
{
public:
    CQvEUIMovie();
    CQvEUIMovie(float x, float y, float width, float height, const char* caption);
    // The "on" image becomes a black plain fill until a movie plays.
    void InitMovie();
    // Plays the movie of that file in the "on" image (the second argument is
    // not used); a file that cannot be played leaves the picture shown.
    // False when it did not start.
    bool Play(const char* file, bool = false, bool loop = false);
    // Stops the movie the "on" image shows; nothing otherwise.
    void Stop();
    // The size of the movie's picture; 0 x 0 while none plays or the file gave none.
    void GetPictureSize(int32_t& width, int32_t& height) const;
};
