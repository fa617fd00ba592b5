#pragma once
// Program-side proxies of the statistics and traits objects that the scripts
// keep for players, teams and profiles. Every call is a method call on the
// script object; the statistics proxy also walks key paths into nested
// statistics tables.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "Lua/QvnLuaSerializableObject.h"
#include "core/QvEDArray.h"
#include "core/QvEString.h"

class CQvnStats;

// A path of statistics keys, outermost first; the keys are static texts.
class CQvnStatsPath
{
public:
    CQvnStatsPath(CQvnStats* stats, const char* key);
    CQvnStatsPath(CQvnStats* stats, std::initializer_list<const char*> keys);

    int32_t Get() const;
    void Set(int32_t value) const;
    void Add(int32_t amount) const;

    // The keys: a handful, kept in the object (a path is made for every
    // statistic a match writes).
    class CKeys
    {
    public:
        void Append(const char* key)
        {
            if (count < kEnLinea)
                m_aEnLinea[count] = key;
            else
            {
                if (m_vMas.empty())
                    m_vMas.assign(m_aEnLinea, m_aEnLinea + kEnLinea);
                m_vMas.push_back(key);
            }
            ++count;
        }
        const char* const* data() const { return count <= kEnLinea ? m_aEnLinea : m_vMas.data(); }
        const char* operator[](uint32_t i) const { return data()[i]; }

        uint32_t count = 0;

    private:
        static constexpr uint32_t kEnLinea = 6;
        const char* m_aEnLinea[kEnLinea] = {};
        std::vector<const char*> m_vMas;
    };

    CQvnStats* m_pStats;
    CKeys m_arrKeys;
};

class CQvnStats : public CQvnLuaSerializableObject
{
public:
    // Made by the script global "QvnStats".
    CQvnStats();

    void Clear(bool flag);
    int32_t Get(const CQvnStatsPath& path);
    void Set(const CQvnStatsPath& path, int32_t value);
    void Add(const CQvnStatsPath& path, int32_t amount);

    int32_t Get(const char* key) { return Get(CQvnStatsPath(this, key)); }
    void Set(const char* key, int32_t value) { Set(CQvnStatsPath(this, key), value); }
    void Add(const char* key, int32_t amount) { Add(CQvnStatsPath(this, key), amount); }
};
