// The owner of a behaviour tree: which leaf is active on each path, the nodes
// ticked this frame, and the re-entrant lock that guards both. The player
// derives from it.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "bt/TreeDescription.h"
#include "bt/TreeNode.h"
#include "core/QvELocks.h"

namespace myBT {

template <class T> class TreeNodeLeaf;

template <class T> class Subject
{
public:
    struct SActiveLeafSlot
    {
        TreeNodeLeaf<T>* m_pPrevious = nullptr;
        TreeNodeLeaf<T>* m_pActive = nullptr;
    };

    // Holds the subject's lock for a scope; the lock is re-entrant.
    class Lock
    {
    public:
        explicit Lock(const Subject& subject) : m_rLock(subject.m_csSubject) { m_rLock.Enter(); }
        ~Lock() { m_rLock.Leave(); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        CQvECriticalSection& m_rLock;
    };

    Subject() = default;
    virtual ~Subject()
    {
        SNamedLeaf* entry = m_pNamedLeaves.load(std::memory_order_acquire);
        while (entry)
        {
            SNamedLeaf* next = entry->m_pNext;
            delete entry;
            entry = next;
        }
    }
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    // Told, under the lock, when a path's active leaf changes.
    virtual void OnLeafActivated(TreeNodeLeaf<T>*) {}

    // Called by an action from its Tick. When the leaf is new on the path, the
    // old one leaves (interrupted when it was still running) before the new
    // one enters, all inside the lock.
    void SetActiveLeaf(const std::string& path, TreeNodeLeaf<T>* leaf)
    {
        if (!leaf)
            return;
        // The map changes only on the thread that ticks the owner's tree (or
        // while no tree ticks), always under the lock: that thread may read
        // it without the lock, and on most frames finds its leaf still active
        // in the entry it used last (every tree has one path), with no search.
        if (m_pLastEntry && m_pLastEntry->first == path) [[likely]]
        {
            if (m_pLastEntry->second.m_pActive == leaf)
                return;
        }
        else if (const auto kept = m_mapActiveLeaves.find(path);
                 kept != m_mapActiveLeaves.end() && kept->second.m_pActive == leaf)
            return;
        Lock lock(*this);
        auto entry = m_mapActiveLeaves.try_emplace(path).first;
        // A map's entry stays where it is until it is erased (only by ClearActiveLeaves).
        m_pLastEntry = &*entry;
        SActiveLeafSlot& slot = entry->second;
        if (slot.m_pActive == leaf)
            return;
        TreeNodeLeaf<T>* old = slot.m_pActive;
        slot.m_pPrevious = old;
        if (old)
            old->OnExit(old->GetStatus() == STATUS_RUNNING);
        leaf->OnEnter();
        slot.m_pActive = leaf;
        OnLeafActivated(leaf);
    }

    void AppendVisited(TreeNode<T>* node)
    {
        // Within a tree pass only the ticking thread touches the pass's own
        // list, which joins the visited list under the lock at the pass's end.
        // A tick visits a few hundred nodes: while the pass's list has room
        // (none outside a pass), a visit is one store.
        if (m_pPassNext != m_pPassEnd) [[likely]]
            *m_pPassNext++ = node;
        else
            AppendVisitedSlow(node);
    }
    // Two visits in a row, as one: a block's assertion and its guard.
    void AppendVisitedPair(TreeNode<T>* first, TreeNode<T>* second)
    {
        if (m_pPassEnd - m_pPassNext >= 2) [[likely]]
        {
            m_pPassNext[0] = first;
            m_pPassNext[1] = second;
            m_pPassNext += 2;
            return;
        }
        AppendVisited(first);
        AppendVisited(second);
    }
    void ClearVisited()
    {
        Lock lock(*this);
        m_arrVisitedNodes.clear();
    }
    // Forgets every path's leaves (the tree they belonged to is gone).
    void ClearActiveLeaves()
    {
        Lock lock(*this);
        m_pLastEntry = nullptr;
        m_mapActiveLeaves.clear();
    }
    // The active leaf of a path, or null.
    TreeNodeLeaf<T>* GetActiveLeaf(const std::string& path) const
    {
        Lock lock(*this);
        auto it = m_mapActiveLeaves.find(path);
        return it == m_mapActiveLeaves.end() ? nullptr : it->second.m_pActive;
    }

    // A leaf made by class name for this owner, for the questions that
    // leaves ask of other conditions: made at the first question by `make`
    // and kept, rather than made and freed at each. Such a condition keeps
    // nothing of its own between questions (what it remembers lives in the
    // owner), and any thread may ask it. Null when `make` made nothing, so an
    // unknown class is looked up once. The questions come by the hundred a
    // frame: the kept leaves are a list that only grows at its head, read
    // without a lock; its own lock is taken only to add one (never while
    // waiting on another lock), so a tree holding another owner's lock may
    // still ask.
    template <class Make>
    TreeNode<T>* FindNamedLeaf(std::string_view className, std::string_view name,
                               const std::vector<SDescriptionArg>& args, Make&& make)
    {
        // The askers name the classes by the same texts at every question:
        // the thread's last answer for those texts' addresses is taken when
        // its texts and arguments are still the ones asked for.
        SNamedHit& hit = NamedHit(m_uSerial, className.data(), name.data());
        if (hit.m_uSerial == m_uSerial && hit.m_pClass == className.data() && hit.m_pName == name.data() &&
            hit.m_pEntry->m_sClass == className && hit.m_pEntry->m_sName == name &&
            SameArgs(hit.m_pEntry->m_arrArgs, args))
            return hit.m_pEntry->m_pLeaf.get();
        const SNamedLeaf* found = FindOrMake(className, name, args, make);
        hit = SNamedHit{m_uSerial, className.data(), name.data(), found};
        return found->m_pLeaf.get();
    }

    // A place in the code that always asks the same question (class, name and
    // arguments fixed there) takes a number once; the owner then keeps his
    // answer for it by that number, found without hashing or comparing texts.
    // The leaf is the one FindNamedLeaf gives for those texts.
    static uint32_t NewNamedLeafSite() { return s_uNamedLeafSites.fetch_add(1, std::memory_order_relaxed); }
    template <class Make>
    TreeNode<T>* FindNamedLeafAt(uint32_t site, std::string_view className, std::string_view name,
                                 const std::vector<SDescriptionArg>& args, Make&& make)
    {
        if (site >= kNamedLeafSites) [[unlikely]]
            return FindNamedLeaf(className, name, args, make);
        // The leaf itself, not its entry: a load fewer at every question.
        if (TreeNode<T>* kept = m_aNamedLeafSites[site].load(std::memory_order_acquire)) [[likely]]
            return kept == NoNamedLeaf() ? nullptr : kept;
        const SNamedLeaf* found = FindOrMake(className, name, args, make);
        TreeNode<T>* leaf = found->m_pLeaf.get();
        // Any thread that gets here stores the same leaf.
        m_aNamedLeafSites[site].store(leaf ? leaf : NoNamedLeaf(), std::memory_order_release);
        return leaf;
    }

private:
    [[gnu::noinline]] void AppendVisitedSlow(TreeNode<T>* node)
    {
        if (m_bInTreePass)
        {
            // The pass's list is full: it moves to twice the room.
            const size_t used = PassVisitsUsed();
            const size_t room = used < 256 ? 512 : used * 2;
            std::unique_ptr<TreeNode<T>*[]> larger(new TreeNode<T>*[room]);
            std::copy(m_pPassVisits.get(), m_pPassVisits.get() + used, larger.get());
            m_pPassVisits = std::move(larger);
            m_uPassRoom = room;
            m_pPassNext = m_pPassVisits.get() + used;
            m_pPassEnd = m_pPassVisits.get() + room;
            *m_pPassNext++ = node;
            return;
        }
        Lock lock(*this);
        m_arrVisitedNodes.push_back(node);
    }
    size_t PassVisitsUsed() const { return static_cast<size_t>(m_pPassNext - m_pPassVisits.get()); }

    struct SNamedLeaf;
    template <class Make>
    const SNamedLeaf* FindOrMake(std::string_view className, std::string_view name,
                                 const std::vector<SDescriptionArg>& args, Make& make)
    {
        const uint64_t key = NamedLeafKey(className, name);
        if (const SNamedLeaf* kept =
                FindKept(m_pNamedLeaves.load(std::memory_order_acquire), key, className, name, args))
            return kept;
        std::lock_guard<std::mutex> lock(m_tNamedLeavesLock);
        SNamedLeaf* head = m_pNamedLeaves.load(std::memory_order_relaxed);
        // Another thread may have added it since the first look.
        if (const SNamedLeaf* kept = FindKept(head, key, className, name, args))
            return kept;
        // The owner keeps it past any tree: never in a tree's arena.
        NodeArena::Scope heap(nullptr);
        auto* entry = new SNamedLeaf{
            key, std::string(className), std::string(name), args, std::unique_ptr<TreeNode<T>>(make()), head};
        m_pNamedLeaves.store(entry, std::memory_order_release);
        return entry;
    }

    // A thread's answers, by the addresses of the texts asked with and the
    // owner's serial (never one of a gone owner, whose entries went with it).
    struct SNamedHit
    {
        uint64_t m_uSerial = 0;
        const char* m_pClass = nullptr;
        const char* m_pName = nullptr;
        const SNamedLeaf* m_pEntry = nullptr;
    };
    static SNamedHit& NamedHit(uint64_t serial, const char* className, const char* name)
    {
        // Room for every condition the 22 players' leaves ask of each other.
        static constexpr size_t kHits = 2048;
        thread_local SNamedHit t_aHits[kHits];
        uint64_t h = (serial * 0x9E3779B97F4A7C15ull) ^ reinterpret_cast<uintptr_t>(className);
        h = (h ^ (h >> 29)) * 0xBF58476D1CE4E5B9ull ^ reinterpret_cast<uintptr_t>(name);
        return t_aHits[(h ^ (h >> 32)) % kHits];
    }
    static uint64_t NextSerial()
    {
        static std::atomic<uint64_t> s_uSerials{0};
        return ++s_uSerials;
    }
    const uint64_t m_uSerial = NextSerial();

public:
    // One pass of the tree (TickRoot): the visits it makes are handed to the
    // visited list in one go, so the lock is taken once a pass rather than
    // once a node ticked. Passes do not nest; an inner one leaves it to the outer.
    class TreePass
    {
    public:
        explicit TreePass(Subject& subject) : m_rSubject(subject), m_bOwns(!subject.m_bInTreePass)
        {
            if (!m_bOwns)
                return;
            m_rSubject.m_bInTreePass = true;
            m_rSubject.m_pPassNext = m_rSubject.m_pPassVisits.get();
            m_rSubject.m_pPassEnd = m_rSubject.m_pPassNext + m_rSubject.m_uPassRoom;
        }
        ~TreePass()
        {
            if (!m_bOwns)
                return;
            TreeNode<T>** const first = m_rSubject.m_pPassVisits.get();
            TreeNode<T>** const last = m_rSubject.m_pPassNext;
            m_rSubject.m_pPassNext = m_rSubject.m_pPassEnd = nullptr;
            m_rSubject.m_bInTreePass = false;
            Lock lock(m_rSubject);
            // The owner clears his list every frame, which keeps its room.
            m_rSubject.m_arrVisitedNodes.insert(m_rSubject.m_arrVisitedNodes.end(), first, last);
        }
        TreePass(const TreePass&) = delete;
        TreePass& operator=(const TreePass&) = delete;

    private:
        Subject& m_rSubject;
        bool m_bOwns;
    };

    std::map<std::string, SActiveLeafSlot> m_mapActiveLeaves;
    std::vector<TreeNode<T>*> m_arrVisitedNodes;
    mutable CQvECriticalSection m_csSubject;

private:
    // The map's entry that SetActiveLeaf used last; null when there is none.
    // Written under the lock, read by the ticking thread as the map is.
    const typename std::map<std::string, SActiveLeafSlot>::value_type* m_pLastEntry = nullptr;

    struct SNamedLeaf
    {
        uint64_t m_uKey;
        std::string m_sClass;
        std::string m_sName;
        std::vector<SDescriptionArg> m_arrArgs;
        std::unique_ptr<TreeNode<T>> m_pLeaf;
        SNamedLeaf* m_pNext;
    };
    // A hash of class and name, eight bytes at a step: most entries differ
    // from the one asked for in it, so their texts are compared only when it
    // matches.
    static uint64_t MixText(uint64_t hash, std::string_view text)
    {
        size_t i = 0;
        uint64_t word = 0;
        for (; i + 8 <= text.size(); i += 8)
        {
            std::memcpy(&word, text.data() + i, 8);
            hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
            hash ^= hash >> 29;
        }
        word = 0;
        if (i < text.size())
            std::memcpy(&word, text.data() + i, text.size() - i);
        hash = (hash ^ word ^ text.size()) * 0x9E3779B97F4A7C15ull;
        return hash ^ (hash >> 29);
    }
    static uint64_t NamedLeafKey(std::string_view className, std::string_view name)
    {
        return MixText(MixText(0, className), name);
    }
    static const SNamedLeaf* FindKept(const SNamedLeaf* entry, uint64_t key, std::string_view className,
                                      std::string_view name, const std::vector<SDescriptionArg>& args)
    {
        for (; entry; entry = entry->m_pNext)
            if (entry->m_uKey == key && entry->m_sClass == className && entry->m_sName == name &&
                SameArgs(entry->m_arrArgs, args))
                return entry;
        return nullptr;
    }
    static bool SameArgs(const std::vector<SDescriptionArg>& a, const std::vector<SDescriptionArg>& b)
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].m_bQuoted != b[i].m_bQuoted || a[i].m_sText != b[i].m_sText)
                return false;
        return true;
    }

    // Newest first; entries stay until the owner goes.
    std::atomic<SNamedLeaf*> m_pNamedLeaves{nullptr};
    // The entries' leaves by the askers' numbers (NewNamedLeafSite), null
    // until asked, NoNamedLeaf when the entry has none; a number past the
    // room is looked up by its texts.
    static constexpr uint32_t kNamedLeafSites = 64;
    static inline std::atomic<uint32_t> s_uNamedLeafSites{0};
    std::atomic<TreeNode<T>*> m_aNamedLeafSites[kNamedLeafSites] = {};
    static TreeNode<T>* NoNamedLeaf()
    {
        // Never a node: only compared.
        alignas(TreeNode<T>) static char s_cNone;
        return reinterpret_cast<TreeNode<T>*>(&s_cNone);
    }
    std::mutex m_tNamedLeavesLock;
    // The ticking thread's alone while a pass runs (one thread ticks a tree):
    // the pass's visits, where its next one goes and the end of the list's
    // room (both null outside a pass).
    bool m_bInTreePass = false;
    std::unique_ptr<TreeNode<T>*[]> m_pPassVisits;
    size_t m_uPassRoom = 0;
    TreeNode<T>** m_pPassNext = nullptr;
    TreeNode<T>** m_pPassEnd = nullptr;
};

// Ticks a player's tree for one frame: the root goes on the visited list and
// is ticked with the path "1", all in one pass.
template <class T> int32_t TickRoot(TreeNode<T>* root, float dt)
{
    if (!root)
        return STATUS_ERROR;
    if (!root->m_pOwner)
        return root->Tick("1", dt);
    typename Subject<T>::TreePass pass(*root->m_pOwner);
    root->m_pOwner->AppendVisited(root);
    return TickNode(root, "1", dt);
}

} // namespace myBT
