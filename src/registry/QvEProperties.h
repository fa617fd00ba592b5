// The engine's type registry: every kind of engine object that a scene, an
// object file or a scene file can hold, with the structures and enumerations
// that describe their saved properties. A type's index is its position in
// the type table, fixed by the order of registration.
#pragma once

#include <cstdint>
#include <new>

#include "core/QvEDArray.h"
#include "effects/QvESubEffect.h"
#include "reflection/QvEGenericObject.h"
#include "reflection/QvEObjectDesc.h"
#include "reflection/QvEProperty.h"
#include "reflection/QvEPropertyBasic.h"
#include "reflection/QvEPropertyEditor.h"
#include "reflection/QvEPropertyEnum.h"
#include "reflection/QvEPropertyMisc.h"
#include "reflection/QvEPropertyObject.h"
#include "reflection/QvEPropertyStruct.h"
#include "reflection/QvEPropertyValue.h"
#include "scene/QvESceneCommon.h"

class CQvETextureProcedure;

// The type flags that add the automatic name field (the meaning of the
// other bits is the business of the scene, scene files and the editor).
enum : uint32_t
{
    QVE_TYPE_PERSISTENT = 0x1,
    QVE_TYPE_NAMED = 0x100,
};

class CQvEProperties
{
public:
    CQvEProperties();
    virtual ~CQvEProperties();

    CQvEProperties(const CQvEProperties&) = delete;
    CQvEProperties& operator=(const CQvEProperties&) = delete;

    // Appends a type record for the class T (T keeps its index in its static
    // s_iType) and returns the index. The name is stored upper-cased.
    template <class T> int RegisterType(const char* name, uint32_t flags, int32_t orderKey, float updateFraction);

    // Registers T under the name and fields of a structure that `build`
    // makes afresh (the structure itself is deleted again).
    template <class T>
    int RegisterTypeFromStruct(CQvEPropertyStruct* (*build)(), uint32_t flags, int32_t orderKey, float updateFraction);

    // The record of a type, or null.
    static CQvEObjectDesc* GetType(int index) { return CQvEObjectDesc::GetType(index); }
    static int GetTypeCount() { return CQvEObjectDesc::GetTypeCount(); }

    // The descriptors the registry holds as members, in construction order.
    CQvEPropertyFlags8 m_tFlags8;
    CQvEPropertyFloat255 m_tFloat255;
    CQvEPropertyIPAdress m_tIPAdress;
    CQvEPropertyVector3 m_tVector3NoDrag;
    CQvEPropertyStruct m_tColor255;
    CQvEPropertyStruct m_tMatrix3x3;
    CQvEPropertyStruct m_t4xMatrix4x4;
    CQvEPropertyInputControl m_tInputControl;
    CQvEPropertyEnum<unsigned char> m_tKeyboard;
    CQvEPropertyFileNameExtension m_tFileQom;
    CQvEPropertyFileNameExtension m_tFileQva;
    CQvEPropertyFileNameExtension m_tFileOgg;
    CQvEPropertyArray m_tArrayFileQom;
    CQvEPropertyTexture m_tTextureCube;
    CQvEPropertyFontName m_tFontName;
    CQvEPropertyObjectType m_tObjectType;
    CQvEPropertyPropertyValue m_tPropertyValue;
    CQvEPropertyObjectPropertyValue m_tObjectPropertyValue;
    CQvEPropertyResourceEx m_tResourceExEffect;
    CQvEPropertyEnum<uint32_t> m_tShaderDebug;
    CQvEPropertyButton m_tButtonCreateFloor;
    CQvEPropertyButton m_tButtonRemoveFloor;
    CQvEPropertyButton m_tButtonFloorPit;
    CQvEPropertyButton m_tButtonFloorLava;
    CQvEPropertyButton m_tButtonChangeHeight;
    CQvEPropertyButton m_tButtonCopyFloor;
    CQvEPropertyComboBox m_tComboSelectObjects;
    CQvEPropertyButton m_tButtonHideFloor;
    CQvEPropertyButton m_tButtonUnhideFloor;
    CQvEPropertyEnum<unsigned int> m_tFloorTexture;
    CQvEPropertyEnum<unsigned int> m_tWallStyle;
    CQvEPropertyEnum<uint32_t> m_tParticleShape;
    CQvEPropertyEnum<uint32_t> m_tParticlePaintType;
    CQvEPropertyEnum<uint32_t> m_tParticleTerrainBehaviour;
    CQvEPropertyEnum<uint32_t> m_tParticleCollisionType;
    CQvEPropertyStringFrom m_tParticleImageName;
    CQvEPropertyStringFromClic m_tGrafTestName;
    CQvEPropertyStringFrom m_tMorphableName;
    CQvEPropertyStringFrom m_tMorphableClothName;
    CQvEPropertyEnum<uint32_t> m_tLightningsType;
    CQvEPropertyEnum<uint32_t> m_tShaderFXInvisibilize;
    CQvEPropertyObject<CQvESubEffect> m_tSubEffect;
    CQvEPropertyButton m_tButtonStopAllFX;
    CQvEPropertyArray m_tArrayFileOgg;
    CQvEPropertyEnum<uint32_t> m_tUIType;
    CQvEPropertyEnum<uint32_t> m_tUIGravity;
    CQvEPropertyStringFrom m_tUIElementName;
    CQvEPropertyPath m_tPath;
    CQvEPropertyPath m_tCyclicPath;
    CQvEPropertyYaw m_tYaw;
    CQvEPropertyButton m_tButtonRelativize;
    CQvEPropertyButton m_tButtonMegaparty;
    CQvEPropertyStruct m_tShaderCtes;
    CQvEPropertyBatchRender m_tBatchRender;

