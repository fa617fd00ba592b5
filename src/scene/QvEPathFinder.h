// The path finder of a scene: a fixed set of request slots that objects
// claim for their searches, and the turn that the scene hands to one claimed
// slot every frame, round the slots in order, so that searches share the
// frames instead of all running in one.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"

class CQvEPathFinder
{
public:
    static constexpr uint32_t kSlots = 32;

    // Every slot free, no turn given yet.
    void Init();
    // Lets go of the slots.
    void Clear();
    // Claims a free slot for the owner (a messenger id); -1 when all are taken
    // or the finder holds no slots.
    int32_t Claim(uint32_t owner);
    // Gives a slot back; a slot not claimed stays as it is.
    void Release(int32_t slot);
    // One frame: the next claimed slot after the last turn gets the turn
    // (-1 when none is claimed).
    void Schedule();

    int32_t GetTurn() const { return m_iTurn; }
    // The owner of a claimed slot; 0 for a free slot or one out of range.
    uint32_t GetOwner(int32_t slot) const;

private:
    // The owners of the slots; 0 marks a free slot.
    TQvEDArray<uint32_t> m_arrOwners;
    int32_t m_iTurn = -1;
    int32_t m_iLastTurn = -1;
};
