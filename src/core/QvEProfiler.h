#pragma once
// The profiler: where the main thread spends its time. Profiled functions
// open a named scope (`CQvEProfileScope`); the profiler keeps one node per
// distinct nesting of scope labels with call counts, accumulated time and
// per-frame samples of the last 4,096 frames, and logs every outermost call
// that took more than 0.2 seconds. Scopes on other threads are ignored.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/win/SysInfo.h"

inline constexpr int32_t PROFILE_RING_SIZE = 4096;

// One entry per profiler frame; the entry at `index` belongs to `frame`, the
// one before it to the frame before, and so on.
template <typename T> struct TQvEFrameRing
{
    T* entries = nullptr;
    int32_t count = PROFILE_RING_SIZE;
    int32_t index = 0;
    int32_t frame = 0;

    TQvEFrameRing() : entries(new T[PROFILE_RING_SIZE]()) {}
    ~TQvEFrameRing() { delete[] entries; }
    TQvEFrameRing(const TQvEFrameRing&) = delete;
    TQvEFrameRing& operator=(const TQvEFrameRing&) = delete;

    void Clear()
    {
        for (int32_t i = 0; i < count; ++i)
            entries[i] = T();
        index = 0;
        frame = 0;
    }

    // The entry of a frame: moving forward clears the entries passed over; a
    // frame behind the ring's (after a reset) gets the current entry.
    T& At(int32_t f)
    {
        if (f == frame)
            return entries[index];
        if (f > frame)
        {
            int64_t ahead = static_cast<int64_t>(f) - frame;
            if (ahead >= count)
            {
                for (int32_t i = 0; i < count; ++i)
                    entries[i] = T();
                index = 0;
                frame = f;
            }
            else
            {
                while (frame != f)
                {
                    index = (index + 1) % count;
                    ++frame;
                    entries[index] = T();
                }
            }
        }
        return entries[index];
    }
};

struct SQvEProfileSample
{
    int32_t calls = 0;
    float time = 0.0f;
};

class CQvEProfileSampleRing : public TQvEFrameRing<SQvEProfileSample>
{
};

class CQvEProfiler;

class CQvEProfileNode
{
public:
    CQvEProfileNode(const char* label, CQvEProfileNode* parentNode, CQvEProfiler* owner);
    ~CQvEProfileNode();
    CQvEProfileNode(const CQvEProfileNode&) = delete;
    CQvEProfileNode& operator=(const CQvEProfileNode&) = delete;

    // The child of that label (matched by pointer), created at the front of
    // the child list when missing.
    inline CQvEProfileNode* GetSubNode(const char* label);
    inline void Call();
    // True when the node's outermost call has ended (or none was open).
    inline bool Return();
    // Statistics of this node, its children and its following siblings to zero.
    void ResetTree();
    // Deletes the children (each deletes its own children and siblings).
    void DeleteChildren();

    const char* name;
    int32_t calls = 0;
    double total = 0.0;
    uint64_t start = 0;
    int32_t depth = 0;
    float rect[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // left, top, right, bottom
    bool expanded = false;
    CQvEProfileNode* parent;
    CQvEProfileNode* child = nullptr;
    CQvEProfileNode* next = nullptr;
    CQvEProfileSampleRing samples;

private:
    // A call over 0.2 s goes to the log.
    void LogLongCall(double elapsed) const;

    CQvEProfileNode* BuscarSubNode(const char* label);

    CQvEProfiler* m_pProfiler;
    // The children by label, side by side: the list is pointer-chased,
    // and a scope is opened millions of times a season.
    std::vector<std::pair<const char*, CQvEProfileNode*>> m_vHijos;
    // The child found last: a scope mostly opens the same one again.
    const char* m_pUltimaEtiqueta = nullptr;
    CQvEProfileNode* m_pUltimoHijo = nullptr;
    // The sibling opened after this node the last time: a frame opens its
    // scopes in the same turn every time.
    const char* m_pEtiquetaSiguiente = nullptr;
    CQvEProfileNode* m_pHermanoSiguiente = nullptr;
    // Children found before, by their label's address: a frame opens a few
    // scopes in turn under one node, each of them missing the last one.
    static constexpr size_t kVistos = 16;
    std::pair<const char*, CQvEProfileNode*> m_aVistos[kVistos] = {};
};

// Source of the time stamps: a counter and its rate.
using QvETickSource = uint64_t (*)();

class CQvEProfiler
{
public:
    // Without a source the profiler reads the processor's time-stamp counter,
    // measured once per process against the monotonic clock (that clock
    // itself where the counter's rate can vary).
    explicit CQvEProfiler(QvETickSource ticks = nullptr, double ticksPerSecond = 0.0);
    ~CQvEProfiler();
    CQvEProfiler(const CQvEProfiler&) = delete;
    CQvEProfiler& operator=(const CQvEProfiler&) = delete;