    // Created just before texture_object is registered; owned by the descriptor registry.
    CQvEPropertyObject<CQvETextureProcedure>* m_pTextureProcedure = nullptr;

    // Index of the class "sound" in the sub-effect list.
    int32_t m_iSoundClassIndex = -1;
    // Types whose objects the scene keeps in its list of special objects:
    // the special-type order that all scenes share.
    TQvEDArray<uint32_t>& m_arrSpecialObjectTypes = g_tSceneCommon.m_arrSpecialTypes;
    // Types that the click-to-pick editing can hit.
    TQvEDArray<uint32_t> m_arrClickTargetTypes;

    // The re-initialisation that every type record runs after a read.
    static uint32_t PostReadReInit(void* object);

private:
    int AppendRecord(const char* name, uint32_t flags, QvEObjectFactory factory, int32_t orderKey,
                     float updateFraction);
    static void AddNameField(CQvEObjectDesc* record);
    static void CopyStruct(CQvEObjectDesc* record, const CQvEPropertyStruct& source);
};

// The registry in use (the game's, once the application created it); null before.
extern CQvEProperties* g_pQvEProperties;

template <class T>
int CQvEProperties::RegisterType(const char* name, uint32_t flags, int32_t orderKey, float updateFraction)
{
    QvEObjectFactory factory = []() -> CQvEGenericObject* { return new (std::nothrow) T(); };
    int index = AppendRecord(name, flags, factory, orderKey, updateFraction);
    if constexpr (requires { T::s_iType = index; })
        T::s_iType = index;
    return index;
}

template <class T>
int CQvEProperties::RegisterTypeFromStruct(CQvEPropertyStruct* (*build)(), uint32_t flags, int32_t orderKey,
                                           float updateFraction)
{
    int index = RegisterType<T>("unknown", flags, orderKey, updateFraction);
    CQvEObjectDesc* record = GetType(index);
    CQvEPropertyStruct* fresh = build();
    fresh->m_pPostRead = &PostReadReInit;
    CopyStruct(record, *fresh);
    delete fresh;
    // The copy replaced the field list, so the name field goes last.
    if (flags & (QVE_TYPE_PERSISTENT | QVE_TYPE_NAMED))
        AddNameField(record);
    return index;
}
