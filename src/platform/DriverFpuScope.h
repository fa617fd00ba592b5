// The floating-point environment of the graphics driver's own threads.
#pragma once

#include <cfenv>

namespace plat {

// The driver starts its own threads when it first opens the display and its
// contexts, and they take the floating-point environment of the thread that
// asked: with the program's division and overflow traps on they would stop at
// the first shader that divides by zero (the software rasteriser runs shaders
// on them). While the scope lives every exception is masked, so the driver's
// threads keep the masked default; the calling thread gets its own back.
class CDriverFpuScope
{
public:
    CDriverFpuScope()
    {
        fegetenv(&m_tSaved);
        fedisableexcept(FE_ALL_EXCEPT);
    }
    ~CDriverFpuScope() { fesetenv(&m_tSaved); }
    CDriverFpuScope(const CDriverFpuScope&) = delete;
    CDriverFpuScope& operator=(const CDriverFpuScope&) = delete;

private:
    fenv_t m_tSaved;
};

} // namespace plat
