#pragma once
// Named game rules between the game model and the scripts: every player and
// every manager profile holds an effect list; the game model passes a value
// through the rules of a name before using it, and gets it back unchanged
// when no script registered a rule under that name.
#include <cstdint>
#include <map>

#include "core/QvEString.h"

class CQvnEventFunction;

class CQvnEffectList
{
public:
    CQvnEffectList() = default;
    ~CQvnEffectList();
    CQvnEffectList(const CQvnEffectList&) = delete;
    CQvnEffectList& operator=(const CQvnEffectList&) = delete;

    // The game model's forms. An empty list answers here, without even
    // measuring the name: the game model asks for effect values of every
    // player it rates.
    int32_t ApplyEffect(const char* name, const int32_t& value) { return IsEmpty() ? value : Aplicar(name, value); }
    uint32_t ApplyEffect(const char* name, const uint32_t& value) { return IsEmpty() ? value : Aplicar(name, value); }
    float ApplyEffect(const char* name, const float& value) { return IsEmpty() ? value : Aplicar(name, value); }
    int64_t ApplyEffect(const char* name, const int64_t& value) { return IsEmpty() ? value : Aplicar(name, value); }
    // The scripts' forms.
    double ApplyEffect(const CQvEString& name, const double& value);
    double ApplyEffect(const CQvEString& name, const double& value, const double& argument);
    double ApplyEffect(const CQvEString& name, const double& value, const CQvEString& argument);
    CQvEString ApplyEffect(const CQvEString& name, const CQvEString& value);
    CQvEString ApplyEffect(const CQvEString& name, const CQvEString& value, const double& argument);
    CQvEString ApplyEffect(const CQvEString& name, const CQvEString& value, const CQvEString& argument);

    // Calls the rule object of the name with no value.
    void Call(const char* name);
    // The event function of the name, made when missing; never null.
    CQvnEventFunction* Get(const char* name);
    // Deletes the event functions whose scripts drop everything they held
    // under the name.
    void Remove(const char* name);
    void Clear();

    bool IsEmpty() const { return m_mapFunctions.empty(); }
    uint32_t GetCount() const { return static_cast<uint32_t>(m_mapFunctions.size()); }

    static uint32_t HashName(const char* name, uint32_t length);

private:
    int32_t Aplicar(const char* name, const int32_t& value) const;
    uint32_t Aplicar(const char* name, const uint32_t& value) const;
    float Aplicar(const char* name, const float& value) const;
    int64_t Aplicar(const char* name, const int64_t& value) const;
    CQvnEventFunction* Find(const char* name, uint32_t length) const;
    template <class T, class... A>
    T Pass(const char* name, uint32_t length, const T& value, const A&... arguments) const;

    // Name hash -> event function, owned.
    std::map<uint32_t, CQvnEventFunction*> m_mapFunctions;
};
