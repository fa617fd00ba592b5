// Stand-in for the platform's callback pump: objects register for a callback
// id and are called from SteamAPI_RunCallbacks with the payload. On Linux no
// overlay or store client exists, so nothing posts callbacks by itself;
// SteamPostCallback queues one (the debug hook that tests use).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace plat {

// The overlay opened (m_bActive 1) or closed (0).
struct GameOverlayActivated_t
{
    static constexpr int k_iCallback = 331;
    uint8_t m_bActive = 0;
};

class CCallbackBase
{
public:
    virtual ~CCallbackBase() = default;
    virtual void Run(const void* param, size_t size) = 0;
    int GetICallback() const { return m_iCallback; }

protected:
    int m_iCallback = 0;
};

void SteamAPI_RegisterCallback(CCallbackBase* callback, int id);
void SteamAPI_UnregisterCallback(CCallbackBase* callback);
// Delivers the queued callbacks, oldest first, to every object registered
// for their id at that moment.
void SteamAPI_RunCallbacks();
// Queues a callback payload for the next SteamAPI_RunCallbacks.
void SteamPostCallback(int id, const void* data, size_t size);

// Calls a member of its object with the payload P of P::k_iCallback.
template <class T, class P, bool GameServer> class CCallback : public CCallbackBase
{
public:
    using Func = void (T::*)(P*);

    CCallback(T* object, Func func) : m_pObject(object), m_pfnFunc(func)
    {
        m_iCallback = P::k_iCallback;
        SteamAPI_RegisterCallback(this, P::k_iCallback);
    }
    ~CCallback() override { SteamAPI_UnregisterCallback(this); }
    CCallback(const CCallback&) = delete;
    CCallback& operator=(const CCallback&) = delete;

    void Run(const void* param, size_t size) override
    {
        if (!m_pObject || !m_pfnFunc || size < sizeof(P))
            return;
        P payload;
        std::memcpy(&payload, param, sizeof(P));
        (m_pObject->*m_pfnFunc)(&payload);
    }

private:
    T* m_pObject;
    Func m_pfnFunc;
};

} // namespace plat
