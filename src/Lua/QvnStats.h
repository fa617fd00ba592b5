#pragma once
// Program-side proxies of the statistics and traits objects that the scripts
// keep for players, teams and profiles. Every call is a method call on the
// script object; the statistics proxy also walks key paths into nested
// statistics tables.
#include <cstdint>
#include <initializer_list>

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

    CQvnStats* m_pStats;
    TQvEDArray<const char*> m_arrKeys;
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
