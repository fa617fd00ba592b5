#include "ui/QvnAnim.h"

#include <vector>

#include "ui/QvEUIElement.h"

namespace QvnAnim {

namespace {

void DeleteAll(TQvEDArray<CQvnAnimSequencer*>& steps)
{
    for (uint32_t i = 0; i < steps.count; ++i)
        delete steps[i];
    steps.Free();
}

} // namespace

CQvnAnimSequencer::~CQvnAnimSequencer() { DeleteAll(m_arrSteps); }

CQvnAnimSequencer* CQvnAnimSequencer::SetTime(float) { return this; }

CQvnAnimSequencer* CQvnAnimSequencer::SetRestoreAtEnd() { return this; }

void CQvnAnimSequencer::RemoveElement(CQvEUIElement*) {}

bool CQvnAnimSequencer::UsesElement(const CQvEUIElement*) const { return false; }

CQvnAnimSequencer* CQvnAnimSequencer::Append(CQvnAnimSequencer* step)
{
    if (step && step != this)
        m_arrSteps.Append(step);
    return step;
}

void CQvnAnimSequencer::Reset() {}

CQvnAnimSequencer* CQvnAnimSequencer::Add(CQvnAnimSequencer* step)
{
    Append(step);
    return this;
}

CQvnAnimSequencer* CQvnAnimSequencer::InitFrom(CQvnAnimSequencer* step)
{
    if (step && step != this)
        m_arrSteps.InsertAt(step, 0);
    return this;
}

void CQvnAnimSequencer::RestoreStepsAtEnd()
{
    for (uint32_t i = 0; i < m_arrSteps.count; ++i)
        m_arrSteps[i]->SetRestoreAtEnd();
}

void CQvnAnimSequencer::RemoveStepsOf(CQvEUIElement* element)
{
    for (uint32_t i = 0; i < m_arrSteps.count;)
    {
        CQvnAnimSequencer* step = m_arrSteps[i];
        if (step->UsesElement(element))
        {
            delete step;
            m_arrSteps.RemoveAt(i, true);
            continue;
        }
        step->RemoveElement(element);
        ++i;
    }
}

// --- parallel ---

CQvnAnimSequencerParallel::~CQvnAnimSequencerParallel() { DeleteAll(m_arrFinished); }

bool CQvnAnimSequencerParallel::Update(float dt)
{
    bool running = false;
    for (uint32_t i = 0; i < m_arrSteps.count; ++i)
        running = m_arrSteps[i]->Update(dt) || running;
    if (running)
        return true;
    for (uint32_t i = 0; i < m_arrSteps.count; ++i)
        m_arrFinished.Append(m_arrSteps[i]);
    m_arrSteps.SetCount(0);
    return false;
}

CQvnAnimSequencer* CQvnAnimSequencerParallel::SetTime(float seconds)
{
    for (uint32_t i = 0; i < m_arrSteps.count; ++i)
        m_arrSteps[i]->SetTime(seconds);
    return this;
}

CQvnAnimSequencer* CQvnAnimSequencerParallel::SetRestoreAtEnd()
{
    RestoreStepsAtEnd();
    return this;
}

void CQvnAnimSequencerParallel::RemoveElement(CQvEUIElement* element)
{
    RemoveStepsOf(element);
    // Finished steps are run again after a reset: they must not outlive their element either.
    for (uint32_t i = 0; i < m_arrFinished.count;)
    {
        if (m_arrFinished[i]->UsesElement(element))
        {
            delete m_arrFinished[i];
            m_arrFinished.RemoveAt(i, true);
            continue;
        }
        m_arrFinished[i]->RemoveElement(element);
        ++i;
    }
}

void CQvnAnimSequencerParallel::Reset()
{
    for (uint32_t i = 0; i < m_arrFinished.count; ++i)
        m_arrSteps.Append(m_arrFinished[i]);
    m_arrFinished.SetCount(0);
    for (uint32_t i = 0; i < m_arrSteps.count; ++i)
        m_arrSteps[i]->Reset();
}

// --- sequential ---

bool CQvnAnimSequencerSequencial::Update(float dt)
{
    if (m_uCurrent < m_arrSteps.count && !m_arrSteps[m_uCurrent]->Update(dt))
        ++m_uCurrent;
    return m_uCurrent < m_arrSteps.count;
}

CQvnAnimSequencer* CQvnAnimSequencerSequencial::SetTime(float seconds)
{
    if (m_arrSteps.count == 0)
        return this;
    const float each = seconds / static_cast<float>(m_arrSteps.count);
    for (uint32_t i = 0; i < m_arrSteps.count; ++i)
        m_arrSteps[i]->SetTime(each);
    return this;
}

CQvnAnimSequencer* CQvnAnimSequencerSequencial::SetRestoreAtEnd()
{
    RestoreStepsAtEnd();
    return this;
}

void CQvnAnimSequencerSequencial::RemoveElement(CQvEUIElement* element)
{
    RemoveStepsOf(element);
    if (m_uCurrent > m_arrSteps.count)
        m_uCurrent = m_arrSteps.count;
}

void CQvnAnimSequencerSequencial::Reset()
{
    m_uCurrent = 0;
    for (uint32_t i = 0; i < m_arrSteps.count; ++i)
        m_arrSteps[i]->Reset();
}

// --- loop ---

bool CQvnAnimSequencerLoop::Update(float dt)
{
    if (m_arrSteps.count == 0)
        return false;
    bool running = false;
    for (uint32_t i = 0; i < m_arrSteps.count; ++i)
        running = m_arrSteps[i]->Update(dt) || running;
    if (!running)
        for (uint32_t i = 0; i < m_arrSteps.count; ++i)
            m_arrSteps[i]->Reset();
    return true;
}

void CQvnAnimSequencerLoop::RemoveElement(CQvEUIElement* element) { RemoveStepsOf(element); }

// --- atomic steps ---

CQvnAnimSequencer* CQvnAnimSequencerAtomic::SetTime(float seconds)
{
    m_fDuration = seconds;
    return this;
}

bool TAnimWait::Update(float dt)
{
    if (m_fElapsed > m_fDuration)
        return false;
    m_fElapsed += dt;
    return true;
}

bool TAnimCall::Update(float dt)
{
    if (!m_bStarted)
    {
        m_bStarted = true;
        m_fElapsed += dt;
        return true;
    }
    if (!m_bCalled)
    {
        m_bCalled = true;
        // The call may delete whatever runs this step; nothing is touched after it.
        if (m_fnCall)
            m_fnCall();
    }
    return false;
}

void TAnimCall::Reset()
{
    CQvnAnimSequencerAtomic::Reset();
    m_bStarted = m_bCalled = false;
}

TAnimTween::TAnimTween(CQvEUIElement* element, const SAnimProperty& property, float from, float to,
                       FnInterpolator interpolator)
    : CQvnAnimSequencerAtomic(0.0f), m_pElement(element), m_tProperty(property), m_fFrom(from), m_fTo(to),
      m_fnInterpolator(std::move(interpolator))
{
}

bool TAnimTween::Update(float dt)
{
    if (!m_pElement)
        return false;
    if (!m_bStarted)
    {
        m_bStarted = true;
        m_fRestoreValue = m_tProperty.get(*m_pElement);
    }
    m_fElapsed += dt;
    float t = m_fDuration > 0.0f ? m_fElapsed / m_fDuration : 1.0f;
    if (t > 1.0f)
        t = 1.0f;
    const float k = m_fnInterpolator ? m_fnInterpolator(t) : t;
    const bool running = t < 1.0f;
    if (!running && m_bRestoreAtEnd)
        m_tProperty.set(*m_pElement, m_fRestoreValue);
    else
        m_tProperty.set(*m_pElement, m_fFrom + (m_fTo - m_fFrom) * k);
    return running;
}

CQvnAnimSequencer* TAnimTween::SetRestoreAtEnd()
{
    m_bRestoreAtEnd = true;
    return this;
}

void TAnimTween::Reset()
{
    CQvnAnimSequencerAtomic::Reset();
    m_bStarted = false;
}

CQvnAnimSequencer* MakeWait(float seconds) { return new TAnimWait(seconds); }

CQvnAnimSequencer* MakeCall(std::function<void()> call) { return new TAnimCall(std::move(call)); }

CQvnAnimSequencer* MakeTween(CQvEUIElement* element, const SAnimProperty& property, float from, float to,
                             FnInterpolator interpolator)
{
    return new TAnimTween(element, property, from, to, std::move(interpolator));
}

namespace Element {
const SAnimProperty Height{[](const CQvEUIElement& e) { return e.m_fHeight; },
                           [](CQvEUIElement& e, float v) { e.m_fHeight = v; }};
const SAnimProperty Width{[](const CQvEUIElement& e) { return e.m_fWidth; },
                          [](CQvEUIElement& e, float v) { e.m_fWidth = v; }};
const SAnimProperty PosX{[](const CQvEUIElement& e) { return e.m_vPos.x; },
                         [](CQvEUIElement& e, float v) { e.m_vPos.x = v; }};
const SAnimProperty PosY{[](const CQvEUIElement& e) { return e.m_vPos.y; },
                         [](CQvEUIElement& e, float v) { e.m_vPos.y = v; }};
const SAnimProperty Alpha{[](const CQvEUIElement& e) { return e.m_fAlpha; },
                          [](CQvEUIElement& e, float v) { e.m_fAlpha = v; }};
} // namespace Element

// --- handlers ---

namespace {

struct SHandler
{
    uint32_t id;
    CQvEUIElement* owner;
    CQvnAnimSequencer* sequencer;
    bool stopped;
    std::function<void()> onDone;
};

// In order of registration; a handler stopped while the handlers run is
// deleted once the run is over, since its own step may be the one stopping it.
std::vector<SHandler> s_handlers;
uint32_t s_uLastId = 1;
int s_iRunning = 0;
bool s_bClearAll = false;

void Purge()
{
    if (s_iRunning > 0)
        return;
    for (size_t i = 0; i < s_handlers.size();)
    {
        if (s_handlers[i].stopped)
        {
            CQvnAnimSequencer* dead = s_handlers[i].sequencer;
            s_handlers.erase(s_handlers.begin() + static_cast<std::ptrdiff_t>(i));
            delete dead;
            continue;
        }
        ++i;
    }
}

bool IdInUse(uint32_t id)
{
    for (const SHandler& h : s_handlers)
        if (h.id == id && !h.stopped)
            return true;
    return false;
}

} // namespace

uint32_t RegisterHandler(CQvEUIElement* owner, CQvnAnimSequencer* sequencer)
{
    return RegisterHandler(owner, sequencer, nullptr);
}

uint32_t RegisterHandler(CQvEUIElement* owner, CQvnAnimSequencer* sequencer, std::function<void()> onDone)
{
    if (!sequencer)
        return 0;
    // Ids run from 2 to 0x10000 and then from 2 again, passing over those still running.
    uint32_t id = 0;
    do
    {
        id = s_uLastId + 1;
        s_uLastId = id > 0xFFFF ? 1 : id;
    } while (IdInUse(id));
    s_handlers.push_back(SHandler{id, owner, sequencer, false, std::move(onDone)});
    return id;
}

bool StopHandler(uint32_t id)
{
    for (SHandler& h : s_handlers)
        if (h.id == id && !h.stopped)
        {
            h.stopped = true;
            Purge();
            return true;
        }
    return false;
}

void StopHandlersOf(const CQvEUIElement* owner)
{
    for (SHandler& h : s_handlers)
        if (h.owner == owner)
            h.stopped = true;
    Purge();
}

void StopAllHandlers()
{
    for (SHandler& h : s_handlers)
        h.stopped = true;
    Purge();
}

PFNForgetElementSteps g_pfnForgetElementSteps = nullptr;

void ForgetElement(CQvEUIElement* element)
{
    for (SHandler& h : s_handlers)
        if (!h.stopped)
            h.sequencer->RemoveElement(element);
    if (g_pfnForgetElementSteps)
        g_pfnForgetElementSteps(element);
}

bool IsHandlerRunning(uint32_t id) { return IdInUse(id); }

CQvnAnimSequencer* FirstHandlerOf(const CQvEUIElement* owner)
{
    for (const SHandler& h : s_handlers)
        if (h.owner == owner && !h.stopped)
            return h.sequencer;
    return nullptr;
}

void UpdateHandlers(float dt)
{
    ++s_iRunning;
    // Handlers added by a step start on the next frame.
    const size_t n = s_handlers.size();
    for (size_t i = 0; i < n && i < s_handlers.size(); ++i)
    {
        if (s_handlers[i].stopped)
            continue;
        CQvnAnimSequencer* sequencer = s_handlers[i].sequencer;
        const uint32_t id = s_handlers[i].id;
        const bool running = sequencer->Update(dt);
        if (running)
            continue;
        // The vector may have grown meanwhile: the entry is found again by its id.
        std::function<void()> onDone;
        for (SHandler& h : s_handlers)
            if (h.id == id && h.sequencer == sequencer && !h.stopped)
            {
                h.stopped = true;
                onDone = std::move(h.onDone);
            }
        // Marked finished first: the call may stop, delete or re-animate its owner.
        if (onDone)
            onDone();
    }
    --s_iRunning;
    Purge();
}

void RunSequencers(float dt)
{
    if (s_bClearAll)
    {
        s_bClearAll = false;
        StopAllHandlers();
    }
    UpdateHandlers(dt);
}

void RequestClearAll() { s_bClearAll = true; }

uint32_t GetHandlerCount()
{
    uint32_t n = 0;
    for (const SHandler& h : s_handlers)
        n += h.stopped ? 0u : 1u;
    return n;
}

} // namespace QvnAnim

