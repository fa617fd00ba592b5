#include "core/QvEFormat.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int QvVsnprintf(char* buffer, size_t count, const char* format, va_list args)
{
    va_list again;
    va_copy(again, args);
    const int needed = std::vsnprintf(buffer, count, format, args);
    if (needed < 0)
    {
        va_end(again);
        if (count > 0)
            buffer[0] = '\0';
        return 0;
    }
    const size_t length = static_cast<size_t>(needed);
    if (length < count)
    {
        va_end(again);
        return needed;
    }
    // vsnprintf kept the last slot for its NUL; fill it with the text's own
    // character by formatting the whole text once more.
    if (count > 0)
    {
        char* whole = static_cast<char*>(std::malloc(length + 1));
        if (!whole)
        {
            va_end(again);
            return -1;
        }
        std::vsnprintf(whole, length + 1, format, again);
        std::memcpy(buffer, whole, count);
        std::free(whole);
    }
    va_end(again);
    return length == count ? static_cast<int>(count) : -1;
}

int QvSnprintf(char* buffer, size_t count, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = QvVsnprintf(buffer, count, format, args);
    va_end(args);
    return result;
}
