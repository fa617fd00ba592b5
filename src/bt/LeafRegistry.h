// Leaf classes by class name, each with the types of its parameters in field
// order, so that trees written as text, the one-off-action harness and the
// condition probe can make any leaf by name.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "bt/TreeDescription.h"
#include "bt/TreeNodeLeaf.h"

namespace myBT {

template <class T> class LeafRegistry
{
public:
    // Makes the leaf from parameters that already match the signature.
    using Factory = TreeNodeLeaf<T>* (*)(Subject<T>* owner, const char* name, const std::vector<SLeafParam>& params);
    struct SEntry
    {
        std::string m_sSignature;
        Factory m_pfnCreate = nullptr;
    };

    // The program's registry, filled as the leaf classes register.
    static LeafRegistry& Instance()
    {
        static LeafRegistry s_tRegistry;
        return s_tRegistry;
    }

    // signature: one letter a parameter, s text, f float, i int, b bool.
    // False when the class is there already.
    bool Add(const char* className, const char* signature, Factory create)
    {
        return m_mapEntries.emplace(className, SEntry{signature ? signature : "", create}).second;
    }
    // Found by the name as given: the trees and the leaves ask by literal
    // names every frame, and a temporary string would be made for each.
    const SEntry* Find(std::string_view className) const
    {
        auto it = m_mapEntries.find(className);
        return it == m_mapEntries.end() ? nullptr : &it->second;
    }
    // Null when the class is unknown or the parameters do not fit it.
    TreeNodeLeaf<T>* Create(std::string_view className, Subject<T>* owner, const char* name,
                            const std::vector<SLeafParam>& params) const
    {
        const SEntry* entry = Find(className);
        if (!entry || params.size() != entry->m_sSignature.size())
            return nullptr;
        for (size_t i = 0; i < params.size(); ++i)
            if (params[i].m_cType != entry->m_sSignature[i])
                return nullptr;
        return entry->m_pfnCreate(owner, name, params);
    }
    // From parameters as a tree description writes them.
    TreeNodeLeaf<T>* Create(std::string_view className, Subject<T>* owner, const char* name,
                            const std::vector<SDescriptionArg>& args) const
    {
        const SEntry* entry = Find(className);
        std::vector<SLeafParam> params;
        std::string error;
        if (!entry || !ConvertLeafArgs(entry->m_sSignature, args, params, error))
            return nullptr;
        return entry->m_pfnCreate(owner, name, params);
    }
    std::vector<std::string> GetClassNames() const
    {
        std::vector<std::string> names;
        for (const auto& [name, entry] : m_mapEntries)
            names.push_back(name);
        return names;
    }

private:
    std::map<std::string, SEntry, std::less<>> m_mapEntries;
};

template <class P> struct LeafParamType;
template <> struct LeafParamType<const char*>
{
    static constexpr char kLetter = 's';
    static const char* Get(const SLeafParam& param) { return param.m_sText.c_str(); }
};
template <> struct LeafParamType<float>
{
    static constexpr char kLetter = 'f';
    static float Get(const SLeafParam& param) { return param.m_fValue; }
};
template <> struct LeafParamType<int32_t>
{
    static constexpr char kLetter = 'i';
    static int32_t Get(const SLeafParam& param) { return param.m_iValue; }
};
template <> struct LeafParamType<bool>
{
    static constexpr char kLetter = 'b';
    static bool Get(const SLeafParam& param) { return param.m_bValue; }
};

// Registers a leaf class whose constructor takes (owner, name, parameters in
// field order); a class whose constructor orders them otherwise registers a
// factory of its own with LeafRegistry::Add.
template <class T, class Leaf, class... Params> class LeafClass
{
public:
    // In the program's registry, from a static object of the leaf's file.
    explicit LeafClass(const char* className) { Register(LeafRegistry<T>::Instance(), className); }

    static bool Register(LeafRegistry<T>& registry, const char* className)
    {
        const std::string signature{LeafParamType<Params>::kLetter...};
        return registry.Add(className, signature.c_str(), &Create);
    }
    static TreeNodeLeaf<T>* Create(Subject<T>* owner, const char* name, const std::vector<SLeafParam>& params)
    {
        return CreateAt(owner, name, params, std::index_sequence_for<Params...>{});
    }

private:
    template <size_t... I>
    static TreeNodeLeaf<T>* CreateAt(Subject<T>* owner, const char* name, const std::vector<SLeafParam>& params,
                                     std::index_sequence<I...>)
    {
        (void)params;
        Leaf* leaf = new Leaf(owner, name, LeafParamType<Params>::Get(params[I])...);
        if constexpr (std::is_base_of_v<Condition<T>, Leaf>)
            leaf->m_pfnEvaluate = &EvaluateAs;
        return leaf;
    }
    // The node is of the class Leaf exactly: its Evaluate is Leaf's.
    static bool EvaluateAs(Condition<T>* condition, float dt)
    {
        return static_cast<Leaf*>(condition)->Leaf::Evaluate(dt);
    }
};

} // namespace myBT
