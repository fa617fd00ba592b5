#pragma once
// Names for the players and staff the game makes, drawn from per-country
// lists with a random state of their own, so that name draws leave the
// game's random sequence alone and a loaded game can replay them.
#include <cstdint>
#include <set>

#include "core/QvEDArray.h"
#include "core/QvEString.h"

class CQvnJObject;

class CQvnRandomNames
{
public:
    // 0 last name, 1 first name, 2 "F. Last", 3 "First L.", 4 "First Last"
    // (when shorter than 14 characters), 5 one of those drawn by weight.
    static constexpr int32_t NUM_STYLES = 6;
    static constexpr uint32_t MAX_FILE_SIZE = 16u << 20;
    // A load replays at most this many names, all countries together.
    static constexpr uint32_t MAX_REPLAY = 1u << 20;

    CQvnRandomNames() = default;

    // Seeds the generator from the game's and reads the two lists unless it
    // has them already. False when the last names cannot be read.
    bool LoadNames(const char* firstPath, const char* lastPath);
    CQvEString& GenerateName(CQvEString& out, int32_t style);

    void Save(CQvnJObject* node) const;
    // Replays the saved draws, no more than `budget`; gives how many it replayed.
    uint32_t Load(CQvnJObject* node, uint32_t budget = MAX_REPLAY);

    // Seeds the generator without touching its lists.
    void Seed(uint32_t seed);
    uint32_t GetSeed() const { return m_uSeed; }
    uint32_t GetState() const { return m_uState; }
    const TQvEDArray<CQvEString>& GetGenerated() const { return m_arrGenerated; }
    TQvEDArray<CQvEString>& FirstNames() { return m_arrNombres; }
    TQvEDArray<CQvEString>& LastNames() { return m_arrApellidos; }

private:
    static void ReadList(const char* path, TQvEDArray<CQvEString>& list, const char* scope);

    TQvEDArray<CQvEString> m_arrGenerated;
    // The same names, for the repeat test.
    std::set<CQvEString> m_setGenerated;
    uint32_t m_uSeed = 0;
    uint32_t m_uState = 0;
    TQvEDArray<CQvEString> m_arrNombres;
    TQvEDArray<CQvEString> m_arrApellidos;
};
