#include "scene/QvEObjectState.h"

#include "reflection/QvEGenericObject.h"
#include "reflection/QvEObjectDesc.h"
#include "reflection/QvEPropertyStruct.h"
#include "scene/QvEScene.h"

namespace {

uint32_t InitialPositionId()
{
    static const uint32_t id =
        CQvEPropertyStruct::MakeFieldId(CQvEPropertyVector3::Instance()->GetName(), "POS_INITIAL");
    return id;
}

// The field stored at that place of the type's objects; null when none.
const CQvEPropertyInstance* FieldAt(int32_t type, int32_t place)
{
    const CQvEObjectDesc* desc = type >= 0 ? CQvEObjectDesc::GetType(type) : nullptr;
    for (uint32_t i = 0; desc && i < desc->GetFieldCount(); ++i)
        if (desc->GetField(i).m_iOffset == place && desc->GetField(i).m_pProperty)
            return &desc->GetField(i);
    return nullptr;
}

// The state's value of the field: the child that carries its id.
const CQvEPropertyValue* ValueOf(const CQvEPropertyValue& values, const CQvEPropertyInstance& field)
{
    for (uint32_t i = 0; i < values.GetChildCount(); ++i)
        if (values.GetChild(i).m_uId == field.m_uId)
            return &values.GetChild(i);
    return nullptr;
}

} // namespace

void CQvEObjectState::Capture(CQvEObjectState& state, CQvEGenericObject* object, bool fieldsOnly)
{
    state.m_tValues = CQvEPropertyValue();
    state.m_iType = object ? object->m_iType : -1;
    CQvEObjectDesc* desc = object ? object->GetTypeEntry() : nullptr;
    if (!desc)
        return;
    if (!fieldsOnly)
    {
        desc->ToValue(state.m_tValues, object);
        return;
    }
    char* base = reinterpret_cast<char*>(object);
    for (uint32_t i = 0; i < desc->GetFieldCount(); ++i)
    {
        const CQvEPropertyInstance& field = desc->GetField(i);
        if ((field.m_uFlags & CQvEPropertyInstance::FLAG_NO_SCENE_STATE) || !field.m_pProperty)
            continue;
        CQvEPropertyValue& value = state.m_tValues.AddChild();
        field.m_pProperty->ToValue(value, base + field.m_iOffset);
        value.m_uId = field.m_uId;
    }
}

void CQvEObjectState::Restore(const CQvEObjectState& state, CQvEGenericObject* object, bool fieldsOnly)
{
    CQvEObjectDesc* desc = object ? object->GetTypeEntry() : nullptr;
    if (!desc)
        return;
    if (!fieldsOnly)
    {
        desc->FromValue(state.m_tValues, object);
    }
    else
    {
        char* base = reinterpret_cast<char*>(object);
        for (uint32_t i = 0; i < state.m_tValues.GetChildCount(); ++i)
        {
            const CQvEPropertyValue& value = state.m_tValues.GetChild(i);
            CQvEPropertyInstance* field = nullptr;
            if (desc->FindFieldByKey(value.m_uId, &field) && field->m_pProperty)
                field->m_pProperty->FromValue(value, base + field->m_iOffset);
        }
        if (desc->m_pPostRead)
            desc->m_pPostRead(object);
    }
    if (CQvEScene::s_pCurrent)
        CQvEScene::s_pCurrent->InsertInContainer(object);
}

bool CQvEObjectState::GetInitialPosition(const CQvEPropertyValue& values, CQvEVector3& out)
{
    out = CQvEVector3(0.0f, 0.0f, 0.0f);
    for (uint32_t i = 0; i < values.GetChildCount(); ++i)
    {
        if (values.GetChild(i).m_uId == InitialPositionId())
        {
            CQvEPropertyVector3::Instance()->FromValue(values.GetChild(i), &out);
            return true;
        }
    }
    return false;
}

void CQvEObjectState::SetInitialPosition(CQvEPropertyValue& values, const CQvEVector3& position)
{
    CQvEPropertyValue* target = nullptr;
    for (uint32_t i = 0; i < values.GetChildCount() && !target; ++i)
        if (values.GetChild(i).m_uId == InitialPositionId())
            target = &values.GetChild(i);
    if (!target)
        target = &values.AddChild();
    CQvEPropertyVector3::Instance()->ToValue(*target, &position);
    target->m_uId = InitialPositionId();
}

bool CQvEObjectState::SetMember(CQvEObjectState& state, int32_t place, const void* member)
{
    const CQvEPropertyInstance* field = FieldAt(state.m_iType, place);
    if (!field || !member)
        return false;
    auto* value = const_cast<CQvEPropertyValue*>(ValueOf(state.m_tValues, *field));
    if (!value)
        value = &state.m_tValues.AddChild();
    field->m_pProperty->ToValue(*value, member);
    value->m_uId = field->m_uId;
    return true;
}

bool CQvEObjectState::GetMember(const CQvEObjectState& state, int32_t place, void* destination)
{
    const CQvEPropertyInstance* field = FieldAt(state.m_iType, place);
    const CQvEPropertyValue* value = field ? ValueOf(state.m_tValues, *field) : nullptr;
    if (!value || !destination)
        return false;
    field->m_pProperty->FromValue(*value, destination);
    return true;
}
