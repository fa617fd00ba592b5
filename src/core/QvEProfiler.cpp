#include "core/QvEProfiler.h"
#include "core/QvEProfileMark.h"

#include <cstdio>
#include <vector>

#include "core/InputEngine.h"
#include "core/QvEGlobals.h"
#include "core/QvELog.h"
#include "platform/win/Sync.h"
#include "platform/win/SysInfo.h"
#include "platform/win/Time.h"

namespace {

// The performance counter, whose rate the platform reports: the clock where
// the processor's counter cannot serve.
uint64_t PerformanceTicks()
{
    int64_t now = 0;
    plat::QueryPerformanceCounter(&now);
    return static_cast<uint64_t>(now);
}

double PerformanceRate()
{
    int64_t frequency = 0;
    if (!plat::QueryPerformanceFrequency(&frequency) || frequency <= 0)
        return 1e9;
    return static_cast<double>(frequency);
}

// The processor's time-stamp counter is only a clock when it runs at one
// rate whatever the power state.
bool InvariantTimeStampCounter()
{
    if (!plat::CpuidAvailable())
        return false;
    uint32_t regs[4] = {};
    plat::Cpuid(0x80000000u, 0, regs);
    if (regs[0] < 0x80000007u)
        return false;
    plat::Cpuid(0x80000007u, 0, regs);
    return (regs[3] & (1u << 8)) != 0 && plat::ReadTimeStampCounter() != 0;
}

// One counter reading and the performance counter at the same moment: the
// counter is read on both sides and a wide bracket (the thread was pre-empted
// in between) is taken again.
void PairedReading(uint64_t& counter, int64_t& performance)
{
    for (int attempt = 0; attempt < 16; ++attempt)
    {
        const uint64_t before = plat::ReadTimeStampCounter();
        plat::QueryPerformanceCounter(&performance);
        const uint64_t after = plat::ReadTimeStampCounter();
        counter = before + (after - before) / 2;
        if (after - before < 20000)
            return;
    }
}

struct STickClock
{
    QvETickSource ticks;
    double rate;
};

// Measured once per process against the performance counter. Two
// milliseconds give the rate to a few parts in a hundred thousand; the
// bracketed readings keep a pre-emption out of it.
STickClock MeasureTickClock()
{
    const STickClock performance{PerformanceTicks, PerformanceRate()};
    if (!InvariantTimeStampCounter())
        return performance;
    uint64_t t0 = 0, t1 = 0;
    int64_t c0 = 0, c1 = 0;
    PairedReading(t0, c0);
    const int64_t span = static_cast<int64_t>(performance.rate / 500.0);
    do
        PairedReading(t1, c1);
    while (c1 - c0 < span);
    if (t1 <= t0)
        return performance;
    return {plat::ReadTimeStampCounter, static_cast<double>(t1 - t0) * performance.rate / static_cast<double>(c1 - c0)};
}

const STickClock& TickClock()
{
    static const STickClock clock = MeasureTickClock();
    return clock;
}

// The header-level performance timer: ticks per microsecond and a first
// reading. Nothing reads them.
double s_ticksPerMicrosecond = 0.0;
int64_t s_firstCount = 0;

} // namespace

double g_dSecondsPerTick = 1.0 / TickClock().rate;

CQvEProfileNode::CQvEProfileNode(const char* label, CQvEProfileNode* parentNode, CQvEProfiler* owner)
    : name(label), parent(parentNode), m_pProfiler(owner)
{
}

CQvEProfileNode::~CQvEProfileNode() { DeleteChildren(); }

void CQvEProfileNode::DeleteChildren()
{
    // Siblings are deleted iteratively so that a long child list cannot
    // exhaust the stack.
    CQvEProfileNode* node = child;
    child = nullptr;
    m_vHijos.clear();
    m_pUltimaEtiqueta = nullptr;
    m_pUltimoHijo = nullptr;
    for (auto& seen : m_aVistos)
        seen = {nullptr, nullptr};
    while (node)
    {
        CQvEProfileNode* following = node->next;
        delete node;
        node = following;
    }
}

CQvEProfileNode* CQvEProfileNode::BuscarSubNode(const char* label)
{
    const auto address = reinterpret_cast<uintptr_t>(label);
    std::pair<const char*, CQvEProfileNode*>& seen = m_aVistos[(address ^ (address >> 4) ^ (address >> 8)) % kVistos];
    CQvEProfileNode* found = seen.first == label ? seen.second : nullptr;
    if (!found)
    {
        for (const auto& [nombre, node] : m_vHijos)
            if (nombre == label)
            {
                found = node;
                break;
            }
        if (!found)
        {
            found = new CQvEProfileNode(label, this, m_pProfiler);
            found->next = child;
            child = found;
            m_vHijos.emplace_back(label, found);
        }
        seen = {label, found};
    }
    if (m_pUltimoHijo)
    {
        m_pUltimoHijo->m_pEtiquetaSiguiente = label;
        m_pUltimoHijo->m_pHermanoSiguiente = found;
    }
    m_pUltimaEtiqueta = label;
    m_pUltimoHijo = found;
    return found;
}

