// Field rows: which descriptor may describe which member type. A row whose
// descriptor does not fit its member does not compile (see also the test
// "field_row_type_refused", which compiles such a row).
#include <gtest/gtest.h>

#include "core/math/QvEMath.h"
#include "registry/catalog/Catalog.h"

namespace {

enum class EByteKind : uint8_t
{
    A
};
enum EWordKind : uint32_t
{
    W
};

using qvcatalog::Describes;

// Fitting pairs.
static_assert(Describes<CQvEPropertyFloat, float>());
static_assert(Describes<CQvEPropertyFloat255, float>());
static_assert(Describes<CQvEPropertyInt, int32_t>());
static_assert(Describes<CQvEPropertyInt, uint32_t>());
static_assert(Describes<CQvEPropertyBool, bool>());
static_assert(Describes<CQvEPropertyString, CQvEString>());
static_assert(Describes<CQvEPropertyFileNameExtension, CQvEString>());
static_assert(Describes<CQvEPropertyTexture, CQvETexture>());
static_assert(Describes<CQvEPropertyEnum<uint32_t>, EWordKind>());
static_assert(Describes<CQvEPropertyEnum<EWordKind>, uint32_t>());
static_assert(Describes<CQvEPropertyFlags8, uint8_t>());
static_assert(Describes<CQvEPropertyFlags8, EByteKind>());
// A structure describes whatever record its fields describe.
static_assert(Describes<CQvEPropertyStruct, CQvEColor>());

// Pairs that must be refused.
static_assert(!Describes<CQvEPropertyInt, float>());
static_assert(!Describes<CQvEPropertyFloat, int32_t>());
static_assert(!Describes<CQvEPropertyFloat, double>());
static_assert(!Describes<CQvEPropertyInt, int64_t>());
static_assert(!Describes<CQvEPropertyBool, int32_t>());
static_assert(!Describes<CQvEPropertyString, const char*>());
static_assert(!Describes<CQvEPropertyTexture, CQvEString>());
static_assert(!Describes<CQvEPropertyEnum<uint32_t>, EByteKind>());
static_assert(!Describes<CQvEPropertyEnum<uint8_t>, float>());
static_assert(!Describes<CQvEPropertyResource, CQvEString>());

struct SRecord
{
    int32_t m_iFirst = 0;
    float m_fSecond = 0.0f;
};

TEST(FieldRowTest, OffsetIsTheMembersPlaceInItsRecord)
{
    EXPECT_EQ(static_cast<int32_t>(QV_OFFSET(SRecord, m_iFirst)), 0);
    EXPECT_EQ(static_cast<int32_t>(QV_OFFSET(SRecord, m_fSecond)), 4);
}

} // namespace
