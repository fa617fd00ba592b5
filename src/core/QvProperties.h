#pragma once
// A small thread-safe bag of named typed values: the payload of most game
// events and the store of screen parameters. Names are upper-cased and cut
// to their last 16 characters, so "Day", "DAY" and "day" are one entry.
#include <cstddef>
#include <cstdint>
#include <map>

#include "core/QvELocks.h"

// The key of a bag entry: at most 16 characters, zero-filled to 17 bytes.
class CQvPropertyName
{
public:
    explicit CQvPropertyName(const char* text);

    const char* GetText() const { return reinterpret_cast<const char*>(m_acName); }
    bool operator<(const CQvPropertyName& o) const;

    unsigned char m_acName[17];
};

// Base of every stored value.
class CQvProperty
{
public:
    virtual ~CQvProperty() = default;
    virtual CQvProperty* Clone() const = 0;
    // The default of the payload type (one static value per kind).
    virtual const void* GetDefault() const = 0;
};

template <class T> class CQvPropertyAny : public CQvProperty
{
public:
    explicit CQvPropertyAny(const T& value) : m_tValue(value) {}

    CQvProperty* Clone() const override { return new CQvPropertyAny<T>(m_tValue); }
    const void* GetDefault() const override { return &DefaultValue(); }

    static const T& DefaultValue()
    {
        static const T s_tDefault{};
        return s_tDefault;
    }

    T m_tValue;
};

class CQvProperties
{
public:
    CQvProperties() = default;
    // Deep copy; the source's lock is not taken (a bag being fired has no
    // other users).
    CQvProperties(const CQvProperties& src);
    CQvProperties& operator=(const CQvProperties&) = delete;
    virtual ~CQvProperties();

    template <class T> void Set(const char* name, const T& value);

    bool Has(const char* name) const;

    // The stored value. A missing name, or one stored with another kind,
    // gives the kind's default and a line in the log.
    template <class T> T Get(const char* name) const;

    // Deletes the value of that name; nothing when there is none.
    void Remove(const char* name);
    void Clear();

    size_t GetCount() const { return m_mapValues.size(); }

private:
    // Called with the lock held; logs why the default is returned.
    void ReportBadGet(const CQvPropertyName& key, bool present) const;
    void ReportKindChange(const CQvPropertyName& key) const;

    std::map<CQvPropertyName, CQvProperty*> m_mapValues;
    mutable CQvECriticalSection m_tLock;
};

template <class T> void CQvProperties::Set(const char* name, const T& value)
{
    const CQvPropertyName key(name);
    m_tLock.Enter();
    auto it = m_mapValues.find(key);
    if (it == m_mapValues.end())
    {
        m_mapValues.emplace(key, new CQvPropertyAny<T>(value));
    }
    else if (auto* any = dynamic_cast<CQvPropertyAny<T>*>(it->second))
    {
        any->m_tValue = value;
    }
    else
    {
        // Another kind under this name: replace it rather than write a T
        // into storage of another type.
        ReportKindChange(key);
        delete it->second;
        it->second = new CQvPropertyAny<T>(value);
    }
    m_tLock.Leave();
}

template <class T> T CQvProperties::Get(const char* name) const
{
    const CQvPropertyName key(name);
    m_tLock.Enter();
    auto it = m_mapValues.find(key);
    const auto* any = it == m_mapValues.end() ? nullptr : dynamic_cast<const CQvPropertyAny<T>*>(it->second);
    if (!any)
    {
        ReportBadGet(key, it != m_mapValues.end());
        m_tLock.Leave();
        return CQvPropertyAny<T>::DefaultValue();
    }
    T value = any->m_tValue;
    m_tLock.Leave();
    return value;
}