namespace QvnAnim {

float LerpClamped(float a, float b, float t)
{
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return (1.0f - t) * a + t * b;
}

float SCubicBezier::Weight(float t) const
{
    const float u = 1.0f - t;
    const float y = u * u * u * y0 + 3.0f * u * u * t * y1 + 3.0f * u * t * t * y2 + t * t * t * y3;
    return LerpClamped(0.0f, 1.0f, y);
}

float SCubicBezier::operator()(float t) const
{
    auto bezier = [](float a, float b, float c, float d, float s) {
        const float u = 1.0f - s;
        return u * u * u * a + 3.0f * u * u * s * b + 3.0f * u * s * s * c + s * s * s * d;
    };
    if (!(t > x0))
        return y0;
    if (!(t < x3))
        return y3;
    // x grows with s while the control x values rise: bisect for x(s) = t.
    float lo = 0.0f, hi = 1.0f;
    for (int i = 0; i < 32; ++i)
    {
        const float mid = 0.5f * (lo + hi);
        (bezier(x0, x1, x2, x3, mid) < t ? lo : hi) = mid;
    }
    return bezier(y0, y1, y2, y3, 0.5f * (lo + hi));
}

CQvEVector2 CubicBezierPoint(const CQvEVector2& p0, const CQvEVector2& p1, const CQvEVector2& p2, const CQvEVector2& p3,
                             float t)
{
    const float u = 1.0f - t;
    const float a = u * u * u, b = 3.0f * u * u * t, c = 3.0f * u * t * t, d = t * t * t;
    return CQvEVector2(a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y);
}

SCubicBezier MatchEasing()
{
    return SCubicBezier{{}, 0.0066667f, 0.0066667f, 0.75f, 0.9633334f, 0.9033334f, 0.9566667f, 1.0f, 1.0f};
}

} // namespace QvnAnim
