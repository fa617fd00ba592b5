// Must not compile: a field row whose descriptor is held as CQvEProperty*,
// which says nothing of the member it describes. The build's test
// "field_row_untyped_descriptor_refused" expects the compiler's refusal.
#include "registry/catalog/Catalog.h"

struct SRecord
{
    float m_fSpeed = 0.0f;
};

void AddRecordFields(CQvEPropertyStruct* s)
{
    CQvEProperty* descriptor = CQvEPropertyInt::Instance();
    qvcatalog::Field(s, "speed", QV_OFFSET(SRecord, m_fSpeed), descriptor);
}
