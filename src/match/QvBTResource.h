// A thing the behaviour trees count on: how many of it are free now and how
// many there are. The ball is the match's one resource: none is free while a
// player holds it.
#pragma once

#include <cstdint>

namespace myBT {
class Resource
{
public:
    virtual ~Resource() = default;

    int32_t m_iAvailable = 1;
    int32_t m_iCapacity = 1;
};
} // namespace myBT