void CQvEProfileNode::LogLongCall(double elapsed) const
{
    LogPrintf("#*[Timing] %s en %.2f seg\n", name, static_cast<double>(static_cast<float>(elapsed)));
}

void CQvEProfileNode::ResetTree()
{
    for (CQvEProfileNode* node = this; node; node = node->next)
    {
        node->calls = 0;
        node->total = 0.0;
        node->samples.Clear();
        if (node->child)
            node->child->ResetTree();
    }
}

CQvEProfiler::CQvEProfiler(QvETickSource ticks, double rate)
    : root("Root", nullptr, this), current(&root), ticksPerSecond(ticks ? rate : TickClock().rate),
      m_pfnTicks(ticks ? ticks : TickClock().ticks), m_bContador(m_pfnTicks == &plat::ReadTimeStampCounter),
      m_dSecondsPerTick(1.0 / ticksPerSecond), m_uMainThread(plat::GetCurrentThreadId()),
      m_uMainThreadKey((uint64_t{1} << 32) | m_uMainThread)
{
    root.expanded = true;
}

CQvEProfiler::~CQvEProfiler() { Clear(); }

uint64_t CQvEProfiler::ReadThreadKey() { return (uint64_t{1} << 32) | plat::GetCurrentThreadId(); }

void CQvEProfiler::Reset()
{
    frame = 0;
    root.ResetTree();
    resetStamp = Ticks();
    stepTimes.Clear();
    renderTimes.Clear();
}

void CQvEProfiler::HandleKeys(bool ctrlDown, bool pReleased, bool rReleased)
{
    if (ctrlDown && pReleased)
        view = !view;
    if (ctrlDown && rReleased)
        Reset();
}

void CQvEProfiler::FrameUpdate()
{
    ++frame;
    // Left Ctrl (0x1D) with P (0x19) or R (0x13) released in this frame.
    HandleKeys(g_pInputEngine->IsKeyDown(0x1D), g_pInputEngine->IsKeyReleased(0x19),
               g_pInputEngine->IsKeyReleased(0x13));
    // The user interface's clicks reach HandleViewClick from the profiler view.
}

void CQvEProfiler::HandleViewClick(float x, float y)
{
    if (!view)
        return;
    std::vector<CQvEProfileNode*> stack{&root};
    while (!stack.empty())
    {
        CQvEProfileNode* node = stack.back();
        stack.pop_back();
        bool hit = x >= node->rect[0] && x <= node->rect[2] && y >= node->rect[1] && y <= node->rect[3];
        if (hit && node->child)
        {
            node->expanded = !node->expanded;
            return;
        }
        if (!hit && node->expanded)
            for (CQvEProfileNode* c = node->child; c; c = c->next)
                stack.push_back(c);
    }
}

float CQvEProfiler::SecondsSince(uint64_t stamp) const
{
    return static_cast<float>(static_cast<double>(Ticks() - stamp) * m_dSecondsPerTick);
}

void CQvEProfiler::Clear()
{
    EndScope();
    root.DeleteChildren();
    current = &root;
    Reset();
}

uint64_t QvETimeStamp() { return TickClock().ticks(); }

float ElapsedSecondsSince(uint64_t startStamp)
{
    int64_t diff = static_cast<int64_t>(QvETimeStamp() - startStamp);
    return static_cast<float>(static_cast<double>(diff) * g_dSecondsPerTick);
}

bool SetPerformanceTimerBase(int64_t frequency, int64_t counter)
{
    // A zero rate would make every later conversion a division by zero: the base stays unset.
    if (frequency <= 0)
    {
        std::fputs("QueryPerformanceFrequency failed!\n", stdout);
        return false;
    }
    s_ticksPerMicrosecond = static_cast<double>(frequency) / 1e6;
    s_firstCount = counter;
    return true;
}

void InitPerformanceCounter()
{
    int64_t frequency = 0;
    int64_t counter = 0;
    if (!plat::QueryPerformanceFrequency(&frequency))
        frequency = 0;
    plat::QueryPerformanceCounter(&counter);
    SetPerformanceTimerBase(frequency, counter);
}

namespace {
// The header-level timer starts with the program, before the entry function.
struct SPerformanceCounterStart
{
    SPerformanceCounterStart() { InitPerformanceCounter(); }
} s_performanceCounterStart;
} // namespace

SQvEProfileMark ProfileMark()
{
    SQvEProfileMark mark;
    if (g_pProfiler && g_pProfiler->IsMainThread())
    {
        mark.node = g_pProfiler->current;
        mark.depth = mark.node->depth;
    }
    return mark;
}

void ProfileUnwindTo(const SQvEProfileMark& mark)
{
    if (!g_pProfiler || !mark.node || !g_pProfiler->IsMainThread())
        return;
    // Each end closes one level; the root ends the walk whatever happened.
    for (;;)
    {
        CQvEProfileNode* current = g_pProfiler->current;
        if (current == mark.node && current->depth <= mark.depth)
            return;
        if (!current->parent && current->depth <= 0)
            return;
        g_pProfiler->EndScope();
    }
}
