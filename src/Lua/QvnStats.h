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

class CQvnStatsLote;

class CQvnStats : public CQvnLuaSerializableObject
{
public:
    // Made by the script global "QvnStats".
    CQvnStats();

    void Clear(bool flag);
    // Clear (false) of a new object or of one read anew at a new game: no
    // call when the script said its Clear is its own and the object holds
    // what that Clear leaves, which it would leave as it is.
    void LimpiarNuevo();
    int32_t Get(const CQvnStatsPath& path);
    void Set(const CQvnStatsPath& path, int32_t value) { Set(path, value, true); }
    void Add(const CQvnStatsPath& path, int32_t amount) { Add(path, amount, true); }

    int32_t Get(const char* key)
    {
        int32_t value = 0;
        return LeerSola(key, value) ? value : Get(CQvnStatsPath(this, key));
    }
    void Set(const char* key, int32_t value) { Set(CQvnStatsPath(this, key), value); }
    void Add(const char* key, int32_t amount) { Add(CQvnStatsPath(this, key), amount); }

    // Asks for the memory that writes down the path (clave1, clave2
    // [, clave3]) will read in each object's tables, for a run of objects
    // about to be written: only hints, nothing written, nothing run.
    static void AnticiparCamino(CQvnStats* const* objetos, uint32_t n, const char* clave1, const char* clave2,
                                const char* clave3 = nullptr);
    // The same down (clave1, claves2[i]) for object i (none for a null key).
    static void AnticiparCamino(CQvnStats* const* objetos, uint32_t n, const char* clave1, const char* const* claves2);

    // One write of a batch: kind (1 Add, 2 Set, 3 and 4 an addition down a
    // path of two and three keys), amount or value, the keys.
    struct SEscritura
    {
        int32_t tipo;
        int32_t valor;
        const char* claves[3];
    };

private:
    friend class CQvnStatsLote;
    static void AnticiparCaminos(CQvnStats* const* objetos, uint32_t n, const char* clave1, const char* clave2,
                                 const char* const* claves2, const char* clave3);
    // Makes the writes from the first on that the script's own methods
    // would make as plain writes into the object's table, all after one
    // call that asks whether its methods are its own: how many it made
    // (the next is the caller's, as a call of its own), or -1 when the
    // object takes every write as a call.
    int32_t EscribirLote(const SEscritura* escrituras, uint32_t n);
    // Get without a call where the script's answer of its slots holds: false
    // when the call must be made.
    bool LeerEnTabla(const CQvnStatsPath& path, int32_t& value);
    // Its usual case for one key, with no path made and nothing pushed.
    bool LeerSola(const char* key, int32_t& value);
    // Clear made in the object's table, with no call, where the script said
    // what its own Clear writes and it would run nothing else: false when
    // it must be the call.
    bool LimpiarEnTabla(bool finTemporada);
    // One write made so where the kept answer holds: false when it must be
    // the call.
    bool EscribirSola(const SEscritura& w);
    // `enTabla`: EscribirSola first (false when the write was just found
    // to be no plain one, with nothing run since).
    void Set(const CQvnStatsPath& path, int32_t value, bool enTabla);
    void Add(const CQvnStatsPath& path, int32_t amount, bool enTabla);
    void Escribir(const SEscritura& w, bool enTabla);
};

// A footballer's run of statistics writes with no read between them, made
// when the run ends (its scope, or Enviar) after one call that asks the
// script whether the object's methods are its own: those that its Add and
// Reset would make as plain writes are made in the object's table, every
// other one (and all of them when the methods are not the script's own) as
// a call of its own, in the same order, so that the object holds what the
// calls one by one would have left. Nothing may run in the scripts while
// writes wait here: a read of the statistics goes through Get, which makes
// them first, and any other call into the scripts comes after Enviar.
class CQvnStatsLote
{
public:
    explicit CQvnStatsLote(CQvnStats* stats) : m_pStats(stats) {}
    ~CQvnStatsLote() { Enviar(); }
    CQvnStatsLote(const CQvnStatsLote&) = delete;
    CQvnStatsLote& operator=(const CQvnStatsLote&) = delete;

    void Add(const char* key, int32_t amount = 1) { Poner(1, amount, key, nullptr, nullptr); }
    void Set(const char* key, int32_t value) { Poner(2, value, key, nullptr, nullptr); }
    // Down a path of two or three keys.
    void Add(const char* key1, const char* key2, int32_t amount = 1) { Poner(3, amount, key1, key2, nullptr); }
    void Add(const char* key1, const char* key2, const char* key3, int32_t amount = 1)
    {
        Poner(4, amount, key1, key2, key3);
    }
    // Reads after the writes so far.
    int32_t Get(const CQvnStatsPath& path)
    {
        Enviar();
        return m_pStats ? m_pStats->Get(path) : 0;
    }
    int32_t Get(const char* key)
    {
        Enviar();
        return m_pStats ? m_pStats->Get(key) : 0;
    }
    void Enviar();

    static constexpr uint32_t kEscrituras = 16;

private:
    void Poner(int32_t tipo, int32_t valor, const char* k1, const char* k2, const char* k3)
    {
        if (!m_pStats)
            return;
        if (m_uEscrituras == kEscrituras)
            Enviar();
        m_aEscrituras[m_uEscrituras++] = {tipo, valor, {k1, k2, k3}};
    }

    CQvnStats* m_pStats;
    uint32_t m_uEscrituras = 0;
    CQvnStats::SEscritura m_aEscrituras[kEscrituras];
};
