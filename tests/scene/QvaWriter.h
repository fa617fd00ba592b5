#pragma once
// Builds ".qva" animation files byte by byte for the tests.
//
//     CQvaWriter w;
//     w.Header(1.0f);
//     w.Object("Body", 1);
//     w.List(QVANIM_POSITION, 0, {{0, {0, 0, 0}}, {1, {2, 4, 6}}});
//     dir.Write("a.qva", w.Bytes());
#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "scene/anim/QvEAnim.h"

struct SQvaKey
{
    float time;
    std::vector<float> fields; // value, tangents and ease values in file order
};

class CQvaWriter
{
public:
    // Key type bits to the file's list flags.
    static uint32_t FileFlags(uint16_t type)
    {
        uint32_t f = type & 0xF;
        f |= uint32_t(type & 0x1F0) << 1;
        if (type & 0x200)
            f |= 0x400;
        if (type & 0x400)
            f |= 0x800;
        if (type & 0x800)
            f |= 0x1000;
        if (type & 0x1000)
            f |= 0x80000000u;
        if (type & 0x2000)
            f |= 0x40000000u;
        return f;
    }

    void U8(uint8_t v) { m_s.push_back(static_cast<char>(v)); }
    void U16(uint16_t v)
    {
        U8(static_cast<uint8_t>(v));
        U8(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            U8(static_cast<uint8_t>(v >> (8 * i)));
    }
    void F32(float f) { U32(std::bit_cast<uint32_t>(f)); }

    void Header(float duration, uint32_t flags = 0, uint8_t version = 3, std::vector<float> quat = {0, 0, 0, 1})
    {
        U8('A');
        U8('N');
        U8(version);
        U8(0);
        U32(flags);
        F32(duration);
        for (int i = 0; i < 3; ++i)
            F32(0.0f);
        for (float q : quat)
            F32(q);
    }
    // An object's name and list count, and the float of current files unless the layout is old.
    void Object(const std::string& name, uint16_t lists, bool oldLayout = false)
    {
        char buf[32] = {};
        std::memcpy(buf, name.data(), std::min<size_t>(name.size(), 32));
        m_s.append(buf, 32);
        U16(lists);
        if (lists && !oldLayout)
            F32(1.0f / 30.0f);
    }
    void List(uint16_t type, uint32_t id, const std::vector<SQvaKey>& keys)
    {
        U32(FileFlags(type));
        U32(id);
        U32(0);
        U16(static_cast<uint16_t>(keys.size()));
        for (const SQvaKey& k : keys)
        {
            F32(k.time);
            for (float f : k.fields)
                F32(f);
        }
    }
    // A list of lists; the sub-lists follow with List.
    void Lists(uint32_t id, uint16_t count)
    {
        U32(FileFlags(QVANIM_BLOCK));
        U32(id);
        U32(0);
        U16(count);
    }

    const std::string& Bytes() const { return m_s; }
    std::string m_s;
};
