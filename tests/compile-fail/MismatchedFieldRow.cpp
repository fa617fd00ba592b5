// Must not compile: a float member described by the int descriptor. The
// build's test "field_row_type_refused" expects the compiler's refusal.
#include "registry/catalog/Catalog.h"

struct SRecord
{
    float m_fSpeed = 0.0f;
};

void AddRecordFields(CQvEPropertyStruct* s)
{
    qvcatalog::Field(s, "speed", QV_OFFSET(SRecord, m_fSpeed), CQvEPropertyInt::Instance());
}
