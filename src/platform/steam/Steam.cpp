#include "platform/steam/Steam.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <vector>

namespace plat {
namespace {
struct SPosted
{
    int id;
    std::vector<unsigned char> bytes;
};

std::mutex& Lock()
{
    static std::mutex s_tLock;
    return s_tLock;
}
std::vector<CCallbackBase*>& Registered()
{
    static std::vector<CCallbackBase*> s_arr;
    return s_arr;
}
std::deque<SPosted>& Posted()
{
    static std::deque<SPosted> s_lst;
    return s_lst;
}
} // namespace

void SteamAPI_RegisterCallback(CCallbackBase* callback, int)
{
    std::lock_guard<std::mutex> guard(Lock());
    if (callback && std::find(Registered().begin(), Registered().end(), callback) == Registered().end())
        Registered().push_back(callback);
}

void SteamAPI_UnregisterCallback(CCallbackBase* callback)
{
    std::lock_guard<std::mutex> guard(Lock());
    auto& arr = Registered();
    arr.erase(std::remove(arr.begin(), arr.end(), callback), arr.end());
}

void SteamPostCallback(int id, const void* data, size_t size)
{
    std::lock_guard<std::mutex> guard(Lock());
    const auto* p = static_cast<const unsigned char*>(data);
    Posted().push_back(SPosted{id, std::vector<unsigned char>(p, p + (data ? size : 0))});
}

void SteamAPI_RunCallbacks()
{
    for (;;)
    {
        SPosted posted;
        std::vector<CCallbackBase*> targets;
        {
            std::lock_guard<std::mutex> guard(Lock());
            if (Posted().empty())
                return;
            posted = std::move(Posted().front());
            Posted().pop_front();
            for (CCallbackBase* c : Registered())
                if (c->GetICallback() == posted.id)
                    targets.push_back(c);
        }
        // A callback may unregister others: each target is checked again.
        for (CCallbackBase* c : targets)
        {
            {
                std::lock_guard<std::mutex> guard(Lock());
                if (std::find(Registered().begin(), Registered().end(), c) == Registered().end())
                    continue;
            }
            c->Run(posted.bytes.data(), posted.bytes.size());
        }
    }
}

} // namespace plat