    inline void BeginScope(const char* label);
    inline void EndScope();
    void Reset();
    // Once per simulation step, before the step runs.
    void FrameUpdate();
    // The key part of the frame update: Ctrl+P toggles the view, Ctrl+R resets.
    void HandleKeys(bool ctrlDown, bool pReleased, bool rReleased);
    // A click of the user interface while the view is shown: toggles the first
    // node whose drawn label holds the point and that has children.
    void HandleViewClick(float x, float y);
    float SecondsSince(uint64_t stamp) const;
    void Clear();

    uint64_t Ticks() const { return m_bContador ? plat::ReadTimeStampCounter() : m_pfnTicks(); }
    double SecondsPerTick() const { return m_dSecondsPerTick; }
    uint32_t MainThreadId() const { return m_uMainThread; }
    bool IsMainThread() const { return CurrentThreadKey() == m_uMainThreadKey; }

    CQvEProfileNode root;
    CQvEProfileNode* current;
    int32_t frame = 0;
    uint64_t resetStamp = 0;
    double ticksPerSecond;
    bool view = false;
    // Durations of the last simulation step and of the rendering of each frame.
    TQvEFrameRing<float> stepTimes;
    TQvEFrameRing<float> renderTimes;

private:
    // The calling thread's id with bit 32 set, so that 0 means not read yet:
    // the id is read once per thread, and a scope asks twice.
    static uint64_t CurrentThreadKey()
    {
        static thread_local uint64_t key = 0;
        if (key == 0)
            key = ReadThreadKey();
        return key;
    }
    static uint64_t ReadThreadKey();

    QvETickSource m_pfnTicks;
    // The source is the processor's counter, read inline.
    bool m_bContador;
    double m_dSecondsPerTick;
    uint32_t m_uMainThread;
    uint64_t m_uMainThreadKey;
};

// Scopes open and close some hundreds of times a match frame: the work of
// both ends is inline.
inline CQvEProfileNode* CQvEProfileNode::GetSubNode(const char* label)
{
    if (label == m_pUltimaEtiqueta)
        return m_pUltimoHijo;
    if (CQvEProfileNode* last = m_pUltimoHijo; last && last->m_pEtiquetaSiguiente == label)
    {
        m_pUltimaEtiqueta = label;
        m_pUltimoHijo = last->m_pHermanoSiguiente;
        return m_pUltimoHijo;
    }
    return BuscarSubNode(label);
}

inline void CQvEProfileNode::Call()
{
    ++calls;
    if (depth++ == 0)
        start = m_pProfiler->Ticks();
}

inline bool CQvEProfileNode::Return()
{
    if (depth <= 0)
        return true;
    if (--depth > 0)
        return false;
    // A scope that was open across a reset has no call counted: it records nothing.
    if (calls != 0)
    {
        const double elapsed = static_cast<double>(m_pProfiler->Ticks() - start) * m_pProfiler->SecondsPerTick();
        if (elapsed > 0.2)
            LogLongCall(elapsed);
        total += elapsed;
        SQvEProfileSample& sample = samples.At(m_pProfiler->frame);
        sample.calls += 1;
        sample.time += static_cast<float>(elapsed);
    }
    return true;
}

inline void CQvEProfiler::BeginScope(const char* label)
{
    if (!IsMainThread())
        return;
    if (current->name != label)
        current = current->GetSubNode(label);
    current->Call();
}

inline void CQvEProfiler::EndScope()
{
    if (!IsMainThread())
        return;
    // An unbalanced end at the root keeps the root current instead of
    // leaving no node to open scopes in.
    if (current->Return() && current->parent)
        current = current->parent;
}

extern CQvEProfiler* g_pProfiler;

// A profiling scope of the process-wide profiler (`g_pProfiler`), for the
// life of the object.
class CQvEProfileScope
{
public:
    explicit CQvEProfileScope(const char* label)
    {
        if (g_pProfiler)
            g_pProfiler->BeginScope(label);
    }
    ~CQvEProfileScope()
    {
        if (g_pProfiler)
            g_pProfiler->EndScope();
    }
    CQvEProfileScope(const CQvEProfileScope&) = delete;
    CQvEProfileScope& operator=(const CQvEProfileScope&) = delete;
};

// The factor that turns time-stamp ticks into seconds.
extern double g_dSecondsPerTick;
// The time-stamp counter now (the process-wide profiler's source).
uint64_t QvETimeStamp();
// (time stamp now - start) as a signed difference, in seconds.
float ElapsedSecondsSince(uint64_t startStamp);

// The header-level performance timer every source file starts; nothing reads it.
void InitPerformanceCounter();
// Sets that timer's base from a counter rate (per second) and its start;
// a rate that is not positive says "QueryPerformanceFrequency failed!" on
// the standard output and leaves the base as it was.
bool SetPerformanceTimerBase(int64_t frequency, int64_t counter);
